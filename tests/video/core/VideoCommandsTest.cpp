/*
 * Runs VideoCommands against a fake host, a settings manager, an event tracker and a control
 * centre, and checks what the calls leave in them. Render commands land in host.posts and are
 * compared as soon as the call returns. Published states reach the collector on another thread, so
 * the tests wait for them through published or latestBecomes before judging them. Host flags and
 * saved settings that the commands should start from are set before make is called.
 */
#include "control/Modifiers.h"
#include "tests/engine/session/StateCollector.h"
#include "video/core/RenderCommands.h"
#include "video/core/VideoCommands.h"

#include "services/google_analytics/DummyTracker.h"
#include "services/notices/UserNotices.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsManager.h"
#include "services/settings/SettingsProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace video_test
{
namespace video_commands_test
{

using marlowfen_engine_video::VideoCommands;
namespace Cmd = video::RenderCommands;

/** The controller side: posts kept as "target id argument", list sizes as a test sets them. */
struct FakeHost : VideoCommands::Host
{
    // A command without an argument has only two parts, as "-1 147"; a switch ends in 1 or 0, as
    // "0 136 1".
    void postRenderCommand (int target, int id, const juce::var& argument) override
    {
        posts.add (juce::String (target) + " " + juce::String (id) + (argument.isVoid() ? "" : " " + argument.toString()));
    }
    bool hasRenderer() const override { return renderer; }
    bool isLayoutReady() const override { return layoutReady; }
    bool isRendererReady() const override { return rendererReady; }
    int getNumTransitions() const override { return transitions; }
    // Counted from 0, whereas the commands count from 1: index 2 here is choice 3 there.
    int getSelectedTransition() const override { return renderer ? 2 : -1; }
    int getNumFx() const override { return fx; }
    bool hasOutputSharingSender() const override { return sharingSender; }

    juce::StringArray posts;
    bool renderer = true, layoutReady = true, rendererReady = false, sharingSender = true;
    int transitions = 12, fx = 18;
};

struct EventTracker : google_analytics::DummyTracker
{
    // The last two arguments are left out. An empty label still leaves its slash, as in
    // "SCREEN/Use Full-Screen/".
    void trackEvent (const juce::String& category, const juce::String& action, const juce::String& label, int,
                     bool) override
    {
        events.add (category + "/" + action + "/" + label);
    }
    juce::StringArray events;
};

/** The settings the commands write. */
struct VideoSettings : settings::SettingsProvider
{
    // The place in this list is the setting's id: 0 to 3 are numbers that start at 0.5, 4 and 5
    // are switches that start off. A new key must keep to this split and raise getNumSettings.
    static inline const char* keys[] = { "Video output hue", "Video output contrast", "Video output brightness",
                                         "Video output saturation", "videoOutputIsFullscreen", "Spout output" };
    int getNumSettings() const override { return 6; }
    void getSettingIds (juce::Array<int>& ids) const override
    {
        for (int id = 0; id < getNumSettings(); ++id)
            ids.add (id);
    }
    void describeSetting (int id, settings::Setting& setting) override
    {
        setting.defineHidden (keys[id], id < 4 ? settings::PropertyValue (0.5) : settings::PropertyValue (false));
    }
};

class VideoCommandsTest : public testing::Test
{
protected:
    VideoCommandsTest()
    {
        manager.addProvider (provider);
        centre.addListener (&collector);
    }

    // Members are destroyed in reverse order, the collector before the centre, so the centre must
    // have let go of it by then.
    ~VideoCommandsTest() override { centre.removeListener (&collector); }

    // The result works on the fixture's own host, manager and tracker, so it must not outlive the
    // fixture; the tests keep it in a local.
    std::unique_ptr<VideoCommands> make (bool screenSharing = true)
    {
        return std::make_unique<VideoCommands> (host, &manager, screenSharing, &tracker);
    }

    static control::ControlAddress address (int command)
    {
        return control::ControlAddress (control::FamilyIndex (VideoCommands::family), control::DeviceIndex (VideoCommands::device),
                                        control::ControlIndex ((std::uint32_t) command));
    }

    /** The values published for the command once the one expected last has arrived. */
    std::vector<control::ControlValue> published (int command, size_t expected)
    {
        // The expected number counts the states since the fixture began, not since the last call:
        // a second change of the same command is awaited with 2. The newest value is the last.
        collector.waitFor (address (command), expected);
        return collector.valuesOf (address (command));
    }

    /** Whether the latest state published for the command comes to be the switch given: states
        reach the collector on the control centre's thread, some of them after the call returns. */
    bool latestBecomes (int command, bool on)
    {
        // Serves where a test does not fix the number of publications: earlier states with the
        // other value are passed over until the last one matches.
        return test_support::runMessageLoopUntil ([&] {
            const auto values = collector.valuesOf (address (command));
            return ! values.empty() && values.back().getLogic() == on;
        }, 20000);
    }

    control::ControlCenter centre;
    session_tests::StateCollector collector;
    FakeHost host;
    EventTracker tracker;
    VideoSettings provider;
    // Declared after the provider it is given, so that it is destroyed first.
    settings::SettingsManager manager;
};

// One transition choice and its outcome: choice and publishedAs count from 1, posted counts from
// 0, and count is the length of the list.
struct Wrap
{
    int choice, count, posted, publishedAs;
};

TEST_F (VideoCommandsTest, TransitionChoicesWrapIntoTheListAndAnEmptyListIsLeftAlone)
{
    auto commands = make();
    // The index is choice - 1 wrapped into 0 to count - 1: choice 0 of 12 gives -1, thus 11,
    // published as 12; choice 13 gives 12, thus 0. For the smallest int, choice - 1 does not fit
    // an int; the exact value, -2147483649, wrapped by 7 is 4.
    const Wrap cases[] = {
        { 0, 12, 11, 12 }, { -1, 12, 10, 11 }, { 13, 12, 0, 1 }, { 24, 12, 11, 12 }, { 5, 12, 4, 5 },
        { std::numeric_limits<int>::min(), 7, 4, 5 }, { std::numeric_limits<int>::max(), 7, 0, 1 },
    };
    size_t publications = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.choice) + " of " + juce::String (c.count));
        host.posts.clear();
        host.transitions = c.count;
        commands->setTransitionType (c.choice);
        EXPECT_EQ (juce::StringArray ("-1 1 " + juce::String (c.posted)), host.posts);
        EXPECT_EQ (c.publishedAs, published (VideoCommands::transitionTypeCommand, ++publications).back().getInteger());
    }
    host.posts.clear();
    host.transitions = 0;
    commands->setTransitionType (3);
    EXPECT_TRUE (host.posts.isEmpty());
    EXPECT_EQ (3, commands->getTransitionType()) << "the renderer's choice, 1-based";
}

