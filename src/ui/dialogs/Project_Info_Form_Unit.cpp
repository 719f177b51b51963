/*
 * Moves a project's administrative details between a Rebound_Project and the dialog's controls.
 * Two tables pair each text or date edit with a project member; loading and storing both walk
 * them, so a row added to a table is carried both ways. The architecture type is handled apart, as
 * the index of its combo box. When to load or store is left to two callbacks, which run when the
 * dialog is shown and from its two buttons.
 */
#include "ui/dialogs/Project_Info_Form_Unit.h"

#include "model/Rebound_project.h"
#include "ui/dialogs/Date_edit_text.h"
#include "prompts/Gbk_qt.h"
#include "ui_Project_Info_Form_Unit.h"

#include <QShowEvent>

TProject_Info_Form::TProject_Info_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TProject_Info_Form>()) {
    ui->setupUi(this);
    // Prepare comes first: it sets the minimum date that the next loop reads and that stands for a
    // blank.
    for (const auto& f : Date_Fields())
        Date_Edit_Text::Prepare(f.Edit);
    // Until the first Show_Project the controls hold their empty initial state.
    for (const auto& f : Date_Fields())
        f.Edit->setDate(f.Edit->minimumDate());
    // Index -1 selects no entry.
    ui->Architecture_Type_Cb->setCurrentIndex(-1);
    connect(ui->sButton2, &QPushButton::clicked, this, &TProject_Info_Form::sButton2Click);
    connect(ui->sButton1, &QPushButton::clicked, this, &TProject_Info_Form::sButton1Click);
}

TProject_Info_Form::~TProject_Info_Form() = default;

std::vector<TProject_Info_Form::Text_Field> TProject_Info_Form::Text_Fields() const {
    using P = Rebound_Project;
    // Each row names a control and the member it edits; `project.*f.Field` reaches that member in
    // whichever project is passed in.
    return {{ui->Project_Name, &P::Project_Name},
            {ui->Project_Address, &P::Project_Address},
            {ui->Constructor, &P::Constructor},
            {ui->Agent_Unit, &P::Agent_Unit},
            {ui->Design_Unit, &P::Design_Unit},
            {ui->Supervision_Unit, &P::Supervision_Unit},
            {ui->Report_Serial, &P::Report_Serial},
            {ui->Monitor, &P::Monitor},
            {ui->Examine_Serial, &P::Examine_Serial},
            {ui->Concrete_Producer, &P::Concrete_Producer},
            {ui->Examine_Unit, &P::Examine_Unit},
            {ui->Examine_Unit_Address, &P::Examine_Unit_Address},
            {ui->Unit_Certification_Serial, &P::Unit_Certification_Serial},
            {ui->Zip_Code, &P::Zip_Code},
            {ui->Phone_No, &P::Phone_No},
            {ui->Fax_No, &P::Fax_No}};
}

std::vector<TProject_Info_Form::Date_Field> TProject_Info_Form::Date_Fields() const {
    using P = Rebound_Project;
    return {{ui->Construction_Date, &P::Construction_Date},
            {ui->Agent_Date, &P::Agent_Date},
            {ui->Report_Date, &P::Report_Date}};
}

QStringList TProject_Info_Form::Load_Project(const Rebound_Project& project) {
    for (const auto& f : Text_Fields())
        f.Edit->setText(Qt_From_Gbk((project.*f.Field).str()));
    QStringList errors;
    // A bad date does not stop the loading: its edit goes blank, its message is collected and the
    // next date follows. An empty text counts as bad too.
    for (const auto& f : Date_Fields())
        if (!Date_Edit_Text::Show(f.Edit, project.*f.Field))
            errors << Date_Edit_Text::Error_Text(project.*f.Field);
    const int type = project.Architecture_Type;
    // A type outside the list selects nothing: with 5 entries, 0 to 4 are taken as they are, while
    // 5 or -2 becomes -1.
    ui->Architecture_Type_Cb->setCurrentIndex(type >= 0 && type < ui->Architecture_Type_Cb->count() ? type
                                                                                                    : -1);
    return errors;
}

void TProject_Info_Form::Store_Project(Rebound_Project& project) const {
    for (const auto& f : Text_Fields())
        project.*f.Field = Gbk_From_Qt(f.Edit->text());
    for (const auto& f : Date_Fields())
        if (auto text = Date_Edit_Text::Text(f.Edit))
            project.*f.Field = *text;
    // With nothing selected this stores -1, which Load_Project turns back into no selection.
    project.Architecture_Type = ui->Architecture_Type_Cb->currentIndex();
}

void TProject_Info_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; reloading then would overwrite what the user has typed.
    if (!event->spontaneous() && On_Show_Project)
        On_Show_Project();
}

void TProject_Info_Form::sButton2Click() {
    // Stored before accept(), so the project is up to date by the time the dialog reports its
    // result.
    if (On_Store_Project_Info)
        On_Store_Project_Info();
    accept();
}

void TProject_Info_Form::sButton1Click() {
    // The controls outlive the dialog's closing, so they are reloaded here; otherwise the
    // abandoned edits would stay in them and could be stored later.
    if (On_Show_Project)
        On_Show_Project();
    reject();
}
