#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPoint>

class QTreeView;

// A click on a row's check box of the component list changes its tick only. The view would make
// the row current on the press, which selects that component and redraws the panel and grid each
// time the user ticks components for a batch or a print.
class Component_List_Ticks : public QObject {
public:
    explicit Component_List_Ticks(QTreeView* list);

    // The first-column index whose check box lies under `pos` (viewport coordinates), or none.
    QModelIndex Tick_Box_At(const QPoint& pos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* List;
    int Pressed_Row = -1; // a row, not an index: the list may change before the release
};
