/*
 * Makes a line edit for a grid cell and reports its opening, its typed text and its end as signals
 * carrying the zero-based row and column; storing the value is left to the listener.
 */
#include "ui/curve_editor/Curve_Grid_Delegate.h"

#include <QLineEdit>

QWidget* Curve_Grid_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    auto* self = const_cast<Curve_Grid_Delegate*>(this);
    int row = index.row();
    int column = index.column();
    // textEdited follows typing but not setText, so filling the editor from code does not come
    // back as an edit.
    connect(editor, &QLineEdit::textEdited, self,
            [self, row, column](const QString& text) { emit self->Text_Edited(row, column, text); });
    emit self->Editor_Opened(row, column, editor);
    return editor;
}

void Curve_Grid_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(index.data(Qt::EditRole).toString());
    // Typing replaces the shown value, as in a spreadsheet.
    line->selectAll();
}

void Curve_Grid_Delegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

void Curve_Grid_Delegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // The signal goes out after the base class has let the editor go.
    int row = index.row();
    int column = index.column();
    QStyledItemDelegate::destroyEditor(editor, index);
    emit const_cast<Curve_Grid_Delegate*>(this)->Editing_Ended(row, column);
}
