#include "mapping/control/IOSelector.h"
#include "mapping/control/KeyboardLiveMapper.h"
#include "mapping/options/LogicOptionEditor.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace live_mapping_window_test
{

using control::KeyboardEvent;
using juce::KeyPress;

class LiveMappingWindowTest : public ::testing::Test
{
protected:
    LiveMappingWindowTest()
    {
        mapping::PresetSettings holder;
        holder.setPreset (world.preset ("Holder Button"));
        auto onF = set->makeMapping (world.deck.fire);
        onF.addEvent (new KeyboardEvent (KeyPress ('F')));
        set->addMapping (onF, holder, -1);
        window = static_cast<control::KeyboardSingleEventMappingWindow*> (mapper->createWindow (nullptr));
    }

    int countOn (const control::ControlAddress& address) const { return set->countMappings (set->makeMapping (address)); }

    mapping_test::KeyboardWorld world;
    core::Ref<control::KeyboardEventMappingSet> set { new control::KeyboardEventMappingSet (world.centre) };
    int answer = 1;
    juce::StringArray questions;
    core::Ref<control::KeyboardLiveMapper> mapper { new control::KeyboardLiveMapper (*set, set->makeMapping (world.deck.play), -1,
                                                                                    [this] (const juce::String&, const juce::String& text, auto&&) {
                                                                                        questions.add (text);
                                                                                        return answer;
                                                                                    }) };
    control::KeyboardSingleEventMappingWindow* window = nullptr;
};

TEST_F (LiveMappingWindowTest, OkAsksAboutTheConflictAndStaysOpenWhenTheQuestionIsCancelled)
{
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (mapper->getWindowMessage(), "Please press a key combination...");
    static_cast<control::KeyboardEventPin*> (mapper->getInputPin())->set (KeyboardEvent (KeyPress ('F')));
    EXPECT_EQ (countOn (world.deck.fire), 0);
    EXPECT_EQ (mapper->getPresetList().getSelectedPreset()->getName(), "Holder Button") << "the first preset for a logic control";

    window->enterModalState (false);
    window->getNameEditor().setText ("typed");
    window->findButton ("OK")->onClick();
    EXPECT_TRUE (window->isCurrentlyModal()) << "the question was cancelled: the window stays";
    ASSERT_EQ (questions.size(), 1);
    EXPECT_TRUE (questions[0].startsWith ("This event is already assigned to \"Fire\"")) << questions[0];
    EXPECT_EQ (mapper->getEngine().getName(), "typed") << "the name reached the engine first";

    window->getNameEditor().setText ("discarded");
    window->textEditorEscapeKeyPressed (window->getNameEditor());
    EXPECT_EQ (window->getNameEditor().getText(), "typed");

    window->findButton ("Cancel")->onClick();
    EXPECT_FALSE (window->isCurrentlyModal());
    EXPECT_EQ (countOn (world.deck.fire), 1) << "Cancel gives F back";
    EXPECT_EQ (countOn (world.deck.play), 0);
}

TEST_F (LiveMappingWindowTest, ChoosingAnotherPresetChangesTheTrialMapping)
{
    static_cast<control::KeyboardEventPin*> (mapper->getInputPin())->set (KeyboardEvent (KeyPress ('T')));
    auto& presets = mapper->getPresetList();
    ASSERT_EQ (presets.getNumRows(), 2) << "Holder and Toggler serve a logic control";
    presets.select (1);
    EXPECT_EQ (window->getOptionsView().getShownPreset(), presets.getPreset (1));

    mapping::PresetSettings options;
    ASSERT_TRUE (set->getMappingOptions (set->makeMapping (world.deck.play), 0, options));
    EXPECT_EQ (options.getPresetName(), "Toggler Button");

    auto* invert = presets.getPreset (1)->getOptionEditor (0);
    ASSERT_NE (invert, nullptr) << "shown, so made";
    static_cast<mapping::LogicOptionEditor*> (invert)->getToggle().getButton().setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (test_support::runPostedMessages()) << "edits are told after the message that made them";
    ASSERT_TRUE (set->getMappingOptions (set->makeMapping (world.deck.play), 0, options));
    EXPECT_EQ (options.getObjectParameters ("invert").at ("on"), "on") << "an option edit reaches the mapping";

    mapper = nullptr;
    EXPECT_EQ (world.preset ("Toggler Button")->getNumCreatedOptionEditors(), 0) << "the editors go with the live mapper";
}

TEST_F (LiveMappingWindowTest, ChoosingAnotherDeviceMovesTheTrialMappingThere)
{
    control::DeviceChoiceList devices;
    devices.addChoice (1, "Deck 1");
    devices.addChoice (2, "Deck 2");
    auto& chooser = window->getDeviceChooser();
    chooser.fill (devices);
    static_cast<control::KeyboardEventPin*> (mapper->getInputPin())->set (KeyboardEvent (KeyPress ('T')));
    ASSERT_EQ (countOn (world.deck.play), 1);

    auto onSecond = world.deck.play;
    onSecond.setDevice (control::DeviceIndex ((std::uint8_t) 2));
    chooser.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (countOn (world.deck.play), 0);
    EXPECT_EQ (countOn (onSecond), 1) << "the engine's commands now aim at device 2";

    chooser.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (countOn (world.deck.play), 1) << "and back at device 1";
    EXPECT_EQ (countOn (onSecond), 0);
}

TEST (ChannelChooserTest, ListsTheDevicesAndSelectsTheCurrentOne)
{
    control::DeviceChoiceList devices;
    devices.addChoice (1, "Deck 1");
    devices.addChoice (2, "Deck 2");
    devices.setSelectedIndex (1);
    control::ChannelChooser chooser;
    chooser.fill (devices);
    EXPECT_EQ (chooser.getSelectedId(), 2);
    EXPECT_EQ (chooser.getSelectedDevice(), 2);
    chooser.setSelectedId (1, juce::dontSendNotification);
    EXPECT_EQ (chooser.getSelectedDevice(), 1);
    chooser.setSelectedId (0, juce::dontSendNotification);
    EXPECT_EQ (chooser.getSelectedDevice(), -1);
}

/** A device selector counting its refreshes. */
struct CountingSelector : control::IOSelector
{
    using IOSelector::IOSelector;
    void getSelection (juce::String&, juce::String&) const override {}
    void setInput (const juce::String&) override {}
    void setOutput (const juce::String&) override {}
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

TEST (IOSelectorTest, AnIntervalOfZeroNeverTicks)
{
    CountingSelector idle (0), ticking (5);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&ticking] { return ticking.refreshes >= 3; }));
    EXPECT_EQ (idle.refreshes, 0);
}

} // namespace live_mapping_window_test
