// Report rendering, ms a page: each bundled template rendered to a PDF as the print command
// renders it, beside Qt's own floor — the same reports' body HTML laid out once by QTextDocument
// with a page size and painted page by page into a PDF (no page header or footer, no own cuts).
#include "config/Rebound_tester_config.h"
#include "model/Rebound_project.h"
#include "reports/Report_Commands.h"
#include "reports/Report_Feed.h"
#include "reports/Report_Kit.h"
#include "reports/Report_Page_Painter.h"
#include "util/Gbk_codec.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct Bench_Home {
    fs::path Home = fs::temp_directory_path() / "qx580_bench_reports";
    Rebound_Tester_Config Config;
    Rebound_Project Project;

    // `components` ticked components of `areas` evaluated areas each.
    Bench_Home(int components, unsigned areas, int selection) {
        for (const char* kind : {"构件", "测区"}) {
            fs::path folder = Home / "Report" / fs::path(std::u8string(reinterpret_cast<const char8_t*>(kind)));
            fs::create_directories(folder);
            fs::copy_file(fs::path(QX580_SOURCE_DIR) / "data/home/Report" /
                              fs::path(std::u8string(reinterpret_cast<const char8_t*>(kind))) /
                              fs::path(u8"默认模版"),
                          folder / fs::path(u8"默认模版"), fs::copy_options::overwrite_existing);
        }
        Config.Set_App_Dir(Home);
        Config.Reset_Config();
        Config.Default_Print_Template = selection;
        Project.Project_Name = Gbk("滨江花园3#楼主体结构");
        for (int c = 0; c < components; ++c) {
            R_Component* component = Project.New_Component();
            component->Name = Gbk("KZ-" + std::to_string(c + 1) + " 框架柱");
            component->Curve_File = Gbk("统一2011.CUR");
            component->Test_Date = "2026-12-15";
            while (component->Get_Areas_Number() < areas)
                component->Add_Area();
            for (unsigned a = 0; a < areas; ++a) {
                R_Area& area = component->Area(a);
                for (int i = 0; i < 16; ++i)
                    area.Rebounds[i] = static_cast<uint8_t>(36 + (i * 7 + a) % 9);
                area.Depth_Index = 3;
                area.Rebound_Avg = 40.0f;
                area.Strength_Corrected = 30.0f + a * 0.1f;
            }
            component->Strength_Avg = 35.2f;
            component->Strength_Sd = 1.84f;
            component->Strength_Min = 32.0f;
            component->Strength_E = 32.2f;
            component->Set_Checked(true);
        }
    }

    // The body HTML of every report the print command would produce.
    QStringList Bodies(QString& styles) {
        Report_Kit kit;
        Report_Feed feed;
        kit.Set_Fetch_Record([&feed](bool& end) { feed.Grid_ReportFetchRecord(end); });
        kit.Set_Fetch_Begin([&feed] { feed.Reset_Counter(); });
        Report_Commands::Run run{Project, Config, kit, feed, [](const QString&) {}, {}};
        QStringList bodies;
        Report_Commands::Run_Reports(run, [&] {
            kit.Fetch_All();
            bodies << kit.Body_Html();
            styles = kit.Template().Style_Sheet();
            return true;
        });
        return bodies;
    }
};

int Pdf_Pages(const QByteArray& pdf) {
    return static_cast<int>(pdf.count("/Type /Page\n")) + static_cast<int>(pdf.count("/Type /Page "));
}

// The rendered pages and the time a page.
void Set_Page_Counters(benchmark::State& state, int pages) {
    state.counters["pages"] = pages;
    // Seconds a page (printed with an SI prefix: 9m is 9 ms).
    state.counters["s_a_page"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One document of the floors, paginated by QTextDocument and drawn after the `pages` drawn so far.
void Draw_Document(QPdfWriter& writer, QPainter& painter, const QString& html, const QFont& font,
                   const QString& styles, const QSizeF& page, qreal scale, int& pages) {
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(styles);
    doc.setPageSize(page);
    doc.setHtml(html);
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (pages++ > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -p * page.height());
        doc.drawContents(&painter, QRectF(0, p * page.height(), page.width(), page.height()));
        painter.restore();
    }
}

void Render(benchmark::State& state, int components, unsigned areas, int selection) {
    Bench_Home home(components, areas, selection);
    const fs::path pdf = home.Home / "bench.pdf";
    for (auto _ : state) {
        if (!Report_Commands::Render_Reports_Pdf(home.Project, home.Config, pdf, false, {}))
            state.SkipWithError("nothing rendered");
    }
    QFile file(QString::fromStdU16String(pdf.u16string()));
    file.open(QIODevice::ReadOnly);
    const int pages = Pdf_Pages(file.readAll());
    Set_Page_Counters(state, pages);
}

// Qt's floor: QTextDocument's own pagination and drawing of the same bodies, into a PDF in memory.
void Floor(benchmark::State& state, int components, unsigned areas, int selection) {
    Bench_Home home(components, areas, selection);
    QString styles;
    const QStringList bodies = home.Bodies(styles);
    const QFont font = Report_Page_Painter::Report_Font();
    int pages = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        Report_Kit::Setup_Page(writer);
        QPainter painter(&writer);
        const qreal scale = writer.logicalDpiX() / 96.0;
        const QSizeF page(writer.width() / scale, writer.height() / scale);
        pages = 0;
        for (const QString& body : bodies)
            Draw_Document(writer, painter, body, font, styles, page, scale, pages);
        painter.end();
        benchmark::DoNotOptimize(bytes.size());
    }
    Set_Page_Counters(state, pages);
}

