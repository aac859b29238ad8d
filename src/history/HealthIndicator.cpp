/*
 * Shows a ConnectionHealth snapshot on a label: showHealth sets the text and the tool tip, and it
 * colours the label by state with a style sheet.
 */
#include "history/HealthIndicator.h"

#include "ui/SteadyText.h"

namespace kz {

namespace {

QString styleFor(ConnectionHealth::State state)
{
    switch (state) {
    case ConnectionHealth::State::green:
        return QStringLiteral("QLabel { background: #7fd97f; color: black; padding: 0 4px; }");
    case ConnectionHealth::State::yellow:
        return QStringLiteral("QLabel { background: #ffe45c; color: black; padding: 0 4px; }");
    case ConnectionHealth::State::red:
        return QStringLiteral("QLabel { background: #ff7070; color: black; padding: 0 4px; }");
    case ConnectionHealth::State::off:
        break;
    }
    return QStringLiteral("QLabel { padding: 0 4px; }");
}

} // namespace

HealthIndicator::HealthIndicator(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblConnectionHealth"));
    setStyleSheet(styleFor(shown));
}

void HealthIndicator::showHealth(const ConnectionHealth& health, qint64 nowMs)
{
    setSteadyText(this, health.text(nowMs));
    const QString advice = health.advice(nowMs);
    // An unchanged tool tip is not set again.
    if (toolTip() != advice)
        setToolTip(advice);
    const ConnectionHealth::State state = health.state(nowMs);
    // Setting a style sheet re-polishes the widget, so it is set only when the state changes.
    if (state == shown)
        return;
    shown = state;
    setStyleSheet(styleFor(state));
}

} // namespace kz
