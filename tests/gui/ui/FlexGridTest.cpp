/*
 * Exercises FlexGrid through the program's own format strings, which size the grid, fill its fixed
 * row and column and mark centred columns. It also covers per-cell colours, read back both from
 * the getters and from a grab of the painted viewport, and the merging of equal adjacent texts in
 * a column as texts and row counts change. Further cases test suspended painting, the mouse-move
 * signal, the guarding of out-of-range cells, cells that refuse editing, and ImageList's keyed
 * pictures. Helpers build grids, show them with spare room so viewport points behave as in a real
 * window, and read back pixels, alignments, texts and spans. Each test builds its own grid, so no
 * case depends on another.
 */
#include "ui/FlexGrid.h"
#include "ui/ImageList.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using kz::FlexGrid;

namespace {

// The layouts the program gives its grids: the indoor units grid, the test report grid and the
// raw data grids of the engineering monitor.
const QString indoorColumns =
    QStringLiteral("^|^HP        |^RunMode|^Tset     |^Tai      |^Tc1      |^Tc2     |^Tm       "
                   "|^PMVtar |^PMVrun|^FanSpeed|^Pcode   |^DiagCode    ");
// "|" separates cells, ";" separates the column part from the row part, and a leading "^" marks a
// cell. Here the column part is a lone "^", and the row part puts IndoorID in the corner and Unit
// A to Unit E in rows 1 to 5, giving 6 rows. Combined with indoorColumns, an empty corner cell
// plus 12 names, the grid is 6 by 13.
const QString indoorRows = QStringLiteral("^;IndoorID|Unit A|Unit B|Unit C|Unit D|Unit E");
const QString reportColumns = QStringLiteral("^|^TestTimes|^1 Times    |^2 Times    |^3 Times    "
                                             "|^4 Times    |^5 Times    |^Average   |^Conclusion");
// Both parts are in one string. The column part has an empty corner and D1 to D8, and the row part
// has an empty first cell and No.1 to No.8, giving 9 by 9. The blanks around each name are kept as
// text.
const QString rawWindow = QStringLiteral("|^  D1  |^  D2  |^  D3  |^  D4  |^  D5  |^  D6  |^  D7  "
                                         "|^  D8  ;| No.1 | No.2 | No.3 | No.4 | No.5 | No.6 "
                                         "| No.7 | No.8 ");

// Row 0 holds Unit, rows 1 to 12 hold Outdoor, and each indoor unit takes 5 rows, starting at rows
// 13, 18, 23, 28 and 33. That makes 1 + 12 + 25 = 38 rows.
QString reportRows()
{
    QString rows = QStringLiteral("^;Unit");
    rows += QStringLiteral("|Outdoor").repeated(12);
    for (const char* unit : {"Indoor A", "Indoor B", "Indoor C", "Indoor D", "Indoor E"})
        rows += (QStringLiteral("|") + QLatin1String(unit)).repeated(5);
    return rows;
}

// Formats are applied in list order to one grid, so a later string can overrule an earlier one, as
// the centring cases rely on.
std::unique_ptr<FlexGrid> makeGrid(const QStringList& formats)
{
    auto grid = std::make_unique<FlexGrid>();
    for (const QString& format : formats)
        grid->setFormatString(format);
    return grid;
}

std::unique_ptr<FlexGrid> makeIndoorGrid()
{
    return makeGrid({indoorColumns, indoorRows});
}

// Shown and big enough for all its cells with room to spare right of and below them, so that
// pictures and mouse positions are those of a real window.
void showWhole(FlexGrid& grid)
{
    // With the scroll bars off, the viewport spans the widget less its frame. Adding 80 pixels
    // right of and below the last cell leaves room for the points 30 pixels past it that the mouse
    // test aims at.
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int width =
        grid.columnViewportPosition(grid.cols() - 1) + grid.columnWidth(grid.cols() - 1);
    const int height = grid.rowViewportPosition(grid.rows() - 1) + grid.rowHeight(grid.rows() - 1);
    grid.resize(width + 2 * grid.frameWidth() + 80, height + 2 * grid.frameWidth() + 80);
    grid.show();
    // On failure, QVERIFY returns only from this helper, so the calling test runs on against a
    // grid that may not be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
}

QRect cellRect(const FlexGrid& grid, int row, int col)
{
    // For a merged cell this gives the whole span's rectangle, so every row of a group returns the
    // same one.
    return grid.visualRect(grid.model()->index(row, col));
}

// The colour a cell is filled with: the commonest one of its picture, so that neither its text nor
// the focus frame of the current cell gets in the way.
QColor groundColour(const FlexGrid& grid, int row, int col)
{
    // The whole viewport is grabbed on each call, so the picture reflects all changes made before
    // it.
    const QImage picture = grid.viewport()->grab().toImage();
    const QRect cell = cellRect(grid, row, col);
    QHash<QRgb, int> counts;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            ++counts[picture.pixel(x, y)];
    // The search starts from key 0, whose count stays 0 unless fully transparent black pixels
    // occur, so the first colour met replaces it. On a tie, the colour met first in the hash's
    // order wins.
    QRgb commonest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(commonest))
            commonest = it.key();
    return QColor::fromRgba(commonest);
}

