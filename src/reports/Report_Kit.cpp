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

#include <fstream>
#include <ostream>

namespace fs = std::filesystem;

Report_Kit::Report_Kit() = default;
Report_Kit::~Report_Kit() = default;

namespace {

bool Read_Bounded(const fs::path& path, QByteArray& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    auto size = fs::file_size(path, ec);
    if (ec || size > Report_Kit::Max_Template_Bytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.resize(static_cast<qsizetype>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return in.gcount() == static_cast<std::streamsize>(size);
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
    in.close();
    if (Report_Pdf_Text_Map::Fix_Radicals(bytes) == 0)
        return true;
    return Write_File_Atomic(path, [&](std::ostream& out) {
        out.write(bytes.constData(), bytes.size());
        return bool(out);
    });
}

} // namespace

bool Report_Kit::Load_From_File(const fs::path& path) {
    Loaded = false;
    Fields.clear();
    Fetched.clear();
    First.clear();
    Tpl = Report_Template();
    QByteArray bytes;
    if (!Read_Bounded(path, bytes) || !Tpl.Parse(bytes, nullptr)) {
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

Report_Template::Values Report_Kit::Snapshot() const {
    Report_Template::Values values;
    for (const auto& field : Fields)
        values.insert(field->Get_Name(), field->Value());
    return values;
}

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
    QPrinter printer(QPrinter::HighResolution);
    Setup_Page(printer);
    if (show_dialog && !Report_Print_Dialog::Run(printer))
        return Print_Result::Cancelled;
    QPainter painter;
    if (!painter.begin(&printer))
        return Print_Result::Failed;
    bool ok = Paint(printer, painter, false);
    ok = painter.end() && ok;
    if (ok && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        ok = Fix_Pdf_File(fs::path(printer.outputFileName().toStdU16String()));
    return ok ? Print_Result::Printed : Print_Result::Failed;
}

bool Report_Kit::Write_Pdf(const fs::path& path,
                           const std::function<bool(QPagedPaintDevice&, QPainter&)>& paint) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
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
    return Write_Pdf(
        path, [this](QPagedPaintDevice& device, QPainter& painter) { return Paint(device, painter, false); });
}
