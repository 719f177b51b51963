#pragma once

#include <QDialog>

// Created at start-up with the other dialogs; no command shows it, so it holds nothing yet.
class TSelect_Print_Template_Form : public QDialog {
    Q_OBJECT
public:
    explicit TSelect_Print_Template_Form(QWidget* parent = nullptr);
};
