/*
 * Tests PasswordRule against fixed dates: each weekday's number and the password it gives both
 * names, a table of entries that must be refused, no password for unknown names or a missing date,
 * and the shape of the two prefixes.
 */
#include "admin/PasswordRule.h"

#include "QStringPrinting.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <ostream>

namespace kz {
namespace {

const QString& sv = PasswordRule::supervisorPrefix;
const QString& pv = PasswordRule::plumvortexPrefix;
const QString supervisor = QStringLiteral("supervisor");
const QString plumvortex = QStringLiteral("plumvortex");

// One full week, Monday to Sunday.
const QDate monday(2026, 12, 7);
const QDate tuesday(2026, 12, 8);
const QDate friday(2026, 12, 11);
const QDate sunday(2026, 12, 13);

// ---------------------------------------------------------------------------------------------
// The password of each weekday

struct DayCase {
    // The day whose number is checked and the number expected for it.
    QDate date;
    int number;
};

// Lets gtest print a case as its ISO date instead of raw bytes.
void PrintTo(const DayCase& c, std::ostream* os)
{
    *os << c.date.toString(Qt::ISODate).toStdString();
}

class PasswordOfTheDay : public ::testing::TestWithParam<DayCase> {};

// For one day, the number, the expected password of both names and their acceptance are checked
// together, so the three functions cannot drift apart.
TEST_P(PasswordOfTheDay, OpensBothNames)
{
    const auto [date, number] = GetParam();
    EXPECT_EQ(PasswordRule::dayNumber(date), number);
    const QString n = QString::number(number);
    EXPECT_EQ(PasswordRule::expectedPassword(supervisor, date), sv + n);
    EXPECT_EQ(PasswordRule::expectedPassword(plumvortex, date), pv + n);
    EXPECT_TRUE(PasswordRule::accepts(supervisor, sv + n, date));
    EXPECT_TRUE(PasswordRule::accepts(plumvortex, pv + n, date));
}

INSTANTIATE_TEST_SUITE_P(Week, PasswordOfTheDay,
                         ::testing::Values(DayCase{monday, 3}, DayCase{tuesday, 7},
                                           DayCase{QDate(2026, 12, 9), 13},
                                           DayCase{QDate(2026, 12, 10), 21}, DayCase{friday, 31},
                                           DayCase{QDate(2026, 12, 12), 43}, DayCase{sunday, 57}),
                         [](const auto& info) {
                             // Each case is named by the C locale's day name, e.g. "Monday", so
                             // the names stay the same in any system language.
                             return std::string(
                                 QLocale::c().dayName(info.param.date.dayOfWeek()).toLatin1());
                         });

// ---------------------------------------------------------------------------------------------
// Entries that must not open

struct RejectCase {
    // The case's test name, printed by PrintTo and used as its instance name.
    const char* name;
    QString user;
    QString password;
    QDate date;
};

void PrintTo(const RejectCase& c, std::ostream* os)
{
    *os << c.name;
}

class RejectedEntry : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectedEntry, IsRefused)
{
    const RejectCase& c = GetParam();
    EXPECT_FALSE(PasswordRule::accepts(c.user, c.password, c.date));
}

// A second after Monday 23:59:59 it is Tuesday, and Monday's password is gone.
const QDate afterMidnight = QDateTime(monday, QTime(23, 59, 59)).addSecs(1).date();

// Each entry is refused on its own; most change one thing of a right password or name on Monday.
const RejectCase rejectCases[] = {
    {"YesterdaysPasswordAfterMidnight", supervisor, sv + "3", afterMidnight},
    {"SundaysPasswordOnMonday", plumvortex, pv + "57", monday},
    {"TomorrowsPassword", supervisor, sv + "7", monday},
    // Monday's number is the start of Friday's and Friday's is Monday's with one more digit: a
    // comparison that stops at the shorter length would take either.
    {"TruncatedToAnotherDaysNumber", supervisor, sv + "3", friday},
    {"AnotherDaysNumberWithOneMoreDigit", plumvortex, pv + "31", monday},
    {"ExtraTrailingCharacter", supervisor, sv + "3x", monday},
    {"TrailingBlank", supervisor, sv + "3 ", monday},
    {"LeadingBlank", supervisor, " " + sv + "3", monday},
    {"LeadingZero", supervisor, sv + "03", monday},
    {"FullWidthDigit", supervisor, sv + QChar(0xFF13), monday},
    {"PrefixOnly", supervisor, sv, monday},
    {"NumberOnly", plumvortex, "3", monday},
    {"EmptyPassword", supervisor, "", monday},
    {"OtherUsersPrefixForSupervisor", supervisor, pv + "3", monday},
    {"OtherUsersPrefixForPlumvortex", plumvortex, sv + "3", monday},
    {"PrefixInUpperCase", supervisor, sv.toUpper() + "3", monday},
    {"UserCapitalised", "Supervisor", sv + "3", monday},
    {"UserInUpperCase", "PLUMVORTEX", pv + "3", monday},
    {"UserWithTrailingBlank", "supervisor ", sv + "3", monday},
    {"UnknownUserWithAPassword", "admin", sv + "3", monday},
    {"UnknownUserWithoutPassword", "admin", "", monday},
    {"EmptyUserAndPassword", "", "", monday},
    {"NoDate", supervisor, sv + "1", QDate()},
};

INSTANTIATE_TEST_SUITE_P(Cases, RejectedEntry, ::testing::ValuesIn(rejectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordRule, NoPasswordForUnknownNamesOrWithoutDate)
{
    // Only the two exact lower-case names have a password.
    EXPECT_EQ(PasswordRule::expectedPassword("Supervisor", monday), std::nullopt);
    EXPECT_EQ(PasswordRule::expectedPassword("", monday), std::nullopt);
    EXPECT_EQ(PasswordRule::expectedPassword(supervisor, QDate()), std::nullopt);
}

// Service managers learn the prefixes by these shapes; a change of shape is a change of the
// password rule, not a refactoring.
TEST(PasswordRule, PrefixesAreFourLowerCaseLettersAndFourDigits)
{
    // ASSERT stops here on a wrong length, so the character loops below run only over four
    // characters.
    ASSERT_EQ(sv.size(), 4);
    ASSERT_EQ(pv.size(), 4);
    for (QChar c : sv)
        EXPECT_TRUE(c >= u'a' && c <= u'z') << sv.toStdString();
    for (QChar c : pv)
        EXPECT_TRUE(c >= u'0' && c <= u'9') << pv.toStdString();
}

} // namespace
} // namespace kz
