/*
 * Builds a report sheet from sample inputs with ReportLayout::build and checks where texts,
 * merges, fonts, alignment, borders, row heights, column widths, page settings and pictures land.
 * Cells are named by spreadsheet address through SheetRange::parse, and the helpers take the top
 * left cell of that range, so rows and columns are zero-based: A7 is row 6, column 0. Each suite
 * on the shared fixture builds the sheet once and frees it at the end. The conclusion and model
 * suites build their own sheet from changed inputs.
 */
#include "report/ReportLayout.h"
#include "report/ReportPictures.h"

#include "QStringPrinting.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kz {
namespace {

SheetRange at(const char* address)
{
    // value() throws when the address does not parse, so a mistyped address in a test fails loudly
    // rather than reading some other cell.
    return SheetRange::parse(QString::fromLatin1(address)).value();
}

QString textAt(const ReportSheet& sheet, const char* address)
{
    const SheetRange cell = at(address);
    return sheet.text(cell.firstRow, cell.firstCol);
}

SheetStyle styleAt(const ReportSheet& sheet, const char* address)
{
    const SheetRange cell = at(address);
    return sheet.cellAt(cell.firstRow, cell.firstCol).style;
}

// Every grid cell says where it came from, so a text in the wrong cell shows.
ReportInputs sampleInputs()
{
    ReportInputs inputs;
    // Texts are named g<row>.<col> after grid indexes. Grid row r lands on sheet row 7 + r, and
    // grid column c on sheet column c, so g37.8 is expected in I44.
    for (int row = 0; row < ReportGridModel::rowCount; ++row) {
        for (int col = 0; col < ReportGridModel::columnCount; ++col)
            inputs.grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                QStringLiteral("g%1.%2").arg(row).arg(col);
    }
    inputs.conclusion = QStringLiteral("Tested, system is OK!");
    inputs.models = {"MO36-K4-OT", "WV07-K4-IN", "WH09-K4-IN",
                     "CS12-K4-IN", "SD14-K4-IN", "FC18-K4-IN"};
    // Index 5 is the outdoor choice that shows both G49 and H49, as the later-models cases show.
    inputs.outdoorIndex = 5;
    // A fixed time, so the heading reads 14:05:09 Mar-07-2024.
    inputs.at = QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9));
    inputs.logoPng = ReportPictures::logoPng();
    inputs.unitPng = ReportPictures::unitPng();
    return inputs;
}

class ReportLayoutSheet : public ::testing::Test {
protected:
    // Runs once per suite that uses this fixture, including the derived style and border suites.
    // Tests share the sheet through the static pointer.
    static void SetUpTestSuite() { sheet = new ReportSheet(ReportLayout::build(sampleInputs())); }
    static void TearDownTestSuite() { delete sheet; }
    static ReportSheet* sheet;
};
ReportSheet* ReportLayoutSheet::sheet = nullptr;

TEST_F(ReportLayoutSheet, GridLandsOnRowsSevenToFortyFourWithGroupLabelsMerged)
{
    EXPECT_EQ(textAt(*sheet, "A7"), "g0.0");
    EXPECT_EQ(textAt(*sheet, "B7"), "") << "the corner cell gives way to a diagonal";
    EXPECT_EQ(styleAt(*sheet, "B7").borders.diagonalDown, SheetLine::thin);
    EXPECT_EQ(textAt(*sheet, "C8"), "g1.2");
    EXPECT_EQ(textAt(*sheet, "I44"), "g37.8");
    EXPECT_EQ(textAt(*sheet, "A8"), "g1.0");
    // A8 holds grid row 1, and A9 holds grid row 2 in its place, yet A9 is empty because it lies
    // inside the merge A8:A19.
    EXPECT_EQ(textAt(*sheet, "A9"), "") << "a merged block keeps its top left text only";
    EXPECT_EQ(textAt(*sheet, "A40"), "g33.0");
    EXPECT_EQ(textAt(*sheet, "A41"), "");
    // Only twelve of the merges are listed. The count check after the loop catches any extra or
    // missing ones.
    for (const char* merged : {"G2:I2", "A5:I5", "A6:I6", "A46:I46", "A8:A19", "A20:A24", "A40:A44",
                               "A48:B48", "A50:B50", "B53:C53", "G55:I55", "A56:B56"})
        EXPECT_NE(std::find(sheet->merges.begin(), sheet->merges.end(), at(merged)),
                  sheet->merges.end())
            << merged;
    // Twenty-four merges in all.
    EXPECT_EQ(sheet->merges.size(), 24u);
}

