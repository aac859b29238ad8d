/*
 * The main window's status bar holds a stretching message panel, an error label that hides when
 * clicked, and permanent panels for the recording, the test progress with its bar, the replay and
 * the connection health. followSession sends the text signals of the session, its link indicators
 * and its test run to setStatusText and showError. Both of those also add the text to the message
 * log, and errors are flagged there. showSessionState is the polled path that refreshes health,
 * recording and test progress. Every panel except the message panel and the health indicator
 * starts hidden and appears only when it has something to show.
 */
#include "app/StatusLine.h"
#include "lang/ProgramTexts.h"

#include "history/HealthIndicator.h"
#include "session/MessageLog.h"
#include "session/Session.h"
#include "ui/ClickableLabel.h"
#include "ui/DisplayColours.h"
#include "ui/ElidingLabel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace kz {

namespace {

// Names the panel and hides it; the show methods make it visible once they have content.
QLabel* panel(QLabel* label, const char* name)
{
    label->setObjectName(QString::fromLatin1(name));
    label->hide();
    return label;
}

} // namespace

StatusLine::StatusLine(MessageLog& log, QWidget* parent) : QStatusBar(parent), log(log)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    statusPanel = new ElidingLabel(QString(), this);
    statusPanel->setObjectName(QStringLiteral("StatusBar1_1"));
    // The panel gives up width to the fields beside it; its whole text is in its tool tip.
    statusPanel->setMinimumWidth(1);
    // Stretch 1 gives the message panel all spare width, and with a minimum width of 1 it is the
    // first to shrink, eliding its text.
    addWidget(statusPanel, 1);
    errorPanel = new ClickableLabel(QString(), this);
    panel(errorPanel, "StatusBar1_error");
    setTextColour(errorPanel, DisplayColour::Red);
    errorPanel->setCursor(Qt::PointingHandCursor);
    // A click only hides the label; its text stays until the next error replaces it.
    connect(errorPanel, &ClickableLabel::clicked, errorPanel, &QWidget::hide);
    addWidget(errorPanel);
    recordingPanel = panel(new QLabel(this), "StatusBar1_recording");
    // The text follows the program language; only the panel's visibility and tool tip change with
    // the recording.
    keepTranslated(recordingPanel, ProgramText::RecordingPanel,
                   [label = recordingPanel](const QString& text) { label->setText(text); });
    addPermanentWidget(recordingPanel);
    testPanel = panel(new QLabel(this), "StatusBar1_test");
    addPermanentWidget(testPanel);
    testBar = new QProgressBar(this);
    testBar->setObjectName(QStringLiteral("StatusBar1_progress"));
    testBar->setRange(0, 100);
    testBar->setMaximumWidth(120);
    testBar->hide();
    addPermanentWidget(testBar);
    replayPanel = panel(new QLabel(this), "StatusBar1_replay");
    addPermanentWidget(replayPanel);
    healthIndicator = new HealthIndicator(this);
    addPermanentWidget(healthIndicator);
}

void StatusLine::setStatusText(const QString& text)
{
    statusPanel->setText(text);
    // Each status message is logged with the current time and is not flagged as an error.
    log.add(text, QDateTime::currentDateTime());
}

// An error stays until the engineer clicks it away; what follows it goes on in the panel.
void StatusLine::showError(const QString& text)
{
    errorPanel->setText(text);
    errorPanel->setToolTip(text + u'\n' + programText(ProgramText::ErrorPanelHint));
    errorPanel->show();
    log.add(text, QDateTime::currentDateTime(), true);
}

void StatusLine::showReplay(const QString& status)
{
    replayPanel->setVisible(!status.isEmpty());
    replayPanel->setText(status);
}

void StatusLine::showHealth(const ConnectionHealth& health, qint64 nowMs)
{
    healthIndicator->showHealth(health, nowMs);
}

void StatusLine::showRecording(const QString& capturePath)
{
    recordingPanel->setVisible(!capturePath.isEmpty());
    // The tool tip carries only the file name, without the folder.
    recordingPanel->setToolTip(QFileInfo(capturePath).fileName());
}

void StatusLine::showTestProgress(const TestProgress& progress)
{
    testPanel->setVisible(!progress.text.isEmpty());
    testPanel->setText(progress.text);
    // A negative percent hides the bar and leaves its last value in place; values from 0 to 100
    // show it within the range set in the constructor.
    testBar->setVisible(progress.percent >= 0);
    if (progress.percent >= 0)
        testBar->setValue(progress.percent);
}

void StatusLine::followSession(Session& session)
{
    connect(&session.indicators(), &LinkIndicators::statusText, this, &StatusLine::setStatusText);
    connect(&session.testRun(), &TestRun::statusText, this, &StatusLine::setStatusText);
    connect(&session, &Session::statusText, this, &StatusLine::setStatusText);
    connect(&session, &Session::errorText, this, &StatusLine::showError);
    connect(&session, &Session::replayStateChanged, this,
            [this, &session] { showReplay(session.replayStatus()); });
}

void StatusLine::showSessionState(Session& session)
{
    showHealth(session.health(), session.nowMs());
    const CaptureRecorder& recorder = session.recorder();
    // An empty path hides the recording panel whenever the recorder is not recording.
    showRecording(recorder.isRecording() ? recorder.capturePath() : QString());
    showTestProgress(session.testProgress());
}

} // namespace kz
