/*
 * Checks Criteria, the thresholds and start delays built from the 15 criteria selectors together
 * with their caption texts, and CriteriaWords, the words a language file can supply around them.
 * Each selector shows a 31-entry list of ascending numbers, and a position in it, or the shown
 * text, becomes a value. Selector 0 gives Coolz1, 1 gives Coolz2, 2 to 6 give Coolz3 for one to
 * five units, 7 gives Heatz1 and 8 to 12 give Heatz2 for one to five units. Selectors 13 and 14
 * give the cooling and heating delays in minutes, stored as seconds. Rewritten captions put their
 * own selector's current value into the text.
 */
#include "systest/Criteria.h"
#include "lang/LanguageTables.h"
#include "systest/CriteriaFile.h"
#include "systest/CriteriaWords.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kz {

// Placed in namespace kz, outside the unnamed one, so that gtest finds it by argument-dependent
// lookup for kz::Criteria. It prints indexes 1 to 5 of the per-unit arrays, the ones the selectors
// fill.
void PrintTo(const Criteria& c, std::ostream* os)
{
    *os << "Coolz1 " << c.Coolz1 << ", Coolz2 " << c.Coolz2 << ", Coolz3";
    for (int n = 1; n <= 5; ++n)
        *os << ' ' << c.Coolz3[n];
    *os << ", Heatz1 " << c.Heatz1 << ", Heatz2";
    for (int n = 1; n <= 5; ++n)
        *os << ' ' << c.Heatz2[n];
    *os << ", delays " << c.startDelayCool << ' ' << c.startDelayHeat;
}

namespace {

using Positions = CriteriaFile::Positions;

// ---------------------------------------------------------------------------------------------
// Thresholds from the selectors

TEST(CriteriaDefaults, AreTheValuesOfTheDefaultPositions)
{
    const Criteria criteria;
    EXPECT_EQ(criteria.Coolz1, 5);
    EXPECT_EQ(criteria.Coolz2, 5);
    EXPECT_EQ(criteria.Heatz1, 5);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(criteria.Coolz3[n], 7) << n << " units";
        EXPECT_EQ(criteria.Heatz2[n], 13) << n << " units";
    }
    EXPECT_EQ(criteria.startDelayCool, 900);
    EXPECT_EQ(criteria.startDelayHeat, 900);
    // The default positions give these values. For example, Coolz2 5 is position 5 on a list from
    // 0, and 900 s is 15 minutes, position 10 on a delay list from 5.
    EXPECT_EQ(Criteria::fromPositions(CriteriaFile::defaults), criteria);
}

TEST(CriteriaLists, ThirtyOneAscendingTextsFromTheirFirstValue)
{
    // First entry of each selector's list, by selector index. Each list counts up by one, so
    // position p shows first + p.
    const int first[] = {5, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 5, 5};
    for (int k = 0; k < Criteria::selectorCount; ++k) {
        const QStringList texts = Criteria::listTexts(k);
        ASSERT_EQ(texts.size(), 31) << "selector " << k;
        for (int p = 0; p < texts.size(); ++p)
            EXPECT_EQ(texts[p], QString::number(first[k] + p)) << "selector " << k << " at " << p;
    }
    // Indexes outside 0 to 14 give an empty list.
    EXPECT_TRUE(Criteria::listTexts(-1).isEmpty());
    EXPECT_TRUE(Criteria::listTexts(15).isEmpty());
}

struct PositionCase {
    const char* name;
    Positions positions;
    Criteria expected;
};

void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.name;
}

class CriteriaFromPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(CriteriaFromPositions, GivesTheValuesTheListsShow)
{
    EXPECT_EQ(Criteria::fromPositions(GetParam().positions), GetParam().expected);
}

