#include "ui/FlexGrid.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <cmath>
#include <utility>

namespace kz {

namespace {

constexpr QChar cellSeparator = u'|';
constexpr QChar partSeparator = u';';
constexpr QChar centreMark = u'^';

bool isFixed(int row, int col)
{
    return row == 0 || col == 0;
}

Qt::Alignment alignmentFor(bool centred)
{
    return centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
}

// Fixed cells take their look from the palette at paint time rather than from a stored colour,
// so they follow a palette or style change and a reset colour falls back to the button face.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!isFixed(index.row(), index.column()))
            return;
        // Headers carry no focus mark; the style's would also darken a colour set on the cell.
        option->state &= ~QStyle::State_HasFocus;
        if (!index.data(Qt::BackgroundRole).isValid())
            option->backgroundBrush = option->palette.button();
        if (!index.data(Qt::ForegroundRole).isValid())
            option->palette.setBrush(QPalette::Text, option->palette.buttonText());
    }
};

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    // Row 0 and column 0 play the headers, so that they can be written like any other cell.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setItemDelegate(new FlexGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grids only show; a selection highlight would cover the colour marks they carry.
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    fitRowHeight();
}

void FlexGrid::setRows(int rows)
{
    setRowCount(qMax(0, rows));
    fillCells();
    markAllChanged();
}

void FlexGrid::setCols(int cols)
{
    setColumnCount(qMax(0, cols));
    fillCells();
    markAllChanged();
}

void FlexGrid::setFormatString(const QString& format)
{
    const qsizetype split = format.indexOf(partSeparator);
    const QString colPart = split < 0 ? format : format.left(split);
    const QString rowPart = split < 0 ? QString() : format.mid(split + 1);
    const QStringList colTexts = colPart.isEmpty() ? QStringList() : colPart.split(cellSeparator);
    const QStringList rowTexts = rowPart.isEmpty() ? QStringList() : rowPart.split(cellSeparator);

    // Column texts live in row 0 and row texts in column 0, so each part needs that line too.
    if (!colTexts.isEmpty() && (cols() < colTexts.size() || rows() < 1)) {
        setCols(qMax(cols(), int(colTexts.size())));
        setRows(qMax(rows(), 1));
    }
    if (!rowTexts.isEmpty() && (rows() < rowTexts.size() || cols() < 1)) {
        setRows(qMax(rows(), int(rowTexts.size())));
        setCols(qMax(cols(), 1));
    }

    // The old format strings size their columns with the blanks they carry, so a column is made
    // as wide as its texts, blanks included: plus the style's text margin on both sides, the grid
    // line and a pixel for the rounding of the advance, or a fitted text would still be elided.
    const QFontMetricsF metrics(font());
    const int margin =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    const auto fit = [&](const QString& text) {
        return int(std::ceil(metrics.horizontalAdvance(text))) + margin + 1;
    };

    int firstColWidth = -1;
    for (int c = 0; c < colTexts.size(); ++c) {
        const bool centred = colTexts[c].startsWith(centreMark);
        const QString text = centred ? colTexts[c].mid(1) : colTexts[c];
        setColumnCentred(c, centred);
        cellItem(0, c)->setText(text);
        if (c == 0)
            firstColWidth = fit(text);
        else
            setColumnWidth(c, fit(text));
    }
    for (int r = 0; r < rowTexts.size(); ++r) {
        QString text = rowTexts[r];
        // A row text can only centre the one column it lives in; never un-centre it here, or a
        // row string without marks would undo the column string applied before it.
        if (text.startsWith(centreMark)) {
            text.remove(0, 1);
            setColumnCentred(0, true);
        }
        cellItem(r, 0)->setText(text);
        firstColWidth = qMax(firstColWidth, fit(text));
    }
    if (firstColWidth >= 0)
        setColumnWidth(0, firstColWidth);

    markAllChanged();
}

QString FlexGrid::textMatrix(int row, int col) const
{
    if (!contains(row, col))
        return QString();
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (!contains(row, col))
        return;
    cellItem(row, col)->setText(text);
    markColumnsChanged(col, col);
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& colour)
{
    if (!contains(row, col))
        return;
    cellItem(row, col)->setData(Qt::BackgroundRole,
                                colour.isValid() ? QVariant(QBrush(colour)) : QVariant());
}