Qt::Alignment horizontalAlignment(const FlexGrid& grid, int row, int col)
{
    const QVariant value = grid.model()->index(row, col).data(Qt::TextAlignmentRole);
    // The vertical flags are masked off so only left against centre is compared.
    return Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask;
}

QStringList allTexts(const FlexGrid& grid)
{
    // Texts are collected row by row, giving one flat list that compares whole grids.
    QStringList texts;
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.textMatrix(r, c);
    return texts;
}

QList<int> rowSpans(const FlexGrid& grid, int col)
{
    QList<int> spans;
    for (int r = 0; r < grid.rows(); ++r)
        spans << grid.rowSpan(r, col);
    return spans;
}

// The search stops at the first wanted pixel; the area must lie within the image.
bool hasPixel(const QImage& image, const QRect& area, const std::function<bool(QColor)>& wanted)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (wanted(image.pixelColor(x, y)))
                return true;
    return false;
}

bool isRed(QColor c)
{
    // Requires near-opaque pixels whose red stands well above both other channels, so greys from
    // anti-aliasing do not count.
    return c.alpha() > 200 && c.red() > c.green() + 80 && c.red() > c.blue() + 80;
}

bool isGreen(QColor c)
{
    return c.alpha() > 200 && c.green() > c.red() + 60 && c.green() > c.blue() + 40;
}

bool isOpaque(QColor c)
{
    return c.alpha() > 200;
}

// Counts paint events reaching the watched object and passes each one on, so painting itself is
// unchanged.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The base filter returns false, so the event still goes to the viewport.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class FlexGridTest : public QObject {
    Q_OBJECT

private slots:
    void formatSizesGrid_data();
    void formatSizesGrid();
    void formatTexts_data();
    void formatTexts();
    void formatCentring_data();
    void formatCentring();
    void backColour_data();
    void backColour();
    void foreColour_data();
    void foreColour();
    void mergeSpans_data();
    void mergeSpans();
    void mergeFollowsTextChanges();
    void reportLayoutMergesGroups();
    void redrawSuspendsPainting();
    void mouseMoveReportsCell_data();
    void mouseMoveReportsCell();
    void outOfRangeCellsIgnored_data();
    void outOfRangeCellsIgnored();
    void cellsAreNotEditable();
    void imageListPictures_data();
    void imageListPictures();
    void imageListUnknownKeys_data();
    void imageListUnknownKeys();
};

