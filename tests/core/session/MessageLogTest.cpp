/*
 * Checks MessageLog: an error entry reads "Error: " after the time, the same text added again
 * stays one entry with its first time, empty text is ignored, and only the newest capacity entries
 * are kept.
 */
#include "session/MessageLog.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

const QDateTime at(QDate(2026, 12, 13), QTime(10, 11, 12));

TEST(MessageLogTest, KeepsEveryMessageOnceAndOnlyTheLatest)
{
    MessageLog log;
    log.add(QStringLiteral("Recording stopped: disk full"), at, true);
    log.add(QStringLiteral("Test running start"), at.addSecs(1));
    log.add(QStringLiteral("Test running start"), at.addSecs(2)); // said again: one entry
    // Empty text adds no entry, so two remain.
    log.add(QString(), at.addSecs(3));
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(MessageLog::line(log.entries().front()),
              QStringLiteral("10:11:12  Error: Recording stopped: disk full"));
    EXPECT_EQ(MessageLog::line(log.entries().back()),
              QStringLiteral("10:11:13  Test running start"));

    for (std::size_t i = 0; i < MessageLog::capacity + 10; ++i)
        log.add(QString::number(i), at);
    EXPECT_EQ(log.entries().size(), MessageLog::capacity);
    // The capacity + 10 new entries push out both earlier ones and the numbers 0 to 9, so "10" is
    // now the oldest.
    EXPECT_EQ(log.entries().front().text, QString::number(10));
}

} // namespace
} // namespace kz
