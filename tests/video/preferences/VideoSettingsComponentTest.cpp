/*
 * Tests the video settings panel and its footer, from the settings a provider describes to what is
 * shown on the screen. The fixture registers a small provider with a settings manager, and the
 * panel under test builds its tabs from that manager. The footer gets its numbers through
 * callbacks that read the fixture's atomics, so a test changes a value and runs the message loop
 * until the label follows. One test clicks with the real pointer and needs a display and xdotool;
 * the others work without showing a window.
 */
#include "platform/x11/X11QueuedEvents.h"
#include "tests/support/MessageLoop.h"

#include "services/settings/BoolPropertyEditor.h"
#include "services/settings/PropertyPage.h"
#include "services/settings/SettingsManager.h"
#include "services/settings/SettingsProvider.h"
#include "video/preferences/VersionFooter.h"
#include "video/preferences/VideoSettingsComponent.h"
#include "video/preferences/VideoSettingsGroup.h"

#include <gtest/gtest.h>

#include <atomic>

namespace video_test
{
namespace video_settings_component_test
{

using marlowfen_engine_video::VersionFooter;
using marlowfen_engine_video::VideoSettingsComponent;
using settings::PropertyValue;

/** Video settings in three of the four sections (none in "Effects") and one elsewhere. */
class VideoSettingsProvider : public settings::SettingsProvider
{
public:
    // Must agree with the number of ids listed below and with the cases in describeSetting().
    int getNumSettings() const override { return 5; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.addArray ({ 1, 2, 3, 4, 5 }); }

    void describeSetting (int id, settings::Setting& setting) override
    {
        const auto editor = [] { return std::make_unique<settings::BoolPropertyEditor> ("", false, false); };
        switch (id)
        {
            case 1: setting.define ("Spout output", PropertyValue (false), "", "Video", editor(), 20, "General"); break;
            case 2: setting.define ("Fade", PropertyValue (true), "", "Video", editor(), 20, "Transitions"); break;
            case 3: setting.define ("Video output hue", PropertyValue (true), "", "Video", editor(), 20, "Picture control"); break;
            case 4: setting.define ("Brightness", PropertyValue (true), "", "Video", editor(), 20, "Picture control"); break;
            // Its section is "Effects" but its category is "General", so a panel that looked at
            // the section alone would wrongly gain a fourth tab.
            case 5: setting.define ("Metronome", PropertyValue (true), "", "General", editor(), 20, "Effects"); break;
            default: break;
        }
    }
};

/** Real pointer clicks from the X server of the test display, through xdotool. */
bool clickOnScreen (juce::Component& target, const std::function<bool()>& until)
{
    // The pointer first goes 100 pixels up and left of the target's centre. The second move is
    // then a real one even when an earlier click left the pointer on the same button, and --sync
    // waits for it before the click is sent.
    const auto screen = target.localPointToGlobal (target.getLocalBounds().getCentre());
    juce::ChildProcess xdotool;
    if (! xdotool.start (juce::StringArray { "xdotool", "mousemove", juce::String (screen.x - 100), juce::String (screen.y - 100), "mousemove",
                                             "--sync", juce::String (screen.x), juce::String (screen.y), "sleep", "0.2", "click", "1" }))
        return false;
    // The message loop has to run while xdotool works, or the component would not get the click.
    // The result is whether the condition came true within 10 seconds, not xdotool's exit code.
    const auto reached = test_support::runMessageLoopUntil (until, 10000);
    xdotool.waitForProcessToFinish (10000);
    return reached;
}

class VideoSettingsComponentTest : public testing::Test
{
protected:
    // The program's watch over the X events another call read first, as the program starts it.
    platform::X11QueuedEvents queuedEvents;

    void SetUp() override { manager.addProvider (provider); }

