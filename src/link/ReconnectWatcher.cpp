/*
 * watch() starts a half-second timer whose timeouts each call poll(); poll runs the attempt and,
 * on its first success, stops the timer and emits reconnected(). Disabling stops the timer, and
 * watch() then does nothing until enabled again.
 */
#include "link/ReconnectWatcher.h"

#include "LogCategories.h"

namespace kz {

ReconnectWatcher::ReconnectWatcher(std::function<bool()> attempt, QObject* parent)
    : QObject(parent), attempt(std::move(attempt))
{
    timer.setObjectName(QStringLiteral("tmrReconnect"));
    timer.setInterval(pollMs);
    connect(&timer, &QTimer::timeout, this, &ReconnectWatcher::poll);
}

void ReconnectWatcher::setEnabled(bool on)
{
    enabled = on;
    if (!on)
        stop();
}

void ReconnectWatcher::watch()
{
    if (!enabled)
        return;
    qCInfo(lcLink) << "watching for the device to come back";
    timer.start();
}

void ReconnectWatcher::stop()
{
    timer.stop();
}

void ReconnectWatcher::poll()
{
    // With no attempt set, each try counts as failed and polling goes on.
    if (!isWatching() || !attempt || !attempt())
        return;
    timer.stop();
    emit reconnected();
}

} // namespace kz
