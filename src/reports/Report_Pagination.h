#pragma once

#include <QBrush>
#include <QList>
#include <QtGlobal>

class QTextDocument;

// Where the pages of a laid-out report body begin and end. A page never ends inside a text line
// or a table row: a row that does not fit goes whole to the next page, under its table's head
// rows (a <thead>) drawn again. Only a row taller than a whole page is split, between two text
// lines of its cells (cut through only where a single line is itself taller than a page).
namespace Report_Pagination {

// A band of the body, in its layout units: [Top, Bottom).
struct Slice {
    qreal Top = 0;
    qreal Bottom = 0;
    // Up to where (not included) the layout is asked to draw: a table draws the border below a
    // row with the next row's cells, which the painter's clip then cuts at Bottom; Reach stops
    // short of their text.
    qreal Reach = 0;
    qreal Height() const { return Bottom - Top; }
};

// The line that closes a collapsed-border table where a page ends between its rows: such a table
// draws the line between two rows with the lower row, which is on the next page.
struct Rule {
    qreal Left = 0, Right = 0, Y = 0, Width = 0;
    QBrush Brush;
};

struct Page {
    Slice Head; // the table head repeated on top of the page; empty when none
    Slice Body; // the part of the body the page shows, below the head
    Rule Close; // drawn when its Width is above 0
};

// `body` is laid out with its text width set and no page size; `height` is the room a page
// gives the body. Always at least one page.
QList<Page> Paginate(QTextDocument& body, qreal height);

} // namespace Report_Pagination
