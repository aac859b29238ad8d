#include "report/SheetUnits.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kz {
namespace {

// Widths as a spreadsheet program shows, stores and draws them at a maximum digit width of 7
// pixels (Arial 10, Calibri 11): the page set-up's characters, the file's width attribute and
// the column's pixels.
struct WidthCase {
    double characters;
    double fileWidth;
    int pixels;
};

void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << c.characters << " characters";
}

class SheetUnitsWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(SheetUnitsWidth, CharactersPixelsAndFileWidthAgree)
{
    const WidthCase& c = GetParam();
    EXPECT_EQ(SheetUnits::columnPixels(c.characters, 7), c.pixels);
    EXPECT_DOUBLE_EQ(SheetUnits::charactersFromFileWidth(c.fileWidth, 7), c.characters);
}

const WidthCase widthCases[] = {
    {8.43, 9.140625, 64}, // the default column
    {10, 10.7109375, 75}, {14, 14.7109375, 103}, {1, 1.7109375, 12}, {0, 0, 0}, // hidden
};
INSTANTIATE_TEST_SUITE_P(DigitWidth7, SheetUnitsWidth, ::testing::ValuesIn(widthCases));

TEST(SheetUnits, TheDefaultWidthFollowsFromTheBaseWidth)
{
    EXPECT_DOUBLE_EQ(SheetUnits::charactersFromBaseWidth(8, 7), 8.43);
    EXPECT_DOUBLE_EQ(SheetUnits::charactersFromBaseWidth(10, 7), 10.71);
}

TEST(SheetUnits, DigitWidthOfTheUsualFontsWhetherInstalledOrNot)
{
    EXPECT_EQ(SheetUnits::maxDigitWidth({"Arial", 10, false}), 7);
    EXPECT_EQ(SheetUnits::maxDigitWidth({"Calibri", 11, false}), 7);
    EXPECT_EQ(SheetUnits::maxDigitWidth({"arial", 20, true}), 15);
    EXPECT_EQ(SheetUnits::maxDigitWidth({"No Such Font", 10, false}), 7);
}

} // namespace
} // namespace kz
