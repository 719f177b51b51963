#include "ui/main_window/Main_Form_Unit.h"

#include "config/Recent_projects.h"
#include "config/Rebound_tester_config.h"
#include "curves/Builtin_tables.h"
#include "evaluation/Curve_range.h"
#include "model/Labels.h"
#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "ui/app/App_look.h"
#include "ui/dialogs/About_Form_Unit.h"
#include "ui/dialogs/Date_edit_text.h"
#include "ui/dialogs/Permission_Setting_Form_Unit.h"
#include "ui/dialogs/Project_Info_Form_Unit.h"
#include "ui/main_window/Areas_grid_delegate.h"
#include "ui/main_window/Areas_grid_view.h"
#include "ui/main_window/Edit_history.h"
#include "ui/main_window/Recent_projects_menu.h"
#include "ui/main_window/Recovery_copy.h"
#include "ui/main_window/Result_freshness.h"
#include "ui_Main_Form_Unit.h"
#include "util/S_trace.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QStyle>
#include <QUndoStack>

#include <algorithm>
#include <filesystem>

const QString Project_Filter = QStringLiteral("工程文件(*.prj)|*.prj|所有文件(*.*)|*.*");
const QString Component_Filter = QStringLiteral("构件文件(*.cmp)|*.cmp|所有文件(*.*)|*.*");

std::function<void(const char*)> TMain_Form::Trace_Sink = [](const char* line) { S_trace("%s", line); };

TMain_Form::TMain_Form(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TMain_Form>()),
      Project_(std::make_unique<Rebound_Project>()), Freshness(std::make_unique<Result_Freshness>()) {
    History = std::make_unique<Edit_History>(
        *Freshness,
        Edit_History::Owner{
            [this](int position, const Component_State& state) { Restore_Component(position, state); },
            [this](int first, int count, const std::vector<Component_State>& states, int selected) {
                Replace_Components(first, count, states, selected);
            }},
        this);
    Undo_Stack = History->Stack();
    // The look first: set after the controls, the style would re-polish every one of them.
    App_Look::Apply();
    ui->setupUi(this);
    ui->sStatusBar1->addWidget(ui->Status_Panel, 1);
    Add_Table_Notice();
    Add_Warning_Labels();
    Add_Core_Labels();
    // The export entries are not offered: their submenu is hidden and disabled as they are.
    ui->Export_Menu->menuAction()->setVisible(false);
    ui->Export_Menu->menuAction()->setEnabled(false);
    ui->Main_Splitter->setSizes({134, 600});
    ui->Main_Splitter->setStretchFactor(1, 1);
    ui->Areas_Splitter->setSizes({257, 1000});
    ui->Areas_Splitter->setStretchFactor(1, 1);
    ui->Component_List->addActions(
        {ui->Import_Data_From_Dev_Act, Make_Separator(), ui->Create_Component_Act, ui->Remove_Component_Act});
    ui->Areas_Grid->addActions({ui->Create_Area_Act, ui->Remove_Area_Act});
    Date_Edit_Text::Prepare(ui->Produced_Date);
    Date_Edit_Text::Prepare(ui->Component_Date);
    Set_Icons();
    Set_Up_Component_List();
    Build_Grid();
    Set_Up_Area_Chart();
    Connect_Actions();
    Connect_Panel();
    Use_Engine();
    Blank_Views();
    Config().Load_Config();
    // A setting that was not taken is said where it does not stop the start.
    QStringList not_taken;
    for (const std::string& message : Config().Load_Messages)
        not_taken << Qt_From_Gbk(message);
    if (!not_taken.isEmpty())
        ui->sStatusBar1->showMessage(not_taken.join(QStringLiteral("；")));
    Set_Up_Daily_Use();
    Set_Up_Project_File();
    // The strip counts the ticked components from the start, not a placeholder.
    Update_Bat_Hint();
}

TMain_Form::~TMain_Form() {
    // The stack goes with the window's children and clears itself: nothing here listens by then.
    QObject::disconnect(History->Stack(), nullptr, this, nullptr);
}

