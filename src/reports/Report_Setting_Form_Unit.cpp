/*
 * Settles the configured template names against the files on disk and lets the user change them.
 * The configuration is the one source of truth: settling corrects it first, the widgets are then
 * filled from it, and only OK_BtnClick copies the widgets back and saves. Template names travel as
 * raw GBK bytes in the combo items' data, while the visible text is just a converted copy. The
 * dialog can be shown repeatedly, so cancelling puts the widgets back to the configuration.
 */
#include "reports/Report_Setting_Form_Unit.h"

#include "config/Rebound_tester_config.h"
#include "reports/Report_Template_Files.h"
#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TReport_Setting_Form::TReport_Setting_Form(Rebound_Tester_Config& config, QWidget* parent)
    : QDialog(parent), Cfg(config) {
    setWindowTitle(QStringLiteral("报表设置"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Make_Print_Group());
    layout->addWidget(Make_Template_Group());
    OK_Btn = new QPushButton(QStringLiteral("确   定"), this);
    OK_Btn->setDefault(true);
    Cancel_Btn = new QPushButton(QStringLiteral("取   消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK_Btn);
    buttons->addWidget(Cancel_Btn);
    layout->addLayout(buttons);
    connect(OK_Btn, &QPushButton::clicked, this, &TReport_Setting_Form::OK_BtnClick);
    connect(Cancel_Btn, &QPushButton::clicked, this, &QDialog::reject);
    // Taken last, when the size hint covers all rows; the width is at least 360 and the height is
    // the hint's own.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

QWidget* TReport_Setting_Form::Make_Print_Group() {
    auto* group = new QGroupBox(QStringLiteral("打印设置"), this);
    auto* form = new QFormLayout(group);
    Default_Print_Template_Cb = new QComboBox(group);
    // The item's index is what the configuration stores: 0 for 只打印构件, 1 for 只打印测区. Reordering the
    // items would change the meaning of saved settings.
    Default_Print_Template_Cb->addItems({QStringLiteral("只打印构件"), QStringLiteral("只打印测区")});
    form->addRow(QStringLiteral("默认模版："), Default_Print_Template_Cb);
    // The header and footer are only carried: kept in the settings, shown nowhere.
    Page_Header_Txt = new QLineEdit(group);
    Page_Footer_Txt = new QLineEdit(group);
    form->addRow(QStringLiteral("页    眉："), Page_Header_Txt);
    form->addRow(QStringLiteral("页    脚："), Page_Footer_Txt);
    // Hiding the row takes its label along. The edits must still exist, because loading and
    // storing go through them.
    for (QLineEdit* edit : {Page_Header_Txt, Page_Footer_Txt}) {
        edit->setEnabled(false);
        form->setRowVisible(edit, false);
    }
    return group;
}

QWidget* TReport_Setting_Form::Make_Template_Group() {
    auto* group = new QGroupBox(QStringLiteral("模板设置"), this);
    auto* form = new QFormLayout(group);
    Area_Template_Cb = new QComboBox(group);
    Component_Template_Cb = new QComboBox(group);
    form->addRow(QStringLiteral("测区模版："), Area_Template_Cb);
    form->addRow(QStringLiteral("构件模版："), Component_Template_Cb);
    return group;
}

namespace {

// The names of `folder`, the configured one kept when it is among them, else the first.
std::vector<std::string> Settle_Template(const std::filesystem::path& folder, std::string& configured) {
    std::vector<std::string> names = Report_Template_Files::List(folder);
    if (names.empty()) {
        Ui_Prompts::Get().Message(QStringLiteral("没有发现测区模版文件文件"));
        configured.clear();
        return names;
    }
    // An empty configured name counts as missing too. The names are in file system order, so the
    // first one is not necessarily the first alphabetically.
    if (std::find(names.begin(), names.end(), configured) == names.end()) {
        Ui_Prompts::Get().Message(QStringLiteral("选用默认的第一个模版。"));
        configured = names.front();
    }
    return names;
}

// Reads the bytes kept with the item, not its text. An empty list has no current data and gives an
// empty name.
std::string Chosen_Name(const QComboBox* list) {
    return list->currentData().toByteArray().toStdString();
}

} // namespace

// Both names are corrected inside `config` itself, then saved once, even when nothing changed.
Report_Template_Lists Settle_Report_Templates(Rebound_Tester_Config& config) {
    Report_Template_Lists lists;
    lists.Area = Settle_Template(Report_Template_Files::Area_Folder(config), config.Area_Template);
    lists.Component =
        Settle_Template(Report_Template_Files::Component_Folder(config), config.Component_Template);
    config.Save_Config();
    return lists;
}

void TReport_Setting_Form::Fill_Template_List(QComboBox* list, const std::vector<std::string>& names,
                                              const std::string& chosen) {
    list->clear();
    // The item keeps the name's own bytes, so a name survives even where GBK cannot show it.
    for (const std::string& name : names)
        list->addItem(Qt_From_Gbk(name), QByteArray::fromStdString(name));
    // Items were added in the order of `names`, so the position found is also the item's index:
    // the third name is index 2. When `chosen` is not listed, the combo stays on its first item.
    const auto at = std::find(names.begin(), names.end(), chosen);
    if (at != names.end())
        list->setCurrentIndex(static_cast<int>(at - names.begin()));
}

// Settling has to come first, since Show_Settled selects by the names it leaves in Cfg.
void TReport_Setting_Form::Initialise() {
    Show_Settled(Settle_Report_Templates(Cfg));
}

void TReport_Setting_Form::Show_Settled(const Report_Template_Lists& lists) {
    Fill_Template_List(Area_Template_Cb, lists.Area, Cfg.Area_Template);
    Fill_Template_List(Component_Template_Cb, lists.Component, Cfg.Component_Template);
    Page_Header_Txt->setText(Qt_From_Gbk(Cfg.Page_Header));
    Page_Footer_Txt->setText(Qt_From_Gbk(Cfg.Page_Footer));
    Default_Print_Template_Cb->setCurrentIndex(Cfg.Default_Print_Template);
}

void TReport_Setting_Form::reject() {
    // 取消, Esc and the close box: the dialog shows again what printing uses.
    Show_Choices();
    QDialog::reject();
}

// Unlike Show_Settled this keeps the items and only moves the selection, so the folders are not
// read again. A configured name that is not among the items leaves the selection where it is.
void TReport_Setting_Form::Show_Choices() {
    for (auto [list, chosen] : {std::pair{Area_Template_Cb, &Cfg.Area_Template},
                                std::pair{Component_Template_Cb, &Cfg.Component_Template}}) {
        const int at = list->findData(QByteArray::fromStdString(*chosen));
        if (at >= 0)
            list->setCurrentIndex(at);
    }
    Page_Header_Txt->setText(Qt_From_Gbk(Cfg.Page_Header));
    Page_Footer_Txt->setText(Qt_From_Gbk(Cfg.Page_Footer));
    Default_Print_Template_Cb->setCurrentIndex(Cfg.Default_Print_Template);
}

// Writes every widget back, the hidden header and footer included, and saves before closing. With
// an empty template list the stored name becomes empty, the same value that settling gives it.
void TReport_Setting_Form::OK_BtnClick() {
    Cfg.Area_Template = Chosen_Name(Area_Template_Cb);
    Cfg.Component_Template = Chosen_Name(Component_Template_Cb);
    Cfg.Page_Header = Gbk_From_Qt(Page_Header_Txt->text());
    Cfg.Page_Footer = Gbk_From_Qt(Page_Footer_Txt->text());
    Cfg.Default_Print_Template = Default_Print_Template_Cb->currentIndex();
    Cfg.Save_Config();
    accept();
}
