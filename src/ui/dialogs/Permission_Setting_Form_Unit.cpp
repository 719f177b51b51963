/*
 * Sets up a fixed-size password box from its generated form, masks what is typed and lets the OK
 * button close it as accepted, without reading the text itself.
 */
#include "ui/dialogs/Permission_Setting_Form_Unit.h"

#include "ui_Permission_Setting_Form_Unit.h"

TPermission_Setting_Form::TPermission_Setting_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TPermission_Setting_Form>()) {
    ui->setupUi(this);
    // Every character shows as "*", whatever the style's own password character.
    ui->Password_Edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    connect(ui->Ok_Btn, &QPushButton::clicked, this, &QDialog::accept);
}

TPermission_Setting_Form::~TPermission_Setting_Form() = default;
