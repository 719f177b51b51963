#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QDateEdit;
class QLineEdit;
class Rebound_Project;
class S_String;

// The generated form, public so the window tests reach its controls.
#include "ui_Project_Info_Form_Unit.h"

// The project's administrative details. Between showings the controls are the working copy of
// the details: commands copy them into the project before they act.
class TProject_Info_Form : public QDialog {
    Q_OBJECT
public:
    explicit TProject_Info_Form(QWidget* parent = nullptr);
    ~TProject_Info_Form() override;

    // The window's Show_Project (reloads these controls) and Store_Project_Info.
    std::function<void()> On_Show_Project;
    std::function<void()> On_Store_Project_Info;

    // Loads every control from the project; returns the texts of dates that did not parse.
    QStringList Load_Project(const Rebound_Project& project);
    // Copies every control into the project (nothing else changes).
    void Store_Project(Rebound_Project& project) const;

    std::unique_ptr<Ui::TProject_Info_Form> ui;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void sButton2Click();
    void sButton1Click();

private:
    struct Text_Field {
        QLineEdit* Edit;
        S_String Rebound_Project::*Field;
    };
    struct Date_Field {
        QDateEdit* Edit;
        S_String Rebound_Project::*Field;
    };
    std::vector<Text_Field> Text_Fields() const;
    std::vector<Date_Field> Date_Fields() const;
};