// The same floor with each page of rows in a document of its own (the table's head repeated on
// top, as many rows as Qt fits on one page): Qt's cost for a page of rows without the growth that
// one long table brings to QTextDocument's own pagination. Only for the template whose table head
// is a <thead>; the text before and after the long table goes on the first and last page.
void Page_Floor(benchmark::State& state, int components, unsigned areas, int selection) {
    Bench_Home home(components, areas, selection);
    QString styles;
    const QStringList bodies = home.Bodies(styles);
    const QFont font = Report_Page_Painter::Report_Font();
    QSizeF page;
    {
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter writer(&sink);
        writer.setResolution(300);
        Report_Kit::Setup_Page(writer);
        const qreal scale = writer.logicalDpiX() / 96.0;
        page = QSizeF(writer.width() / scale, writer.height() / scale);
    }
    auto pages_of = [&](const QString& html) {
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDefaultStyleSheet(styles);
        doc.setPageSize(page);
        doc.setHtml(html);
        return doc.pageCount();
    };
    // Each body cut into page documents.
    QList<QStringList> documents;
    for (const QString& body : bodies) {
        const qsizetype head = body.indexOf(QStringLiteral("<thead>"));
        const qsizetype head_end = body.indexOf(QStringLiteral("</thead>"), head);
        const qsizetype table = body.lastIndexOf(QStringLiteral("<table"), head);
        const qsizetype table_end = body.indexOf(QStringLiteral("</table>"), head_end);
        if (head < 0 || head_end < 0 || table < 0 || table_end < 0) {
            state.SkipWithError("no <thead> table in the body");
            return;
        }
        const QString open = body.mid(table, head - table);
        const QString thead = body.mid(head, head_end + 8 - head);
        QStringList rows;
        for (qsizetype at = body.indexOf(QStringLiteral("<tr"), head_end); at >= 0 && at < table_end;
             at = body.indexOf(QStringLiteral("<tr"), at + 1)) {
            const qsizetype end = body.indexOf(QStringLiteral("</tr>"), at);
            rows << body.mid(at, end + 5 - at);
            at = end;
        }
        QStringList pages;
        qsizetype next = 0;
        while (next < rows.size()) {
            const QString before = pages.isEmpty() ? body.left(head_end + 8) : open + thead;
            qsizetype count = 1;
            while (next + count < rows.size() && pages_of(before + rows.mid(next, count + 1).join(QString()) +
                                                          QStringLiteral("</table>")) == 1)
                ++count;
            pages << before + rows.mid(next, count).join(QString()) + QStringLiteral("</table>");
            next += count;
        }
        pages.back() += body.mid(table_end + 8);
        documents << pages;
    }
    int pages = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        Report_Kit::Setup_Page(writer);
        QPainter painter(&writer);
        const qreal scale = writer.logicalDpiX() / 96.0;
        pages = 0;
        for (const QStringList& report : documents) {
            for (const QString& html : report)
                Draw_Document(writer, painter, html, font, styles, page, scale, pages);
        }
        painter.end();
        benchmark::DoNotOptimize(bytes.size());
    }
    Set_Page_Counters(state, pages);
}

// Area reports: one per component, 50 areas give three pages each.
void BM_Area_Reports(benchmark::State& state) {
    Render(state, static_cast<int>(state.range(0)), 50, 1);
}
void BM_Area_Reports_Qt_Floor(benchmark::State& state) {
    Floor(state, static_cast<int>(state.range(0)), 50, 1);
}
// The component report: one report, a row per component.
void BM_Component_Report(benchmark::State& state) {
    Render(state, static_cast<int>(state.range(0)), 10, 0);
}
void BM_Component_Report_Qt_Floor(benchmark::State& state) {
    Floor(state, static_cast<int>(state.range(0)), 10, 0);
}

void BM_Component_Report_Qt_Page_Floor(benchmark::State& state) {
    Page_Floor(state, static_cast<int>(state.range(0)), 10, 0);
}

BENCHMARK(BM_Area_Reports)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Area_Reports_Qt_Floor)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Component_Report)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Component_Report_Qt_Floor)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Component_Report_Qt_Page_Floor)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
