/*
 * Lets callers read and change list rows by number, through whatever model is attached. With no
 * model the list reads as empty and unticked, and the calls that change something do nothing.
 */
#include "ui/main_window/Component_list_view.h"

Component_List_View::Component_List_View(QWidget* parent) : QTreeView(parent) {}

int Component_List_View::Row_Count() const {
    return model() ? model()->rowCount() : 0;
}

QString Component_List_View::Text(int row, int column) const {
    return model() ? model()->index(row, column).data().toString() : QString();
}

Qt::CheckState Component_List_View::Check_State(int row) const {
    // A row the model lacks gives an invalid index, whose empty value converts to 0,
    // Qt::Unchecked.
    return model() ? Qt::CheckState(model()->index(row, 0).data(Qt::CheckStateRole).toInt()) : Qt::Unchecked;
}

void Component_List_View::Set_Check_State(int row, Qt::CheckState state) {
    if (model())
        model()->setData(model()->index(row, 0), int(state), Qt::CheckStateRole);
}

void Component_List_View::Select_Row(int row) {
    if (model())
        setCurrentIndex(model()->index(row, 0));
}

int Component_List_View::Current_Row() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}