void FlexGridTest::formatSizesGrid_data()
{
    QTest::addColumn<int>("startRows");
    QTest::addColumn<int>("startCols");
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");

    // Trace: indoorColumns gives 13 columns and 1 row, and indoorRows then brings the rows up to
    // 6.
    QTest::newRow("indoor grid") << 0 << 0 << QStringList{indoorColumns, indoorRows} << 6 << 13;
    // Format strings only grow a grid: a 10 by 20 grid keeps its size because both parts fit
    // within it.
    QTest::newRow("larger grid kept")
        << 10 << 20 << QStringList{indoorColumns, indoorRows} << 10 << 20;
    // A string without a row part still needs row 0 for its texts; a string with only a row part
    // likewise needs column 0.
    QTest::newRow("column string brings row 0") << 0 << 0 << QStringList{indoorColumns} << 1 << 13;
    QTest::newRow("row string brings column 0") << 0 << 0 << QStringList{indoorRows} << 6 << 1;
    QTest::newRow("report grid") << 0 << 0 << QStringList{reportColumns, reportRows()} << 38 << 9;
    QTest::newRow("both parts in one string") << 0 << 0 << QStringList{rawWindow} << 9 << 9;
    // An empty string names no cells, so the starting 3 by 4 stays.
    QTest::newRow("empty string names nothing") << 3 << 4 << QStringList{QString()} << 3 << 4;
}

void FlexGridTest::formatSizesGrid()
{
    QFETCH(int, startRows);
    QFETCH(int, startCols);
    QFETCH(QStringList, formats);
    QFETCH(int, rows);
    QFETCH(int, cols);

    FlexGrid grid;
    grid.setRows(startRows);
    grid.setCols(startCols);
    for (const QString& format : formats)
        grid.setFormatString(format);

    QCOMPARE(grid.rows(), rows);
    QCOMPARE(grid.cols(), cols);
    QCOMPARE(grid.rowCount(), rows);
    QCOMPARE(grid.columnCount(), cols);
}

void FlexGridTest::formatTexts_data()
{
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");

    const QStringList indoor{indoorColumns, indoorRows};
    // The row string's own column part ("^") must not wipe the corner the row texts then fill.
    QTest::newRow("indoor corner") << indoor << 0 << 0 << "IndoorID";
    // Trailing blanks after a name are part of the cell's text.
    QTest::newRow("indoor HP, blanks kept") << indoor << 0 << 1 << "HP        ";
    QTest::newRow("indoor RunMode") << indoor << 0 << 2 << "RunMode";
    QTest::newRow("indoor Tc2") << indoor << 0 << 6 << "Tc2     ";
    QTest::newRow("indoor PMVtar") << indoor << 0 << 8 << "PMVtar ";
    QTest::newRow("indoor last column") << indoor << 0 << 12 << "DiagCode    ";
    QTest::newRow("indoor first unit") << indoor << 1 << 0 << "Unit A";
    QTest::newRow("indoor last unit") << indoor << 5 << 0 << "Unit E";
    QTest::newRow("indoor body cell empty") << indoor << 3 << 7 << "";
    QTest::newRow("raw corner empty") << QStringList{rawWindow} << 0 << 0 << "";
    QTest::newRow("raw column, leading blanks") << QStringList{rawWindow} << 0 << 1 << "  D1  ";
    QTest::newRow("raw last column") << QStringList{rawWindow} << 0 << 8 << "  D8  ";
    QTest::newRow("raw row, blanks kept") << QStringList{rawWindow} << 1 << 0 << " No.1 ";
    QTest::newRow("raw last row") << QStringList{rawWindow} << 8 << 0 << " No.8 ";
    QTest::newRow("report average")
        << QStringList{reportColumns, reportRows()} << 0 << 7 << "Average   ";
    QTest::newRow("report last outdoor")
        << QStringList{reportColumns, reportRows()} << 12 << 0 << "Outdoor";
    QTest::newRow("report last row")
        << QStringList{reportColumns, reportRows()} << 37 << 0 << "Indoor E";
    // Only a leading "^" is a mark. In "a^b|^c^", column 1 reads "c^", keeping its trailing one,
    // and column 0 reads "a^b".
    QTest::newRow("mark inside text kept") << QStringList{"a^b|^c^"} << 0 << 1 << "c^";
}

