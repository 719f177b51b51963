#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

// The cell editor of the curve grid: reports every keystroke's text, and tells when an editor
// goes away so the grid can show the cell's stored value again.
class Curve_Grid_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The table, not the editor, holds the value: nothing is written back when editing ends.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

signals:
    void Editor_Opened(int row, int column, QLineEdit* editor);
    void Text_Edited(int row, int column, const QString& text);
    void Editing_Ended(int row, int column);
};
