/*
 * Provides a table whose header and focus handling skip work that would not change the picture.
 * With highlighting off, the header ignores changes of the current cell and the selection, and
 * measures its sections in the normal font. When focus moves from the table into its viewport, or
 * returns while Quiet_Focus is set, only the current cell is repainted. In other cases the Qt base
 * classes do the work.
 */
#include "ui/main_window/Areas_grid_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QPixmap>
#include <QStyleOptionHeader>

Areas_Grid_View::Areas_Grid_View(QWidget* parent) : QTableWidget(parent) {
    // As QTableView makes its own header, but never highlighted: the grid shows the current cell
    // itself.
    auto* header = new Plain_Header(Qt::Horizontal, this);
    header->setSectionsClickable(true);
    // The header's overrides test this flag; switching it on would send them all back to Qt's own
    // handling.
    header->setHighlightSections(false);
    setHorizontalHeader(header);
}

Plain_Header::Plain_Header(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

QSize Plain_Header::sectionSizeFromContents(int logical) const {
    if (highlightSections() || !model())
        return QHeaderView::sectionSizeFromContents(logical);
    // Qt's own measure, the font aside.
    ensurePolished();
    const QAbstractItemModel* m = model();
    const QVariant hint = m->headerData(logical, orientation(), Qt::SizeHintRole);
    // A size given by the model is final, so nothing is measured.
    if (hint.isValid())
        return qvariant_cast<QSize>(hint);
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    option.section = logical;
    const QVariant font = m->headerData(logical, orientation(), Qt::FontRole);
    // Qt measures in bold to leave room for highlighted sections; these are never drawn so, and
    // the font is taken as it is, the model's before the header's own.
    option.fontMetrics =
        QFontMetrics(font.isValid() && font.canConvert<QFont>() ? qvariant_cast<QFont>(font) : this->font());
    option.text = m->headerData(logical, orientation(), Qt::DisplayRole).toString();
    const QVariant decoration = m->headerData(logical, orientation(), Qt::DecorationRole);
    option.icon = qvariant_cast<QIcon>(decoration);
    if (option.icon.isNull())
        option.icon = qvariant_cast<QPixmap>(decoration);
    // The option is only measured, not drawn, so one arrow direction serves for both.
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

void Plain_Header::currentChanged(const QModelIndex& current, const QModelIndex& old) {
    if (highlightSections())
        QHeaderView::currentChanged(current, old);
}

void Plain_Header::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (highlightSections())
        QHeaderView::selectionChanged(selected, deselected);
}

void Areas_Grid_View::focusInEvent(QFocusEvent* event) {
    // The base handler would refresh more than the current cell, whose focus frame is all that
    // changes on the quiet path.
    if (!Quiet_Focus) {
        QTableWidget::focusInEvent(event);
        return;
    }
    event->accept();
    update(currentIndex());
}

void Areas_Grid_View::focusOutEvent(QFocusEvent* event) {
    QWidget* next = QApplication::focusWidget();
    // Qt has already set focusWidget() to the widget gaining focus. A cell editor is a child of
    // the viewport and takes the short path; null, when focus leaves the application, or a widget
    // elsewhere gets the full handling.
    if (!next || !viewport()->isAncestorOf(next)) {
        QTableWidget::focusOutEvent(event);
        return;
    }
    event->accept();
    update(currentIndex());
}