TEST_F(ReportLayoutSheet, FixedTextsAndModels)
{
    // Model i goes to column C + i on row 49, so models[0] is in C49 and models[3], [4] and [5]
    // are in F49, G49 and H49. E54 beside the Tel: label stays empty.
    const std::pair<const char*, const char*> texts[] = {
        {"G2", "Oskel Commercial Air Conditioning"},
        {"A5", "  K-ZENTA Test Running Report  "},
        {"A6", "14:05:09 Mar-07-2024"},
        {"A46", "Tested, system is OK!"},
        {"A49", "Units Model:"},
        {"A50", "Units Serial Number(Final 9):"},
        {"C48", "Outdoor"},
        {"H48", "Indoor E"},
        {"C49", "MO36-K4-OT"},
        {"F49", "CS12-K4-IN"},
        {"G49", "SD14-K4-IN"},
        {"H49", "FC18-K4-IN"},
        {"A52", "Installation Date:"},
        {"A55", "Dealer:"},
        {"D54", "Tel:"},
        {"E54", ""},
        {"F55", "Address:"},
        {"A56", "Authority by:"},
        {"A61", "Ver:  "},
    };
    for (const auto& [cell, text] : texts)
        EXPECT_EQ(textAt(*sheet, cell), text) << cell;
}

struct StyleCase {
    const char* cell;
    double size;
    bool bold;
    HAlign hAlign;
    VAlign vAlign;
};

class ReportLayoutStyle : public ReportLayoutSheet,
                          public ::testing::WithParamInterface<StyleCase> {};

TEST_P(ReportLayoutStyle, FontAndAlignment)
{
    const StyleCase& c = GetParam();
    const SheetStyle style = styleAt(*sheet, c.cell);
    // Every cell checked, label, grid or empty, is expected in Arial.
    EXPECT_EQ(style.font.name, "Arial");
    EXPECT_EQ(style.font.size, c.size);
    EXPECT_EQ(style.font.bold, c.bold);
    EXPECT_EQ(style.hAlign, c.hAlign);
    EXPECT_EQ(style.vAlign, c.vAlign);
}

constexpr HAlign centre = HAlign::centre;
constexpr HAlign general = HAlign::general;
// Distributed vertical alignment is expected in every case below except A56, which is bottom
// aligned.
constexpr VAlign spread = VAlign::distributed;

// J70 lies past the laid-out rows and columns, yet it is still expected to be Arial 10, centred
// and distributed. Grid cells such as B6 and E30 are 9 point, while headings are 16 point bold.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReportLayoutStyle,
    ::testing::Values(
        StyleCase{"A1", 12, false, centre, spread},
        StyleCase{"G2", 12, false, HAlign::right, spread},
        StyleCase{"A5", 16, true, centre, spread}, StyleCase{"B6", 9, false, centre, spread},
        StyleCase{"E30", 9, false, centre, spread}, StyleCase{"A46", 16, true, centre, spread},
        StyleCase{"A48", 12, true, general, spread}, StyleCase{"I48", 12, true, centre, spread},
        StyleCase{"A49", 9, true, general, spread}, StyleCase{"D49", 9, true, centre, spread},
        StyleCase{"B53", 10, true, general, spread}, StyleCase{"F54", 10, true, centre, spread},
        StyleCase{"A56", 12, true, general, VAlign::bottom},
        StyleCase{"A61", 9, false, general, spread}, StyleCase{"A63", 10, false, general, spread},
        StyleCase{"J70", 10, false, centre, spread}));

struct BorderCase {
    const char* cell;
    SheetBorders borders; // left, top, bottom, right, diagonal
};

class ReportLayoutBorders : public ReportLayoutSheet,
                            public ::testing::WithParamInterface<BorderCase> {};

// A merged block's top left cell carries the block's outer edges.
TEST_P(ReportLayoutBorders, FramesAreThinInsideAndMediumOutside)
{
    EXPECT_EQ(styleAt(*sheet, GetParam().cell).borders, GetParam().borders) << GetParam().cell;
}

constexpr SheetLine no = SheetLine::none;
constexpr SheetLine thin = SheetLine::thin;
constexpr SheetLine med = SheetLine::medium;

// In these cases only cells in column I, and blocks reaching it, have a right line. Inner cells
// such as E20 have thin left, top and bottom lines and none on the right. I49, A45 and F54 have no
// lines at all, and C52, I55 and E56 have only a thin bottom line to write on.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReportLayoutBorders,
    ::testing::Values(
        BorderCase{"A5", {med, med, thin, med, no}}, BorderCase{"A40", {med, thin, med, no, no}},
        BorderCase{"I5", {thin, med, thin, med, no}}, BorderCase{"E20", {thin, thin, thin, no, no}},
        BorderCase{"A44", {med, thin, med, no, no}}, BorderCase{"I44", {thin, thin, med, med, no}},
        BorderCase{"B7", {thin, thin, thin, no, thin}}, BorderCase{"A48", {med, med, thin, no, no}},
        BorderCase{"H50", {thin, thin, med, med, no}}, BorderCase{"I49", {no, no, no, no, no}},
        BorderCase{"A45", {no, no, no, no, no}}, BorderCase{"C52", {no, no, thin, no, no}},
        BorderCase{"F54", {no, no, no, no, no}}, BorderCase{"I55", {no, no, thin, no, no}},
        BorderCase{"E56", {no, no, thin, no, no}}));

