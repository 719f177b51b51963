#include "ui/main_window/Component_list_ticks.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

Component_List_Ticks::Component_List_Ticks(QTreeWidget* list) : QObject(list), List(list) {
    List->viewport()->installEventFilter(this);
}

QTreeWidgetItem* Component_List_Ticks::Tick_Box_At(const QPoint& pos) const {
    QTreeWidgetItem* item = List->itemAt(pos);
    if (!item || List->columnAt(pos.x()) != 0 || !(item->flags() & Qt::ItemIsUserCheckable))
        return nullptr;
    // The check box where the item delegate draws it.
    QStyleOptionViewItem option;
    option.initFrom(List);
    option.rect = List->visualRect(List->indexAt(pos));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = item->checkState(0);
    option.text = item->text(0);
    option.font = List->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.displayAlignment =
        item->textAlignment(0) ? Qt::Alignment(item->textAlignment(0)) : Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationSize = List->iconSize();
    const QRect box = List->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, List);
    return box.contains(pos) ? item : nullptr;
}

bool Component_List_Ticks::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return QObject::eventFilter(watched, event);
    const QPoint pos = mouse->position().toPoint();
    QTreeWidgetItem* box = Tick_Box_At(pos);
    const int row = box ? List->indexOfTopLevelItem(box) : -1;
    if (type == QEvent::MouseButtonRelease) {
        if (Pressed_Row < 0)
            return QObject::eventFilter(watched, event);
        // The tick changes when the button comes up on the same box, as a check box does.
        if (box && row == Pressed_Row)
            box->setCheckState(0, box->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        Pressed_Row = -1;
        return true;
    }
    Pressed_Row = row;
    return row >= 0;
}
