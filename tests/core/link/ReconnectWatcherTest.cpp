/*
 * Tests ReconnectWatcher, which on each poll while watching calls its probe, and once the probe
 * reports the device back, emits reconnected and stops watching. poll does nothing unless
 * watching. stop and setEnabled(false) end the watching, and a disabled watcher ignores watch
 * until it is enabled again.
 */
#include "link/ReconnectWatcher.h"

#include <gtest/gtest.h>

using namespace kz;

namespace {

// The device comes back at the third try; the watcher stops trying once it is back.
class ReconnectWatcherTest : public testing::Test {
protected:
    int tries = 0;
    int backAt = 3;
    // The probe counts every call and reports success from the third call on.
    ReconnectWatcher watcher{[this] { return ++tries >= backAt; }};
};

TEST_F(ReconnectWatcherTest, TriesUntilTheDeviceIsBackThenStops)
{
    int back = 0;
    QObject::connect(&watcher, &ReconnectWatcher::reconnected, [&back] { ++back; });
    watcher.poll(); // not watching yet
    EXPECT_EQ(tries, 0);
    watcher.watch();
    EXPECT_TRUE(watcher.isWatching());
    EXPECT_EQ(watcher.pollTimer().interval(), ReconnectWatcher::pollMs);
    watcher.poll();
    watcher.poll();
    EXPECT_EQ(back, 0);
    watcher.poll();
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(watcher.isWatching());
    // No further probe once the watcher has stopped: tries stays at 3.
    watcher.poll();
    EXPECT_EQ(tries, 3);
}

TEST_F(ReconnectWatcherTest, PauseAndTheSettingStopTheWatching)
{
    watcher.watch();
    watcher.stop();
    watcher.poll();
    EXPECT_EQ(tries, 0);

    watcher.watch();
    watcher.setEnabled(false);
    EXPECT_FALSE(watcher.isWatching());
    watcher.watch();
    EXPECT_FALSE(watcher.isWatching());
    watcher.poll();
    EXPECT_EQ(tries, 0);

    watcher.setEnabled(true);
    watcher.watch();
    EXPECT_TRUE(watcher.isWatching());
}

} // namespace
