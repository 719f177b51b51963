#pragma once

#include <QHeaderView>
#include <QTableWidget>

// The area grid. Typing moves the cell editor from cell to cell many times a second; the focus
// passing between the grid and its own editor repaints only the current cell, not the whole
// grid (the palette's active and inactive colours are the same).
class Areas_Grid_View : public QTableWidget {
    Q_OBJECT
public:
    explicit Areas_Grid_View(QWidget* parent = nullptr);

    // Set while the window moves the editor on by itself.
    bool Quiet_Focus = false;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A header that sizes its sections in the font it draws them with. Qt measures a section's text
// in bold, so that a highlighted (bold) section keeps its size; where sections are never
// highlighted that loads the bold CJK face and its glyphs for nothing at start-up.
class Plain_Header : public QHeaderView {
public:
    explicit Plain_Header(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logical) const override;
    // Qt repaints the sections of the old and the new current cell and selection at each move of
    // the cursor, for the highlight; a header that never highlights draws them the same.
    void currentChanged(const QModelIndex& current, const QModelIndex& old) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};
