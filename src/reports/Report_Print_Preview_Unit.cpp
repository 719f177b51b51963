#include "reports/Report_Print_Preview_Unit.h"

#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "reports/Report_Viewer.h"

#include <QAction>
#include <QFileInfo>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

TReport_Print_Preview::TReport_Print_Preview(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("QX580-数显回弹仪 - 打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    Grid_Report.Set_Fetch_Record([this](bool& end) { Feed.Grid_ReportFetchRecord(end); });
    Grid_Report.Set_Fetch_Begin([this] { Feed.Reset_Counter(); });

    auto* bar = new QToolBar(this);
    Print_Act = bar->addAction(QStringLiteral("打印"));
    Export_Pdf_Act = bar->addAction(QStringLiteral("导出PDF"));
    connect(Print_Act, &QAction::triggered, this, [this] {
        if (Grid_Report.Print(true) == Report_Kit::Print_Result::Failed)
            Ui_Prompts::Get().Message(QStringLiteral("报表打印失败！"));
    });
    connect(Export_Pdf_Act, &QAction::triggered, this, &TReport_Print_Preview::Export_Pdf_ActExecute);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
}

void TReport_Print_Preview::setVisible(bool visible) {
    // The viewer's printer loads the print system: made when the window first opens, not at start-up.
    if (visible && !Gr_Print_Preview) {
        Gr_Print_Preview = new Report_Viewer(Grid_Report, this);
        static_cast<QVBoxLayout*>(layout())->addWidget(Gr_Print_Preview, 1);
    }
    QDialog::setVisible(visible);
}

TReport_Print_Preview::~TReport_Print_Preview() = default;

int TReport_Print_Preview::Show_Modal() {
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void TReport_Print_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Gr_Print_Preview->Start();
}

void TReport_Print_Preview::done(int result) {
    if (Gr_Print_Preview)
        Gr_Print_Preview->Stop();
    QDialog::done(result);
}

void TReport_Print_Preview::Export_Pdf_ActExecute() {
    Ui_Prompts& prompts = Ui_Prompts::Get();
    QString name = prompts.Save_File_Name(QStringLiteral("导出PDF"), QStringLiteral("PDF文件(*.pdf)|*.pdf"));
    if (name.isEmpty())
        return;
    // A name without an extension gets one, as a project's gets ".prj".
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    std::filesystem::path path(name.toStdU16String());
    std::error_code ec;
    if (std::filesystem::exists(path, ec) &&
        prompts.Question(QStringLiteral("提示"), QStringLiteral("文件%1已存在，是否覆盖？").arg(name),
                         false) != Ui_Prompts::Answer::Yes)
        return;
    if (!Grid_Report.Render_Pdf(path))
        prompts.Message(Qt_With_Write_Reason(QStringLiteral("PDF文件[%1]导出失败！").arg(name)));
}
