/*
 * Reads a report workbook made by a helper script and checks what XlsxReader::read recovers from
 * it: cell texts, fonts and alignment, borders, merged ranges, widths and heights, margins and
 * print scale, and pictures with their anchor cells. The workbook is made and read once, on first
 * use, and shared by all tests. One test edits a copy with another program and reads that copy
 * too. A table of broken or wrong files checks that read returns no sheet and an error naming the
 * path and the reason.
 */
#include "report/XlsxReader.h"

#include "QStringPrinting.h"
#include "ReportWorkbooks.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace kz {
namespace {

// The test report openpyxl writes, read once for all the cases that look at it.
class ReportWorkbook {
public:
    static const ReportWorkbook& get()
    {
        // A function-local static: it is made on the first call and kept until the program ends,
        // so the temporary folder and its file stay for every later test.
        static const ReportWorkbook made;
        return made;
    }
    QString path() const { return dir.filePath(QStringLiteral("report.xlsx")); }

    QTemporaryDir dir;
    ReportSheet sheet;
    QString error;

private:
    ReportWorkbook()
    {
        // When the file cannot be made, error is set and sheet stays empty. Each test that calls
        // report() then fails through its EXPECT.
        if (!test::makeReportWorkbook(path())) {
            error = QStringLiteral("the fixture could not be made");
            return;
        }
        // When read returns nothing it has filled error, and sheet keeps its default value.
        if (std::optional<ReportSheet> read = XlsxReader::read(path(), &error))
            sheet = std::move(*read);
    }
};

const ReportSheet& report()
{
    const ReportWorkbook& workbook = ReportWorkbook::get();
    // EXPECT rather than ASSERT, because this function returns a value. A failing test goes on
    // with the empty sheet.
    EXPECT_TRUE(workbook.error.isEmpty()) << workbook.error.toStdString();
    return workbook.sheet;
}

std::pair<int, int> place(const char* address)
{
    const std::optional<SheetRange> range = SheetRange::parse(QString::fromLatin1(address));
    // An address that does not parse gives -1, -1 instead of throwing.
    return range ? std::pair{range->firstRow, range->firstCol} : std::pair{-1, -1};
}

SheetCell cellAt(const char* address)
{
    const auto [row, col] = place(address);
    return report().cellAt(row, col);
}

// ---------------------------------------------------------------------------------------------
// Texts

struct TextCase {
    const char* cell;
    QString text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.cell;
}

class XlsxReaderText : public ::testing::TestWithParam<TextCase> {};

TEST_P(XlsxReaderText, ReadsTheCellsText)
{
    EXPECT_EQ(cellAt(GetParam().cell).text, GetParam().text);
}

// The expected values come from the script's workbook, which has its own date and models, not from
// ReportLayout's sample inputs.
const TextCase textCases[] = {
    {"A5", "  K-ZENTA Test Running Report  "}, // blanks kept
    {"G2", "Oskel Commercial Air Conditioning"},
    {"A6", "09:41:07 Mar-14-2027"},
    {"A50", "Units Serial Number(Final 9):"},
    {"H48", "Indoor E"},
    {"C49", "KZ30HP0DO1"},
    {"C8", "24.6"}, // numbers as plain text
    {"D8", "3"},
    {"F55", "Address:"},
    {"A61", "Ver:  "},
    {"B53", ""}, // the field the engineer fills in
    {"B5", ""},  // inside a merge
};
INSTANTIATE_TEST_SUITE_P(Report, XlsxReaderText, ::testing::ValuesIn(textCases));

// ---------------------------------------------------------------------------------------------
// Fonts and alignment

struct StyleCase {
    const char* cell;
    SheetFont font;
    HAlign hAlign;
    VAlign vAlign;
};

void PrintTo(const StyleCase& c, std::ostream* os)
{
    *os << c.cell;
}

class XlsxReaderStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(XlsxReaderStyle, ReadsTheCellsFontAndAlignment)
{
    const SheetStyle style = cellAt(GetParam().cell).style;
    EXPECT_EQ(style.font.name, GetParam().font.name);
    EXPECT_DOUBLE_EQ(style.font.size, GetParam().font.size);
    EXPECT_EQ(style.font.bold, GetParam().font.bold);
    EXPECT_EQ(style.hAlign, GetParam().hAlign);
    EXPECT_EQ(style.vAlign, GetParam().vAlign);
}

// F53 and B53 are expected in Calibri 11 next to Arial cells, so fonts are checked cell by cell.
// The alignments differ from those the layout test expects.
const StyleCase styleCases[] = {
    {"A5", {"Arial", 16, true}, HAlign::centre, VAlign::centre},
    {"G2", {"Arial", 12, false}, HAlign::right, VAlign::centre},
    {"A49", {"Arial", 9, true}, HAlign::general, VAlign::distributed},
    {"C48", {"Arial", 12, true}, HAlign::general, VAlign::bottom},
    {"A56", {"Arial", 12, true}, HAlign::general, VAlign::top},
    {"F53", {"Calibri", 11, false}, HAlign::centre, VAlign::bottom},
    {"B53", {"Calibri", 11, false}, HAlign::general, VAlign::bottom},
};
INSTANTIATE_TEST_SUITE_P(Report, XlsxReaderStyle, ::testing::ValuesIn(styleCases));

// ---------------------------------------------------------------------------------------------
// Borders

struct BorderCase {
    const char* cell;
    SheetBorders borders;
};

void PrintTo(const BorderCase& c, std::ostream* os)
{
    *os << c.cell;
}

class XlsxReaderBorders : public ::testing::TestWithParam<BorderCase> {};

TEST_P(XlsxReaderBorders, ReadsTheCellsBorders)
{
    // Compared edge by edge, so a failure names the edge that differs.
    const SheetBorders b = cellAt(GetParam().cell).style.borders;
    const SheetBorders& e = GetParam().borders;
    EXPECT_EQ(b.left, e.left);
    EXPECT_EQ(b.top, e.top);
    EXPECT_EQ(b.bottom, e.bottom);
    EXPECT_EQ(b.right, e.right);
    EXPECT_EQ(b.diagonalDown, e.diagonalDown);
}

constexpr SheetLine none = SheetLine::none;
constexpr SheetLine thin = SheetLine::thin;
constexpr SheetLine medium = SheetLine::medium;

// The expected lines follow this workbook: unlike in the layout test, A5 and B7 have a thin right
// line here.
const BorderCase borderCases[] = {
    // left, top, bottom, right, diagonal
    {"A5", {medium, medium, thin, thin, none}},  // outer corner of the table
    {"I44", {thin, thin, medium, medium, none}}, // the opposite corner
    {"B7", {thin, thin, thin, thin, thin}},      // the corner cell with its diagonal
    {"H50", {thin, thin, medium, medium, none}}, // the units block's corner
    {"C53", {none, none, thin, none, none}},     // a line to write on
    {"A53", {none, none, none, none, none}},
};
INSTANTIATE_TEST_SUITE_P(Report, XlsxReaderBorders, ::testing::ValuesIn(borderCases));

// ---------------------------------------------------------------------------------------------
// Merges, sizes, page set-up and pictures

TEST(XlsxReader, ReadsEveryMergedRange)
{
    QStringList merges;
    // address() writes each range as text. Both lists are sorted, so the order of the ranges in
    // the file does not matter.
    for (const SheetRange& range : report().merges)
        merges << range.address();
    merges.sort();
    QStringList expected{"G2:I2",   "A5:I5",   "A6:I6",   "A8:A19",  "A20:A24", "A25:A29",
                         "A30:A34", "A35:A39", "A40:A44", "A46:I46", "A48:B48", "A49:B49",
                         "A50:B50", "A52:B52", "B53:C53", "D53:E53", "G53:I53", "A56:B56"};
    expected.sort();
    EXPECT_EQ(merges, expected);
}

TEST(XlsxReader, ReadsWidthsInCharactersAndHeightsInPoints)
{
    const ReportSheet& sheet = report();
    // Widths are in characters and heights in points. Row index 10 has no height of its own and
    // reads as the default 15.
    EXPECT_DOUBLE_EQ(sheet.defaultColumnWidth, 10);
    EXPECT_DOUBLE_EQ(sheet.columnWidth(0), 10);
    EXPECT_DOUBLE_EQ(sheet.columnWidth(8), 14);
    EXPECT_DOUBLE_EQ(sheet.defaultRowHeight, 15);
    EXPECT_DOUBLE_EQ(sheet.rowHeight(4), 20);
    EXPECT_DOUBLE_EQ(sheet.rowHeight(45), 20);
    EXPECT_DOUBLE_EQ(sheet.rowHeight(55), 32);
    EXPECT_DOUBLE_EQ(sheet.rowHeight(10), 15);
}

TEST(XlsxReader, ReadsMarginsInPointsAndThePrintScale)
{
    const SheetPage& page = report().page;
    EXPECT_NEAR(page.top, 28, 1e-6);
    EXPECT_NEAR(page.bottom, 6, 1e-6);
    EXPECT_NEAR(page.left, 35, 1e-6);
    EXPECT_NEAR(page.right, 48, 1e-6);
    EXPECT_NEAR(page.header, 3, 1e-6);
    EXPECT_NEAR(page.footer, 5, 1e-6);
    EXPECT_EQ(page.zoom, 84); // the print scale, not the view's 120 %
}

TEST(XlsxReader, ReadsThePicturesAtTheirCells)
{
    std::vector<SheetPicture> pictures = report().pictures;
    // Sorted by row, because the order in which the reader returns pictures is not what is being
    // checked.
    std::sort(pictures.begin(), pictures.end(),
              [](const SheetPicture& a, const SheetPicture& b) { return a.row < b.row; });
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(std::pair(pictures[0].row, pictures[0].col), place("A1"));
    EXPECT_EQ(pictures[0].pixels, QSize(120, 40));
    EXPECT_EQ(std::pair(pictures[1].row, pictures[1].col), place("D59"));
    EXPECT_EQ(pictures[1].pixels, QSize(160, 60));
    for (const SheetPicture& picture : pictures)
        EXPECT_TRUE(picture.png.startsWith("\x89PNG\r\n\x1a\n"));
}

// What the engineer typed in with another program is on the page too.
TEST(XlsxReader, ReadsAFileSavedAgainByAnotherProgram)
{
    const ReportWorkbook& workbook = ReportWorkbook::get();
    const QString edited = workbook.dir.filePath(QStringLiteral("edited.xlsx"));
    // The edited copy goes into the shared workbook's folder. Only B53 is filled in, so A53's
    // label must survive the rewrite.
    ASSERT_TRUE(test::editReportWorkbook(workbook.path(), edited, QStringLiteral("B53"),
                                         QStringLiteral("Client Kim")));
    QString error;
    const std::optional<ReportSheet> sheet = XlsxReader::read(edited, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    // text takes zero-based row and column, so 52, 1 is B53 and 52, 0 is A53.
    EXPECT_EQ(sheet->text(52, 1), "Client Kim");
    EXPECT_EQ(sheet->text(52, 0), "Client:");
    // The merges and the print scale must survive another program saving the file again.
    EXPECT_EQ(sheet->merges.size(), report().merges.size());
    EXPECT_EQ(sheet->page.zoom, 84);
}

// ---------------------------------------------------------------------------------------------
// Files that are no report

struct BadFileCase {
    const char* name;
    // make creates the bad file at the path and returns false when it cannot.
    std::function<bool(const QString& path)> make;
    QString reason;
};

void PrintTo(const BadFileCase& c, std::ostream* os)
{
    *os << c.name;
}

bool damaged(const QString& path, const char* kind)
{
    // Asks the workbook script for a file damaged in the named way.
    return test::runReportWorkbookScript({QStringLiteral("damaged"), QLatin1String(kind), path});
}

class XlsxReaderBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(XlsxReaderBadFile, GivesAClearErrorAndNoSheet)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    // For Missing, make writes nothing, so the path stays absent.
    ASSERT_TRUE(GetParam().make(path));
    QString error;
    EXPECT_FALSE(XlsxReader::read(path, &error));
    // Each error starts with the path in native separators, then gives the reason, which is
    // matched only as a substring.
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("Cannot read %1: ").arg(QDir::toNativeSeparators(path))))
        << error.toStdString();
    EXPECT_TRUE(error.contains(GetParam().reason)) << error.toStdString();
}

