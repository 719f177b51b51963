#pragma once

#include <QDialog>

#include <memory>

// The generated form, public so the window tests reach its controls.
#include "ui_Permission_Setting_Form_Unit.h"

// A password box whose text is not used; its menu entry is hidden and disabled.
class TPermission_Setting_Form : public QDialog {
    Q_OBJECT
public:
    explicit TPermission_Setting_Form(QWidget* parent = nullptr);
    ~TPermission_Setting_Form() override;

    std::unique_ptr<Ui::TPermission_Setting_Form> ui;
};