void FlexGridTest::formatTexts()
{
    QFETCH(QStringList, formats);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, text);

    const auto grid = makeGrid(formats);
    QCOMPARE(grid->textMatrix(row, col), text);
    QCOMPARE(grid->model()->index(row, col).data(Qt::DisplayRole).toString(), text);
}

void FlexGridTest::formatCentring_data()
{
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("centred");

    const QStringList indoor{indoorColumns, indoorRows};
    QTest::newRow("indoor column 0") << indoor << 0 << true;
    QTest::newRow("indoor HP") << indoor << 1 << true;
    QTest::newRow("indoor DiagCode") << indoor << 12 << true;
    QTest::newRow("raw column 0 unmarked") << QStringList{rawWindow} << 0 << false;
    QTest::newRow("raw D1") << QStringList{rawWindow} << 1 << true;
    // Reapplying a column part without the mark on column 0 drops that column's centring, while
    // column 1, still marked, keeps its own.
    QTest::newRow("mark dropped on reapply") << QStringList{"^A|^B", "A|^B"} << 0 << false;
    QTest::newRow("other mark kept on reapply") << QStringList{"^A|^B", "A|^B"} << 1 << true;
    // A leading mark in the row part centres column 0, here for the cell X.
    QTest::newRow("row text mark centres column 0") << QStringList{"A|B;^X|Y"} << 0 << true;
    // A row string without marks leaves the centring that the earlier column string gave column 0.
    QTest::newRow("unmarked row string keeps centring") << QStringList{"^A|B", ";X|Y"} << 0 << true;
}

void FlexGridTest::formatCentring()
{
    QFETCH(QStringList, formats);
    QFETCH(int, col);
    QFETCH(bool, centred);

    const auto grid = makeGrid(formats);
    // Rows added after the format belong to the column too.
    grid->setRows(grid->rows() + 2);
    const Qt::Alignment expected = centred ? Qt::AlignHCenter : Qt::AlignLeft;
    // Checks the fixed row, the first body row and a row added after the format.
    for (int row : {0, 1, grid->rows() - 1})
        QCOMPARE(horizontalAlignment(*grid, row, col), expected);
}

void FlexGridTest::backColour_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("expected");

    // Cells of the fixed row or column default to the palette's Button colour, and body cells to
    // Base.
    QTest::newRow("fixed row default") << 0 << 4 << QColor() << false << "button";
    QTest::newRow("fixed column default") << 3 << 0 << QColor() << false << "button";
    QTest::newRow("corner default") << 0 << 0 << QColor() << false << "button";
    QTest::newRow("body default") << 2 << 5 << QColor() << false << "base";
    QTest::newRow("body set red") << 2 << 12 << QColor(255, 0, 0) << false << "set";
    QTest::newRow("fixed set green") << 4 << 0 << QColor(0, 255, 0) << false << "set";
    // Setting an invalid QColor returns a cell to its default.
    QTest::newRow("body set then reset") << 2 << 12 << QColor(255, 0, 0) << true << "base";
    QTest::newRow("fixed set then reset") << 4 << 0 << QColor(0, 255, 0) << true << "button";
}