// AllFirst is all zeros from the empty initializer, so its delays are 5 minutes, 300 s; AllLast's
// 30 gives 35 minutes, 2100 s. In EachSelectorItsOwnValue, selector 13 at 14 gives 19 minutes and
// selector 14 at 16 gives 21. Index 0 of the per-unit arrays stays 0. The last row differs from
// the defaults only in selector 13, at 15, so 20 minutes become 1200 s while the other fields keep
// their defaults.
const PositionCase positionCases[] = {
    {"Defaults", CriteriaFile::defaults, Criteria{}},
    {"AllFirst",
     {},
     {.Coolz1 = 5,
      .Coolz2 = 0,
      .Coolz3 = {0, 0, 0, 0, 0, 0},
      .Heatz1 = 5,
      .Heatz2 = {0, 0, 0, 0, 0, 0},
      .startDelayCool = 300,
      .startDelayHeat = 300}},
    {"AllLast",
     {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
     {.Coolz1 = 35,
      .Coolz2 = 30,
      .Coolz3 = {0, 30, 30, 30, 30, 30},
      .Heatz1 = 35,
      .Heatz2 = {0, 30, 30, 30, 30, 30},
      .startDelayCool = 2100,
      .startDelayHeat = 2100}},
    // Every selector its own value, so that a selector feeding the wrong field shows.
    {"EachSelectorItsOwnValue",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16},
     {.Coolz1 = 6,
      .Coolz2 = 2,
      .Coolz3 = {0, 3, 4, 5, 6, 7},
      .Heatz1 = 13,
      .Heatz2 = {0, 9, 10, 11, 12, 13},
      .startDelayCool = 19 * 60,
      .startDelayHeat = 21 * 60}},
    {"CoolingDelayTwentyMinutes",
     {0, 5, 7, 7, 7, 7, 7, 0, 13, 13, 13, 13, 13, 15, 10},
     {.startDelayCool = 1200}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CriteriaFromPositions, ::testing::ValuesIn(positionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The texts the selectors show at their default positions; for example, selector 13 shows 15.
// Tests change single entries from this base.
Criteria::SelectorTexts defaultTexts()
{
    Criteria::SelectorTexts texts;
    for (int k = 0; k < Criteria::selectorCount; ++k)
        texts[k] = Criteria::listTexts(k)[CriteriaFile::defaults[k]];
    return texts;
}

TEST(CriteriaFromSelectorTexts, DelayMinutesBecomeSeconds)
{
    Criteria::SelectorTexts texts = defaultTexts();
    // Minutes as shown: 20 and 35 become 1200 and 2100 seconds.
    texts[13] = QStringLiteral("20");
    texts[14] = QStringLiteral("35");
    const Criteria criteria = Criteria::fromSelectorTexts(texts);
    EXPECT_EQ(criteria.startDelayCool, 1200);
    EXPECT_EQ(criteria.startDelayHeat, 2100);
}

TEST(CriteriaFromSelectorTexts, TextsThatAreNoFittingNumberKeepTheDefault)
{
    // An empty selector must not turn into a threshold of 0 or a test that starts at once.
    Criteria::SelectorTexts texts = defaultTexts();
    texts[0] = QString();
    texts[1] = QStringLiteral("x");
    texts[2] = QStringLiteral("99999");
    texts[13] = QStringLiteral("600"); // 36000 s does not fit 16 bits
    texts[14] = QStringLiteral("546"); // 32760 s still does
    // Only the heating delay moves. Every other field keeps its default, including the one given
    // 99999 and the cooling delay whose seconds do not fit.
    Criteria expected;
    expected.startDelayHeat = 32760;
    EXPECT_EQ(Criteria::fromSelectorTexts(texts), expected);

    // With no texts at all, every field keeps its default.
    EXPECT_EQ(Criteria::fromSelectorTexts({}), Criteria{});
}

// ---------------------------------------------------------------------------------------------
// Captions

struct CaptionCase {
    // index is the caption label's number, frame the group it sits in, rewritten whether its text
    // follows a selector value, and atDefaults its text at default values.
    int index;
    int frame;
    bool rewritten;
    QString atDefaults;
};

void PrintTo(const CaptionCase& c, std::ostream* os)
{
    *os << "lblPreference_" << c.index;
}

class CriteriaCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CriteriaCaption, TextFrameAndRuleAtTheDefaults)
{
    const CaptionCase& c = GetParam();
    // Taken at default values, so caption 3 ends in Coolz1's 5 and captions 6 to 10 start with
    // Coolz3's 7.
    EXPECT_EQ(Criteria{}.caption(c.index), c.atDefaults);
    EXPECT_EQ(Criteria::captionFrame(c.index), c.frame);
    EXPECT_EQ(Criteria::isRewritten(c.index), c.rewritten);
}

// Short names for the two frame ids, so the table rows stay short.
constexpr int cool = Criteria::coolingFrame;
constexpr int heat = Criteria::heatingFrame;

// Punctuation that looks alike in other widths is written as escapes here, so that an ASCII
// comma or colon in the program's table shows up.
const QString okOrNo =
    QString::fromUtf16(u"室内外机连续5分钟同时满足上条件，则\"OK\"\uFF0C否则\"NO\"\u3002");

// Captions 0 to 12 and 25 belong to the cooling frame, and 13 to 24 and 26 to the heating frame,
// 27 in all.
const CaptionCase captionCases[] = {
    {0, cool, false, QString::fromUtf16(u"分钟后\uFF0C判断\uFF1A")},
    {1, cool, false, QString::fromUtf16(u"压缩机启动")},
    {2, cool, false, QString::fromUtf16(u"1.\t外机同时满足下两个条件\uFF1A")},
    {3, cool, true, QString::fromUtf16(u"a)Td\u2265Tc + 5")},
    {4, cool, true, QString::fromUtf16(u"b)Tc\u2265Ta + 5")},
    {5, cool, false, QString::fromUtf16(u"Tai - AVE\uFF08Tc1\uFF0CTc2\uFF0CTm\uFF09\u2265Coolz3")},
    {6, cool, true, QString::fromUtf16(u"7,  单机")},
    {7, cool, true, QString::fromUtf16(u"7,  双机")},
    {8, cool, true, QString::fromUtf16(u"7,  三机")},
    {9, cool, true, QString::fromUtf16(u"7,  四机")},
    {10, cool, true, QString::fromUtf16(u"7, 五机")},
    {11, cool, false, QString::fromUtf16(u"Coolz3\uFF1D")},
    {12, cool, false, okOrNo},
    {13, heat, false, QString::fromUtf16(u"分钟后\uFF0C判断\uFF1A")},
    {14, heat, false, QString::fromUtf16(u"压缩机启动")},
    {15, heat, false, QString::fromUtf16(u"1.\t外机满足\uFF1A")},
    {16, heat, true, QString::fromUtf16(u"Td\u2265Tmave + 5")},
    {17, heat, false, QString::fromUtf16(u"Tm\u2265Tai + Heatz2")},
    {18, heat, true, QString::fromUtf16(u"13,   单机")},
    {19, heat, true, QString::fromUtf16(u"13,   双机")},
    {20, heat, true, QString::fromUtf16(u"13,  三机")},
    {21, heat, true, QString::fromUtf16(u"13,  四机")},
    {22, heat, true, QString::fromUtf16(u"13,  五机")},
    {23, heat, false, QString::fromUtf16(u"Heatz2\uFF1D")},
    {24, heat, false, okOrNo},
    {25, cool, false, QString::fromUtf16(u"2.\t所有开机的室内机满足下条件\uFF1A")},
    {26, heat, false, QString::fromUtf16(u"2.\t所有开机的室内机满足下条件\uFF1A")},
};

INSTANTIATE_TEST_SUITE_P(Cases, CriteriaCaption, ::testing::ValuesIn(captionCases),
                         [](const auto& info) { return std::to_string(info.param.index); });

TEST(CriteriaCaptions, RewrittenOnesCarryTheirOwnSelectorsValue)
{
    // The same positions as EachSelectorItsOwnValue: Coolz1 6, Coolz2 2, Coolz3 3 to 7, Heatz1 13
    // and Heatz2 9 to 13.
    const Criteria criteria =
        Criteria::fromPositions({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16});
    // Caption 3 follows Coolz1, 4 follows Coolz2, 6 to 10 follow Coolz3 for one to five units, 16
    // follows Heatz1, and 18 to 22 follow Heatz2 for one to five units.
    const std::pair<int, QString> expected[] = {
        {3, QString::fromUtf16(u"a)Td\u2265Tc + 6")},
        {4, QString::fromUtf16(u"b)Tc\u2265Ta + 2")},
        {6, QString::fromUtf16(u"3,  单机")},
        {10, QString::fromUtf16(u"7, 五机")},
        {16, QString::fromUtf16(u"Td\u2265Tmave + 13")},
        {18, QString::fromUtf16(u"9,   单机")},
        {22, QString::fromUtf16(u"13,  五机")},
    };
    for (const auto& [index, text] : expected)
        EXPECT_EQ(criteria.caption(index), text) << "lblPreference_" << index;
    // The delays have no caption of their own; their rows stay fixed.
    EXPECT_EQ(criteria.caption(0), Criteria{}.caption(0));
    EXPECT_EQ(criteria.caption(13), Criteria{}.caption(13));
}

TEST(CriteriaCaptions, UnknownIndexHasNoCaption)
{
    // 27 is just past the last caption. An index out of range gives an empty text, frame -1, and
    // no rewriting.
    EXPECT_TRUE(Criteria{}.caption(27).isEmpty());
    EXPECT_TRUE(Criteria{}.caption(-1).isEmpty());
    EXPECT_EQ(Criteria::captionFrame(27), -1);
    EXPECT_FALSE(Criteria::isRewritten(-1));
}

// A file gives the words it has; the rest, and every value, stay as they were.
TEST(CriteriaWords, AFileGivesWordsAndTheValuesStay)
{
    LanguageTables tables;
    // With empty tables, every label is the built-in one.
    EXPECT_EQ(CriteriaWords::fromTables(tables).labels, CriteriaWords::builtIn().labels);

    // Entry firstEntry + 3 of this section replaces label 3 only. caption then appends Coolz1 to
    // the given words, so 9 ends the text.
    tables.setText(LanguageSection::TabTroubleShooting, CriteriaWords::firstEntry + 3,
                   QStringLiteral("a) Td at least Tc + "));
    tables.setText(LanguageSection::TabTroubleShooting, CriteriaWords::buttonEntry,
                   QStringLiteral("&Confirm"));
    const CriteriaWords words = CriteriaWords::fromTables(tables);
    Criteria criteria;
    criteria.Coolz1 = 9;
    EXPECT_EQ(criteria.caption(3, words.labels[3]), QStringLiteral("a) Td at least Tc + 9"));
    EXPECT_EQ(words.button, QStringLiteral("&Confirm"));
    // Labels the tables lack stay built in, and so do the frame titles.
    EXPECT_EQ(words.labels[4], Criteria::builtInWords(4));
    EXPECT_EQ(words.frames, CriteriaWords::builtIn().frames);
}

} // namespace
} // namespace kz
