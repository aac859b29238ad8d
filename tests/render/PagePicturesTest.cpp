#include "report/PagePictures.h"

#include "PlainPictures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kz {
namespace {

using test::plainPicture;

std::vector<PagePictures::Placed> placeAll(const std::vector<SheetPicture>& pictures)
{
    return PagePictures::place(pictures, 65536, 16384);
}

// A picture anchored three times is decoded once, at the largest of the sizes it is drawn at:
// the pixels it shows with, not the pixels of its file.
TEST(PagePictures, CopiesShareOneImageDecodedAtTheLargestSizeDrawn)
{
    const QByteArray red = plainPicture({400, 200}, Qt::red);
    const auto placed = placeAll({{0, 0, red, {}}, {5, 0, red, {}}, {9, 3, red, {}}});
    ASSERT_EQ(placed.size(), 3U);
    const std::vector<QImage> images =
        PagePictures::decode(placed, {{{40, 20}, 0.1}, {{80, 40}, 0.1}, {{10, 5}, 0.1}});
    ASSERT_EQ(images.size(), 3U);
    EXPECT_EQ(images[0].size(), QSize(80, 40));
    EXPECT_EQ(images[0].pixelColor(40, 20), QColor(Qt::red));
    EXPECT_EQ(images[1].cacheKey(), images[0].cacheKey());
    EXPECT_EQ(images[2].cacheKey(), images[0].cacheKey());
}

TEST(PagePictures, NeverMorePixelsThanTheFileHas)
{
    const auto placed = placeAll({{0, 0, plainPicture({400, 200}, Qt::red), {}}});
    const std::vector<QImage> images = PagePictures::decode(placed, {{{1600, 800}, 1}});
    EXPECT_EQ(images.at(0).size(), QSize(400, 200));
}

// Sizes come from the anchor or the file's header; bytes that are no picture are left out.
TEST(PagePictures, SizeFromTheAnchorOrTheFile)
{
    const QByteArray red = plainPicture({40, 20}, Qt::red);
    const auto placed =
        placeAll({{0, 0, red, {80, 80}}, {0, 0, red, {}}, {0, 0, "no picture", {}}});
    ASSERT_EQ(placed.size(), 2U);
    EXPECT_EQ(placed[0].size, QSizeF(60, 60)); // points: 3/4 of a pixel at 96 dpi
    EXPECT_EQ(placed[1].size, QSizeF(30, 15));
    EXPECT_EQ(placed[1].pixels, QSize(40, 20));
}

// ---------------------------------------------------------------------------------------------
// The budgets: each picture is a file of its own, anchored once, drawn small.

struct BudgetCase {
    const char* name;
    std::vector<QSize> files;
    std::vector<double> covers; // the part of the printed area each covers
    std::vector<bool> decoded;
};

void PrintTo(const BudgetCase& c, std::ostream* os)
{
    *os << c.name;
}

class PagePicturesBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(PagePicturesBudget, PicturesPastABudgetAreNotDecoded)
{
    const BudgetCase& c = GetParam();
    std::vector<SheetPicture> pictures;
    std::vector<PagePictures::Drawn> drawn;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        pictures.push_back({static_cast<int>(i), 0, plainPicture(c.files[i], Qt::red), {}});
        drawn.push_back({{8, 8}, c.covers[i]});
    }
    const std::vector<QImage> images = PagePictures::decode(placeAll(pictures), drawn);
    ASSERT_EQ(images.size(), c.decoded.size());
    for (std::size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(!images[i].isNull(), c.decoded[i]) << "picture " << i;
}

constexpr int side = 4096; // maxPicturePixels is side * side
static_assert(PagePictures::maxPicturePixels == qint64{side} * side);
static_assert(PagePictures::maxPagePixels == 2 * PagePictures::maxPicturePixels);
static_assert(PagePictures::maxPageCover == 4);

INSTANTIATE_TEST_SUITE_P(
    Page, PagePicturesBudget,
    ::testing::Values(BudgetCase{"AtThePictureBudget", {{side, side}}, {0.1}, {true}},
                      BudgetCase{"OverThePictureBudget", {{side + 1, side}}, {0.1}, {false}},
                      BudgetCase{"PageBudgetSpentInAnchorOrder",
                                 {{side, side}, {side, side}, {1, 1}},
                                 {0.1, 0.1, 0.1},
                                 {true, true, false}},
                      BudgetCase{"CoverBudgetSpentInAnchorOrder",
                                 {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}},
                                 {1.5, 1.5, 1, 0.5, 0},
                                 {true, true, true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kz