void FlexGridTest::backColour()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QColor, colour);
    QFETCH(bool, reset);
    QFETCH(QString, expected);

    const auto grid = makeIndoorGrid();
    // Colours that no style would pick, so the picture shows which one the cell got.
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Button, QColor(0xc0, 0xa0, 0x60));
    palette.setColor(QPalette::Base, QColor(0x20, 0x60, 0xa0));
    grid->setPalette(palette);

    grid->setCellBackColor(row, col, colour);
    if (reset)
        grid->setCellBackColor(row, col, QColor());

    // The name in the data picks which palette colour, or the set colour, the cell must show.
    const QColor want = expected == "button" ? palette.color(QPalette::Button)
                        : expected == "base" ? palette.color(QPalette::Base)
                                             : colour;
    QCOMPARE(grid->cellBackColor(row, col), want);

    showWhole(*grid);
    // The painted picture must agree with the getter, not just the stored value.
    QCOMPARE(groundColour(*grid, row, col), want);
}

void FlexGridTest::foreColour_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("reset");

    QTest::newRow("body cell") << 2 << 3 << false;
    QTest::newRow("fixed row cell") << 0 << 3 << false;
    QTest::newRow("fixed column cell") << 2 << 0 << false;
    QTest::newRow("body cell reset") << 2 << 3 << true;
    QTest::newRow("fixed cell reset") << 0 << 3 << true;
}

void FlexGridTest::foreColour()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, reset);

    const auto grid = makeIndoorGrid();
    grid->setTextMatrix(row, col, "WWWW");
    grid->setCellForeColor(row, col, Qt::red);
    if (reset)
        grid->setCellForeColor(row, col, QColor());

    showWhole(*grid);
    const QImage picture = grid->viewport()->grab().toImage();
    // Red text pixels must appear when the colour is set and be gone after a reset.
    QCOMPARE(hasPixel(picture, cellRect(*grid, row, col), isRed), !reset);
}

void FlexGridTest::mergeSpans_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("spans");

    // Row 0 always reads "A": the fixed row never joins the cells below it.
    QTest::newRow("one group") << QStringList{"A", "A", "A", "A", "A"}
                               << QList<int>{1, 5, 5, 5, 5, 5};
    // Rows 1 to 5 read A, A, B, B, B, so rows 1 and 2 report span 2 and rows 3 to 5 report span 3.
    // Every row of a group reports the group's size, not only its first row.
    QTest::newRow("two groups") << QStringList{"A", "A", "B", "B", "B"}
                                << QList<int>{1, 2, 2, 3, 3, 3};
    QTest::newRow("equal but not adjacent")
        << QStringList{"A", "B", "A", "B", "A"} << QList<int>{1, 1, 1, 1, 1, 1};
    // Rows 1 and 2 are empty and report 1; rows 3 and 4 read "A" and report 2; row 5 is empty and
    // reports 1.
    QTest::newRow("empty texts stay apart")
        << QStringList{"", "", "A", "A", ""} << QList<int>{1, 1, 1, 2, 2, 1};
    // "A " with its blank differs from "A", so only rows 3 and 4 join.
    QTest::newRow("blanks make texts differ")
        << QStringList{"A", "A ", "A", "A", "B"} << QList<int>{1, 1, 1, 2, 2, 1};
}

void FlexGridTest::mergeSpans()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, spans);

    FlexGrid grid;
    grid.setRows(6);
    grid.setCols(3);
    grid.setMergeCol(1, true);
    for (int c = 0; c < grid.cols(); ++c) {
        grid.setTextMatrix(0, c, "A");
        for (int r = 1; r < grid.rows(); ++r)
            grid.setTextMatrix(r, c, texts[r - 1]);
    }

    // Only column 1 has merging switched on.
    QCOMPARE(rowSpans(grid, 1), spans);
    // Columns either side hold the same texts but are not merged.
    QCOMPARE(rowSpans(grid, 0), QList<int>(6, 1));
    QCOMPARE(rowSpans(grid, 2), QList<int>(6, 1));
}