void TMain_Form::Add_Table_Notice() {
    // Every evaluation with the national curve relies on the built-in conversion table.
    const std::string notice = Builtin_Strength_Table_Notice();
    if (notice.empty())
        return;
    // The standard's number is one word: the line may wrap, but not inside it (word joiners).
    QString text = Qt_From_Gbk(notice);
    text.replace(QStringLiteral("JGJ/T23-2011"), QStringLiteral("JGJ/\u2060T23-\u20602011"));
    auto* label = new QLabel(text, ui->sStatusBar1);
    label->setObjectName(QStringLiteral("Table_Notice_Lbl"));
    label->setWordWrap(true);
    label->setMaximumWidth(520);
    label->setStyleSheet(QStringLiteral("color: #7a5a14;"));
    ui->sStatusBar1->addPermanentWidget(label);
}

void TMain_Form::Add_Warning_Labels() {
    auto make = [](QWidget* parent, const char* name) {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setStyleSheet(QStringLiteral("color: #c00000;"));
        label->hide();
        return label;
    };
    // Beside the batch figures, before the strip's spacer.
    Batch_Warning_Lbl = make(ui->Status_Panel, "Batch_Warning_Lbl");
    Batch_Warning_Lbl->setWordWrap(true);
    Batch_Warning_Lbl->setMaximumWidth(640);
    ui->Status_Layout->removeItem(ui->Status_Spacer);
    ui->Status_Layout->addWidget(Batch_Warning_Lbl, 0, 6, 2, 1);
    ui->Status_Layout->addItem(ui->Status_Spacer, 0, 7, 2, 1);
    // Beside the component's results, before the panel's spacer.
    Range_Warning_Lbl = make(ui->Component_Panel, "Range_Warning_Lbl");
    // Its room is kept while it is hidden: the panel's fields stay where they are when it shows.
    QSizePolicy keep = Range_Warning_Lbl->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Range_Warning_Lbl->setSizePolicy(keep);
    Range_Warning_Lbl->setMinimumWidth(
        Range_Warning_Lbl->fontMetrics().horizontalAdvance(Qt_From_Gbk(Curve_Range::Warning_Text())) + 8);
    ui->Component_Panel_Layout->removeItem(ui->Panel_Spacer);
    // The bottom row of the column: the core correction's lines sit above it, in the same width.
    ui->Component_Panel_Layout->addWidget(Range_Warning_Lbl, 3, 10, 1, 1);
    ui->Component_Panel_Layout->addItem(ui->Panel_Spacer, 0, 11, 4, 1);
    Gbk_Note_Lbl = make(ui->sStatusBar1, "Gbk_Note_Lbl");
    Gbk_Note_Lbl->setText(Non_Gbk_Note());
    ui->sStatusBar1->addPermanentWidget(Gbk_Note_Lbl);
    Refuse_Non_Gbk_In(ui->Component_Panel);
}

void TMain_Form::Show_Gbk_Note(bool shown) {
    if (Gbk_Note_Lbl->isVisibleTo(ui->sStatusBar1) != shown)
        Gbk_Note_Lbl->setVisible(shown);
}

void TMain_Form::Refuse_Non_Gbk_In(QWidget* form) {
    for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
        // Dates are digits and dashes; read-only fields take no typing.
        if (field->isReadOnly() || qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
            continue;
        Refuse_Non_Gbk(field, [this] { Show_Gbk_Note(true); });
        // The next entry taken clears the note.
        connect(field, &QLineEdit::textEdited, this, [this] { Show_Gbk_Note(false); });
    }
}

QAction* TMain_Form::Make_Separator() {
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    return separator;
}

void TMain_Form::Join_Project_Info_Form(TProject_Info_Form& form) {
    // The details dialog shows the project as it is: its components have not changed, so the list
    // keeps its rows and only the first component is shown again.
    form.On_Show_Project = [this] {
        Load_Project_Info();
        Select_Component(0);
    };
    form.On_Store_Project_Info = [this] { Store_Project_Info(); };
    // The dialog has no strip of its own: the window's, beneath it, carries the note.
    Refuse_Non_Gbk_In(&form);
}

