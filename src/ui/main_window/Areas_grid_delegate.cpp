#include "ui/main_window/Areas_grid_delegate.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyle>

namespace {
// The last text the handler has seen from an editor, so the closing report is not a second entry.
constexpr const char* Seen_Text = "qx580_seen_text";
} // namespace

Areas_Grid_Delegate::Areas_Grid_Delegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* Areas_Grid_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    editor->setProperty(Seen_Text, QVariant());
    Open_Editor = editor;
    Open_Index = index;
    QPersistentModelIndex where(index);
    connect(editor, &QLineEdit::textEdited, this,
            [this, editor, where](const QString& text) { Report(editor, where, text); });
    connect(editor, &QObject::destroyed, this, [this](QObject* gone) {
        if (Open_Editor.isNull() || Open_Editor.data() == gone)
            Open_Index = QPersistentModelIndex();
    });
    return editor;
}

void Areas_Grid_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    line->setText(text);
    line->setProperty(Seen_Text, text);
    line->selectAll();
}

void Areas_Grid_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = line->text();
    const QVariant seen = line->property(Seen_Text);
    model->setData(index, text, Qt::EditRole);
    if (!seen.isValid() || seen.toString() != text)
        Report(line, index, text);
    if (On_Closed && index.isValid())
        On_Closed(index.column(), index.row() + 1);
}

void Areas_Grid_Delegate::Report(QLineEdit* editor, const QModelIndex& index, const QString& text) const {
    editor->setProperty(Seen_Text, text);
    if (On_Edit && index.isValid())
        On_Edit(index.column(), index.row() + 1, text);
}

void Areas_Grid_Delegate::Set_Editor_Text(const QString& text) {
    if (Open_Editor.isNull())
        return;
    Editor()->setText(text);
    Editor()->setProperty(Seen_Text, text);
}

void Areas_Grid_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // Each cell: its current background, then its text centred on one line. Drawn directly: the
    // grid repaints cells at every reading typed, and the style's item layout is the slow part.
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    QVariant background = index.data(Qt::BackgroundRole);
    if (selected)
        painter->fillRect(option.rect, palette.highlight());
    else if (background.canConvert<QBrush>())
        painter->fillRect(option.rect, background.value<QBrush>());
    else
        painter->fillRect(option.rect, palette.base());
    // A cell's own text colour (the grey of a result that is out of date) wins over the palette's.
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->setPen(selected                             ? palette.highlightedText().color()
                    : foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color()
                                                      : palette.text().color());
    painter->setFont(option.font);
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(palette.highlight().color(), 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
}