TEST_F (VideoCommandsTest, TheFxLockHoldsTheFxOnAndRepeatedValuesAreFiltered)
{
    auto commands = make();
    // One call makes one post and two publications, since locking also switches the fx on.
    commands->setVideoFxLocked (true);
    EXPECT_EQ (juce::StringArray ("0 136 1"), host.posts);
    EXPECT_TRUE (published (VideoCommands::videoFxOnOffCommand, 1).back().getLogic());
    EXPECT_TRUE (published (VideoCommands::videoFxOnLockCommand, 1).back().getLogic());
    // Leaves no post: the list below goes straight from the locking's 1 to the unlocking's 0.
    commands->setVideoFxOn (false); // held on by the lock
    EXPECT_TRUE (commands->isVideoFxOn());
    commands->setVideoFxLocked (false);
    EXPECT_EQ (juce::StringArray ({ "0 136 1", "0 136 0" }), host.posts);
    EXPECT_FALSE (published (VideoCommands::videoFxOnLockCommand, 2).back().getLogic());
    EXPECT_FALSE (published (VideoCommands::videoFxOnOffCommand, 2).back().getLogic());

    host.posts.clear();
    // Only the first value gets through: the second repeats it and the last two are not finite.
    for (const double x : { 0.25, 0.25, std::nan (""), std::numeric_limits<double>::infinity() })
        commands->setVideoFxParamX (x);
    EXPECT_EQ (juce::StringArray ("0 139 0.25"), host.posts);
    commands->setVideoFxIndex (3);
    commands->setVideoFxIndex (3);
    // 21 - 1 = 20, and 20 wrapped by 18 is 2, the index already chosen, so nothing is posted.
    commands->setVideoFxIndex (21); // 21 of 18: the third again
    EXPECT_EQ (juce::StringArray ({ "0 139 0.25", "0 137 2" }), host.posts);
    host.fx = -1; // no list attached
    commands->setVideoFxIndex (5);
    EXPECT_EQ (3, commands->getVideoFxIndex());
    commands->setVideoFxParamY (0.75); // the marker: every publication before it has arrived
    published (VideoCommands::videoFxParamYCommand, 1);
    // X and the index were each set four times, yet each published a single state.
    EXPECT_EQ (1u, collector.valuesOf (address (VideoCommands::videoFxParamXCommand)).size());
    EXPECT_EQ (1u, collector.valuesOf (address (VideoCommands::videoFxIndexCommand)).size());
}

