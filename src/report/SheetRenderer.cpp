#include "report/SheetRenderer.h"

#include "report/SheetUnits.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace kz {

namespace {

// Anything reaching further than this is not drawn: no page shows a millionth row.
constexpr int maxPrintedRows = 65536;
constexpr int maxPrintedCols = 16384;
// How far text sits from the cell's sides, as the programs inset it (2 pixels).
constexpr double textInset = 1.5;
// Line widths in points: a thin line, and the heavier outer edge of a table.
constexpr double thinLine = 0.5;
constexpr double mediumLine = 1.5;
// A row without a height of its own is as high as its largest font needs: the font's size and
// its leading, in whole pixels.
constexpr double lineSpacing = 1.275;

// Where the columns and rows of the printed area lie, in points from the top left corner of A1
// at 100 %.
struct Grid {
    std::vector<double> x; // left edge of every column, and the right edge of the last
    std::vector<double> y;
    int lastRow() const { return static_cast<int>(y.size()) - 2; }
    int lastCol() const { return static_cast<int>(x.size()) - 2; }
    QRectF rect(const SheetRange& r) const
    {
        return QRectF(QPointF(x[r.firstCol], y[r.firstRow]),
                      QPointF(x[r.lastCol + 1], y[r.lastRow + 1]));
    }
    QSizeF size() const { return QSizeF(x.back(), y.back()); }
};

double columnPoints(const ReportSheet& sheet, int col, int digitWidth)
{
    return SheetUnits::columnPixels(sheet.columnWidth(col), digitWidth) *
           SheetUnits::pointsPerPixel;
}

double pixelRound(double points)
{
    return std::round(points / SheetUnits::pointsPerPixel) * SheetUnits::pointsPerPixel;
}

// The largest font of every row that has text, for the rows without a height of their own.
std::map<int, double> largestFonts(const ReportSheet& sheet)
{
    std::map<int, double> largest;
    for (const auto& [place, cell] : sheet.cells) {
        if (cell.text.isEmpty())
            continue;
        double& size = largest[place.first];
        size = std::max(size, cell.style.font.size);
    }
    return largest;
}

std::vector<double> edges(int count, const auto& extent)
{
    std::vector<double> at(static_cast<std::size_t>(count) + 1, 0.0);
    for (int i = 0; i < count; ++i)
        at[static_cast<std::size_t>(i) + 1] = at[static_cast<std::size_t>(i)] + extent(i);
    return at;
}

// The last column (row) a picture starting at `first` and `length` points long reaches.
int reach(int first, double length, int limit, const auto& extent)
{
    int last = first;
    for (double covered = extent(first); covered < length && last + 1 < limit;
         covered += extent(last))
        ++last;
    return last;
}

// A picture decoded for painting, at the size it shows at 100 %.
struct Picture {
    int row = 0;
    int col = 0;
    QImage image;
    QSizeF size; // points
};

std::vector<Picture> decodePictures(const ReportSheet& sheet)
{
    std::vector<Picture> pictures;
    for (const SheetPicture& p : sheet.pictures) {
        if (p.row >= maxPrintedRows || p.col >= maxPrintedCols || p.row < 0 || p.col < 0)
            continue;
        QImage image = QImage::fromData(p.png);
        if (image.isNull())
            continue;
        const QSize pixels = p.pixels.isEmpty() ? image.size() : p.pixels;
        pictures.push_back(
            {p.row, p.col, std::move(image), QSizeF(pixels) * SheetUnits::pointsPerPixel});
    }
    return pictures;
}

Grid gridOf(const ReportSheet& sheet, const std::vector<Picture>& pictures)
{
    const int digit = SheetUnits::maxDigitWidth(sheet.defaultStyle.font);
    const std::map<int, double> fonts = largestFonts(sheet);
    const auto colWidth = [&](int col) { return columnPoints(sheet, col, digit); };
    const auto rowHeight = [&](int row) {
        if (sheet.rowHeights.contains(row))
            return sheet.rowHeight(row);
        const auto font = fonts.find(row);
        const double needed = font == fonts.end() ? 0 : pixelRound(font->second * lineSpacing);
        return std::max(sheet.defaultRowHeight, needed);
    };
    int lastRow = std::min(sheet.lastRow(), maxPrintedRows - 1);
    int lastCol = std::min(sheet.lastCol(), maxPrintedCols - 1);
    for (const Picture& picture : pictures) {
        lastCol =
            std::max(lastCol, reach(picture.col, picture.size.width(), maxPrintedCols, colWidth));
        lastRow =
            std::max(lastRow, reach(picture.row, picture.size.height(), maxPrintedRows, rowHeight));
    }
    return Grid{edges(lastCol + 1, colWidth), edges(lastRow + 1, rowHeight)};
}

// The merge covering each listed cell. Built from the merges' side, as the cells of a report
// are many and its merges few; the walk is bounded so that a file with absurdly many large
// merges costs time, not a hang.
std::map<std::pair<int, int>, const SheetRange*> mergedCells(const ReportSheet& sheet)
{
    std::map<std::pair<int, int>, const SheetRange*> covered;
    long budget = 4000000;
    for (const SheetRange& m : sheet.merges) {
        auto it = sheet.cells.lower_bound({m.firstRow, m.firstCol});
        for (; it != sheet.cells.end() && it->first.first <= m.lastRow && budget > 0; ++it) {
            --budget;
            if (it->first.second >= m.firstCol && it->first.second <= m.lastCol)
                covered.emplace(it->first, &m);
        }
    }
    return covered;
}

bool isNumber(const QString& text)
{
    bool ok = false;
    QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

Qt::Alignment alignmentOf(const SheetCell& cell)
{
    Qt::Alignment align;
    switch (cell.style.hAlign) {
    case HAlign::general:
        align = isNumber(cell.text) ? Qt::AlignRight : Qt::AlignLeft;
        break;
    case HAlign::left:
        align = Qt::AlignLeft;
        break;
    case HAlign::centre:
        align = Qt::AlignHCenter;
        break;
    case HAlign::right:
        align = Qt::AlignRight;
        break;
    }
    switch (cell.style.vAlign) {
    case VAlign::top:
        return align | Qt::AlignTop;
    case VAlign::bottom:
        return align | Qt::AlignBottom;
    default:
        return align | Qt::AlignVCenter;
    }
}

// The font at its size in points of the painter's coordinates, which are points of the sheet:
// a font's point size counts in the device's dots, which the painter's scale then enlarges.
QFont fontOf(const SheetFont& font, const QPainter& painter)
{
    QFont f(font.name);
    const double dpi = std::max(1, painter.device()->logicalDpiY());
    f.setPointSizeF(std::clamp(font.size, 1.0, 409.0) * 72.0 / dpi);
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting); // sizes scale with the page
    return f;
}

// Text wider than its cell runs on into empty neighbours, as the programs show it: to the
// right of left-aligned text, to the left of right-aligned text, to both sides of centred text.
// A merged range on one row does the same, which the programs do not: it keeps a heading
// readable where a substitute font is wider than the one the sheet was made with.
QRectF overflow(const ReportSheet& sheet, const Grid& grid, const SheetRange& range,
                Qt::Alignment align, double width)
{
    const int row = range.firstRow;
    const auto free = [&](int c) {
        return c >= 0 && c <= grid.lastCol() && sheet.text(row, c).isEmpty() &&
               !sheet.mergeAt(row, c);
    };
    int left = range.firstCol;
    int right = range.lastCol;
    const bool toLeft = align & (Qt::AlignRight | Qt::AlignHCenter);
    const bool toRight = align & (Qt::AlignLeft | Qt::AlignHCenter);
    const auto span = [&] { return grid.x[right + 1] - grid.x[left] - 2 * textInset; };
    while (span() < width) {
        bool grew = false;
        if (toRight && free(right + 1)) {
            ++right;
            grew = true;
        }
        if (span() < width && toLeft && free(left - 1)) {
            --left;
            grew = true;
        }
        if (!grew)
            break;
    }
    return grid.rect(SheetRange{row, left, row, right});
}

void drawText(QPainter& painter, const ReportSheet& sheet, const Grid& grid, std::pair<int, int> at,
              const SheetCell& cell, const SheetRange* merge)
{
    const SheetRange range = merge ? *merge : SheetRange{at.first, at.second, at.first, at.second};
    const QRectF rect = grid.rect(range);
    const Qt::Alignment align = alignmentOf(cell);
    const QFont font = fontOf(cell.style.font, painter);
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(cell.text);
    const bool runsOn = width > rect.width() - 2 * textInset && range.firstRow == range.lastRow;
    painter.save();
    painter.setClipRect(runsOn ? overflow(sheet, grid, range, align, width) : rect,
                        Qt::IntersectClip);
    painter.setFont(font);
    painter.drawText(rect.adjusted(textInset, 0, -textInset, 0),
                     align | Qt::TextSingleLine | Qt::TextDontClip, cell.text);
    painter.restore();
}

void drawTexts(QPainter& painter, const ReportSheet& sheet, const Grid& grid,
               const std::map<std::pair<int, int>, const SheetRange*>& merged)
{
    painter.setPen(Qt::black);
    for (const auto& [at, cell] : sheet.cells) {
        if (at.first > grid.lastRow())
            break;
        if (cell.text.isEmpty() || at.second > grid.lastCol())
            continue;
        const auto m = merged.find(at);
        const SheetRange* merge = m == merged.end() ? nullptr : m->second;
        if (merge && (merge->firstRow != at.first || merge->firstCol != at.second))
            continue; // a merged range shows the text of its top left cell only
        drawText(painter, sheet, grid, at, cell, merge);
    }
}

// Border lines by grid line: where two cells give the same line, the heavier one is drawn, and
// lines inside a merged range are not drawn at all.
struct Lines {
    std::map<std::pair<int, int>, SheetLine> across; // (grid row, column)
    std::map<std::pair<int, int>, SheetLine> down;   // (row, grid column)
    std::vector<std::pair<QRectF, SheetLine>> diagonals;

