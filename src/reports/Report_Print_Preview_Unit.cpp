/*
 * Shows a report in a modal window with paging, zoom, printing and PDF export. All three outputs
 * get their pages from Paint_Pages, which uses the Pages callback when set and Grid_Report
 * otherwise. The viewer is made when the window first becomes visible, started in showEvent and
 * stopped in done, so the paging methods must cope with its absence. Show_Modal picks the window
 * size and done stores it for the next showing.
 */
#include "reports/Report_Print_Preview_Unit.h"

#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "reports/Report_Print_Dialog.h"
#include "reports/Report_Viewer.h"
#include "util/File_helpers.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

TReport_Print_Preview::TReport_Print_Preview(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("QX580-数显回弹仪 - 打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The report pulls its records from Feed. The same Grid_Report is painted for preview, print
    // and export, so Feed's counter has to be reset between passes.
    Grid_Report.Set_Fetch_Record([this](bool& end) { Feed.Grid_ReportFetchRecord(end); });
    Grid_Report.Set_Fetch_Begin([this] { Feed.Reset_Counter(); });

    auto* bar = new QToolBar(this);
    Print_Act = bar->addAction(QStringLiteral("打印"));
    Export_Pdf_Act = bar->addAction(QStringLiteral("导出PDF"));
    bar->addSeparator();
    First_Page_Act = bar->addAction(QStringLiteral("首页"));
    Prev_Page_Act = bar->addAction(QStringLiteral("上一页"));
    Page_Lbl = new QLabel(bar);
    Page_Lbl->setObjectName(QStringLiteral("Page_Lbl"));
    Page_Lbl->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(Page_Lbl);
    Next_Page_Act = bar->addAction(QStringLiteral("下一页"));
    Last_Page_Act = bar->addAction(QStringLiteral("末页"));
    bar->addSeparator();
    Fit_Width_Act = bar->addAction(QStringLiteral("适合宽度"));
    Fit_Page_Act = bar->addAction(QStringLiteral("适合页面"));
    Actual_Size_Act = bar->addAction(QStringLiteral("100%"));
    // An action group is exclusive by default: checking one zoom mode unchecks the others.
    auto* zoom = new QActionGroup(this);
    for (QAction* a : {Fit_Width_Act, Fit_Page_Act, Actual_Size_Act}) {
        a->setCheckable(true);
        zoom->addAction(a);
    }
    // setChecked does not emit triggered, so the zoom handler, which needs the viewer, does not
    // run while there is none.
    Fit_Width_Act->setChecked(true);
    First_Page_Act->setShortcut(QKeySequence(Qt::Key_Home));
    Last_Page_Act->setShortcut(QKeySequence(Qt::Key_End));
    Prev_Page_Act->setShortcut(QKeySequence(Qt::Key_PageUp));
    Next_Page_Act->setShortcut(QKeySequence(Qt::Key_PageDown));

    connect(Print_Act, &QAction::triggered, this, &TReport_Print_Preview::Print_ActExecute);
    connect(Export_Pdf_Act, &QAction::triggered, this, &TReport_Print_Preview::Export_Pdf_ActExecute);
    connect(First_Page_Act, &QAction::triggered, this, [this] { Go_To(1); });
    // Stepping past either end is harmless, since Go_To clamps the page number.
    connect(Prev_Page_Act, &QAction::triggered, this, [this] { Go_To(Current_Page() - 1); });
    connect(Next_Page_Act, &QAction::triggered, this, [this] { Go_To(Current_Page() + 1); });
    connect(Last_Page_Act, &QAction::triggered, this, [this] { Go_To(Page_Count()); });
    connect(Fit_Width_Act, &QAction::triggered, this,
            [this] { Gr_Print_Preview->Pages()->setZoomMode(QPrintPreviewWidget::FitToWidth); });
    connect(Fit_Page_Act, &QAction::triggered, this,
            [this] { Gr_Print_Preview->Pages()->setZoomMode(QPrintPreviewWidget::FitInView); });
    connect(Actual_Size_Act, &QAction::triggered, this,
            [this] { Gr_Print_Preview->Pages()->setZoomFactor(1.0); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
}

// Creates the viewer before passing the call on, because QDialog::setVisible leads to showEvent,
// which uses Gr_Print_Preview without a check. Later showings reuse the same viewer and its
// connections.
void TReport_Print_Preview::setVisible(bool visible) {
    // The viewer's printer loads the print system: made when the window first opens, not at start-up.
    if (visible && !Gr_Print_Preview) {
        Gr_Print_Preview = new Report_Viewer(
            [this](QPagedPaintDevice& device, QPainter& painter) {
                return Paint_Pages(device, painter, QStringLiteral("打印预览"));
            },
            this);
        // The constructor installed a QVBoxLayout, which makes the cast valid. Stretch 1 gives the
        // viewer the height the toolbar leaves.
        static_cast<QVBoxLayout*>(layout())->addWidget(Gr_Print_Preview, 1);
        QPrintPreviewWidget* pages = Gr_Print_Preview->Pages();
        connect(pages, &QPrintPreviewWidget::previewChanged, this, &TReport_Print_Preview::Show_Page_Number);
        // Scrolling moves the current page: the number follows.
        if (auto* view = pages->findChild<QGraphicsView*>())
            connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    &TReport_Print_Preview::Show_Page_Number);
    }
    QDialog::setVisible(visible);
}

TReport_Print_Preview::~TReport_Print_Preview() = default;

bool TReport_Print_Preview::Paint_Pages(QPagedPaintDevice& device, QPainter& painter,
                                        const QString& purpose) {
    // Painting_For names the purpose just while the pages are painted; the result is held in ok so
    // that the name is cleared on failure too.
    Painting_For = purpose;
    const bool ok = Pages ? Pages(device, painter) : Grid_Report.Paint(device, painter, false);
    Painting_For.clear();
    return ok;
}

int TReport_Print_Preview::Page_Count() const {
    return Gr_Print_Preview ? Gr_Print_Preview->Page_Count() : 0;
}

// Returns 0 until the viewer has been started; real pages count from 1.
int TReport_Print_Preview::Current_Page() const {
    return Gr_Print_Preview && Gr_Print_Preview->Is_Started() ? Gr_Print_Preview->Pages()->currentPage() : 0;
}

void TReport_Print_Preview::Go_To(int page) {
    // Without pages the clamp below would get an upper bound of 0 under a lower bound of 1, which
    // std::clamp does not allow.
    if (!Gr_Print_Preview || Page_Count() == 0)
        return;
    Gr_Print_Preview->Pages()->setCurrentPage(std::clamp(page, 1, Page_Count()));
    Show_Page_Number();
}

// With no pages both numbers are 0 and all four buttons go grey. On page 1 of 3 only the next and
// last buttons are enabled.
void TReport_Print_Preview::Show_Page_Number() {
    const int count = Page_Count(), current = Current_Page();
    Page_Lbl->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(count ? current : 0).arg(count));
    First_Page_Act->setEnabled(current > 1);
    Prev_Page_Act->setEnabled(current > 1);
    Next_Page_Act->setEnabled(current < count);
    Last_Page_Act->setEnabled(current < count);
}

// Expects two numbers such as "1200 800" in the file. A missing file, extra words, text that is no
// number or a size under 200 by 150 gives an invalid QSize, which Show_Modal takes as nothing
// stored.
QSize TReport_Print_Preview::Stored_Size() const {
    if (Size_File.empty())
        return {};
    QFile file(QString::fromStdU16String(Size_File.u16string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> parts = file.read(64).simplified().split(' ');
    if (parts.size() != 2)
        return {};
    bool ok_w = false, ok_h = false;
    const QSize size(parts[0].toInt(&ok_w), parts[1].toInt(&ok_h));
    return ok_w && ok_h && size.width() >= 200 && size.height() >= 150 ? size : QSize();
}

void TReport_Print_Preview::Store_Size() const {
    if (Size_File.empty())
        return;
    const QByteArray text = QByteArray::number(width()) + ' ' + QByteArray::number(height()) + '\n';
    // A size is not worth a message: a folder that cannot be written keeps the size for this run.
    std::error_code ec;
    std::filesystem::create_directories(Size_File.parent_path(), ec);
    Write_File_Atomic(Size_File, [&](std::ostream& out) {
        out.write(text.constData(), text.size());
        // Hands the stream's state back to the writer, so a failed write does not count as
        // success.
        return bool(out);
    });
}

int TReport_Print_Preview::Show_Modal() {
    // Remembered from the last showing, else most of the screen; never larger than the screen.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // Shared by every preview window of the process and invalid until the first showing ends. It
    // is the fallback when the size file gives nothing.
    static QSize this_run;
    QSize size = Stored_Size();
    if (!size.isValid())
        size = this_run;
    // On a free area of 1920 by 1040 this gives 1632 by 936.
    if (!size.isValid())
        size = QSize(area.width() * 85 / 100, area.height() * 9 / 10);
    size = size.boundedTo(area.size());
    // The same window can be shown again after it was left maximized; the state is cleared so that
    // the size and position set below take effect.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(size);
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    // Blocks until done has run, which by then has stored the size and stopped the viewer.
    const int result = exec();
    this_run = this->size();
    return result;
}

// Starts the viewer before going to page 1, because Go_To does nothing while the page count is 0.
void TReport_Print_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Gr_Print_Preview->Start();
    Go_To(1);
}

// Accepting, rejecting and closing the dialog all end here. The size is saved and the viewer
// stopped while the window is still open, before QDialog::done hides it.
void TReport_Print_Preview::done(int result) {
    Store_Size();
    if (Gr_Print_Preview)
        Gr_Print_Preview->Stop();
    QDialog::done(result);
}

void TReport_Print_Preview::Print_ActExecute() {
    // The system's dialog would print nowhere; the window's 导出PDF is the way out.
    if (!Report_Print_Dialog::Has_Printer()) {
        Ui_Prompts::Get().Message(QStringLiteral("没有可用的打印机。可用“导出PDF”保存报表。"));
        return;
    }
    const auto result = Report_Kit::Print_Pages(true, [this](QPagedPaintDevice& device, QPainter& painter) {
        return Paint_Pages(device, painter, QStringLiteral("打印"));
    });
    // Any other result, such as a finished job, ends without a message.
    if (result == Report_Kit::Print_Result::Failed)
        Ui_Prompts::Get().Message(QStringLiteral("报表打印失败！"));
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
    // When the check itself fails, exists returns false and no question is asked; the export goes
    // ahead, and a failed write is reported at the end. Any answer but Yes leaves the existing
    // file untouched.
    if (std::filesystem::exists(path, ec) &&
        prompts.Question(QStringLiteral("提示"), QStringLiteral("文件%1已存在，是否覆盖？").arg(name),
                         false) != Ui_Prompts::Answer::Yes)
        return;
    const bool written = Report_Kit::Write_Pdf(path, [this](QPagedPaintDevice& device, QPainter& painter) {
        return Paint_Pages(device, painter, QStringLiteral("导出PDF"));
    });
    if (!written)
        prompts.Message(Qt_With_Write_Reason(QStringLiteral("PDF文件[%1]导出失败！").arg(name)));
}
