#include "reports/Report_Pagination.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <limits>

namespace Report_Pagination {
namespace {

constexpr qreal Eps = 0.01;

// Something a page may not end inside: a text line, or a table row with all its cells.
struct Span {
    Slice Band;
    qreal Text_Top = 0;  // where its first text line begins
    int Table = -1;      // the table (index into Heads) whose body row this is, else -1
    int Rows_Of = -1;    // the table (index into Rules) whose rows these are, else -1
    QList<qreal> Breaks; // clean places inside, for a span taller than a page
};

struct Head {
    Slice Band;      // the head rows, with the table's top border
    qreal Next_Text; // where the text of the first row under the head begins
    qreal Bottom;    // where the table ends
};

class Collector {
public:
    Collector(QTextDocument& doc, qreal height) : Doc(doc), Layout(doc.documentLayout()), Height(height) {}

    void Frame(QTextFrame* frame) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    Table(table);
                else
                    Frame(child);
            } else {
                Lines_Of(it.currentBlock(), [this](Slice line) { Spans.push_back({line, line.Top, -1, -1, {}}); });
            }
        }
    }

    QList<Span> Spans;
    QList<Head> Heads;
    QList<Rule> Rules;

private:
    template <typename Out> void Lines_Of(const QTextBlock& block, Out out) const {
        const QTextLayout* text = block.layout();
        if (!block.isValid() || !block.isVisible() || !text)
            return;
        const qreal origin = Layout->blockBoundingRect(block).top();
        for (int i = 0; i < text->lineCount(); ++i) {
            QTextLine line = text->lineAt(i);
            out(Slice{origin + line.y(), origin + line.y() + line.height()});
        }
    }

    static qreal Padding(const QTextTableCell& cell, const QTextTableFormat& table, QTextFormat::Property side) {
        QTextFormat format = cell.format();
        return format.hasProperty(side) ? format.doubleProperty(side) : table.cellPadding();
    }

    struct Row_Band {
        Slice Band;
        qreal Text_Top;
    };

    // The band of one row's cells (those that start in it), from just below the border above it
    // to the border below it, which the row keeps.
    Row_Band Row(QTextTable* table, int row) const {
        Slice band{std::numeric_limits<qreal>::max(), std::numeric_limits<qreal>::lowest()};
        qreal text_top = std::numeric_limits<qreal>::max();
        const QTextTableFormat format = table->format();
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            if (!cell.isValid() || cell.row() != row || cell.column() != column)
                continue;
            QTextBlock first = Doc.findBlock(cell.firstPosition());
            QTextBlock last = Doc.findBlock(cell.lastPosition());
            if (!first.isValid() || !last.isValid())
                continue;
            const qreal first_top = Layout->blockBoundingRect(first).top();
            text_top = std::min(text_top, first_top);
            qreal top = first_top - first.blockFormat().topMargin() -
                        Padding(cell, format, QTextFormat::TableCellTopPadding);
            qreal bottom = Layout->blockBoundingRect(last).bottom() + last.blockFormat().bottomMargin() +
                           Padding(cell, format, QTextFormat::TableCellBottomPadding);
            band.Top = std::min(band.Top, top);
            band.Bottom = std::max(band.Bottom, bottom);
        }
        return {band, text_top};
    }

    // Places between text lines inside a tall band of a table's rows.
    QList<qreal> Breaks_Inside(QTextTable* table, int first_row, int end_row, Slice band) const {
        QList<Slice> lines;
        QTextBlock block = Doc.findBlock(table->cellAt(first_row, 0).firstPosition());
        const int end = table->cellAt(end_row - 1, table->columns() - 1).lastPosition();
        for (; block.isValid() && block.position() <= end; block = block.next())
            Lines_Of(block, [&lines](Slice line) { lines.push_back(line); });
        QList<qreal> breaks;
        for (const Slice& line : lines) {
            for (qreal at : {line.Top, line.Bottom}) {
                if (at <= band.Top + Eps || at >= band.Bottom - Eps)
                    continue;
                bool inside = std::any_of(lines.begin(), lines.end(), [at](const Slice& other) {
                    return at > other.Top + Eps && at < other.Bottom - Eps;
                });
                if (!inside)
                    breaks.push_back(at);
            }
        }
        std::sort(breaks.begin(), breaks.end());
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
        return breaks;
    }

    // The line between two rows of a collapsed-border table, as wide as the table; -1 for
    // a table that draws each cell's borders itself or none.
    int Closing_Rule(QTextTable* table) {
        const QTextTableFormat format = table->format();
        const QTextTableCell first = table->cellAt(0, 0);
        const QTextTableCell last = table->cellAt(0, table->columns() - 1);
        if (!format.borderCollapse() || !first.isValid() || !last.isValid())
            return -1;
        const QTextTableCellFormat cell = first.format().toTableCellFormat();
        Rule rule;
        rule.Width = cell.hasProperty(QTextFormat::TableCellBottomBorder) ? cell.bottomBorder() : format.border();
        rule.Brush = cell.hasProperty(QTextFormat::TableCellBottomBorderBrush) ? cell.bottomBorderBrush()
                                                                               : format.borderBrush();
        if (cell.hasProperty(QTextFormat::TableCellBottomBorderStyle) &&
            cell.bottomBorderStyle() == QTextFrameFormat::BorderStyle_None)
            rule.Width = 0;
        if (rule.Width <= 0)
            return -1;
        if (rule.Brush.style() == Qt::NoBrush)
            rule.Brush = Qt::darkGray;
        const QTextBlock left = Doc.findBlock(first.firstPosition());
        const QTextBlock right = Doc.findBlock(last.firstPosition());
        rule.Left = Layout->blockBoundingRect(left).left() - Padding(first, format, QTextFormat::TableCellLeftPadding) -
                    rule.Width / 2;
        rule.Right = Layout->blockBoundingRect(right).right() +
                     Padding(last, format, QTextFormat::TableCellRightPadding) + rule.Width / 2;
        Rules.push_back(rule);
        return static_cast<int>(Rules.size()) - 1;
    }

    void Table(QTextTable* table) {
        const int rows = table->rows();
        if (rows <= 0)
            return;
        const QTextTableFormat format = table->format();
        const int head_rows = std::clamp(format.headerRowCount(), 0, rows);
        QList<Row_Band> bands;
        for (int row = 0; row < rows; ++row)
            bands.push_back(Row(table, row));
        int index = -1;
        const int rule = Closing_Rule(table);
        int row = 0;
        while (row < rows) {
            const int start = row;
            Row_Band group = bands[row++];
            Slice& band = group.Band;
            // The head goes with the first row under it; rows that a cell spans (or whose cells
            // all come from a row above) stay together.
            const int keep_to = start == 0 && head_rows < rows ? head_rows + 1 : 0;
            while (row < rows && (row < keep_to || bands[row].Band.Top > bands[row].Band.Bottom ||
                                  bands[row].Band.Top < band.Bottom - Eps)) {
                band.Top = std::min(band.Top, bands[row].Band.Top);
                band.Bottom = std::max(band.Bottom, bands[row].Band.Bottom);
                group.Text_Top = std::min(group.Text_Top, bands[row].Text_Top);
                ++row;
            }
            if (band.Top > band.Bottom)
                continue; // no cell at all (not a table Qt builds)
            // The table's outer border above its first row (a row keeps only the border below).
            if (start == 0)
                band.Top -= format.border() + 1;
            if (start == 0 && head_rows > 0 && head_rows < rows) {
                Heads.push_back({Slice{band.Top, bands[head_rows].Band.Top}, bands[head_rows].Text_Top,
                                 bands[rows - 1].Band.Bottom});
                index = static_cast<int>(Heads.size()) - 1;
            }
            Span span{band, group.Text_Top, index, rule, {}};
            if (band.Height() > Height)
                span.Breaks = Breaks_Inside(table, start, row, band);
            Spans.push_back(span);
        }
    }

    QTextDocument& Doc;
    QAbstractTextDocumentLayout* Layout;
    qreal Height;
};

