#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <QFont>
#include <QHash>
#include <QTextLayout>

#include <functional>
#include <memory>

#include <QLineEdit>

// The area grid's cell editor. The window's handler sees every change of the edited text (each
// keystroke, paste or deletion) and once more when the editor closes, unless the handler has
// already seen that text. Typing moves the editor on at every reading: a closed editor is kept
// hidden and opened again on the next cell, rather than a line edit made and destroyed each time.
class Areas_Grid_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Edit_Handler = std::function<void(int column, int row, const QString& text)>;

    explicit Areas_Grid_Delegate(QObject* parent = nullptr);

    void Set_Edit_Handler(Edit_Handler handler) { On_Edit = std::move(handler); }
    // Called once an editor has closed and its text was reported: the cell then shows what was
    // stored, not a text the handler refused.
    void Set_Closed_Handler(std::function<void(int column, int row)> handler) {
        On_Closed = std::move(handler);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // The whole cell, where the style would put it too (a cell has no check box nor icon), without
    // measuring the cell's text for it.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The open editor and its cell (null / invalid when none is open).
    QLineEdit* Editor() const { return static_cast<QLineEdit*>(Open_Editor.data()); }
    QModelIndex Editor_Index() const { return Open_Index; }
    // Replaces the open editor's text without telling the handler again.
    void Set_Editor_Text(const QString& text);

private:
    // Draws `text` centred on one line in `rect` as QPainter::drawText does, pixel for pixel, from
    // a layout kept per text: the grid shows few distinct texts, and shaping them is most of a
    // cell's paint.
    void Draw_Centred(QPainter* painter, const QRect& rect, const QFont& font, const QString& text) const;
    void Report(QLineEdit* editor, const QModelIndex& index, const QString& text) const;

    Edit_Handler On_Edit;
    std::function<void(int column, int row)> On_Closed;
    // Held as a QObject: the destroyed signal arrives when the editor is no longer a QLineEdit.
    mutable QPointer<QObject> Open_Editor;
    mutable QPersistentModelIndex Open_Index;
    // A closed editor kept for the next cell (null when none is kept).
    mutable QPointer<QLineEdit> Spare_Editor;
    mutable QHash<QString, std::shared_ptr<QTextLayout>> Layouts;
    mutable QFont Layouts_Font;
    mutable int Layouts_Dpi = 0;
};