void TMain_Form::Set_Icons() {
    using App_Look::Icon;
    const QColor blue(0x3b, 0x6e, 0xb5), green(0x3a, 0x8f, 0x5c), red(0xb8, 0x4a, 0x3e),
        amber(0xc2, 0x8a, 0x2b);
    ui->New_Project_Act->setIcon(Icon(QStyle::SP_FileIcon));
    ui->Open_Act->setIcon(Icon(QStyle::SP_DialogOpenButton));
    ui->Save_Act->setIcon(Icon(QStyle::SP_DialogSaveButton));
    ui->Print_Act->setIcon(Icon(QStringLiteral("印"), blue));
    ui->Print_Preview_Act->setIcon(Icon(QStringLiteral("览"), blue));
    ui->Export_Xlsx_Act->setIcon(Icon(QStringLiteral("表"), green));
    ui->Create_Component_Act->setIcon(Icon(QStringLiteral("构+"), green));
    ui->Remove_Component_Act->setIcon(Icon(QStringLiteral("构-"), red));
    ui->Create_Area_Act->setIcon(Icon(QStringLiteral("区+"), green));
    ui->Remove_Area_Act->setIcon(Icon(QStringLiteral("区-"), red));
    ui->Import_Data_From_Dev_Act->setIcon(Icon(QStringLiteral("导"), amber));
    ui->Caculate_Act->setIcon(Icon(QStringLiteral("算"), green));
    ui->Caculate_All_Act->setIcon(Icon(QStringLiteral("全算"), green));
    ui->Load_Curve_Act->setIcon(Icon(QStringLiteral("载"), amber));
    ui->Modify_Strength_Curve_Act->setIcon(Icon(QStringLiteral("曲"), amber));
    ui->Exit_Act->setIcon(Icon(QStyle::SP_DialogCloseButton));
}