    static void add(std::map<std::pair<int, int>, SheetLine>& lines, std::pair<int, int> at,
                    SheetLine line)
    {
        if (line == SheetLine::none)
            return;
        SheetLine& kept = lines[at];
        kept = std::max(kept, line);
    }
};

Lines linesOf(const ReportSheet& sheet, const Grid& grid,
              const std::map<std::pair<int, int>, const SheetRange*>& merged)
{
    Lines lines;
    for (const auto& [at, cell] : sheet.cells) {
        const auto [r, c] = at;
        if (r > grid.lastRow())
            break;
        const SheetBorders& b = cell.style.borders;
        if (c > grid.lastCol() || b == SheetBorders{})
            continue;
        const auto found = merged.find(at);
        const SheetRange m = found == merged.end() ? SheetRange{r, c, r, c} : *found->second;
        if (r == m.firstRow)
            Lines::add(lines.across, {r, c}, b.top);
        if (r == m.lastRow)
            Lines::add(lines.across, {r + 1, c}, b.bottom);
        if (c == m.firstCol)
            Lines::add(lines.down, {r, c}, b.left);
        if (c == m.lastCol)
            Lines::add(lines.down, {r, c + 1}, b.right);
        if (b.diagonalDown != SheetLine::none && r == m.firstRow && c == m.firstCol)
            lines.diagonals.emplace_back(grid.rect(m), b.diagonalDown);
    }
    return lines;
}

void setLine(QPainter& painter, SheetLine line)
{
    QPen pen(Qt::black, line == SheetLine::medium ? mediumLine : thinLine);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
}

void drawLines(QPainter& painter, const Lines& lines, const Grid& grid)
{
    for (const auto& [at, line] : lines.across) {
        setLine(painter, line);
        const double y = grid.y[at.first];
        painter.drawLine(QPointF(grid.x[at.second], y), QPointF(grid.x[at.second + 1], y));
    }
    for (const auto& [at, line] : lines.down) {
        setLine(painter, line);
        const double x = grid.x[at.second];
        painter.drawLine(QPointF(x, grid.y[at.first]), QPointF(x, grid.y[at.first + 1]));
    }
    for (const auto& [rect, line] : lines.diagonals) {
        setLine(painter, line);
        painter.drawLine(rect.topLeft(), rect.bottomRight());
    }
}

// Pictures float above the cells, their top left corner on the top left corner of their cell.
void drawPictures(QPainter& painter, const std::vector<Picture>& pictures, const Grid& grid)
{
    for (const Picture& p : pictures) {
        const QPointF corner(grid.x[p.col], grid.y[p.row]);
        painter.drawImage(QRectF(corner, p.size), p.image);
    }
}

// The scale the printed area is painted at: the sheet's zoom, or less where the area would not
// fit between the margins.
double printScale(const ReportSheet& sheet, const QSizeF& area, const QSizeF& printable)
{
    double scale = std::clamp(sheet.page.zoom, 10, 400) / 100.0;
    if (area.width() * scale > printable.width())
        scale = printable.width() / area.width();
    if (area.height() * scale > printable.height())
        scale = printable.height() / area.height();
    return scale;
}

} // namespace