TEST_F(ReportLayoutSheet, PageRowsColumnsAndPictures)
{
    EXPECT_EQ(sheet->page, (SheetPage{28, 6, 35, 48, 3, 5, 84}));
    // rowHeight and columnWidth take zero-based indexes: row index 4 is sheet row 5, and column 8
    // is I, the wider column. Row index 6 has no height of its own and falls back to
    // defaultRowHeight.
    EXPECT_EQ(sheet->rowHeight(4), 20);
    EXPECT_EQ(sheet->rowHeight(45), 20);
    EXPECT_EQ(sheet->rowHeight(55), 32);
    EXPECT_EQ(sheet->rowHeight(6), sheet->defaultRowHeight);
    EXPECT_EQ(sheet->columnWidth(0), 10);
    EXPECT_EQ(sheet->columnWidth(7), 10);
    EXPECT_EQ(sheet->columnWidth(8), 14);
    EXPECT_EQ(sheet->columnWidth(20), 10);
    ASSERT_EQ(sheet->pictures.size(), 2u);
    // Pictures are anchored at zero-based cells: the logo at A1 and the unit picture at D59.
    EXPECT_EQ(std::pair(sheet->pictures[0].row, sheet->pictures[0].col), std::pair(0, 0));
    EXPECT_EQ(sheet->pictures[0].pixels, QSize(104, 65));
    EXPECT_EQ(std::pair(sheet->pictures[1].row, sheet->pictures[1].col), std::pair(58, 3));
    EXPECT_EQ(sheet->pictures[1].pixels, QSize(64, 64));
    EXPECT_EQ(sheet->name, "sheet1");
}

struct ConclusionCase {
    const char* conclusion;
    const char* shown;
};

class ReportLayoutConclusion : public ::testing::TestWithParam<ConclusionCase> {};

// A conclusion shorter than two characters, the empty one included, is replaced by a fixed
// placeholder. Two characters or more are shown as typed.
TEST_P(ReportLayoutConclusion, PlaceholderUnlessTwoCharactersOrMore)
{
    ReportInputs inputs = sampleInputs();
    inputs.conclusion = QString::fromUtf8(GetParam().conclusion);
    EXPECT_EQ(textAt(ReportLayout::build(inputs), "A46"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReportLayoutConclusion,
    ::testing::Values(ConclusionCase{"", "Conlusion..."}, ConclusionCase{"X", "Conlusion..."},
                      ConclusionCase{"OK", "OK"},
                      ConclusionCase{"Sth. abnormal, Trouble shooting showed.",
                                     "Sth. abnormal, Trouble shooting showed."}));

struct LaterModelsCase {
    int outdoorIndex;
    const char* g49;
    const char* h49;
};

class ReportLayoutLaterModels : public ::testing::TestWithParam<LaterModelsCase> {};

TEST_P(ReportLayoutLaterModels, UnitsDAndEOnlyWhereTheOutdoorModelOffersThem)
{
    ReportInputs inputs = sampleInputs();
    inputs.outdoorIndex = GetParam().outdoorIndex;
    const ReportSheet sheet = ReportLayout::build(inputs);
    EXPECT_EQ(textAt(sheet, "G49"), GetParam().g49);
    EXPECT_EQ(textAt(sheet, "H49"), GetParam().h49);
    EXPECT_EQ(textAt(sheet, "F49"), "CS12-K4-IN");
}

// Below 2, both G49 and H49 show dashes. From 2 to 4 only G49 shows its model, and at 5 both do.
// F49 shows its model in every case here.
INSTANTIATE_TEST_SUITE_P(OutdoorIndexes, ReportLayoutLaterModels,
                         ::testing::Values(LaterModelsCase{-1, "------", "------"},
                                           LaterModelsCase{0, "------", "------"},
                                           LaterModelsCase{1, "------", "------"},
                                           LaterModelsCase{2, "SD14-K4-IN", "------"},
                                           LaterModelsCase{4, "SD14-K4-IN", "------"},
                                           LaterModelsCase{5, "SD14-K4-IN", "FC18-K4-IN"}));

// The report is in English whatever language the machine speaks.
TEST(ReportLayoutTime, EnglishMonthWhateverTheDefaultLocale)
{
    // A default-constructed QLocale copies the current default. It is restored straight after the
    // two calls, before any check, so the German default cannot reach other tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Hour 0 prints as 00 and the seconds are padded to two digits: a 24-hour clock with zero
    // padding.
    const QString midnight = ReportLayout::timeText(QDateTime(QDate(2023, 12, 31), QTime(0, 0, 7)));
    const QString lateEvening = ReportLayout::timeText(QDateTime(QDate(2024, 5, 1), QTime(23, 59)));
    QLocale::setDefault(saved);
    EXPECT_EQ(midnight, "00:00:07 Dec-31-2023");
    EXPECT_EQ(lateEvening, "23:59:00 May-01-2024");
}

} // namespace
} // namespace kz