// Spans in the order of their tops, overlapping ones joined (Qt gives the empty block in front of
// a table a line that lies over the table).
QList<Span> Ordered(QList<Span> spans) {
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span& a, const Span& b) { return a.Band.Top < b.Band.Top; });
    auto outside = [](const QList<qreal>& breaks, Slice other, QList<qreal>& out) {
        for (qreal at : breaks) {
            if (at <= other.Top + Eps || at >= other.Bottom - Eps)
                out.push_back(at);
        }
    };
    QList<Span> joined;
    for (const Span& span : spans) {
        if (joined.isEmpty() || span.Band.Top >= joined.back().Band.Bottom - Eps) {
            joined.push_back(span);
            continue;
        }
        Span& last = joined.back();
        QList<qreal> breaks;
        outside(last.Breaks, span.Band, breaks);
        outside(span.Breaks, last.Band, breaks);
        std::sort(breaks.begin(), breaks.end());
        if (span.Band.Height() > last.Band.Height()) {
            last.Table = span.Table;
            last.Rows_Of = span.Rows_Of;
        }
        last.Band.Bottom = std::max(last.Band.Bottom, span.Band.Bottom);
        last.Text_Top = std::min(last.Text_Top, span.Text_Top);
        last.Breaks = breaks;
    }
    return joined;
}

} // namespace

