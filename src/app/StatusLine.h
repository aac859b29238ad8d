#pragma once

#include <QStatusBar>

class QLabel;
class QProgressBar;

namespace kz {

class ClickableLabel;
class ConnectionHealth;
class ElidingLabel;
class HealthIndicator;
class MessageLog;
class Session;
struct TestProgress;

// StatusBar1: panel 1 carries the messages, each also written to the message log; a text too long
// for it ends in "…" and shows whole as its tool tip. Beside it: an error that stopped something,
// until it is clicked away; the recording; the test's countdown and bar; the replay, where no
// other message can take its place; and the health indicator.
class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    StatusLine(MessageLog& log, QWidget* parent = nullptr);

    void setStatusText(const QString& text);
    void showError(const QString& text);
    // The replay's status; hidden when empty.
    void showReplay(const QString& status);
    void showHealth(const ConnectionHealth& health, qint64 nowMs);
    // An empty path: not recording.
    void showRecording(const QString& capturePath);
    void showTestProgress(const TestProgress& progress);
    // The messages of the link, the test and the session, errors and the replay's field.
    void followSession(Session& session);
    // Once a second: the line's health, the recording and the test's progress.
    void showSessionState(Session& session);

private:
    MessageLog& log;
    ElidingLabel* statusPanel = nullptr;
    ClickableLabel* errorPanel = nullptr;
    QLabel* recordingPanel = nullptr;
    QLabel* testPanel = nullptr;
    QProgressBar* testBar = nullptr;
    QLabel* replayPanel = nullptr;
    HealthIndicator* healthIndicator = nullptr;
};

} // namespace kz
