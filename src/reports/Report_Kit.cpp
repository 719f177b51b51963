/*
 * Turns a template file into a printed or PDF report. Loading checks the file and its images,
 * parses the template and creates a Report_Field for each name it lists; the feed then writes into
 * those same objects record after record, and their values are copied after each fetch that yields
 * a record. Paint runs the feed anew, composes the body from the copies and hands it to the page
 * painter, so printing and PDF output share one path and differ in the device. Painting needs a
 * successful load first.
 */
#include "reports/Report_Kit.h"

#include "reports/Report_Page_Painter.h"
#include "reports/Report_Pdf_Text_Map.h"
#include "reports/Report_Print_Dialog.h"
#include "util/File_helpers.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <fstream>
#include <ostream>

namespace fs = std::filesystem;

Report_Kit::Report_Kit() = default;
Report_Kit::~Report_Kit() = default;

namespace {

bool Read_Bounded(const fs::path& path, QByteArray& bytes, QString& error) {
    std::error_code ec;
    // Checked before opening: opening a FIFO would wait for a writer.
    if (!fs::is_regular_file(path, ec)) {
        error = QStringLiteral("not a regular file");
        return false;
    }
    auto size = fs::file_size(path, ec);
    if (ec || size > Report_Kit::Max_Template_Bytes) {
        error = QStringLiteral("larger than %1 KiB").arg(Report_Kit::Max_Template_Bytes >> 10);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<qsizetype>(size));
    // The comma expression reads first and then compares the count, so a file that shrank after
    // its size was taken is refused instead of leaving a partly filled buffer.
    if (!in || (in.read(bytes.data(), static_cast<std::streamsize>(size)), in.gcount()) !=
                   static_cast<std::streamsize>(size)) {
        error = QStringLiteral("cannot be read");
        return false;
    }
    return true;
}

// Every image a template names (<img src>, a background attribute) must be a regular file of
// bounded size inside the template's folder; the text then names it by its full file URL, so the
// layout loads exactly the file checked, wherever the program runs.
bool Check_Images(QString& text, const fs::path& folder, QString& error) {
    // Group 2 is the value with its quotes, the part that gets replaced. Groups 3, 4 and 5 are the
    // double-quoted, single-quoted and bare forms; one at most is filled, so joining them below
    // gives the plain value.
    static const QRegularExpression attribute(
        QStringLiteral("(<[a-z][^<>]*?\\b(?:src|background)\\s*=\\s*)(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    std::error_code ec;
    // Resolves links and ".." on both sides, so that the comparison below sees real locations.
    const fs::path base = fs::weakly_canonical(folder, ec);
    QString out;
    qsizetype last = 0;
    for (auto it = attribute.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString value = m.captured(3) + m.captured(4) + m.captured(5);
        if (value.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive))
            continue; // held in the template itself, so bounded by its size
        const fs::path name(value.toStdU16String());
        const fs::path file = fs::weakly_canonical(base / name, ec);
        // Compares whole path components: with base /t/rep, the file /t/rep2/a.png differs at
        // "rep2" and is refused, though its text begins with the base's.
        const auto [end_of_base, _] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
        // The colon test turns away URL schemes and Windows drive letters.
        if (value.isEmpty() || value.contains(QStringLiteral(":")) || name.is_absolute() || ec ||
            end_of_base != base.end()) {
            error = QStringLiteral("image '%1' is not in the template's folder").arg(value);
            return false;
        }
        if (!fs::is_regular_file(file, ec)) {
            error = QStringLiteral("image '%1' is not a regular file").arg(value);
            return false;
        }
        // file_size sets ec before the right-hand side reads it, so the order of the two tests
        // matters.
        if (fs::file_size(file, ec) > Report_Kit::Max_Image_Bytes || ec) {
            error = QStringLiteral("image '%1' is larger than %2 MiB")
                        .arg(value)
                        .arg(Report_Kit::Max_Image_Bytes >> 20);
            return false;
        }
        // Copies the text since the last replacement, including any "data:" images skipped on the
        // way, because skipping does not move `last`. `text` itself stays unchanged during the
        // loop, which keeps the match offsets valid.
        out += QStringView(text).mid(last, m.capturedStart(2) - last);
        out += '"' +
               QUrl::fromLocalFile(QString::fromStdU16String(file.u16string())).toString().toHtmlEscaped() +
               '"';
        last = m.capturedEnd(2);
    }
    if (last > 0)
        text = out + text.mid(last);
    return true;
}

// "Print to file" writes the PDF itself; its text map gets the same repair as an exported PDF.
bool Fix_Pdf_File(const fs::path& path) {
    QByteArray bytes;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec)
        return false;
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<qsizetype>(size));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return false;
    // Closed before the same path is written again, as Windows does not let a file opened this way
    // be replaced.
    in.close();
    if (Report_Pdf_Text_Map::Fix_Radicals(bytes) == 0)
        return true;
    return Write_File_Atomic(path, [&](std::ostream& out) {
        out.write(bytes.constData(), bytes.size());
        return bool(out);
    });
}

} // namespace