void TMain_Form::Connect_Actions() {
    auto on = [this](QAction* action, void (TMain_Form::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    on(ui->New_Project_Act, &TMain_Form::New_Project_ActExecute);
    on(ui->Open_Act, &TMain_Form::Open_ActExecute);
    // The edits of the component list and of a component's areas go into the undo history.
    auto appending = [this](QAction* action, const QString& text, void (TMain_Form::*handler)()) {
        connect(action, &QAction::triggered, this, [this, text, handler] {
            Record_Appended(text, [this, handler] { (this->*handler)(); });
        });
    };
    auto area_edit = [this](QAction* action, const QString& text, void (TMain_Form::*handler)()) {
        connect(action, &QAction::triggered, this, [this, text, handler] {
            Record_Component_Edit(text, [this, handler] { (this->*handler)(); });
        });
    };
    appending(ui->Import_Data_From_Dev_Act, QStringLiteral("导入构件"),
              &TMain_Form::Import_Data_From_Dev_ActExecute);
    on(ui->Save_Act, &TMain_Form::Save_ActExecute);
    on(ui->Print_Act, &TMain_Form::Print_ActExecute);
    on(ui->Print_Preview_Act, &TMain_Form::Print_Preview_ActExecute);
    on(ui->Export_Xlsx_Act, &TMain_Form::Export_Xlsx_ActExecute);
    on(ui->Report_Setting_Act, &TMain_Form::Report_Setting_ActExecute);
    on(ui->Project_Info_Act, &TMain_Form::Project_Info_ActExecute);
    on(ui->Modify_Strength_Curve_Act, &TMain_Form::Modify_Strength_Curve_ActExecute);
    appending(ui->Create_Component_Act, QStringLiteral("新增构件"), &TMain_Form::Create_Component_ActExecute);
    connect(ui->Remove_Component_Act, &QAction::triggered, this, [this] {
        Record_Removal(QStringLiteral("移除构件"), [this] { Remove_Component_ActExecute(); });
    });
    area_edit(ui->Create_Area_Act, QStringLiteral("新增测区"), &TMain_Form::Create_Area_ActExecute);
    area_edit(ui->Remove_Area_Act, QStringLiteral("移除测区"), &TMain_Form::Remove_Area_ActExecute);
    on(ui->Caculate_Act, &TMain_Form::Caculate_ActExecute);
    on(ui->Caculate_All_Act, &TMain_Form::Caculate_All_ActExecute);
    on(ui->About_Act, &TMain_Form::About_ActExecute);
    on(ui->Permission_Act, &TMain_Form::Permission_ActExecute);
    connect(ui->Exit_Act, &QAction::triggered, this, &QWidget::close);
    connect(ui->Group_Caculate_Btn, &QCheckBox::clicked, this, &TMain_Form::Group_Caculate_BtnClick);
}

void TMain_Form::Connect_Panel() {
    connect(ui->Strength_Curve_Cb, &QComboBox::activated, this, &TMain_Form::Strength_Curve_CbSelect);
    connect(ui->Component_Name, &QLineEdit::textEdited, this, &TMain_Form::Component_NameChange);
    connect(ui->Strength_Grade_Cb, &QComboBox::activated, this, &TMain_Form::Strength_Grade_CbChange);
    connect(ui->Produced_Date, &QDateEdit::dateChanged, this, &TMain_Form::Produced_DateChange);
    connect(ui->Pump_Tag, &QComboBox::activated, this, &TMain_Form::Pump_TagChange);
    connect(ui->Device_Type, &QLineEdit::textEdited, this, &TMain_Form::Device_TypeChange);
    connect(ui->Device_num, &QLineEdit::textEdited, this, &TMain_Form::Device_numChange);
    connect(ui->Component_Date, &QDateEdit::dateChanged, this, &TMain_Form::Component_DateChange);
    connect(ui->Tester, &QLineEdit::textEdited, this, &TMain_Form::TesterChange);
    connect(ui->Examine_Basis, &QLineEdit::textEdited, this, &TMain_Form::Examine_BasisChange);
    connect(ui->Depth_Input_Style_Cb, &QComboBox::activated, this, &TMain_Form::Depth_Input_Style_CbSelect);
    connect(ui->Core_Strength_Corr, &QLineEdit::editingFinished, this, &TMain_Form::Core_Strength_CorrFinished);
    connect(ui->Bak_Info, &QLineEdit::textEdited, this, &TMain_Form::Bak_InfoChange);
    connect(ui->Certificate_Serial, &QLineEdit::textEdited, this, &TMain_Form::Certificate_SerialChange);
}

void TMain_Form::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (Shown_Once || event->spontaneous())
        return;
    Shown_Once = true;
    Fill_Curve_List();
    if (Report_Setting_Init_Hook)
        Report_Setting_Init_Hook();
    // Before anything is opened into the project: the copy is the work of the last run.
    Offer_Recovery();
}

void TMain_Form::closeEvent(QCloseEvent* event) {
    if (!Closing) {
        // Asked only when there is something not on disk; 取消 (or Esc), or a save that failed or
        // was cancelled, keeps the window open with the project.
        if (Has_Unsaved_Changes()) {
            auto answer = Ui_Prompts::Get().Question(QStringLiteral("提示"),
                                                     QStringLiteral("退出前是否保存当前工程？"), true);
            if (answer == Ui_Prompts::Answer::Cancel ||
                (answer == Ui_Prompts::Answer::Yes && !Saved_Before_Dropping())) {
                event->ignore();
                return;
            }
        }
        Closing = true;
        // A clean exit: what was not saved was declined, so no copy waits for the next start.
        Recovery_->Discard();
    }
    event->accept();
}

void TMain_Form::Fill_Curve_List() {
    ui->Strength_Curve_Cb->clear();
    std::vector<QString> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(Config().Curve_Dir(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const QString name = QString::fromStdU16String(it->path().filename().u16string());
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec) || name.startsWith('.'))
            continue;
        names.push_back(name);
    }
    if (names.empty()) {
        Ui_Prompts::Get().Message(QStringLiteral("没有发现曲线文件"));
        return;
    }
    // The listing order of a file system is arbitrary; a sorted list is the same on every machine.
    std::sort(names.begin(), names.end());
    for (const QString& name : names)
        ui->Strength_Curve_Cb->addItem(name.left(std::max<qsizetype>(0, name.size() - 4)));
    ui->Strength_Curve_Cb->setCurrentIndex(0);
    // The list read again (after the curve editor) shows the shown component's own curve: the
    // first item would be stored by the next change of the selector.
    if (const R_Component* c = Cur_Component())
        Show_Curve_Of(*c);
}

void TMain_Form::Store_Project_Info() {
    if (Project_Info_Form)
        Project_Info_Form()->Store_Project(*Project_);
}

int TMain_Form::Cur_Component_Position() const {
    return Cur_Component_Item.isValid() ? Cur_Component_Item.row() : -1;
}

R_Component* TMain_Form::Cur_Component() const {
    const int position = Cur_Component_Position();
    return position < 0 ? nullptr : Project_->Get_Component(position);
}
