#pragma once

#include <QColor>
#include <QSet>
#include <QTableWidget>

namespace kz {

// A grid in the manner of the hierarchical grids of the old window controls: row 0 and column 0
// are fixed (header-looking) cells but are addressed like every other cell, the layout can be
// given as a format string, and repainting can be suspended while many cells change.
//
// Format string: "|" separates cells; the texts before ";" are the row-0 texts of columns 0, 1,
// 2, ...; the texts after ";" are the column-0 texts of rows 0, 1, 2, ...; a "^" at the start of
// a text centres that column (and is not shown).
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    void setRows(int rows);
    void setCols(int cols);
    int rows() const { return rowCount(); }
    int cols() const { return columnCount(); }

    // Applies a format string; grows the grid when it names more rows or columns than it has.
    void setFormatString(const QString& format);

    // Cells outside the grid read as "" and ignore writes.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // An invalid colour restores the cell's default (fixed or normal) background. The getter
    // gives the colour the cell is drawn with, or an invalid colour outside the grid.
    void setCellBackColor(int row, int col, const QColor& colour);
    QColor cellBackColor(int row, int col) const;
    // The same for the text colour; the getter gives the palette's text colour of a cell
    // without its own.
    void setCellForeColor(int row, int col, const QColor& colour);
    QColor cellForeColor(int row, int col) const;

    // Adjacent cells of the column (below the fixed row) with equal, non-empty text are shown as
    // one, and split again when their texts stop being equal.
    void setMergeCol(int col, bool merge);

    // false suspends repainting; true repaints once.
    void setRedraw(bool on);
    bool redraw() const;

    // Cell under a point of the viewport; -1 when outside. A merged cell reports the row under
    // the point, not the first row of the merge.
    int rowAt(const QPoint& pos) const;
    int colAt(const QPoint& pos) const;
    using QTableView::rowAt;

signals:
    // Mouse moved over the cells (tracking on), with the cell under the pointer or -1. Row and
    // column are found independently, as the old control's mouse row and column were.
    void mouseMovedOverCell(int row, int col);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool contains(int row, int col) const;
    QTableWidgetItem* cellItem(int row, int col);
    void fillCells();
    void setColumnCentred(int col, bool centred);
    void fitRowHeight();

    void markColumnsChanged(int first, int last);
    void markAllChanged();
    void settleChangedColumns();
    void remerge(int col);

    QSet<int> centredCols;
    QSet<int> mergedCols;
    QSet<int> changedCols;
    bool redrawOn = true;
};

} // namespace kz