    // Declared before the manager, so it is destroyed after it: the manager is given this provider
    // in SetUp() and must not outlive it.
    VideoSettingsProvider provider;
    settings::SettingsManager manager;
    std::atomic<double> fps { 0.0 };
    std::atomic<int> dropped { 0 };
};

TEST_F (VideoSettingsComponentTest, EachSectionWithSettingsIsATabAndTheFooterSitsBelow)
{
    VideoSettingsComponent panel (manager, [this] { return fps.load(); });
    auto& tabs = panel.getTabs();
    EXPECT_EQ ((juce::StringArray { "General", "Transitions", "Picture control" }), tabs.getTabNames()) << "no settings: no Effects tab";
    // Tab 2 is "Picture control", the one section with two settings (ids 3 and 4), which shows
    // that settings of the same section share a page.
    auto* pictureControl = dynamic_cast<settings::PropertyPage*> (tabs.getTabContentComponent (2));
    ASSERT_NE (nullptr, pictureControl);
    EXPECT_EQ (2, pictureControl->getNumProperties());
    EXPECT_TRUE (panel.isOpaque());

    panel.setSize (600, 400);
    // The height of 400 splits into 30 pixels above the tabs, 330 for the tabs and 40 for the
    // footer.
    EXPECT_EQ (juce::Rectangle<int> (0, 30, 600, 330), tabs.getBounds());
    EXPECT_EQ (juce::Rectangle<int> (0, 360, 600, 40), panel.getFooter().getBounds());
    juce::Image picture (juce::Image::RGB, 600, 400, true);
    juce::Graphics g (picture);
    panel.paintEntireComponent (g, true);
    // This pixel lies in the 30-pixel band above the tabs, so it shows the panel's own background.
    EXPECT_EQ (juce::Colour (237, 237, 237), picture.getPixelAt (5, 5));

    // The Preferences window's entry: offered while the manager has video settings.
    marlowfen_engine_video::VideoSettingsGroup group (manager, [] { return 0.0; });
    EXPECT_EQ ("Video", group.getName());
    EXPECT_TRUE (group.isAvailable());
    EXPECT_NE (nullptr, dynamic_cast<VideoSettingsComponent*> (group.createComponent().get()));
    settings::SettingsManager empty;
    EXPECT_FALSE (marlowfen_engine_video::VideoSettingsGroup (empty, [] { return 0.0; }).isAvailable());
}

TEST_F (VideoSettingsComponentTest, TheFooterUnfoldsTheFrameRateOnAClickAndFoldsItAwayOnTheNext)
{
    if (! juce::File ("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "xdotool is missing";
    VideoSettingsComponent panel (manager, [this] { return fps.load(); }, [this] { return dropped.load(); });
    panel.setBounds (100, 100, 500, 300);
    panel.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    panel.setVisible (true);
    // A click needs a place on the screen, so the window must be showing before any position is
    // worked out.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return panel.isShowing(); }, 60000));
    auto& footer = panel.getFooter();
    auto& button = footer.getToggleButton();
    EXPECT_EQ ("+", button.getButtonText());
    EXPECT_FALSE (footer.getValueLabel (0).isVisible());
    EXPECT_FALSE (footer.getCaptionLabel (0).isVisible());

    // Set while the footer is still folded; the value is looked for only after it unfolds. 29.5
    // and 12.25 are both exact in binary, so the text can be compared without rounding.
    fps = 29.5;
    ASSERT_TRUE (clickOnScreen (button, [&] { return footer.isExpanded(); }));
    EXPECT_EQ ("-", button.getButtonText());
    EXPECT_EQ ("Less infos", button.getTooltip());
    EXPECT_EQ ("Average FPS:", footer.getCaptionLabel (0).getText());
    EXPECT_TRUE (footer.getCaptionLabel (0).isVisible());
    EXPECT_TRUE (footer.getValueLabel (0).isVisible());
    EXPECT_EQ (10, footer.getCaptionLabel (0).getX());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return footer.getValueLabel (0).getText() == "29.5"; }, 60000));
    fps = 12.25;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return footer.getValueLabel (0).getText() == "12.25"; }, 60000))
        << "refreshed every second while shown";
    // The frames the output dropped, on a row of their own below the rate, counted as they come.
    EXPECT_EQ ("Dropped frames:", footer.getCaptionLabel (1).getText());
    EXPECT_TRUE (footer.getCaptionLabel (1).isVisible());
    // Only the order of the rows is fixed, not the distance: the second caption may start right at
    // the bottom of the first or lower.
    EXPECT_GE (footer.getCaptionLabel (1).getY(), footer.getCaptionLabel (0).getBottom());
    dropped = 17;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return footer.getValueLabel (1).getText() == "17"; }, 60000));

    ASSERT_TRUE (clickOnScreen (button, [&] { return ! footer.isExpanded(); }));
    EXPECT_EQ ("+", button.getButtonText());
    EXPECT_EQ ("More infos", button.getTooltip());
    EXPECT_FALSE (footer.getValueLabel (0).isVisible());
    EXPECT_FALSE (footer.isRefreshing()) << "folded away: no longer asks the renderer";
    panel.removeFromDesktop();
}

TEST_F (VideoSettingsComponentTest, AFooterWithNoRoomShowsNothing)
{
    VersionFooter footer ([] { return 1.0; });
    // triggerClick() only posts the click, so the footer unfolds once the message loop has run.
    // This test needs neither a window nor xdotool.
    footer.getToggleButton().triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return footer.isExpanded(); }));
    EXPECT_TRUE (footer.isRefreshing());
    // One size without width and one without height: either alone must hide the labels, although
    // the footer stays expanded.
    for (const auto size : { juce::Rectangle<int> (0, 0, 0, 40), juce::Rectangle<int> (0, 0, 300, 0) })
    {
        footer.setBounds (size);
        EXPECT_FALSE (footer.getValueLabel (0).isVisible());
        EXPECT_FALSE (footer.getCaptionLabel (0).isVisible());
    }
    footer.setBounds (0, 0, 300, 40);
    // The labels return with the room, without another click.
    EXPECT_TRUE (footer.getCaptionLabel (0).isVisible());
    // The button is 24 by 20: flush right at 300 - 24 = 276 and centred in the height at (40 - 20)
    // / 2 = 10.
    EXPECT_EQ (juce::Rectangle<int> (276, 10, 24, 20), footer.getToggleButton().getBounds());
}

} // namespace video_settings_component_test
} // namespace video_test
