/*
 * Shows the About box: a picture drawn in code, the version, and notes on support and on the
 * built-in table. The constructor sets up all texts and colours, while the picture waits for the
 * first setVisible(true), which draws it once and keeps it in its label.
 */
#include "ui/dialogs/About_Form_Unit.h"

#include "ui_About_Form_Unit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#ifndef QX580_VERSION
// Used when the build defines no version. It has to be a quoted literal, because Version_Text
// passes it to QStringLiteral.
#define QX580_VERSION "0.0"
#endif

namespace {

// Our own product picture: a blue band with the instrument's name, drawn rather than shipped.
QPixmap Product_Picture(QSize size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient band(0, 0, size.width(), 0);
    band.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    band.setColorAt(1, QColor(0x6f, 0xa8, 0xdc));
    // A new pixmap has undefined contents, so the band must cover the whole of it before any text
    // is drawn.
    painter.fillRect(picture.rect(), band);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, "QX580");
    // The painter works with its own copy of the font, so changes to this one count only after the
    // next setFont.
    font.setPointSize(11);
    font.setBold(false);
    painter.setFont(font);
    // Pulls in the right edge by 16 and the bottom by 10 as margins: in a 400 by 100 picture the
    // text ends at 384 across and 90 down.
    painter.drawText(picture.rect().adjusted(0, 0, -16, -10), Qt::AlignBottom | Qt::AlignRight,
                     QStringLiteral("数显回弹仪"));
    return picture;
}

} // namespace

TAbout_Form::TAbout_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TAbout_Form>()) {
    ui->setupUi(this);
    QPalette white = ui->About_Panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    // Set along with the background, so the text stays dark on white even where the system theme
    // uses light text.
    white.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    ui->About_Panel->setPalette(white);
    QFont name_font = ui->Product_Name->font();
    name_font.setPointSize(name_font.pointSize() + 4);
    name_font.setBold(true);
    ui->Product_Name->setFont(name_font);
    ui->Version_Lbl->setText(Version_Text());
    ui->Contact_Lbl->setText(
        QStringLiteral("技术支持：请联系您的仪器供应商，或发送邮件至检测室软件组。\n"
                       "本软件按 JGJ/T23-2011《回弹法检测混凝土抗压强度技术规程》计算。"));
    ui->Table_Note_Lbl->setText(
        QStringLiteral("注意：内置测强换算表中有部分行是插值得到的，尚待与 JGJ/T23-2011 附录 A 逐行核对；"
                       "正式报告前请以规程原表为准。"));
    connect(ui->Ok_Btn, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where Ui::TAbout_Form is a complete type, as the unique_ptr needs in order to
// delete it.
TAbout_Form::~TAbout_Form() = default;

void TAbout_Form::setVisible(bool visible) {
    // Drawing the picture loads two fonts: done when the box first opens, not at start-up.
    if (visible && ui->Product_Picture->pixmap().isNull())
        ui->Product_Picture->setPixmap(Product_Picture(ui->Product_Picture->minimumSize()));
    QDialog::setVisible(visible);
}

QString TAbout_Form::Version_Text() {
    return QStringLiteral("版本 %1").arg(QStringLiteral(QX580_VERSION));
}
