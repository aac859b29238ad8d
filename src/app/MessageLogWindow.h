#pragma once

#include "session/MessageLog.h"

#include <QWidget>

class QPlainTextEdit;

namespace kz {

// The messages of this run with their times, newest at the bottom, errors marked. It lists what
// the log holds when it opens and follows it from then on.
class MessageLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit MessageLogWindow(MessageLog& log, QWidget* parent = nullptr);

private:
    void append(const MessageLog::Entry& entry);

    QPlainTextEdit* lines = nullptr;
};

} // namespace kz