TEST_F (VideoCommandsTest, PictureAndCornerValuesArePostedPublishedAndTheControlsSaved)
{
    auto commands = make();
    commands->setMasterHue (0.7);
    commands->setMasterVolume (0.4);
    // Corners 1 and 3 are taken, while 4 is dropped without a post, as is the NaN brightness.
    commands->setPerspective (1, false, 0.9);
    commands->setPerspective (3, true, 0.2);
    commands->setPerspective (4, true, 0.2);
    commands->setMasterBrightness (std::nan (""));
    EXPECT_EQ (juce::StringArray ({ "-1 5 0.7", "-1 3 0.4", "-1 11 0.9", "-1 17 0.2" }), host.posts);
    EXPECT_DOUBLE_EQ (0.7, published (VideoCommands::masterHueCommand, 1).back().getNormal());
    // A corner's post id and its command number differ: corner 1 here is posted as 11 but
    // published as 15, corner 3 as 17 and 20.
    EXPECT_DOUBLE_EQ (0.9, published (15, 1).back().getNormal());
    EXPECT_DOUBLE_EQ (0.2, published (20, 1).back().getNormal());
    EXPECT_DOUBLE_EQ (0.7, manager.getValueByKey ("Video output hue")->getDouble());
    // Still the provider's starting value: the NaN reached neither the setting nor the getter.
    EXPECT_DOUBLE_EQ (0.5, manager.getValueByKey ("Video output brightness")->getDouble());
    EXPECT_DOUBLE_EQ (0.5, commands->getMasterBrightness());
    EXPECT_DOUBLE_EQ (0.2, commands->getPerspective (3, true));
}

TEST_F (VideoCommandsTest, TheExternalDisplayNeedsTheLayoutAndSharingStartsOnce)
{
    host.layoutReady = false;
    auto commands = make();
    commands->setConnectExternalDisplay (true);
    EXPECT_FALSE (published (VideoCommands::connectExternalDisplayCommand, 1).back().getLogic());
    EXPECT_TRUE (manager.getValueByKey ("videoOutputIsFullscreen")->getBool()) << "the choice waits for the skin's output";
    // A state change while the layout is missing must not write the published off over the saved
    // choice.
    commands->engineStateChanged(); // as at start-up, before the skin is laid out
    EXPECT_TRUE (manager.getValueByKey ("videoOutputIsFullscreen")->getBool());
    host.layoutReady = true;
    commands->engineStateChanged(); // the outputs became ready
    EXPECT_TRUE (latestBecomes (VideoCommands::connectExternalDisplayCommand, true));
    EXPECT_TRUE (manager.getValueByKey ("videoOutputIsFullscreen")->getBool());
    EXPECT_TRUE (latestBecomes (VideoCommands::engineStarting, true)) << "laid out, renderer not ready";

    commands->setScreenSharing (true);
    commands->setScreenSharing (true);
    EXPECT_EQ (juce::StringArray ("-1 147"), host.posts);
    EXPECT_TRUE (manager.getValueByKey ("Spout output")->getBool());
    // The display is tracked once, although it took effect only after later state changes, and the
    // repeated sharing call adds no second event.
    EXPECT_EQ (juce::StringArray ({ "SCREEN/Use Full-Screen/", "SCREEN/Use Screen Sharing/spout" }), tracker.events);
}

TEST_F (VideoCommandsTest, WithoutASenderSharingStaysOffAndThePerformerIsToldWhy)
{
    host.sharingSender = false;
    // The notices are shared by the whole process, so they are emptied before and after, to keep
    // those of other tests out of this one and the reverse.
    notices::UserNotices::getInstance().clear();
    manager.getValueByKey ("Spout output")->setBool (true); // saved by an earlier build
    auto commands = make();
    commands->setScreenSharing (true);

    EXPECT_FALSE (commands->isScreenSharing());
    EXPECT_TRUE (latestBecomes (VideoCommands::screenSharingCommand, false));
    EXPECT_FALSE (manager.getValueByKey ("Spout output")->getBool()) << "a saved choice that cannot hold is not kept";
    EXPECT_FALSE (host.posts.contains ("-1 147"));
    const auto told = notices::UserNotices::getInstance().getKept();
    // An ASSERT, because it must end the test here: back() on an empty list is undefined.
    ASSERT_FALSE (told.empty());
    EXPECT_EQ (told.back().title, "Output sharing");
    EXPECT_TRUE (told.back().detail.contains ("no sharing sender")) << told.back().detail;
    notices::UserNotices::getInstance().clear();
}

TEST_F (VideoCommandsTest, TheFamilyAnswersThroughItsControlAddresses)
{
    auto commands = make();
    const control::ControlAddress hue (control::FamilyIndex (VideoCommands::family), control::DeviceIndex (VideoCommands::device),
                                       control::ControlIndex ((std::uint32_t) VideoCommands::masterHueCommand));
    centre.setFirstCommandTarget (commands.get());
    const control::ControlAction action (control::ControlAction::setNormalType, control::ControlValue::normal (0.25));
    // The centre hands the command to the target set above, which finds the hue by the address and
    // acts as setMasterHue (0.25) would.
    EXPECT_TRUE (centre.dispatchCommand (control::ControlCommand (hue, action), control::Modifiers()));
    // The commands are destroyed before the centre, so the centre must not keep pointing at them.
    centre.setFirstCommandTarget (nullptr);
    EXPECT_EQ (juce::StringArray ("-1 5 0.25"), host.posts);
    EXPECT_DOUBLE_EQ (0.25, commands->getMasterHue());
}

} // namespace video_commands_test
} // namespace video_test
