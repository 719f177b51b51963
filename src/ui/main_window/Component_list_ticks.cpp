/*
 * Filters the mouse events of the list's viewport so that a left click on a check box toggles the
 * tick through the model without reaching the view. A press on a box is remembered by its row and
 * swallowed; the release that follows is swallowed too, and toggles only over the same row's box.
 * Clicks that start elsewhere go on to the view.
 */
#include "ui/main_window/Component_list_ticks.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

Component_List_Ticks::Component_List_Ticks(QTreeView* list) : QObject(list), List(list) {
    // An item view gets its mouse events through the viewport, so a filter on the view itself
    // would miss them.
    List->viewport()->installEventFilter(this);
}

QModelIndex Component_List_Ticks::Tick_Box_At(const QPoint& pos) const {
    const QModelIndex index = List->indexAt(pos);
    if (!index.isValid() || index.column() != 0 || !(index.flags() & Qt::ItemIsUserCheckable))
        return {};
    // The check box where the item delegate draws it.
    QStyleOptionViewItem option;
    option.initFrom(List);
    option.rect = List->visualRect(index);
    // The style places the box according to what the cell holds, so the option must describe the
    // tick, text, font and alignment that are drawn.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    option.text = index.data().toString();
    option.font = List->font();
    option.fontMetrics = QFontMetrics(option.font);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    option.displayAlignment =
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationSize = List->iconSize();
    const QRect box = List->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, List);
    return box.contains(pos) ? index : QModelIndex();
}

bool Component_List_Ticks::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return QObject::eventFilter(watched, event);
    const QModelIndex box = Tick_Box_At(mouse->position().toPoint());
    const int row = box.isValid() ? box.row() : -1;
    if (type == QEvent::MouseButtonRelease) {
        // The press was not on a box and went to the view, which needs the matching release.
        if (Pressed_Row < 0)
            return QObject::eventFilter(watched, event);
        // The tick changes when the button comes up on the same box, as a check box does.
        if (box.isValid() && row == Pressed_Row) {
            const bool checked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            List->model()->setData(box, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        // A release elsewhere gives the click up, but is still kept from the view, which never saw
        // the press.
        Pressed_Row = -1;
        return true;
    }
    // The second press of a fast pair arrives as a double click and counts as a press, so two
    // quick clicks toggle twice.
    Pressed_Row = row;
    return row >= 0;
}
