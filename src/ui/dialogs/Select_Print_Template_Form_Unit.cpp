/*
 * Sets up an otherwise empty dialog with its object name and title.
 */
#include "ui/dialogs/Select_Print_Template_Form_Unit.h"

TSelect_Print_Template_Form::TSelect_Print_Template_Form(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TSelect_Print_Template_Form"));
    setWindowTitle(QStringLiteral("选择打印模版"));
}