void FlexGridTest::mergeFollowsTextChanges()
{
    FlexGrid grid;
    grid.setRows(6);
    grid.setCols(2);
    for (int r = 1; r < grid.rows(); ++r)
        grid.setTextMatrix(r, 0, "A");
    grid.setMergeCol(0, true);
    QCOMPARE(rowSpans(grid, 0), (QList<int>{1, 5, 5, 5, 5, 5}));

    grid.setTextMatrix(3, 0, "B");
    // Changing row 3 to B splits the group into rows 1 to 2, row 3 alone, and rows 4 to 5; row 4
    // keeps its own text.
    QCOMPARE(rowSpans(grid, 0), (QList<int>{1, 2, 2, 1, 2, 2}));
    QCOMPARE(grid.textMatrix(4, 0), QString("A"));

    grid.setTextMatrix(3, 0, "A");
    QCOMPARE(rowSpans(grid, 0), (QList<int>{1, 5, 5, 5, 5, 5}));

    // New rows come empty and stay out until they read the same.
    grid.setRows(8);
    // Rows 6 and 7 come empty and stay single.
    QCOMPARE(rowSpans(grid, 0), (QList<int>{1, 5, 5, 5, 5, 5, 1, 1}));
    grid.setTextMatrix(6, 0, "A");
    // Row 6 now reads A and joins, making one group of 6 rows.
    QCOMPARE(rowSpans(grid, 0), (QList<int>{1, 6, 6, 6, 6, 6, 6, 1}));

    grid.setRows(4);
    // Shrinking to 4 rows leaves rows 1 to 3 in one group of 3.
    QCOMPARE(rowSpans(grid, 0), (QList<int>{1, 3, 3, 3}));

    grid.setMergeCol(0, false);
    // Switching merging off returns every row to span 1.
    QCOMPARE(rowSpans(grid, 0), (QList<int>{1, 1, 1, 1}));
}

void FlexGridTest::reportLayoutMergesGroups()
{
    // A rebuild applies the layout to a grid whose column 0 is already merged.
    FlexGrid grid;
    // Merging is switched on before the format strings, so the formats must not undo it.
    grid.setMergeCol(0, true);
    grid.setFormatString(reportColumns);
    grid.setFormatString(reportRows());
    for (int r = 1; r < grid.rows(); ++r)
        grid.setTextMatrix(r, 1, "Tai");

    QCOMPARE(grid.rowSpan(0, 0), 1);
    // The 12 Outdoor rows, rows 1 to 12, form one group, and each indoor unit's 5 rows form
    // another.
    QCOMPARE(grid.rowSpan(1, 0), 12);
    QCOMPARE(grid.rowSpan(12, 0), 12);
    for (int group = 0; group < 5; ++group) {
        const int first = 13 + 5 * group;
        QCOMPARE(grid.rowSpan(first, 0), 5);
        // The first and last row of each indoor group map to the same rectangle.
        QCOMPARE(cellRect(grid, first + 4, 0), cellRect(grid, first, 0));
        QVERIFY(cellRect(grid, first + 5, 0) != cellRect(grid, first, 0));
    }
    // Column 1 holds the same text in every row but is not merged.
    QCOMPARE(rowSpans(grid, 1), QList<int>(38, 1));
}

void FlexGridTest::redrawSuspendsPainting()
{
    const auto grid = makeIndoorGrid();
    grid->setMergeCol(1, true);
    showWhole(*grid);
    PaintCounter counter;
    grid->viewport()->installEventFilter(&counter);

    // While redraw is off, the text and colour changes below must cause no painting.
    grid->setRedraw(false);
    QVERIFY(!grid->redraw());
    for (int r = 1; r < grid->rows(); ++r) {
        grid->setTextMatrix(r, 1, "0.0");
        grid->setCellBackColor(r, 12, Qt::red);
    }
    // The 50 ms wait gives any queued paint event time to arrive and be counted.
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);

    grid->setRedraw(true);
    QVERIFY(grid->redraw());
    // Turning redraw back on must repaint by itself.
    QTRY_VERIFY(counter.paints > 0);
    // Merges held back while suspended are settled when painting resumes.
    QCOMPARE(grid->rowSpan(1, 1), 5);
    // Row 5's cell must show the red that was set while painting was off.
    QCOMPARE(groundColour(*grid, 5, 12), QColor(Qt::red));
}