QColor FlexGrid::cellBackColor(int row, int col) const
{
    if (!contains(row, col))
        return QColor();
    const QTableWidgetItem* cell = item(row, col);
    const QVariant own = cell ? cell->data(Qt::BackgroundRole) : QVariant();
    if (own.isValid())
        return own.value<QBrush>().color();
    return palette().color(isFixed(row, col) ? QPalette::Button : QPalette::Base);
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& colour)
{
    if (!contains(row, col))
        return;
    cellItem(row, col)->setData(Qt::ForegroundRole,
                                colour.isValid() ? QVariant(QBrush(colour)) : QVariant());
}

QColor FlexGrid::cellForeColor(int row, int col) const
{
    if (!contains(row, col))
        return QColor();
    const QTableWidgetItem* cell = item(row, col);
    const QVariant own = cell ? cell->data(Qt::ForegroundRole) : QVariant();
    if (own.isValid())
        return own.value<QBrush>().color();
    return palette().color(isFixed(row, col) ? QPalette::ButtonText : QPalette::Text);
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    if (col < 0)
        return;
    // Remembered even for a column the grid does not have yet, so the order of "merge" and
    // "format" does not matter to the caller.
    if (merge)
        mergedCols.insert(col);
    else
        mergedCols.remove(col);
    changedCols.insert(col);
    settleChangedColumns();
}

void FlexGrid::setRedraw(bool on)
{
    redrawOn = on;
    setUpdatesEnabled(on);
    if (on) {
        settleChangedColumns();
        viewport()->update();
    }
}

bool FlexGrid::redraw() const
{
    return redrawOn;
}

int FlexGrid::rowAt(const QPoint& pos) const
{
    // By y alone: inside a merged cell this is the row under the pointer, not the merge's first.
    return QTableView::rowAt(pos.y());
}

int FlexGrid::colAt(const QPoint& pos) const
{
    return columnAt(pos.x());
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseMovedOverCell(rowAt(pos), colAt(pos));
    QTableWidget::mouseMoveEvent(event);
}

void FlexGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
    QTableWidget::changeEvent(event);
}

bool FlexGrid::contains(int row, int col) const
{
    return row >= 0 && col >= 0 && row < rowCount() && col < columnCount();
}

QTableWidgetItem* FlexGrid::cellItem(int row, int col)
{
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setTextAlignment(alignmentFor(centredCols.contains(col)));
        setItem(row, col, cell);
    }
    return cell;
}

void FlexGrid::fillCells()
{
    // Every cell gets its item up front, so that flags and alignment hold for cells never written.
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            cellItem(r, c);
}

void FlexGrid::setColumnCentred(int col, bool centred)
{
    if (centred)
        centredCols.insert(col);
    else
        centredCols.remove(col);
    for (int r = 0; r < rowCount(); ++r)
        cellItem(r, col)->setTextAlignment(alignmentFor(centred));
}

void FlexGrid::fitRowHeight()
{
    // One line of the grid's font per row, as the old grids had, instead of the style's roomier
    // default that would push the fifth indoor unit out of sight.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void FlexGrid::markColumnsChanged(int first, int last)
{
    for (int c = first; c <= last; ++c)
        if (mergedCols.contains(c))
            changedCols.insert(c);
    settleChangedColumns();
}

void FlexGrid::markAllChanged()
{
    markColumnsChanged(0, columnCount() - 1);
}

void FlexGrid::settleChangedColumns()
{
    // Merges are worked out when the grid may paint again, once for a whole batch of writes.
    if (!redrawOn)
        return;
    const QSet<int> cols = std::exchange(changedCols, {});
    for (int c : cols)
        if (c < columnCount())
            remerge(c);
}

void FlexGrid::remerge(int col)
{
    // Walk from the first row below the fixed one: every span found there starts at its anchor,
    // the only cell a span may be removed through.
    for (int r = 1; r < rowCount();) {
        const int height = rowSpan(r, col);
        if (height > 1)
            setSpan(r, col, 1, 1);
        r += qMax(1, height);
    }
    if (!mergedCols.contains(col))
        return;
    for (int r = 1; r < rowCount();) {
        const QString text = textMatrix(r, col);
        int end = r + 1;
        if (!text.isEmpty())
            while (end < rowCount() && textMatrix(end, col) == text)
                ++end;
        if (end - r > 1)
            setSpan(r, col, end - r, 1);
        r = end;
    }
}

} // namespace kz
