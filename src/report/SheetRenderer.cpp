#include "report/SheetRenderer.h"

#include "report/MergeIndex.h"
#include "report/PagePictures.h"
#include "report/SheetUnits.h"
#include "report/TakenCells.h"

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
#include <tuple>
#include <unordered_set>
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

// The edges of the columns (rows) from the first on, worked out as far as asked and only once:
// where pictures reach far, every one of them searches the same edges.
template <typename Extent> class Edges {
public:
    Edges(int limit, Extent extent) : limit(limit), extent(std::move(extent)) {}

    // The last column (row) a picture starting at `first` and `length` points long reaches: the
    // first whose far edge lies `length` past the near edge of `first`, or the last there is.
    int reach(int first, double length)
    {
        reachEdge(first + 1);
        const double near = at[static_cast<std::size_t>(first)];
        while (at.back() - near < length && grow()) {
        }
        const auto end = std::lower_bound(at.begin() + first + 1, at.end(), near + length);
        return std::clamp(static_cast<int>(end - at.begin()) - 1, first,
                          static_cast<int>(at.size()) - 2);
    }
    // The edges of the first `count` columns (rows): count + 1 of them.
    std::vector<double> first(int count)
    {
        reachEdge(count);
        return std::vector<double>(at.begin(), at.begin() + count + 1);
    }

private:
    // Adds the far edge of the next column (row); false past the last one.
    bool grow()
    {
        const int next = static_cast<int>(at.size()) - 1;
        if (next >= limit)
            return false;
        at.push_back(at.back() + extent(next));
        return true;
    }
    void reachEdge(int index)
    {
        while (static_cast<int>(at.size()) <= index && grow()) {
        }
    }

    int limit;
    Extent extent;
    std::vector<double> at{0.0}; // at[i]: the near edge of column (row) i
};

Grid gridOf(const ReportSheet& sheet, const std::vector<PagePictures::Placed>& pictures)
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
    Edges cols(maxPrintedCols, colWidth);
    Edges rows(maxPrintedRows, rowHeight);
    int lastRow = std::min(sheet.lastRow(), maxPrintedRows - 1);
    int lastCol = std::min(sheet.lastCol(), maxPrintedCols - 1);
    for (const PagePictures::Placed& picture : pictures) {
        lastCol = std::max(lastCol, cols.reach(picture.col, picture.size.width()));
        lastRow = std::max(lastRow, rows.reach(picture.row, picture.size.height()));
    }
    return Grid{cols.first(lastCol + 1), rows.first(lastRow + 1)};
}