void FlexGridTest::mouseMoveReportsCell_data()
{
    // -1 aims right of the last column or below the last row.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("mergeFirstColumn");

    QTest::newRow("body cell") << 2 << 3 << false;
    QTest::newRow("corner") << 0 << 0 << false;
    QTest::newRow("fixed row") << 0 << 7 << false;
    QTest::newRow("last cell") << 5 << 12 << false;
    QTest::newRow("below the rows") << -1 << 4 << false;
    QTest::newRow("right of the columns") << 3 << -1 << false;
    QTest::newRow("outside both") << -1 << -1 << false;
    // A point inside a merged cell still reports the row under the pointer, row 4, not the group's
    // first row.
    QTest::newRow("inside a merged cell") << 4 << 0 << true;
}

void FlexGridTest::mouseMoveReportsCell()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, mergeFirstColumn);

    const auto grid = makeIndoorGrid();
    if (mergeFirstColumn) {
        for (int r = 1; r < grid->rows(); ++r)
            grid->setTextMatrix(r, 0, "Unit");
        grid->setMergeCol(0, true);
        QCOMPARE(grid->rowSpan(1, 0), 5);
    }
    showWhole(*grid);

    const int lastCol = grid->cols() - 1;
    const int lastRow = grid->rows() - 1;
    const int x = col >= 0
                      ? grid->columnViewportPosition(col) + grid->columnWidth(col) / 2
                      : grid->columnViewportPosition(lastCol) + grid->columnWidth(lastCol) + 30;
    const int y = row >= 0 ? grid->rowViewportPosition(row) + grid->rowHeight(row) / 2
                           : grid->rowViewportPosition(lastRow) + grid->rowHeight(lastRow) + 30;
    QVERIFY(grid->viewport()->rect().contains(x, y));

    QSignalSpy moved(grid.get(), &FlexGrid::mouseMovedOverCell);
    // The pointer may already rest on the target from an earlier case, which would move nothing.
    QTest::mouseMove(grid->viewport(), QPoint(x + 3, y + 1));
    QTest::mouseMove(grid->viewport(), QPoint(x, y));
    QTRY_VERIFY(!moved.isEmpty());
    // The signal carries row then column, with -1 for a point past the last row or column.
    QCOMPARE(moved.last().at(0).toInt(), row);
    QCOMPARE(moved.last().at(1).toInt(), col);
    QCOMPARE(grid->rowAt(QPoint(x, y)), row);
    QCOMPARE(grid->colAt(QPoint(x, y)), col);
}

void FlexGridTest::outOfRangeCellsIgnored_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");

    QTest::newRow("row -1") << -1 << 0;
    QTest::newRow("column -1") << 0 << -1;
    QTest::newRow("row past end") << 6 << 0;
    QTest::newRow("column past end") << 0 << 13;
    QTest::newRow("both past end") << 6 << 13;
    QTest::newRow("far away") << 100000 << -100000;
}

void FlexGridTest::outOfRangeCellsIgnored()
{
    QFETCH(int, row);
    QFETCH(int, col);

    const auto grid = makeIndoorGrid();
    // Merging is switched on here as well, so out-of-range writes also run with a merged column.
    grid->setMergeCol(0, true);
    const QStringList before = allTexts(*grid);

    grid->setTextMatrix(row, col, "stray");
    grid->setCellBackColor(row, col, Qt::red);
    grid->setCellForeColor(row, col, Qt::red);

    // An out-of-range read gives an empty text and an invalid colour, and the writes change
    // neither the grid's size nor any cell.
    QCOMPARE(grid->textMatrix(row, col), QString());
    QVERIFY(!grid->cellBackColor(row, col).isValid());
    QCOMPARE(grid->rows(), 6);
    QCOMPARE(grid->cols(), 13);
    QCOMPARE(allTexts(*grid), before);
    for (int r = 0; r < grid->rows(); ++r)
        for (int c = 0; c < grid->cols(); ++c)
            QVERIFY(grid->cellBackColor(r, c) != QColor(Qt::red));
}

