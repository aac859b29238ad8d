/*
 * Tests that the program-text table gives each message a language-table slot of its own, listed in
 * enum order, and that ProgramTexts takes translated texts from loaded tables while keeping
 * English where a table has none. The fixture switches back to English after each test because
 * ProgramTexts::instance() is shared by all tests.
 */
#include "lang/ProgramTexts.h"
#include "lang/LanguageReceivers.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace kz {
namespace {

using S = LanguageSection;

// Each message lives in an entry no control and no diagnostic text reads; two sharing one would
// show the same words for both.
TEST(ProgramTexts, EachTextHasAnEntryOfItsOwn)
{
    std::set<std::pair<S, int>> taken;
    for (const LanguageReceiver& receiver : languageReceivers())
        taken.insert({receiver.section, receiver.entry});
    // Entries 0 to 39 of the PgmText section count as taken by diagnostic texts, so no message may
    // use them.
    for (int diagnostic = 0; diagnostic < 40; ++diagnostic)
        taken.insert({S::PgmText, diagnostic});

    int index = 0;
    for (const ProgramTexts::Entry& e : ProgramTexts::entries()) {
        EXPECT_EQ(static_cast<int>(e.id), index++) << "the table follows the enum's order";
        EXPECT_LT(e.entry, LanguageTables::size(e.section));
        // insert() gives false when a receiver, a diagnostic or an earlier message already holds
        // this section and entry.
        EXPECT_TRUE(taken.insert({e.section, e.entry}).second)
            << "section " << static_cast<int>(e.section) << " entry " << e.entry;
    }
}

class ProgramTextsFollow : public ::testing::Test {
protected:
    // The instance outlives each test; without this, a translation set in one test would carry
    // into later ones.
    void TearDown() override { ProgramTexts::instance().useEnglish(); }
};

TEST_F(ProgramTextsFollow, TakesTheFilesTextsAndKeepsEnglishWhereItIsSilent)
{
    const auto& translated = ProgramTexts::entryOf(ProgramText::TrendsTitle);
    const auto& silent = ProgramTexts::entryOf(ProgramText::TrendsLast);
    LanguageTables tables;
    tables.setText(translated.section, translated.entry, QStringLiteral("趋势"));

    int changed = 0;
    // The connection is dropped right after follow(), so only the signals from that one call are
    // counted: one for the whole table, not one per text.
    const QMetaObject::Connection counting = QObject::connect(
        &ProgramTexts::instance(), &ProgramTexts::changed, [&changed] { ++changed; });
    ProgramTexts::instance().follow(tables);
    QObject::disconnect(counting);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(programText(ProgramText::TrendsTitle), QStringLiteral("趋势"));
    // The tables hold no text for TrendsLast, so it falls back to its entry's English string.
    EXPECT_EQ(programText(ProgramText::TrendsLast), QString::fromUtf16(silent.english));

    ProgramTexts::instance().useEnglish();
    EXPECT_EQ(programText(ProgramText::TrendsTitle), QStringLiteral("Trends"));
}

} // namespace
} // namespace kz
