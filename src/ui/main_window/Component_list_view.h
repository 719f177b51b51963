#pragma once

#include <QTreeView>

// The component list: a flat view of rows with a tick in the first column. The helpers read and
// act on rows as the user sees them.
class Component_List_View : public QTreeView {
    Q_OBJECT
public:
    explicit Component_List_View(QWidget* parent = nullptr);

    int Row_Count() const;
    QString Text(int row, int column) const;
    Qt::CheckState Check_State(int row) const;
    // Ticks or clears a row as the user's click does: through the model, which stores it.
    void Set_Check_State(int row, Qt::CheckState state);
    // Makes `row` the current row (selected), as a click beside its tick does.
    void Select_Row(int row);
    // The current row, -1 when none.
    int Current_Row() const;
};
