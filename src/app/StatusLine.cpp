#include "app/StatusLine.h"

#include "history/HealthIndicator.h"
#include "session/Session.h"

#include <QLabel>

namespace kz {

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    statusPanel = new QLabel(this);
    statusPanel->setObjectName(QStringLiteral("StatusBar1_1"));
    addWidget(statusPanel, 1);
    replayPanel = new QLabel(this);
    replayPanel->setObjectName(QStringLiteral("StatusBar1_replay"));
    replayPanel->hide();
    addPermanentWidget(replayPanel);
    healthIndicator = new HealthIndicator(this);
    addPermanentWidget(healthIndicator);
}

void StatusLine::setStatusText(const QString& text)
{
    statusPanel->setText(text);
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

void StatusLine::followSession(Session& session)
{
    connect(&session.indicators(), &LinkIndicators::statusText, this, &StatusLine::setStatusText);
    connect(&session.testRun(), &TestRun::statusText, this, &StatusLine::setStatusText);
    connect(&session, &Session::statusText, this, &StatusLine::setStatusText);
    connect(&session, &Session::replayStateChanged, this,
            [this, &session] { showReplay(session.replayStatus()); });
}

} // namespace kz
