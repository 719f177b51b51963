#include "ui/main_window/Areas_grid_delegate.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyle>

namespace {
// Distinct texts kept before the layouts are made afresh.
constexpr qsizetype Max_Layouts = 4096;
// The last text the handler has seen from an editor, so the closing report is not a second entry.
constexpr const char* Seen_Text = "qx580_seen_text";
// Marks the editors this delegate made, the only ones it keeps.
constexpr const char* Made_Here = "qx580_grid_editor";
} // namespace

Areas_Grid_Delegate::Areas_Grid_Delegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* Areas_Grid_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
    QLineEdit* editor = Spare_Editor.data();
    Spare_Editor.clear();
    if (!editor || editor->parentWidget() != parent) {
        editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignCenter);
        editor->setProperty(Made_Here, true);
        connect(editor, &QLineEdit::textEdited, this, [this, editor](const QString& text) {
            if (Open_Editor.data() == editor)
                Report(editor, Open_Index, text);
        });
        connect(editor, &QObject::destroyed, this, [this](QObject* gone) {
            if (Open_Editor.isNull() || Open_Editor.data() == gone)
                Open_Index = QPersistentModelIndex();
        });
    }
    editor->setProperty(Seen_Text, QVariant());
    Open_Editor = editor;
    Open_Index = index;
    return editor;
}

void Areas_Grid_Delegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // The view has hidden the editor and let it go; the cell's text is stored by now.
    if (Open_Editor.data() == editor) {
        Open_Editor.clear();
        Open_Index = QPersistentModelIndex();
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && Spare_Editor.isNull() && line->property(Made_Here).toBool()) {
        Spare_Editor = line;
        return;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void Areas_Grid_Delegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex&) const {
    if (editor)
        editor->setGeometry(option.rect);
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
    Draw_Centred(painter, option.rect, option.font, index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(palette.highlight().color(), 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
}

void Areas_Grid_Delegate::Draw_Centred(QPainter* painter, const QRect& rect, const QFont& font,
                                       const QString& text) const {
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || painter->layoutDirection() != Qt::LeftToRight) {
        painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        return;
    }
    QPaintDevice* device = painter->device();
    const int dpi = device ? device->logicalDpiY() : 0;
    if (font != Layouts_Font || dpi != Layouts_Dpi || Layouts.size() >= Max_Layouts) {
        Layouts.clear();
        Layouts_Font = font;
        Layouts_Dpi = dpi;
    }
    std::shared_ptr<QTextLayout>& layout = Layouts[text];
    if (!layout) {
        layout = std::make_shared<QTextLayout>(text, font, device);
        layout->setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
    }
    const QTextLine line = layout->lineAt(0);
    // Placed as drawText places one line: centred on its advance and on ascent plus descent, and
    // clipped to the cell when it does not fit.
    const qreal width = line.horizontalAdvance();
    const qreal height = line.ascent() + line.descent();
    const QPointF at(rect.x() + (rect.width() - width) / 2, rect.y() + (rect.height() - height) / 2);
    const bool clip = width > rect.width() || height > rect.height();
    if (clip) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    line.draw(painter, at);
    if (clip)
        painter->restore();
}