QSizeF SheetRenderer::paperSize()
{
    return QPageSize::size(QPageSize::A4, QPageSize::Point);
}

void SheetRenderer::paint(QPainter& painter, const QRectF& paper, const ReportSheet& sheet)
{
    const std::vector<Picture> pictures = decodePictures(sheet);
    const Grid grid = gridOf(sheet, pictures);
    const QSizeF a4 = paperSize();
    const SheetPage& page = sheet.page;
    const QRectF printable(page.left, page.top, a4.width() - page.left - page.right,
                           a4.height() - page.top - page.bottom);
    const QSizeF area = grid.size();
    if (grid.lastRow() < 0 || grid.lastCol() < 0 || area.isEmpty() || printable.isEmpty() ||
        paper.isEmpty())
        return;
    const double scale = printScale(sheet, area, printable.size());

    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.translate(paper.topLeft());
    painter.scale(paper.width() / a4.width(), paper.height() / a4.height());
    painter.translate(printable.topLeft());
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(QPointF(0, 0), area), Qt::IntersectClip);

    const auto merged = mergedCells(sheet);
    drawTexts(painter, sheet, grid, merged);
    drawLines(painter, linesOf(sheet, grid, merged), grid);
    drawPictures(painter, pictures, grid);
    painter.restore();
}

bool SheetRenderer::paintPage(QPagedPaintDevice& device, const ReportSheet& sheet, QString* error)
{
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    if (!device.setPageLayout(a4)) {
        // A printer that cannot print to the edge keeps its own margins.
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setPageOrientation(QPageLayout::Portrait);
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("the page cannot be painted");
        return false;
    }
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRect paintRect = layout.paintRectPixels(dpi);
    paint(painter, QRectF(layout.fullRectPixels(dpi)).translated(-paintRect.topLeft()), sheet);
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("the page could not be finished");
        return false;
    }
    return true;
}

} // namespace kz
