#include "admin/PasswordRule.h"

#include <QStringView>

namespace kz {

namespace {

// Runs over every character of the entered text whatever it finds; its time depends only on the
// entered length, which the person typing knows anyway. Expected characters past its end are
// stood in for by a mismatch, so a shorter or longer entry is wrong without an early way out.
bool sameText(QStringView expected, QStringView entered)
{
    unsigned difference = expected.size() == entered.size() ? 0u : 1u;
    for (qsizetype i = 0; i < entered.size(); ++i) {
        const char16_t want = i < expected.size() ? expected[i].unicode() : char16_t(0);
        difference |= unsigned(want ^ entered[i].unicode());
    }
    return difference == 0;
}

} // namespace

int PasswordRule::dayNumber(QDate date)
{
    if (!date.isValid())
        return 0;
    const int d = date.dayOfWeek();
    return d * (d + 1) + 1;
}

std::optional<QString> PasswordRule::expectedPassword(const QString& user, QDate date)
{
    if (!date.isValid())
        return std::nullopt;
    const QString number = QString::number(dayNumber(date));
    if (user == plumvortexUser)
        return plumvortexPrefix + number;
    if (user == supervisorUser)
        return supervisorPrefix + number;
    return std::nullopt;
}

bool PasswordRule::accepts(const QString& user, const QString& password, QDate date)
{
    const std::optional<QString> expected = expectedPassword(user, date);
    // An unknown name still goes through the comparison, so a wrong name answers no faster
    // than a wrong password.
    const bool same = sameText(expected ? QStringView(*expected) : QStringView(), password);
    return expected.has_value() && same;
}

} // namespace kz