QList<Page> Paginate(QTextDocument& body, qreal height) {
    Collector spans(body, height);
    spans.Frame(body.rootFrame());
    const QList<Span> all = Ordered(spans.Spans);
    const qreal end = body.documentLayout()->documentSize().height();
    QList<Page> pages;
    qreal at = 0;
    qsizetype i = 0;
    while (at < end - Eps) {
        Page page;
        page.Body.Top = at;
        // A page that opens inside a table body starts with the table's head, when it leaves
        // room for rows.
        if (i < all.size() && all[i].Table >= 0) {
            const Head& head = spans.Heads[all[i].Table];
            if (head.Band.Height() <= height / 3 && at >= head.Band.Bottom - Eps && at < head.Bottom) {
                page.Head = head.Band;
                page.Head.Reach = std::max(head.Band.Bottom, head.Next_Text);
            }
        }
        const qreal limit = at + height - page.Head.Height();
        qreal stop = at;
        qsizetype j = i;
        while (j < all.size() && all[j].Band.Bottom <= limit + Eps)
            stop = std::max(stop, all[j++].Band.Bottom);
        if (j >= all.size())
            stop = std::min(end, limit);
        else if (all[j].Band.Top <= limit + Eps && all[j].Band.Height() <= height - page.Head.Height() + Eps)
            stop = std::max(stop, all[j].Band.Top);
        else if (all[j].Band.Top < limit) {
            // Too tall for any page: it starts here and is split where this page ends.
            stop = std::max(stop, all[j].Band.Top);
            auto best = std::upper_bound(all[j].Breaks.begin(), all[j].Breaks.end(), limit + Eps);
            if (best != all[j].Breaks.begin() && *(best - 1) > stop + Eps)
                stop = *(best - 1);
            else if (stop <= at + Eps)
                stop = limit;
        }
        if (stop <= at + Eps && j < all.size()) {
            // Not even the next row fits on an empty page: split it between text lines, or cut
            // it at the page's end when one line alone is taller than the page.
            stop = limit;
            const QList<qreal>& breaks = all[j].Breaks;
            auto best = std::upper_bound(breaks.begin(), breaks.end(), limit + Eps);
            if (best != breaks.begin() && *(best - 1) > at + Eps)
                stop = *(best - 1);
        }
        at = stop;
        i = j;
        while (i < all.size() && all[i].Band.Bottom <= at + Eps)
            ++i;
        page.Body.Bottom = stop;
        page.Body.Reach = stop;
        if (i < all.size() && all[i].Band.Top >= stop - Eps) {
            page.Body.Reach = std::max(stop, all[i].Text_Top);
            // Ending between two rows of one table: close it with the line the lower row draws.
            if (i > 0 && all[i].Rows_Of >= 0 && all[i - 1].Rows_Of == all[i].Rows_Of) {
                page.Close = spans.Rules[all[i].Rows_Of];
                page.Close.Y = all[i - 1].Band.Bottom;
            }
        }
        pages.push_back(page);
        // The blank between two spans is not carried to the top of a new page.
        if (i < all.size() && all[i].Band.Top > at)
            at = all[i].Band.Top;
        else if (i >= all.size())
            break;
    }
    if (pages.isEmpty())
        pages.push_back(Page{});
    return pages;
}

} // namespace Report_Pagination
