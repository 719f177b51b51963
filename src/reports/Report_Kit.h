#pragma once

#include "reports/Report_Field.h"
#include "reports/Report_Template.h"

#include <QList>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// Our report object: loads a template, offers its fields by name, pulls records through the
// fetch callback and lays the result out for a printer, a PDF file or the preview.
class Report_Kit {
public:
    // Called once per record; set `end_of_data` to answer that there is no further record.
    using Fetch_Record = std::function<void(bool& end_of_data)>;

    // Largest template file accepted: a report page layout is a few kilobytes, and half a
    // megabyte of text already takes Qt's layout seconds.
    static constexpr std::uintmax_t Max_Template_Bytes = 512u << 10;
    // Largest image a template may show; each must be a regular file in the template's folder.
    static constexpr std::uintmax_t Max_Image_Bytes = 4u << 20;
    // A feed that never ends is cut off here rather than exhausting memory.
    static constexpr int Max_Records = 100000;

    Report_Kit();
    ~Report_Kit();

    // False for a missing, unreadable, oversized or malformed template; the kit is then empty.
    bool Load_From_File(const std::filesystem::path& path);
    // Why the last Load_From_File failed (empty after a load that succeeded).
    const QString& Load_Error() const { return Error; }
    bool Is_Loaded() const { return Loaded; }
    // Null when the template does not mention the name. Valid until the next load.
    Report_Field* Field_By_Name(const QString& name);

    void Set_Fetch_Record(Fetch_Record fetch) { Fetch = std::move(fetch); }
    // Called before each run of fetches, so every rendering starts from the first record.
    void Set_Fetch_Begin(std::function<void()> begin) { Begin = std::move(begin); }

    enum class Print_Result { Printed, Cancelled, Failed };
    // Prints, through the system's print dialog first when `show_dialog`.
    Print_Result Print(bool show_dialog);
    // The same for pages drawn by `paint` (several reports in one print job).
    static Print_Result Print_Pages(bool show_dialog,
                                    const std::function<bool(QPagedPaintDevice&, QPainter&)>& paint);
    // Writes the report as a PDF file; a previous file survives a failed write.
    bool Render_Pdf(const std::filesystem::path& path);
    // Draws the report's pages on an open painter; `new_page_first` starts on a fresh page.
    bool Paint(QPagedPaintDevice& device, QPainter& painter, bool new_page_first);

    // Runs the feed: the values of each record, then those fed with the first.
    void Fetch_All();
    const QList<Report_Template::Values>& Records() const { return Fetched; }
    const Report_Template::Values& First_Values() const { return First; }
    // The body as composed for the last fetch (for checks and the tool).
    QString Body_Html() const;
    const Report_Template& Template() const { return Tpl; }

    // Page setup used for every output: A4 portrait, 15 mm margins.
    static void Setup_Page(QPagedPaintDevice& device);
    // Renders through `paint` into a PDF written atomically at `path`.
    static bool Write_Pdf(const std::filesystem::path& path,
                          const std::function<bool(QPagedPaintDevice&, QPainter&)>& paint);

private:
    Report_Template::Values Snapshot() const;

    bool Loaded = false;
    Report_Template Tpl;
    std::vector<std::unique_ptr<Report_Field>> Fields;
    Fetch_Record Fetch;
    std::function<void()> Begin;
    QList<Report_Template::Values> Fetched;
    Report_Template::Values First;
    QString Error;
};
