/*
 * Drives a detector against a private temporary folder, with a callback that counts the changes it
 * is told of. One test makes and deletes files that stand for video nodes, the other points at a
 * folder that does not exist. Both run the message loop while waiting, since that is where the
 * callback is expected.
 */
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "video/core/DeviceChangeDetector.h"

#include <gtest/gtest.h>

namespace video_test
{
namespace device_change_detector_test
{

using video::DeviceChangeDetector;

TEST (DeviceChangeDetector, AVideoNodeMadeOrRemovedIsToldOnTheMessageThread)
{
    const auto devices = test_support::createUniqueTempFolder ("video-devices-");
    int changes = 0;
    // Once one call arrives on another thread this stays false, so a later call on the right
    // thread cannot hide it.
    bool onMessageThread = true;
    {
        DeviceChangeDetector detector (devices, [&] {
            ++changes;
            onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        });
        ASSERT_TRUE (detector.isWatching());
        ASSERT_TRUE (devices.getChildFile ("video3").create());
        // The removal waits for the first change to be told, so that the two events are counted as
        // two.
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return changes == 1; }, 60000)) << "made";
        ASSERT_TRUE (devices.getChildFile ("video3").deleteFile());
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return changes == 2; }, 60000)) << "removed";
        ASSERT_TRUE (devices.getChildFile ("video4").create()); // told after the detector has gone: never
    }
    EXPECT_TRUE (onMessageThread);
    // Twice the settling time gives a notice still pending for video4 the chance to arrive and
    // show up as a third change.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (DeviceChangeDetector::settleMs * 2);
    EXPECT_EQ (2, changes);
    devices.deleteRecursively();
}

TEST (DeviceChangeDetector, AFolderThatCannotBeWatchedIsAskedEverySecond)
{
    const auto missing = test_support::createUniqueTempFolder ("video-devices-").getChildFile ("none");
    int changes = 0;
    DeviceChangeDetector detector (missing, [&] { ++changes; });
    EXPECT_FALSE (detector.isWatching());
    // Nothing is created here, so a second call can only come from repeated asking, not from one
    // report at the start.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return changes >= 2; }, 60000));
    missing.getParentDirectory().deleteRecursively();
}

} // namespace device_change_detector_test
} // namespace video_test