// The first cases fail on the file system: missing, a folder, or empty. The later ones fail on
// content: text or a truncated archive, a zip with no workbook part, damaged worksheet or styles
// XML, or a part larger than 16 MiB.
const BadFileCase badFileCases[] = {
    {"Missing", [](const QString&) { return true; }, "does not exist"},
    {"Folder", [](const QString& p) { return QDir().mkpath(p); }, "not a file"},
    {"Empty", [](const QString& p) { return test::writeFile(p, {}); }, "is empty"},
    {"Text", [](const QString& p) { return test::writeFile(p, "Client Kim\r\n"); },
     "not a workbook"},
    {"Truncated", [](const QString& p) { return damaged(p, "truncated"); }, "not a workbook"},
    {"ZipWithoutWorkbook", [](const QString& p) { return damaged(p, "no-workbook"); },
     "no workbook part"},
    {"BrokenSheetXml", [](const QString& p) { return damaged(p, "bad-sheet-xml"); },
     "worksheet is damaged"},
    {"BrokenStyles", [](const QString& p) { return damaged(p, "bad-styles"); },
     "xl/styles.xml is damaged"},
    {"HugePart", [](const QString& p) { return damaged(p, "big-part"); }, "larger than 16 MiB"},
};
INSTANTIATE_TEST_SUITE_P(Files, XlsxReaderBadFile, ::testing::ValuesIn(badFileCases));

} // namespace
} // namespace kz
