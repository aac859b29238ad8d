// The match ratio check of "Selection OK".
#include "install/MatchRatio.h"
#include "install/UnitCatalogue.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace kz;

namespace {

// The text of an empty indoor position: it adds no capacity and is listed in the summary as it
// stands.
const QString none = QStringLiteral("No Indoor Unit");

// Builds an input with the built-in labels and the catalogue code at outdoorIndex, leaving
// outdoorModel unset when the index is outside the catalogue. Every position starts empty before
// the given models fill A, B, C in order.
MatchRatioInput planned(int outdoorIndex, std::initializer_list<const char*> indoor)
{
    MatchRatioInput input;
    // The window's built-in texts, which a language file may replace.
    input.outdoorLabel = QStringLiteral("Outdoor Unit");
    input.indoorLabel = QStringLiteral("Indoor Unit");
    input.ratioLabel = QStringLiteral("Match Ratio");
    input.recommendedLabel = QStringLiteral("Recommended Ratio");
    input.outdoorIndex = outdoorIndex;
    if (outdoorIndex >= 0 && outdoorIndex < UnitCatalogue::outdoorCount)
        input.outdoorModel = QString::fromLatin1(
            UnitCatalogue::outdoorModels()[static_cast<std::size_t>(outdoorIndex)].code);
    input.indoorModels.fill(none);
    std::size_t p = 0;
    for (const char* model : indoor)
        input.indoorModels[p++] = QString::fromLatin1(model);
    return input;
}

} // namespace

// Expected per case: the summed capacity of the counted positions, the ratio in whole percent, the
// outdoor model's recommended limit, and whether the ratio exceeds it.
struct RatioCase {
    const char* name;
    int outdoorIndex;
    std::vector<const char*> indoor;
    int sum;
    int ratio;
    int limit;
    bool over;
};

class MatchRatioTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(MatchRatioTest, RatioAndVerdict)
{
    const RatioCase& c = GetParam();
    // The models are copied in here because planned takes an initializer list and the case holds a
    // vector.
    MatchRatioInput input = planned(c.outdoorIndex, {});
    for (std::size_t p = 0; p < c.indoor.size(); ++p)
        input.indoorModels[p] = QString::fromLatin1(c.indoor[p]);
    const MatchRatioResult result = checkMatchRatio(input);
    EXPECT_EQ(result.indoorSum, c.sum);
    EXPECT_EQ(result.ratio, c.ratio);
    EXPECT_EQ(result.limit, c.limit);
    EXPECT_EQ(result.over, c.over);
}

// ThreeUnderMO18 sums 7 + 9 + 12 = 28 against 18, so 2800 / 18 = 155.6 rounds to 156, under 167.
// HiddenDAndEIgnored counts only A and C, giving 7 + 7 = 14, and 1400 / 18 = 77.8 gives 78.
// Sum49OverMO36 gives 4900 / 36 = 136.1, so 136, over 133.
INSTANTIATE_TEST_SUITE_P(
    Selections, MatchRatioTest,
    ::testing::Values(
        RatioCase{"Empty", 5, {}, 0, 0, 133, false},
        RatioCase{
            "ThreeUnderMO18", 0, {"WV07-K4-IN", "WV09-K4-IN", "CS12-K4-IN"}, 28, 156, 167, false},
        RatioCase{
            "ThreeOverMO18", 0, {"WV07-K4-IN", "WV09-K4-IN", "CS18-K4-IN"}, 34, 189, 167, true},
        // E is hidden under MO25: neither counted nor listed.
        RatioCase{"HiddenEIgnored",
                  2,
                  {"WV07-K4-IN", "WV07-K4-IN", "WV07-K4-IN", "WV07-K4-IN", "FC18-K4-IN"},
                  28,
                  112,
                  156,
                  false},
        // D and E hidden under MO18, whatever they hold.
        RatioCase{"HiddenDAndEIgnored",
                  0,
                  {"WV07-K4-IN", "No Indoor Unit", "WV07-K4-IN", "CS18-K4-IN", "CS18-K4-IN"},
                  14,
                  78,
                  167,
                  false},
        // 4800 / 36 = 133.33: rounds to the limit, which is still acceptable.
        RatioCase{"RoundsToLimit",
                  5,
                  {"WV12-K4-IN", "WV12-K4-IN", "WV12-K4-IN", "WV12-K4-IN"},
                  48,
                  133,
                  133,
                  false},
        RatioCase{"Sum49OverMO36",
                  5,
                  {"WV18-K4-IN", "WV12-K4-IN", "WV12-K4-IN", "WV07-K4-IN"},
                  49,
                  136,
                  133,
                  true},
        // 3300 / 22 = 150 exactly: equal to the limit is not over.
        RatioCase{
            "EqualToLimitMO22", 1, {"WV12-K4-IN", "WV12-K4-IN", "WV09-K4-IN"}, 33, 150, 150, false},
        RatioCase{"FiveUnitsMO36",
                  5,
                  {"WV09-K4-IN", "WH09-K4-IN", "CS09-K4-IN", "SD09-K4-IN", "CN09-K4-IN"},
                  45,
                  125,
                  133,
                  false},
        // No outdoor model chosen: three positions and limit 0; without a capacity the ratio
        // stays 0 instead of dividing by it.
        RatioCase{"NoOutdoor", -1, {"WV07-K4-IN"}, 7, 0, 0, false}),
    [](const ::testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.name); });

