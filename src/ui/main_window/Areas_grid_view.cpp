#include "ui/main_window/Areas_grid_view.h"

#include <QApplication>
#include <QFocusEvent>

Areas_Grid_View::Areas_Grid_View(QWidget* parent) : QTableWidget(parent) {}

void Areas_Grid_View::focusInEvent(QFocusEvent* event) {
    if (!Quiet_Focus) {
        QTableWidget::focusInEvent(event);
        return;
    }
    event->accept();
    update(currentIndex());
}

void Areas_Grid_View::focusOutEvent(QFocusEvent* event) {
    QWidget* next = QApplication::focusWidget();
    if (!next || !viewport()->isAncestorOf(next)) {
        QTableWidget::focusOutEvent(event);
        return;
    }
    event->accept();
    update(currentIndex());
}