void FlexGridTest::cellsAreNotEditable()
{
    const auto grid = makeIndoorGrid();
    grid->setTextMatrix(2, 3, "24");
    showWhole(*grid);
    grid->setFocus();

    // Column 0 is a fixed column and column 3 a body cell. Neither a double-click nor F2, typing
    // and Return opens an editor.
    for (int col : {0, 3}) {
        const QPoint centre = cellRect(*grid, 2, col).center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        grid->setCurrentCell(2, col);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        QTest::keyClicks(grid.get(), "99");
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QVERIFY(!grid->findChild<QLineEdit*>());
    }
    QCOMPARE(grid->textMatrix(2, 3), QString("24"));
    // Row 2 of column 0 keeps "Unit B" from the format string.
    QCOMPARE(grid->textMatrix(2, 0), QString("Unit B"));
}

void FlexGridTest::imageListPictures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("hue");

    QTest::newRow("ready mark") << "yes" << QSize(16, 16) << "green";
    QTest::newRow("not ready mark") << "error" << QSize(16, 16) << "red";
    // An empty hue skips the colour checks.
    QTest::newRow("splash picture") << "logo" << QSize(320, 200) << "";
    // A wide picture asked for in a square keeps its shape, centred.
    QTest::newRow("splash picture in a square") << "logo" << QSize(64, 64) << "";
}

void FlexGridTest::imageListPictures()
{
    QFETCH(QString, key);
    QFETCH(QSize, size);
    QFETCH(QString, hue);

    QVERIFY(kz::ImageList::contains(key));

    const QIcon icon = kz::ImageList::icon(key);
    QVERIFY(!icon.isNull());
    const QImage small = icon.pixmap(QSize(16, 16)).toImage();
    QVERIFY(!small.isNull());
    // The icon must give a picture with some opaque pixel at 16 by 16.
    QVERIFY(hasPixel(small, small.rect(), isOpaque));

    const QPixmap pixmap = kz::ImageList::pixmap(key, size);
    QVERIFY(!pixmap.isNull());
    // The pixmap comes back at exactly the size asked for, even when its shape differs from the
    // picture's.
    QCOMPARE(pixmap.size(), size);
    const QImage picture = pixmap.toImage();
    QVERIFY(hasPixel(picture, picture.rect(), isOpaque));
    if (hue == "green") {
        QVERIFY(hasPixel(picture, picture.rect(), isGreen));
        QVERIFY(!hasPixel(picture, picture.rect(), isRed));
    } else if (hue == "red") {
        QVERIFY(hasPixel(picture, picture.rect(), isRed));
        QVERIFY(!hasPixel(picture, picture.rect(), isGreen));
    }
}

void FlexGridTest::imageListUnknownKeys_data()
{
    QTest::addColumn<QString>("key");

    // Keys must match exactly: another case, a file extension or a path is not accepted, and each
    // gives a null icon and pixmap.
    QTest::newRow("unknown") << "nosuchpicture";
    QTest::newRow("empty") << "";
    QTest::newRow("case differs") << "Yes";
    QTest::newRow("file name") << "yes.svg";
    QTest::newRow("path out of the pictures") << "../pictures/yes";
}

void FlexGridTest::imageListUnknownKeys()
{
    QFETCH(QString, key);

    QVERIFY(!kz::ImageList::contains(key));
    QVERIFY(kz::ImageList::icon(key).isNull());
    QVERIFY(kz::ImageList::pixmap(key, QSize(16, 16)).isNull());
}

QTEST_MAIN(FlexGridTest)
#include "FlexGridTest.moc"
