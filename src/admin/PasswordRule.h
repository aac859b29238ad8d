#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace kz {

// The supervisor password is never stored: it is a fixed prefix per user name followed by a
// number that follows the day of the week, so a service manager can hand it out by phone for
// the day. Everything here takes the date as an argument; only the caller reads the clock.
class PasswordRule {
public:
    static inline const QString supervisorUser = QStringLiteral("supervisor");
    static inline const QString plumvortexUser = QStringLiteral("plumvortex");
    // Documented in the README for service managers; changing them locks out every engineer
    // who has learnt them.
    static inline const QString supervisorPrefix = QStringLiteral("kzsv");
    static inline const QString plumvortexPrefix = QStringLiteral("6481");

    // d × (d + 1) + 1 with d the weekday, Monday 1 to Sunday 7: 3, 7, 13, 21, 31, 43, 57.
    // An invalid date has no weekday and gives 0, which no day ever has.
    static int dayNumber(QDate date);

    // The password that opens the given user name on that date; none for any other name
    // (names are case-sensitive) or for an invalid date.
    static std::optional<QString> expectedPassword(const QString& user, QDate date);

    // Whether the password opens that user name on that date. The comparison takes the same
    // time however many leading characters are right, so it cannot be guessed a character at a
    // time by timing the answer.
    static bool accepts(const QString& user, const QString& password, QDate date);
};

} // namespace kz
