#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <deque>

namespace kz {

// Every message of this run that the status bar showed, with its time, so that one replaced a
// moment later is not lost: link, reconnect, recording, save and test events. Only the last
// `capacity` are kept.
class MessageLog : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t capacity = 500;

    struct Entry {
        QDateTime time;
        QString text;
        bool error = false; // something stopped: a recording, a save
    };

    using QObject::QObject;

    void add(const QString& text, const QDateTime& time, bool error = false);
    const std::deque<Entry>& entries() const { return kept; }
    // "hh:mm:ss  text", the way the log window lists an entry.
    static QString line(const Entry& entry);

signals:
    void added(const kz::MessageLog::Entry& entry);

private:
    std::deque<Entry> kept;
};

} // namespace kz