TEST(MatchRatioRoundingTest, HalvesGoToTheEvenNeighbour)
{
    // The catalogue never produces a half; made-up codes do: 100/40 = 2.5, 300/40 = 7.5.
    MatchRatioInput input = planned(5, {"XX01"});
    input.outdoorModel = QStringLiteral("XX40");
    // 2.5 rounds down to 2 and 7.5 up to 8, each to the even whole number.
    EXPECT_EQ(checkMatchRatio(input).ratio, 2);
    input.indoorModels[0] = QStringLiteral("XX03");
    EXPECT_EQ(checkMatchRatio(input).ratio, 8);
}

TEST(MatchRatioSummaryTest, LinesLabelsAndLineEnds)
{
    MatchRatioInput input = planned(0, {"WV07-K4-IN", "WV09-K4-IN", "CS12-K4-IN"});
    const MatchRatioResult three = checkMatchRatio(input);
    // Each line ends in CR LF except the last. The order is the outdoor line, one line per shown
    // position lettered from A, a hyphen line, the ratio, and the limit after a less-or-equal
    // sign.
    EXPECT_EQ(three.summary, QStringLiteral("Outdoor Unit: MO18-K4-OT\r\n"
                                            "Indoor Unit A: WV07-K4-IN\r\n"
                                            "Indoor Unit B: WV09-K4-IN\r\n"
                                            "Indoor Unit C: CS12-K4-IN\r\n"
                                            "---------------------\r\n"
                                            "Match Ratio: 156%\r\n"
                                            "Recommended Ratio: \u2264167%"));

    // Four and five positions add D and E before the hyphen line; the labels come from the
    // language texts as they stand.
    input = planned(2, {});
    input.outdoorLabel = QStringLiteral("OU");
    input.indoorLabel = QStringLiteral("IU");
    input.ratioLabel = QStringLiteral("MR");
    input.recommendedLabel = QStringLiteral("RR");
    // MO25 shows four positions, so eight lines: outdoor, A to D, hyphens, ratio and limit; with
    // no indoor model the ratio is 0%.
    const QStringList four = checkMatchRatio(input).summary.split(QStringLiteral("\r\n"));
    ASSERT_EQ(four.size(), 8);
    EXPECT_EQ(four[0], QStringLiteral("OU: MO25-K4-OT"));
    EXPECT_EQ(four[4], QStringLiteral("IU D: No Indoor Unit"));
    EXPECT_EQ(four[6], QStringLiteral("MR: 0%"));
    EXPECT_EQ(four[7], QStringLiteral("RR: \u2264156%"));
    // MO36 shows all five positions, so E adds a ninth line.
    EXPECT_EQ(checkMatchRatio(planned(5, {})).summary.split(QStringLiteral("\r\n")).size(), 9);
}

TEST(MatchRatioWarningTest, CaptionCutAtTheLast135)
{
    const QString builtIn = QStringLiteral("Indoor capacity is much higher than outdoor capacity. "
                                           "Match ratio should be better within 135%.");
    // The last 135 and everything after it give way to the limit and "%.", so the built-in text
    // ends "within 133%.".
    EXPECT_EQ(warningCaption(builtIn, 133),
              QStringLiteral("Indoor capacity is much higher than outdoor capacity. Match ratio "
                             "should be better within 133%."));
    // Only the last "135" counts and everything after it goes.
    EXPECT_EQ(warningCaption(QStringLiteral("a 135 b 135 tail"), 167),
              QStringLiteral("a 135 b 167%."));
    // Missing, or only at the very start: the label keeps its caption.
    EXPECT_EQ(warningCaption(QStringLiteral("no number here"), 150), std::nullopt);
    EXPECT_EQ(warningCaption(QStringLiteral("135 at the start"), 150), std::nullopt);
    EXPECT_EQ(warningCaption(QString(), 150), std::nullopt);

    // Two CS18 under MO18 give 3600 / 18 = 200%, and the caption carries MO18's limit of 167.
    MatchRatioInput input = planned(0, {"CS18-K4-IN", "CS18-K4-IN"});
    input.warningText = builtIn;
    EXPECT_EQ(checkMatchRatio(input).warningCaption->right(5), QStringLiteral("167%."));
}
