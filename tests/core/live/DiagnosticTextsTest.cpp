/*
 * Tests DiagnosticTexts, which turns outdoor and indoor diagnostic codes into texts taken from a
 * table of replaceable entries, while some outdoor codes give a fixed "None". The last test
 * replaces every entry to show which entry each code reads and which texts never come from the
 * table.
 */
#include "live/DiagnosticTexts.h"

#include <gtest/gtest.h>

using namespace kz;

TEST(DiagnosticTextsTest, OutdoorRule)
{
    const DiagnosticTexts texts;
    const std::pair<int, const char*> cases[] = {
        {0, "Diagnostic Code:                             0 - Normal"},
        {6, "Flash 6 times,26:Com faulty between indoor and outdoor units"},
        {7, "None"},
        {8, "None"},
        {9, "Flash 9 times,30:High pressure switch problem"},
        {17, "Flash 17 times,38:Outdoor exchange middle temp. sensor TC abnormal"},
        {18, "None"},
        {20, "None"},
        {21, "Flash 21 times,42:Outdoor gas pipe sensor TOCI abnormal"},
        {22, "None"},
        {23, "Flash 23 times,57:The voltage of IPM is too low"},
        {27, "Flash 27 times,51:Compressor vibration problem  "},
        {31, "Flash 31 times,56:Compressor is damaged"},
        {32, "None"},
        {255, "None"},
    };
    for (auto [code, text] : cases)
        EXPECT_EQ(texts.outdoorText(code), QString::fromUtf8(text)) << code;
}

TEST(DiagnosticTextsTest, IndoorRule)
{
    const DiagnosticTexts texts;
    EXPECT_EQ(texts.indoorText(0), "None");
    EXPECT_EQ(texts.indoorText(1), "Flash 1 time,01:Indoor ambient temp");
    EXPECT_EQ(texts.indoorText(12), "Flash 12 times,12:Power abnormal");
    // Every indoor code from 13 up gives the same text.
    EXPECT_EQ(texts.indoorText(13), "Flash 20 times,20:Outdoor faulty");
    EXPECT_EQ(texts.indoorText(200), "Flash 20 times,20:Outdoor faulty");
}

TEST(DiagnosticTextsTest, ReplacedEntriesButFixedNoneStays)
{
    DiagnosticTexts texts;
    for (int i = 0; i < DiagnosticTexts::entryCount; ++i)
        texts.setEntry(i, QStringLiteral("line %1").arg(i + 1));
    EXPECT_EQ(texts.outdoorText(9), "line 22");
    // Code 7 still gives "None" with every entry replaced, so its text is fixed rather than read
    // from the table.
    EXPECT_EQ(texts.outdoorText(7), "None");
    EXPECT_EQ(texts.indoorText(0), "line 1");
    // Indexes outside the table are ignored, and entry 39 keeps its replacement.
    texts.setEntry(40, "ignored");
    texts.setEntry(-1, "ignored");
    EXPECT_EQ(texts.entry(39), "line 40");
}
