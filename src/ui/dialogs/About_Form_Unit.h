#pragma once

#include <QDialog>

#include <memory>

// The generated form, public so the window tests reach its controls.
#include "ui_About_Form_Unit.h"

// The About box: product picture, name, version, contact text and the note on the built-in table.
class TAbout_Form : public QDialog {
    Q_OBJECT
public:
    explicit TAbout_Form(QWidget* parent = nullptr);
    ~TAbout_Form() override;

    static QString Version_Text();
    void setVisible(bool visible) override;

    std::unique_ptr<Ui::TAbout_Form> ui;
};
