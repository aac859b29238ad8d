#include "report/SheetRenderer.h"

#include "report/ReportPdf.h"

#include "PdfWords.h"
#include "PlainPictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace kz {
namespace {

// A sheet of Arial 10 with 10-character columns (75 pixels, 56.25 points) and 15-point rows,
// printed at 100 % with its top left corner 36 points from the left and 72 from the top.
constexpr double left = 36;
constexpr double top = 72;
constexpr double column = 56.25;
constexpr double row = 15;
constexpr double inset = 1.5; // text's distance from the cell's side

ReportSheet plainSheet()
{
    ReportSheet sheet;
    sheet.defaultStyle.font = SheetFont{QStringLiteral("Arial"), 10, false};
    sheet.defaultColumnWidth = 10;
    sheet.defaultRowHeight = row;
    sheet.page.left = left;
    sheet.page.top = top;
    sheet.page.right = 36;
    sheet.page.bottom = 36;
    sheet.page.zoom = 100;
    return sheet;
}

void put(ReportSheet& sheet, const char* address, const char* text, HAlign align = HAlign::general)
{
    const SheetRange at = *SheetRange::parse(QString::fromLatin1(address));
    SheetCell& cell = sheet.cell(at.firstRow, at.firstCol);
    cell.text = QString::fromLatin1(text);
    cell.style.hAlign = align;
}

// ---------------------------------------------------------------------------------------------
// Where texts land on the page, read back from the PDF

enum class Edge { left, right, centre, bottom };

struct PlacementCase {
    const char* name;
    std::function<void(ReportSheet&)> build;
    QString word;
    Edge edge;
    double at; // points from the page's left (top for Edge::bottom)
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class SheetRendererPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(SheetRendererPlacement, PutsTheTextWhereThePrintedSheetHasIt)
{
    ReportSheet sheet = plainSheet();
    GetParam().build(sheet);
    const QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QString error;
    ASSERT_TRUE(ReportPdf::write(sheet, pdf, &error)) << error.toStdString();

    const std::vector<test::PdfWord> words = test::pdfWords(pdf);
    const auto found = std::find_if(words.begin(), words.end(), [](const test::PdfWord& w) {
        return w.text == GetParam().word;
    });
    ASSERT_NE(found, words.end()) << "no word " << GetParam().word.toStdString();
    const QRectF box = found->box;
    const double measured = GetParam().edge == Edge::left     ? box.left()
                            : GetParam().edge == Edge::right  ? box.right()
                            : GetParam().edge == Edge::centre ? box.center().x()
                                                              : box.bottom();
    EXPECT_NEAR(measured, GetParam().at, 1.5);
}

const PlacementCase placementCases[] = {
    {"GeneralTextToTheLeft", [](ReportSheet& s) { put(s, "A1", "abc"); }, "abc", Edge::left,
     left + inset},
    {"GeneralNumberToTheRight", [](ReportSheet& s) { put(s, "A1", "123"); }, "123", Edge::right,
     left + column - inset},
    {"RightAligned", [](ReportSheet& s) { put(s, "B1", "xyz", HAlign::right); }, "xyz", Edge::right,
     left + 2 * column - inset},
    {"MergedAndCentredOverTheRange",
     [](ReportSheet& s) {
         put(s, "A1", "mid", HAlign::centre);
         s.merges.push_back(*SheetRange::parse(QStringLiteral("A1:C1")));
     },
     "mid", Edge::centre, left + 1.5 * column},
    {"ColumnWidthInCharacters",
     [](ReportSheet& s) {
         s.columnWidths[1] = 20; // 145 pixels
         put(s, "C1", "wide");
     },
     "wide", Edge::left, left + column + 108.75 + inset},
    {"RowHeightInPoints",
     [](ReportSheet& s) {
         s.rowHeights[1] = 40;
         put(s, "A3", "low");
     },
     "low", Edge::bottom, top + row + 40 + row},
    {"PrintScale",
     [](ReportSheet& s) {
         s.page.zoom = 50;
         put(s, "B1", "half");
     },
     "half", Edge::left, left + 0.5 * (column + inset)},
    {"LeftMargin",
     [](ReportSheet& s) {
         s.page.left = 100;
         put(s, "A1", "abc");
     },
     "abc", Edge::left, 100 + inset},
    // 40 columns at 100 % are four times the page's width: the page shows them all, smaller.
    {"ShrunkToFitOnePage",
     [](ReportSheet& s) {
         put(s, "A1", "first");
         put(s, "AN1", "last", HAlign::right);
     },
     "last", Edge::right, 595.276 - 36 - inset*(595.276 - 72) / (40 * column)},
};
INSTANTIATE_TEST_SUITE_P(Page, SheetRendererPlacement, ::testing::ValuesIn(placementCases));

// ---------------------------------------------------------------------------------------------
// Lines, pictures and the text's clip, on an image at 72 dpi: one pixel is one point

QImage paintAt72Dpi(const ReportSheet& sheet)
{
    const QSizeF paper = SheetRenderer::paperSize();
    QImage image(paper.toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(2835); // 72 dpi
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    QPainter painter(&image);
    SheetRenderer::paint(painter, QRectF(QPointF(0, 0), paper), sheet);
    return image;
}

QByteArray redPicture(QSize size, const char* format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

enum class Ink { none, any, dark, red };

struct InkCase {
    const char* name;
    std::function<void(ReportSheet&)> build;
    QPointF point; // points from the page's top left corner
    Ink ink;
};

void PrintTo(const InkCase& c, std::ostream* os)
{
    *os << c.name;
}

class SheetRendererInk : public ::testing::TestWithParam<InkCase> {};

// The pixels within 2 points of the point: a line or a stroke of a letter may miss the point
// itself by a pixel.
std::vector<QColor> around(const QImage& image, QPointF point)
{
    std::vector<QColor> colours;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx)
            colours.push_back(image.pixelColor(point.toPoint() + QPoint(dx, dy)));
    }
    return colours;
}

TEST_P(SheetRendererInk, InksThePageWhereThePrintedSheetDoes)
{
    ReportSheet sheet = plainSheet();
    put(sheet, "D4", "end"); // the printed area reaches D4
    GetParam().build(sheet);
    const QImage image = paintAt72Dpi(sheet);
    const std::vector<QColor> colours = around(image, GetParam().point);
    const auto any = [&](auto test) { return std::any_of(colours.begin(), colours.end(), test); };
    switch (GetParam().ink) {
    case Ink::none:
        EXPECT_FALSE(any([](const QColor& c) { return c != QColor(Qt::white); }));
        break;
    case Ink::any:
        EXPECT_TRUE(any([](const QColor& c) { return c != QColor(Qt::white); }));
        break;
    case Ink::dark:
        EXPECT_TRUE(any([](const QColor& c) { return c.lightness() < 160; }));
        break;
    case Ink::red: {
        const QColor centre = image.pixelColor(GetParam().point.toPoint());
        EXPECT_TRUE(centre.red() > 200 && centre.green() < 60) << centre.name().toStdString();
        break;
    }
    }
}

void borders(ReportSheet& sheet, const char* address, SheetBorders b)
{
    const SheetRange at = *SheetRange::parse(QString::fromLatin1(address));
    sheet.cell(at.firstRow, at.firstCol).style.borders = b;
}

constexpr SheetLine thin = SheetLine::thin;
constexpr SheetLine medium = SheetLine::medium;
constexpr SheetLine none = SheetLine::none;

const InkCase inkCases[] = {
    {"MediumBottomBorder",
     [](ReportSheet& s) {
         borders(s, "B2", {none, none, medium, none});
     },
     {left + 1.5 * column, top + 2 * row},
     Ink::dark},
    {"NothingAboveIt",
     [](ReportSheet& s) {
         borders(s, "B2", {none, none, medium, none});
     },
     {left + 1.5 * column, top + 1.5 * row},
     Ink::none},
    {"DiagonalThroughTheCell",
     [](ReportSheet& s) {
         borders(s, "B2", {none, none, none, none, thin});
     },
     {left + 1.5 * column, top + 1.5 * row},
     Ink::dark},
    // Both cells of a merge carry their borders; the line between them is not drawn.
    {"NoLineInsideAMerge",
     [](ReportSheet& s) {
         borders(s, "A2", {thin, thin, thin, thin});
         borders(s, "B2", {thin, thin, thin, thin});
         s.merges.push_back(*SheetRange::parse(QStringLiteral("A2:B2")));
     },
     {left + column, top + 1.5 * row},
     Ink::none},
    {"PictureAtItsCell",
     [](ReportSheet& s) {
         s.pictures.push_back({1, 1, redPicture({40, 20}), {40, 20}});
     },
     {left + column + 15, top + row + 7.5},
     Ink::red},
    {"PictureAtItsSizeAt96Dpi",
     [](ReportSheet& s) {
         s.pictures.push_back({1, 1, redPicture({40, 20}), {40, 20}});
     },
     {left + column + 35, top + row + 7.5},
     Ink::none},
    // A photo pasted into the sheet stays a JPEG in the workbook.
    {"JpegPicture",
     [](ReportSheet& s) {
         s.pictures.push_back({1, 1, redPicture({40, 20}, "JPEG"), {40, 20}});
     },
     {left + column + 15, top + row + 7.5},
     Ink::red},
    {"PictureScaledWithThePage",
     [](ReportSheet& s) {
         s.page.zoom = 50;
         s.pictures.push_back({1, 1, redPicture({40, 20}), {40, 20}});
     },
     {left + 0.5 * (column + 15), top + 0.5 * (row + 7.5)},
     Ink::red},
    // A long text runs on into an empty neighbour, and stops at one that has text.
    {"TextRunsOnIntoAnEmptyCell",
     [](ReportSheet& s) { put(s, "A2", "MMMMMMMMMMMMMMMMMMMM"); },
     {left + column + 10, top + 1.5 * row},
     Ink::dark},
    {"TextStopsAtAFullCell",
     [](ReportSheet& s) {
         put(s, "A2", "MMMMMMMMMMMMMMMMMMMM");
         put(s, "B2", "x", HAlign::right);
     },
     {left + column + 10, top + 1.5 * row},
     Ink::none},
    {"TextStopsAtAMergedCell",
     [](ReportSheet& s) {
         put(s, "A2", "MMMMMMMMMMMMMMMMMMMM");
         s.merges.push_back(*SheetRange::parse(QStringLiteral("B2:C2")));
     },
     {left + column + 10, top + 1.5 * row},
     Ink::none},
    // B and C hidden: D follows A on the page.
    {"TextRunsOnPastHiddenColumns",
     [](ReportSheet& s) {
         s.columnWidths[1] = 0;
         s.columnWidths[2] = 0;
         put(s, "A2", "MMMMMMMMMMMMMMMMMMMM");
     },
     {left + column + 10, top + 1.5 * row},
     Ink::dark},
    {"RightAlignedTextRunsOnToTheLeft",
     [](ReportSheet& s) { put(s, "C2", "MMMMMMMMMMMMMMMMMMMM", HAlign::right); },
     {left + column + 10, top + 1.5 * row},
     Ink::dark},
    {"CentredTextRunsOnToTheLeft",
     [](ReportSheet& s) { put(s, "B2", "MMMMMMMMMMMMMMMMMMMM", HAlign::centre); },
     {left + 10, top + 1.5 * row},
     Ink::dark},
    {"CentredTextRunsOnToTheRight",
     [](ReportSheet& s) { put(s, "B2", "MMMMMMMMMMMMMMMMMMMM", HAlign::centre); },
     {left + 2 * column + 10, top + 1.5 * row},
     Ink::dark},
    // D is the printed area's last column: the margin beyond it stays blank.
    {"TextStopsAtThePrintedAreasEdge",
     [](ReportSheet& s) { put(s, "D2", "MMMMMMMMMMMMMMMMMMMM"); },
     {left + 4 * column + 10, top + 1.5 * row},
     Ink::none},
    // The anchor gives the size shown; the file's header, the pixels to decode.
    {"PictureAtThePixelBudget",
     [](ReportSheet& s) {
         s.pictures.push_back({1, 1, test::plainPicture({4096, 4096}, Qt::red), {40, 20}});
     },
     {left + column + 15, top + row + 7.5},
     Ink::red},
    {"PictureOverThePixelBudgetLeavesABox",
     [](ReportSheet& s) {
         s.pictures.push_back({1, 1, test::plainPicture({4097, 4096}, Qt::red), {40, 20}});
     },
     {left + column, top + row + 7.5},
     Ink::any},
    {"PictureOverThePixelBudgetIsNotDrawn",
     [](ReportSheet& s) {
         s.pictures.push_back({1, 1, test::plainPicture({4097, 4096}, Qt::red), {40, 20}});
     },
     {left + column + 15, top + row + 7.5},
     Ink::none},
};
INSTANTIATE_TEST_SUITE_P(Page, SheetRendererInk, ::testing::ValuesIn(inkCases));

// ---------------------------------------------------------------------------------------------
// How much of a text is drawn. A right-aligned text shows its end, so where a text is cut after
// N characters, whatever follows them changes nothing on the page.

struct CutCase {
    const char* name;
    int others; // texts in hidden columns beside it, which take their share of the page
    QString text;
    QString sameAs;
    bool same;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

class SheetRendererCut : public ::testing::TestWithParam<CutCase> {};

QImage paintRightAligned(const QString& text, int others)
{
    ReportSheet sheet = plainSheet();
    sheet.columnWidths[0] = 100;
    SheetCell& cell = sheet.cell(0, 0);
    cell.text = text;
    cell.style.hAlign = HAlign::right;
    for (int col = 1; col <= others; ++col) {
        sheet.columnWidths[col] = 0;
        sheet.cell(0, col).text = QStringLiteral("x");
    }
    return paintAt72Dpi(sheet);
}

TEST_P(SheetRendererCut, DrawsNoMoreOfATextThanItsShare)
{
    const CutCase& c = GetParam();
    const QImage page = paintRightAligned(c.text, c.others);
    EXPECT_EQ(page == paintRightAligned(c.sameAs, c.others), c.same);
}

QString ws(qsizetype count)
{
    return QString(count, u'W');
}

constexpr qsizetype cellLimit = SheetRenderer::maxCellCharacters;
// With 1000 texts on the page, each gets a thousandth of the page's characters.
constexpr int sharers = 1000;
constexpr qsizetype share = SheetRenderer::maxPageCharacters / sharers;
static_assert(share < cellLimit);

// The page's different characters: a text in a hidden column beside it has drawn all but
// `spare` of them.
struct GlyphCase {
    const char* name;
    qsizetype spare;
    bool cut; // "WXYZ" drawn as "WX"
};

void PrintTo(const GlyphCase& c, std::ostream* os)
{
    *os << c.name;
}

class SheetRendererGlyphs : public ::testing::TestWithParam<GlyphCase> {};

QImage paintAfterOthers(const QString& text, qsizetype spare)
{
    ReportSheet sheet = plainSheet();
    sheet.columnWidths[1] = 0;
    QString others;
    for (qsizetype i = 0; i < SheetRenderer::maxPageGlyphs - spare; ++i)
        others += QChar(static_cast<char16_t>(0x4E00 + i)); // CJK ideographs
    sheet.cell(0, 1).text = others;
    SheetCell& cell = sheet.cell(1, 0);
    cell.text = text;
    cell.style.hAlign = HAlign::right;
    return paintAt72Dpi(sheet);
}

TEST_P(SheetRendererGlyphs, DrawsNoMoreDifferentCharactersThanThePageAllows)
{
    const GlyphCase& c = GetParam();
    const QImage page = paintAfterOthers(QStringLiteral("WXYZ"), c.spare);
    EXPECT_EQ(page == paintAfterOthers(QStringLiteral("WX"), c.spare), c.cut);
}

INSTANTIATE_TEST_SUITE_P(Page, SheetRendererGlyphs,
                         ::testing::Values(GlyphCase{"TwoToSpare", 2, true},
                                           GlyphCase{"FourToSpare", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Page, SheetRendererCut,
    ::testing::Values(
        CutCase{"CellCutAfterItsLimit", 0, ws(cellLimit) + QString(1000, u'i'), ws(cellLimit),
                true},
        CutCase{"CellNotCutBeforeItsLimit", 0, ws(cellLimit - 1) + u'i', ws(cellLimit), false},
        CutCase{"PageShareCut", sharers - 1, ws(share) + QString(50, u'i'), ws(share), true},
        CutCase{"PageShareNotCutBefore", sharers - 1, ws(share - 1) + u'i', ws(share), false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// How many fonts a page sets up: texts in hidden columns each take a font of their own first.

struct FontCase {
    const char* name;
    int others;
    bool likeTheDefault;
};

void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << c.name;
}

class SheetRendererFonts : public ::testing::TestWithParam<FontCase> {};

QImage paintInFont(int others, const SheetFont& font)
{
    ReportSheet sheet = plainSheet();
    sheet.rowHeights = {{0, row}, {1, row}};
    for (int col = 1; col <= others; ++col) {
        sheet.columnWidths[col] = 0;
        SheetCell& cell = sheet.cell(0, col);
        cell.text = QStringLiteral("x");
        cell.style.font.size = 30 + col * 0.25;
    }
    SheetCell& cell = sheet.cell(1, 0);
    cell.text = QStringLiteral("Kim");
    cell.style.font = font;
    return paintAt72Dpi(sheet);
}

TEST_P(SheetRendererFonts, TextsPastTheFontLimitTakeTheDefaultFont)
{
    const FontCase& c = GetParam();
    const QImage inItsFont = paintInFont(c.others, {QStringLiteral("Courier New"), 20, true});
    EXPECT_EQ(inItsFont == paintInFont(c.others, plainSheet().defaultStyle.font), c.likeTheDefault);
}

// The default font is one of the page's fonts from the start.
INSTANTIATE_TEST_SUITE_P(
    Page, SheetRendererFonts,
    ::testing::Values(FontCase{"LastFontWithinTheLimit", SheetRenderer::maxPageFonts - 2, false},
                      FontCase{"FontPastTheLimit", SheetRenderer::maxPageFonts - 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kz