// Clears the previous state first, so a failed load leaves no old fields or records behind.
// Pointers from Field_By_Name die here even when the load fails; the fetch and begin callbacks are
// kept.
bool Report_Kit::Load_From_File(const fs::path& path) {
    Loaded = false;
    Fields.clear();
    Fetched.clear();
    First.clear();
    Tpl = Report_Template();
    Error.clear();
    QByteArray bytes;
    QString text;
    if (Read_Bounded(path, bytes, Error)) {
        // Decoded here only for the images; Parse judges the bytes themselves.
        QStringDecoder decoder(QStringConverter::Utf8);
        text = decoder(bytes);
        // hasError is meaningful only after the decoding above has run. On bad UTF-8 the original
        // bytes go on to Parse; otherwise Parse gets the text with the image URLs filled in.
        if (!decoder.hasError() && Check_Images(text, path.parent_path(), Error))
            bytes = text.toUtf8();
    }
    // An error from reading or from the images skips Parse, so the first reason is the one
    // reported.
    if (!Error.isEmpty() || !Tpl.Parse(bytes, &Error)) {
        Tpl = Report_Template();
        return false;
    }
    for (const QString& name : Tpl.Field_Names())
        Fields.push_back(std::make_unique<Report_Field>(name));
    Loaded = true;
    return true;
}

Report_Field* Report_Kit::Field_By_Name(const QString& name) {
    for (auto& field : Fields) {
        if (field->Get_Name() == name)
            return field.get();
    }
    return nullptr;
}

// Copies the values, because the feed overwrites the same field objects for the next record.
Report_Template::Values Report_Kit::Snapshot() const {
    Report_Template::Values values;
    for (const auto& field : Fields)
        values.insert(field->Get_Name(), field->Value());
    return values;
}

// Fields are emptied once per run, not between records: a field the feed does not set for record 2
// still shows its text from record 1. Three records take four fetches, the fourth answering end of
// data.
void Report_Kit::Fetch_All() {
    Fetched.clear();
    First.clear();
    for (auto& field : Fields)
        field->Clear();
    if (!Loaded || !Fetch)
        return;
    if (Begin)
        Begin();
    for (int n = 0; n < Max_Records; ++n) {
        // Starts as true, so a callback that returns without touching it ends the run instead of
        // looping up to Max_Records.
        bool end_of_data = true;
        Fetch(end_of_data);
        if (end_of_data)
            break;
        Fetched << Snapshot();
        if (n == 0)
            First = Fetched.front();
    }
}

QString Report_Kit::Body_Html() const {
    return Tpl.Compose_Body(First, Fetched);
}

bool Report_Kit::Paint(QPagedPaintDevice& device, QPainter& painter, bool new_page_first) {
    if (!Loaded)
        return false;
    Fetch_All();
    // The page painter keeps references to Tpl and First, so neither may be reloaded or refetched
    // while it draws.
    Report_Page_Painter pages(Tpl, First, Body_Html());
    return pages.Paint(device, painter, new_page_first);
}

void Report_Kit::Setup_Page(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
}

Report_Kit::Print_Result Report_Kit::Print(bool show_dialog) {
    if (!Loaded)
        return Print_Result::Failed;
    return Print_Pages(show_dialog, [this](QPagedPaintDevice& device, QPainter& painter) {
        // No new page first: beginning the painter already opens page one, and another would leave
        // it blank.
        return Paint(device, painter, false);
    });
}

Report_Kit::Print_Result Report_Kit::Print_Pages(
    bool show_dialog, const std::function<bool(QPagedPaintDevice&, QPainter&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog, so it cannot overwrite choices made there.
    Setup_Page(printer);
    if (show_dialog && !Report_Print_Dialog::Run(printer))
        return Print_Result::Cancelled;
    QPainter painter;
    if (!painter.begin(&printer))
        return Print_Result::Failed;
    bool ok = paint(printer, painter);
    // end() comes first so that it runs even after a failed paint. It also completes the output
    // file, which the repair below reads back.
    ok = painter.end() && ok;
    if (ok && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        ok = Fix_Pdf_File(fs::path(printer.outputFileName().toStdU16String()));
    return ok ? Print_Result::Printed : Print_Result::Failed;
}

// Builds the whole PDF in memory, so a failure while painting leaves an existing file at `path`
// untouched.
bool Report_Kit::Write_Pdf(const fs::path& path,
                           const std::function<bool(QPagedPaintDevice&, QPainter&)>& paint) {
    // Declared outside the block: the painter, writer and buffer that work on these bytes are gone
    // before they are edited and written.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // The page painter scales its 96-dpi layout to this, by 300 / 96 = 3.125.
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("QX580"));
        Setup_Page(writer);
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        bool ok = paint(writer, painter);
        if (!painter.end() || !ok)
            return false;
    }
    Report_Pdf_Text_Map::Fix_Radicals(bytes);
    return Write_File_Atomic(path, [&](std::ostream& out) {
        out.write(bytes.constData(), bytes.size());
        return bool(out);
    });
}

bool Report_Kit::Render_Pdf(const fs::path& path) {
    if (!Loaded)
        return false;
    // Paint runs the feed itself, so callers need no Fetch_All beforehand.
    return Write_Pdf(
        path, [this](QPagedPaintDevice& device, QPainter& painter) { return Paint(device, painter, false); });
}
