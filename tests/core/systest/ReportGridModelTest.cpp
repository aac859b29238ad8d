/*
 * Checks how the report grid is laid out from its headers: the built-in column and row format
 * strings, the header row, the group names in column 0, the quantity names in column 1, and that
 * building clears texts and marks set earlier. A parameterised test then checks when texts from
 * the language tables replace the built-in headers.
 */
#include "systest/ReportGridModel.h"
#include "lang/LanguageTables.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

// The empty first field leaves column 0's header to the row format's leading Unit entry; the
// remaining fields become the headers of columns 1 to 8 in order, with their padding spaces kept.
const char* const builtInColumnFormat =
    "^|^TestTimes|^1 Times    |^2 Times    |^3 Times    |^4 Times    |^5 Times    |^Average   "
    "|^Conclusion";
// After Unit, each entry names the group of one grid row in column 0: twelve Outdoor rows, then
// five rows for each indoor unit A to E, 37 rows in all.
const char* const builtInRowFormat =
    "^;Unit|Outdoor|Outdoor|Outdoor|Outdoor|Outdoor|Outdoor|Outdoor|Outdoor|Outdoor|Outdoor|"
    "Outdoor|Outdoor|Indoor A|Indoor A|Indoor A|Indoor A|Indoor A|Indoor B|Indoor B|Indoor B|"
    "Indoor B|Indoor B|Indoor C|Indoor C|Indoor C|Indoor C|Indoor C|Indoor D|Indoor D|Indoor D|"
    "Indoor D|Indoor D|Indoor E|Indoor E|Indoor E|Indoor E|Indoor E";

TEST(ReportGridLayout, BuiltInLayoutHasHeadersGroupsAndNamesOnly)
{
    ReportGridModel grid;
    // A text and a mark set before build must both be gone afterwards, as the loop over columns 2
    // onwards checks.
    grid.setText(5, 3, QStringLiteral("12"));
    grid.setMark(5, 7, ReportGridModel::Mark::red);
    grid.build(ReportHeaders{});

    EXPECT_EQ(ReportHeaders{}.columnFormat(), builtInColumnFormat);
    EXPECT_EQ(ReportHeaders{}.rowFormat(), builtInRowFormat);
    const char* const header[] = {"Unit",        "TestTimes",   "1 Times    ",
                                  "2 Times    ", "3 Times    ", "4 Times    ",
                                  "5 Times    ", "Average   ",  "Conclusion"};
    for (int c = 0; c < ReportGridModel::columnCount; ++c)
        EXPECT_EQ(grid.text(0, c), header[c]);
    const char* const names[] = {"FreqRun", "Tmave", "Tc2ave", "Td",      "Ts",      "Te",
                                 "Tao",     "Tc",    "Toci",   "Pd(Mpa)", "Ps(Mpa)", "Idc"};
    const char* const unitNames[] = {"Tai", "Tc1", "Tc2", "Tm", "PMV"};
    for (int row = 1; row < ReportGridModel::rowCount; ++row) {
        // Rows 1 to 12 take the outdoor names; from row 13 the five indoor names repeat once per
        // unit, so row 18 gives (18 - 13) % 5 = 0, the Tai row of unit B.
        const QString expected = row <= 12 ? names[row - 1] : unitNames[(row - 13) % 5];
        EXPECT_EQ(grid.text(row, 1), expected) << row;
        for (int c = 2; c < ReportGridModel::columnCount; ++c) {
            EXPECT_EQ(grid.text(row, c), "") << row << ',' << c;
            EXPECT_EQ(grid.mark(row, c), ReportGridModel::Mark::none) << row << ',' << c;
        }
    }
    EXPECT_EQ(grid.text(12, 0), "Outdoor");
    EXPECT_EQ(grid.text(13, 0), "Indoor A");
    EXPECT_EQ(grid.text(37, 0), "Indoor E");
    EXPECT_EQ(grid.text(38, 0), "") << "outside the grid";
}

struct HeaderCase {
    const char* entry3;
    bool fromFile;
};

class ReportHeadersFromLanguage : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ReportHeadersFromLanguage, FileTextsOnlyWhenEntryThreeIsLongerThanOneCharacter)
{
    LanguageTables tables;
    // Distinct texts show where each entry lands: entries 10 to 17 become column headers 1 to 8,
    // entry 4 names the outdoor rows and entries 5 to 9 name units A to E, so row 18 gets T6 and
    // row 37 gets T9.
    for (int i = 4; i <= 17; ++i)
        tables.setText(LanguageSection::TabTestReport, i, QStringLiteral("T%1").arg(i));
    tables.setText(LanguageSection::TabTestReport, 3, QString::fromUtf8(GetParam().entry3));

    const ReportHeaders headers = ReportHeaders::fromTables(tables);

    // An empty or one-character entry 3 keeps every built-in header, not just the Unit header.
    if (!GetParam().fromFile) {
        EXPECT_EQ(headers, ReportHeaders{});
        return;
    }
    EXPECT_EQ(headers.columnFormat(), "^|^T10|^T11|^T12|^T13|^T14|^T15|^T16|^T17");
    ReportGridModel grid;
    grid.build(headers);
    EXPECT_EQ(grid.text(0, 0), QString::fromUtf8(GetParam().entry3));
    EXPECT_EQ(grid.text(1, 0), "T4");
    EXPECT_EQ(grid.text(18, 0), "T6");
    EXPECT_EQ(grid.text(37, 0), "T9");
    EXPECT_EQ(grid.text(1, 1), "FreqRun") << "quantity names are not translated";
}

// Two cases fall on each side of the length rule.
INSTANTIATE_TEST_SUITE_P(Entry3, ReportHeadersFromLanguage,
                         ::testing::Values(HeaderCase{"", false}, HeaderCase{"U", false},
                                           HeaderCase{"单位", true}, HeaderCase{"Un", true}));

} // namespace
} // namespace kz