bool isNumber(const QString& text)
{
    bool ok = false;
    QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

Qt::Alignment alignmentOf(const SheetStyle& style, const QString& text)
{
    Qt::Alignment align;
    switch (style.hAlign) {
    case HAlign::general:
        align = isNumber(text) ? Qt::AlignRight : Qt::AlignLeft;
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
    switch (style.vAlign) {
    case VAlign::top:
        return align | Qt::AlignTop;
    case VAlign::bottom:
        return align | Qt::AlignBottom;
    default:
        return align | Qt::AlignVCenter;
    }
}

// The fonts of a page's texts, each set up and measured once: a page may hold thousands of texts
// in a handful of fonts. Past SheetRenderer::maxPageFonts, texts take the sheet's default font.
class PageFonts {
public:
    struct Font {
        QFont font;
        QFontMetricsF metrics;
    };

    PageFonts(const QPainter& painter, const SheetFont& defaultFont)
        : painter(painter), fallback(add(defaultFont))
    {
    }

    const Font& of(const SheetFont& font)
    {
        const auto found = fonts.find(keyOf(font));
        if (found != fonts.end())
            return found->second;
        if (std::ssize(fonts) >= SheetRenderer::maxPageFonts)
            return fallback;
        return add(font);
    }

private:
    using Key = std::tuple<QString, double, bool>;
    static Key keyOf(const SheetFont& font) { return {font.name, font.size, font.bold}; }

    const Font& add(const SheetFont& font)
    {
        const QFont f = fontOf(font);
        return fonts.try_emplace(keyOf(font), Font{f, QFontMetricsF(f, painter.device())})
            .first->second;
    }

    // The font at its size in points of the painter's coordinates, which are points of the
    // sheet: a font's point size counts in the device's dots, which the painter's scale then
    // enlarges.
    QFont fontOf(const SheetFont& font) const
    {
        QFont f(font.name);
        const double dpi = std::max(1, painter.device()->logicalDpiY());
        f.setPointSizeF(std::clamp(font.size, 1.0, 409.0) * 72.0 / dpi);
        f.setBold(font.bold);
        f.setHintingPreference(QFont::PreferNoHinting); // sizes scale with the page
        return f;
    }

    const QPainter& painter;
    std::map<Key, Font> fonts;
    const Font& fallback;
};

// The text as far as a page can show it, at most `share` characters: a longer one costs time and
// memory to measure and draw, however little of it shows. A pair of surrogates is kept whole.
QString shownText(const QString& text, qsizetype share)
{
    if (text.size() <= share)
        return text;
    qsizetype length = share;
    if (length > 1 && text[length - 1].isHighSurrogate())
        --length;
    return text.left(length);
}

// The different characters the page has drawn so far, up to SheetRenderer::maxPageGlyphs.
class PageGlyphs {
public:
    // The text up to the first character that would be one too many.
    QString admit(const QString& text)
    {
        for (qsizetype i = 0; i < text.size();) {
            char32_t c = text[i].unicode();
            qsizetype length = 1;
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                length = 2;
            }
            if (!seen.contains(c)) {
                if (std::ssize(seen) >= SheetRenderer::maxPageGlyphs)
                    return text.left(i);
                seen.insert(c);
            }
            i += length;
        }
        return text;
    }

private:
    std::unordered_set<char32_t> seen;
};

// The first column from `from` on, up to `limit`, whose far edge reaches `to` points; `limit`
// when none does.
int columnEndingAt(const Grid& grid, double to, int from, int limit)
{
    if (limit <= from)
        return from;
    const auto edge = std::lower_bound(grid.x.begin() + from + 1, grid.x.begin() + limit + 1, to);
    return static_cast<int>(edge - grid.x.begin()) - 1;
}

// The last column from `from` back, down to `limit`, whose near edge lies at or before `to`
// points; `limit` when none does.
int columnStartingAt(const Grid& grid, double to, int from, int limit)
{
    if (limit >= from)
        return from;
    const auto edge = std::upper_bound(grid.x.begin() + limit, grid.x.begin() + from + 1, to);
    return std::max(limit, static_cast<int>(edge - grid.x.begin()) - 1);
}

// Text wider than its cell runs on into empty neighbours, as the programs show it: to the
// right of left-aligned text, to the left of right-aligned text, to both sides of centred text.
// A merged range on one row does the same, which the programs do not: it keeps a heading
// readable where a substitute font is wider than the one the sheet was made with. It stops at
// the nearest cell with a text of its own or in a merged range, and at the printed area's edge;
// the columns are found by search, as hidden columns may stand between the text and its end.
QRectF runOn(const Grid& grid, const TakenCells& taken, const SheetRange& range,
             Qt::Alignment align, double width)
{
    const int row = range.firstRow;
    // Where the text's ends fall, as drawText places it in the range.
    const double near = grid.x[range.firstCol];
    const double far = grid.x[range.lastCol + 1];
    double from = near;
    double to = near + width + 2 * textInset;
    if (align & Qt::AlignHCenter) {
        from = (near + far - width) / 2 - textInset;
        to = (near + far + width) / 2 + textInset;
    } else if (align & Qt::AlignRight) {
        from = far - width - 2 * textInset;
        to = far;
    }
    int left = range.firstCol;
    int right = range.lastCol;
    if (align & (Qt::AlignLeft | Qt::AlignHCenter)) {
        const int next = taken.next(row, range.lastCol);
        const int limit =
            next == TakenCells::noColumn ? grid.lastCol() : std::min(grid.lastCol(), next - 1);
        right = columnEndingAt(grid, to, right, limit);
    }
    if (align & (Qt::AlignRight | Qt::AlignHCenter)) {
        const int previous = taken.previous(row, range.firstCol);
        const int limit = previous == TakenCells::noColumn ? 0 : previous + 1;
        left = columnStartingAt(grid, from, left, limit);
    }
    return grid.rect(SheetRange{row, left, row, right});
}

// A text of the page and where it shows: its cell, or its merged range.
struct PlacedText {
    std::pair<int, int> at;
    const SheetCell* cell;
    const SheetRange* merge;
};

void drawText(QPainter& painter, PageFonts& fonts, PageGlyphs& glyphs, const Grid& grid,
              const TakenCells& taken, const PlacedText& placed, qsizetype share)
{
    const auto [row, col] = placed.at;
    const SheetRange range = placed.merge ? *placed.merge : SheetRange{row, col, row, col};
    const SheetCell& cell = *placed.cell;
    const QRectF rect = grid.rect(range);
    const QString text = glyphs.admit(shownText(cell.text, share));
    if (text.isEmpty())
        return;
    const Qt::Alignment align = alignmentOf(cell.style, text);
    const PageFonts::Font& font = fonts.of(cell.style.font);
    const QRectF box = rect.adjusted(textInset, 0, -textInset, 0);
    const int flags = align | Qt::TextSingleLine | Qt::TextDontClip;
    painter.setFont(font.font);
    // A clip costs more than the text itself, on a PDF most of all: only a text that does not fit
    // where it is shown gets one. A text that fits even at the font's widest advance for each of
    // its characters needs no measuring either.
    const bool fitsDown = font.metrics.height() <= rect.height();
    if (fitsDown && static_cast<double>(text.size()) * font.metrics.maxWidth() <= box.width() &&
        !text.contains(u'\t')) {
        painter.drawText(box, flags, text);
        return;
    }
    const double width = font.metrics.horizontalAdvance(text);
    const bool runsOn = width > rect.width() - 2 * textInset && range.firstRow == range.lastRow;
    const QRectF clip = runsOn ? runOn(grid, taken, range, align, width) : rect;
    double left = box.left();
    if (align & Qt::AlignRight)
        left = box.right() - width;
    else if (align & Qt::AlignHCenter)
        left = box.center().x() - width / 2;
    if (fitsDown && left >= clip.left() && left + width <= clip.right()) {
        painter.drawText(box, flags, text);
        return;
    }
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.drawText(box, flags, text);
    painter.restore();
}

void drawTexts(QPainter& painter, const ReportSheet& sheet, const Grid& grid,
               const MergeIndex& merges)
{
    std::vector<PlacedText> texts;
    for (const auto& [at, cell] : sheet.cells) {
        if (at.first > grid.lastRow())
            break;
        if (cell.text.isEmpty() || at.second > grid.lastCol())
            continue;
        const SheetRange* merge = merges.at(at.first, at.second);
        if (merge && (merge->firstRow != at.first || merge->firstCol != at.second))
            continue; // a merged range shows the text of its top left cell only
        texts.push_back({at, &cell, merge});
    }
    if (texts.empty())
        return;
    const qsizetype share = std::clamp(SheetRenderer::maxPageCharacters / std::ssize(texts),
                                       qsizetype{1}, SheetRenderer::maxCellCharacters);
    const TakenCells taken(sheet, merges);
    PageFonts fonts(painter, sheet.defaultStyle.font);
    PageGlyphs glyphs;
    painter.setPen(Qt::black);
    for (const PlacedText& text : texts)
        drawText(painter, fonts, glyphs, grid, taken, text, share);
}

// Border lines by grid line: where two cells give the same line, the heavier one is drawn, and
// lines inside a merged range are not drawn at all.
struct Lines {
    // Keyed along the grid line, so that the lines of one grid line come one after the other.
    std::map<std::pair<int, int>, SheetLine> across; // (grid row, column)
    std::map<std::pair<int, int>, SheetLine> down;   // (grid column, row)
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

Lines linesOf(const ReportSheet& sheet, const Grid& grid, const MergeIndex& merges)
{
    Lines lines;
    for (const auto& [at, cell] : sheet.cells) {
        const auto [r, c] = at;
        if (r > grid.lastRow())
            break;
        const SheetBorders& b = cell.style.borders;
        if (c > grid.lastCol() || b == SheetBorders{})
            continue;
        const SheetRange* merge = merges.at(r, c);
        const SheetRange m = merge ? *merge : SheetRange{r, c, r, c};
        if (r == m.firstRow)
            Lines::add(lines.across, {r, c}, b.top);
        if (r == m.lastRow)
            Lines::add(lines.across, {r + 1, c}, b.bottom);
        if (c == m.firstCol)
            Lines::add(lines.down, {c, r}, b.left);
        if (c == m.lastCol)
            Lines::add(lines.down, {c + 1, r}, b.right);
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

// Calls draw(grid line, first, last, weight) for every run of lines along one grid line that
// meet end to end with one weight: one stroke for each, which paints faster and leaves no darker
// spot where two ends would overlap.
void forEachRun(const std::map<std::pair<int, int>, SheetLine>& lines, const auto& draw)
{
    for (auto it = lines.begin(); it != lines.end();) {
        const auto [gridLine, first] = it->first;
        int last = first;
        auto next = std::next(it);
        while (next != lines.end() && next->first == std::pair{gridLine, last + 1} &&
               next->second == it->second) {
            ++last;
            ++next;
        }
        draw(gridLine, first, last, it->second);
        it = next;
    }
}

void drawLines(QPainter& painter, const Lines& lines, const Grid& grid)
{
    SheetLine pen = SheetLine::none;
    const auto choose = [&](SheetLine line) {
        if (line != pen)
            setLine(painter, line);
        pen = line;
    };
    forEachRun(lines.across, [&](int gridRow, int first, int last, SheetLine line) {
        choose(line);
        const double y = grid.y[gridRow];
        painter.drawLine(QPointF(grid.x[first], y), QPointF(grid.x[last + 1], y));
    });
    forEachRun(lines.down, [&](int gridCol, int first, int last, SheetLine line) {
        choose(line);
        const double x = grid.x[gridCol];
        painter.drawLine(QPointF(x, grid.y[first]), QPointF(x, grid.y[last + 1]));
    });
    for (const auto& [rect, line] : lines.diagonals) {
        choose(line);
        painter.drawLine(rect.topLeft(), rect.bottomRight());
    }
}

// The pixels a rectangle of the sheet covers on the device, at no more than the dots per inch
// a picture is printed with.
QSize devicePixels(const QPainter& painter, const QRectF& rect)
{
    const double dpi = std::max(1, painter.device()->logicalDpiX());
    const double finer = std::min(1.0, PagePictures::maxDotsPerInch / dpi);
    const QSizeF size = painter.combinedTransform().mapRect(rect).size() * finer;
    constexpr double largest = 1 << 20;
    return QSize(static_cast<int>(std::ceil(std::clamp(size.width(), 1.0, largest))),
                 static_cast<int>(std::ceil(std::clamp(size.height(), 1.0, largest))));
}

// Pictures float above the cells, their top left corner on the top left corner of their cell.
// One that is not decoded leaves a plain box of its size.
void drawPictures(QPainter& painter, const std::vector<PagePictures::Placed>& pictures,
                  const Grid& grid)
{
    const QRectF area(QPointF(0, 0), grid.size());
    const double areaSize = area.width() * area.height();
    std::vector<QRectF> rects;
    std::vector<PagePictures::Drawn> drawn;
    for (const PagePictures::Placed& p : pictures) {
        const QRectF& rect = rects.emplace_back(QPointF(grid.x[p.col], grid.y[p.row]), p.size);
        const QRectF shown = rect.intersected(area);
        drawn.push_back({devicePixels(painter, rect), shown.width() * shown.height() / areaSize});
    }
    const std::vector<QImage> images = PagePictures::decode(pictures, drawn);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!images[i].isNull()) {
            painter.drawImage(rects[i], images[i]);
            continue;
        }
        painter.setPen(QPen(Qt::gray, thinLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rects[i]);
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
    const std::vector<PagePictures::Placed> pictures =
        PagePictures::place(sheet.pictures, maxPrintedRows, maxPrintedCols);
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

    const MergeIndex merges(sheet.merges);
    drawTexts(painter, sheet, grid, merges);
    drawLines(painter, linesOf(sheet, grid, merges), grid);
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
