#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TPermission_Setting_Form;
}

// A password box whose text is not used; its menu entry is hidden and disabled.
class TPermission_Setting_Form : public QDialog {
    Q_OBJECT
public:
    explicit TPermission_Setting_Form(QWidget* parent = nullptr);
    ~TPermission_Setting_Form() override;

    std::unique_ptr<Ui::TPermission_Setting_Form> ui;
};
