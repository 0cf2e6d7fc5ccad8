/*
 * Checks the panel that shows a preset's option editors and the selector that lists the presets,
 * both fed by one shared list model. Selecting a row or replacing the list goes through the model,
 * which tells its listeners, while an edit in an option editor goes to the panel showing it and
 * from there to the model's listeners. Edits and selections from another thread are finished by a
 * posted message, so the tests look once before and once after running the message loop. Layout
 * and colours are checked by exact bounds and by pixels of painted images.
 */
#include "mapping/PresetOptionsViewport.h"
#include "mapping/PresetSelector.h"
#include "mapping/options/LogicOptionEditor.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace preset_options_panel_test
{

/** A preset of on/off options "a", "b"..., and maybe an extra one. */
class SwitchesPreset : public mapping::MappingPreset
{
public:
    // The id follows from the number of options, 2 options giving 3, so presets in one list need
    // different counts to have different ids.
    SwitchesPreset (const juce::String& name, int numOptions, bool withExtra)
        : mapping::MappingPreset (name, lube::Id ((std::uint64_t) numOptions + 1), {}), options (numOptions)
    {
        // The extra editor is not part of getNumOptions: a preset with 3 options and an extra puts
        // 4 editors on the panel.
        if (withExtra)
            extra = std::make_unique<mapping::LogicOptionEditor> ("EXTRA", "extra");
    }

    int getInputKind() const override { return buttonInput; }
    int getTargetKind() const override { return logicTarget; }
    int getNumOptions() const override { return options; }
    void storeOptions (mapping::PresetSettings&) const override {}
    void loadOptions (const mapping::PresetSettings&) override {}
    bool hasExtraOptionEditor() const override { return extra != nullptr; }
    // The preset keeps ownership; the result is null when it was built without an extra.
    mapping::MappingOptionEditor* getExtraOptionEditor() override { return extra.get(); }

    // Index 1 gives the title "OPTION 1" and the name "b".
    mapping::MappingOptionEditor* createOptionEditor (int index) override
    {
        return new mapping::LogicOptionEditor ("OPTION " + juce::String (index), juce::String::charToString ((juce::juce_wchar) ('a' + index)));
    }

    /** The switch of the shown option editor at the index. */
    juce::ToggleButton& switchOf (int index) { return static_cast<mapping::LogicOptionEditor*> (getOptionEditor (index))->getToggle().getButton(); }

private:
    const int options;
    std::unique_ptr<mapping::LogicOptionEditor> extra;
};

/** A fixed list of presets. */
class Presets : public mapping::PresetListModel
{
public:
    // The list is stored before refresh publishes it, so the model is filled as soon as it is
    // built.
    explicit Presets (std::vector<core::Ref<mapping::MappingPreset>> all) : listed (std::move (all)) { refresh(); }
    void refresh() override { setPresets (listed); }

    void list (std::vector<core::Ref<mapping::MappingPreset>> others)
    {
        listed = std::move (others);
        refresh();
    }

private:
    std::vector<core::Ref<mapping::MappingPreset>> listed;
};

/** Every notice of a preset list, in order. */
struct Notices : mapping::MappingPresetListener
{
    // Adds itself here and removes itself in the destructor, so the model has to outlive it.
    explicit Notices (mapping::PresetListModel& list) : model (list) { model.addListener (this); }
    ~Notices() override { model.removeListener (this); }

    void presetChanged (mapping::MappingPreset* preset) override { selected.push_back (preset); }
    void presetOptionsChanged (mapping::MappingPreset* preset) override { edited.push_back (preset); }

    mapping::PresetListModel& model;
    // Pointers for comparison, without ownership. A null in selected stands for "no preset".
    std::vector<mapping::MappingPreset*> selected, edited;
};

class PresetOptionsPanelTest : public ::testing::Test
{
protected:
    core::Ref<SwitchesPreset> two { new SwitchesPreset ("Two", 2, false) };
    core::Ref<SwitchesPreset> four { new SwitchesPreset ("Four", 3, true) };
    // Must come before the notices and the view, which both refer to it. As the notices are added
    // later, the first selection, made while the list is filled, is not recorded.
    Presets presets { { two, four } };
    Notices notices { presets };
    mapping::PresetOptionsViewport view { presets };
};

TEST_F (PresetOptionsPanelTest, ChoosingTheSamePresetAgainIsToldOnlyWhenForced)
{
    presets.select (1);
    presets.select (1);
    EXPECT_EQ (notices.selected, (std::vector<mapping::MappingPreset*> { four.get() }));

    // Forcing repeats the notice even though row 1 is already selected. Rows -1 and 7 both lie
    // outside the two rows, and each gives its own null.
    presets.select (1, true);
    presets.select (-1, true);
    presets.select (7, true);
    EXPECT_EQ (notices.selected, (std::vector<mapping::MappingPreset*> { four.get(), four.get(), nullptr, nullptr }))
        << "a row outside the list forced is no preset";
}

TEST_F (PresetOptionsPanelTest, OptionEditorsStandSideBySideCentredOrScrolled)
{
    // The title and the gap below it take 25 pixels, which leaves 220 of the 245 for the view.
    view.setSize (500, 245);
    EXPECT_EQ (view.getViewport().getBounds(), juce::Rectangle<int> (0, 25, 500, 220)) << "under the title";
    view.showPreset (four.get());
    ASSERT_EQ (view.getOptionsEditor().getNumChildComponents(), 4) << "three options and the extra editor, last";
    EXPECT_EQ (view.getOptionsEditor().getChildComponent (3), four->getExtraOptionEditor());
    // Four columns of 150 make 600, wider than the 500 shown, so the horizontal scroll bar takes
    // its thickness off the height.
    const auto height = 220 - view.getViewport().getScrollBarThickness();
    EXPECT_EQ (view.getOptionsEditor().getBounds(), juce::Rectangle<int> (0, 0, 600, height)) << "room left for the scroll bar";

    // Each editor sits in its 150-pixel column with a margin of 5 on every side, so editor 2
    // starts at 5 + 300 = 305 and is 140 wide.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (view.getOptionsEditor().getChildComponent (i)->getBounds(), juce::Rectangle<int> (5 + 150 * i, 5, 140, height - 10)) << i;

    EXPECT_TRUE (view.getViewport().getHorizontalScrollBar().isVisible());
    EXPECT_FALSE (view.getViewport().getVerticalScrollBar().isVisible());

    // Two columns in 500 pixels: 100 pixels each side, wherever the view was scrolled.
    view.getViewport().setViewPosition (80, 0);
    view.showPreset (two.get());
    EXPECT_EQ (four->getOptionEditor (0)->getParentComponent(), nullptr) << "the other preset's editors are let go";
    ASSERT_EQ (view.getOptionsEditor().getNumChildComponents(), 2);
    // The content's own x is added because scrolling moves the content to the left. A scroll of 80
    // left over from the other preset would give 25 and not 105.
    EXPECT_EQ (view.getOptionsEditor().getChildComponent (0)->getBoundsInParent().getX() + view.getOptionsEditor().getX(), 105);
    // 100 pixels of margin, one column of 150 and the inset of 5 make 255. Without a scroll bar
    // the full 220 less 10 remains as height.
    EXPECT_EQ (view.getOptionsEditor().getChildComponent (1)->getBounds(), juce::Rectangle<int> (255, 5, 140, 210));

    // The two columns need 300 pixels, more than the 200 now available, so the margin goes and the
    // scroll bar takes its height again.
    view.setSize (200, 245);
    EXPECT_EQ (view.getOptionsEditor().getChildComponent (0)->getBounds(), juce::Rectangle<int> (5, 5, 140, height - 10))
        << "too narrow to centre: scrolled, with room for the scroll bar";

    view.showPreset (nullptr);
    EXPECT_EQ (view.getOptionsEditor().getNumChildComponents(), 0);
}

TEST_F (PresetOptionsPanelTest, EditsOfOneMessageAreToldOnceAfterItAndNeverForAPresetNoLongerShown)
{
    view.setSize (500, 245);
    view.showPreset (two.get());

    // True goes to option 0 and false to option 1, so the third set repeats the first. However
    // many of the three count as edits, one notice is expected.
    for (auto on : { true, false, true })
        two->switchOf (on ? 0 : 1).setToggleState (on, juce::sendNotificationSync);

    EXPECT_TRUE (notices.edited.empty()) << "told after the message, not during it";
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (notices.edited, (std::vector<mapping::MappingPreset*> { two.get() }));

    // A window confirming in the same message sends the edit at once.
    two->switchOf (1).setToggleState (true, juce::sendNotificationSync);
    // No message has run since the edit, so the second entry can come from this call alone. The
    // list checked further down shows that it is not sent again later.
    view.sendPendingEdit();
    EXPECT_EQ (notices.edited.size(), 2u);

    // Still pending when the panel turns to the other preset, so it is dropped: the list below
    // gains an entry for the other preset but no third one for this one.
    two->switchOf (0).setToggleState (false, juce::sendNotificationSync);
    view.showPreset (four.get());
    four->switchOf (2).setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (notices.edited, (std::vector<mapping::MappingPreset*> { two.get(), two.get(), four.get() }));

    // The panel goes with an edit pending, as a window closed in the same message would.
    four->switchOf (1).setToggleState (true, juce::sendNotificationSync);
    {
        // A second panel on the same model is destroyed at the end of this block with its edit
        // unsent. Running the messages afterwards must neither reach the dead panel nor deliver
        // that edit.
        mapping::PresetOptionsViewport closing (presets);
        closing.showPreset (two.get());
        two->switchOf (0).setToggleState (true, juce::sendNotificationSync);
    }
    // Drops the first panel's pending edit as well, so the count stays at 3.
    view.showPreset (nullptr);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (notices.edited.size(), 3u);
    // The panel that last showed this editor is gone, so a callback left in place would be called
    // on a destroyed object here.
    two->switchOf (0).setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (two->getOptionEditor (0)->onValuesChanged, nullptr) << "no panel hears an editor it no longer shows";
}

TEST_F (PresetOptionsPanelTest, AClickedSwitchIsToldOnce)
{
    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    view.setSize (500, 245);
    view.showPreset (two.get());
    editors_test::ShownOnScreen screen (view, { 300, 300 });
    // The height comes from the panel's layout, so the click aims at the middle of whatever the
    // switch was given.
    ASSERT_TRUE (screen.click (two->switchOf (1), { 10, two->switchOf (1).getHeight() / 2 }, 1, [&] { return ! notices.edited.empty(); }));
    EXPECT_TRUE (two->switchOf (1).getToggleState());
    // Runs what is still posted, so that a second notice for the same click would show in the
    // comparison below.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (notices.edited, (std::vector<mapping::MappingPreset*> { two.get() }));
}

TEST_F (PresetOptionsPanelTest, ASelectionMadeOnAnotherThreadIsShownOnTheMessageThread)
{
    mapping::PresetSelector selector (presets);
    selector.setSize (200, 100);
    presets.select (0);
    EXPECT_EQ (selector.getListBox().getSelectedRow(), 0);

    // Joining first makes sure the selection has been made. Row 0 below then means that the list
    // box waits for its message, not that the thread has yet to run.
    std::thread device ([this] { presets.select (1); });
    device.join();
    EXPECT_EQ (selector.getListBox().getSelectedRow(), 0) << "the list box is left to the message thread";
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (selector.getListBox().getSelectedRow(), 1);
}

TEST_F (PresetOptionsPanelTest, ANewListKeepsItsPresetQuietlyOrOffersItsFirstOne)
{
    core::Ref<SwitchesPreset> one { new SwitchesPreset ("One", 1, false) };
    mapping::PresetSelector selector (presets);
    EXPECT_EQ (presets.getSelectedPreset(), two.get()) << "a list starts on its first preset";
    presets.select (1);
    // Forgets the notice of the selection just made, so that what follows comes from replacing the
    // list.
    notices.selected.clear();

    // Another preset takes row 0, but the selected one is still in the list, so it stays selected
    // without a notice.
    presets.list ({ one, four });
    EXPECT_TRUE (notices.selected.empty()) << "the selected preset is still listed";
    EXPECT_EQ (presets.getSelectedRow(), 1);
    EXPECT_EQ (selector.getListBox().getSelectedRow(), 1) << "the list follows the preset's new row";

    // The selected preset is missing from this list, so the selection falls back to row 0.
    presets.list ({ two, one });
    EXPECT_EQ (notices.selected, (std::vector<mapping::MappingPreset*> { two.get() })) << "told once, of the first preset";
    EXPECT_EQ (selector.getListBox().getSelectedRow(), 0);

    // The first empty list takes the selection from a preset to none and is told. The second
    // changes nothing and must not add another null.
    presets.list ({});
    presets.list ({});
    EXPECT_EQ (notices.selected, (std::vector<mapping::MappingPreset*> { two.get(), nullptr })) << "nothing left, told once";
    EXPECT_EQ (selector.getListBox().getSelectedRow(), -1);

    // Coming from no selection, a filled list offers its first preset again.
    presets.list ({ one });
    EXPECT_EQ (notices.selected.back(), one.get());
    EXPECT_EQ (selector.getListBox().getSelectedRow(), 0);
}

TEST_F (PresetOptionsPanelTest, ThePanelsAreTitledAndTheViewIsPaintedOnThePanelsOwnColour)
{
    mapping::PresetSelector selector (presets);
    selector.setSize (200, 100);
    EXPECT_EQ (selector.getTitle().getText(), "Available Presets");
    EXPECT_EQ (selector.getTitle().getBounds(), juce::Rectangle<int> (0, 0, 200, 20));
    EXPECT_EQ (selector.getListBox().getBounds(), juce::Rectangle<int> (0, 25, 200, 75));
    EXPECT_FALSE (selector.getListBox().getWantsKeyboardFocus());

    EXPECT_EQ (view.getTitle().getText(), "Preset Options");
    view.setSize (100, 60);
    EXPECT_EQ (view.getTitle().getBounds(), juce::Rectangle<int> (0, 0, 100, 20));

    // A colour given to a window around the panel is not the panel's.
    juce::Component window;
    window.setColour (juce::ListBox::backgroundColourId, juce::Colours::red);
    // The view belongs to the fixture and outlives this window; JUCE detaches the children of a
    // component that is destroyed.
    window.addAndMakeVisible (view);
    view.setColour (juce::ListBox::backgroundColourId, juce::Colours::blue);
    // The title ends at y = 20 and the view starts at 25, so y = 22 falls in the gap that shows
    // the panel's background, and y = 40 falls inside the view.
    const auto paintedBlue = view.createComponentSnapshot (view.getLocalBounds(), false).convertedToFormat (juce::Image::ARGB);
    EXPECT_EQ (paintedBlue.getPixelAt (50, 22), juce::Colours::blue) << "between the title and the view";
    EXPECT_EQ (paintedBlue.getPixelAt (50, 40), juce::Colours::black) << "the empty view";

    // With its own colour removed, the panel has to fall back to the look and feel and not to the
    // red of the window around it.
    view.removeColour (juce::ListBox::backgroundColourId);
    const auto painted = view.createComponentSnapshot (view.getLocalBounds(), false).convertedToFormat (juce::Image::ARGB);
    EXPECT_EQ (painted.getPixelAt (50, 22), view.getLookAndFeel().findColour (juce::ListBox::backgroundColourId));
}

TEST_F (PresetOptionsPanelTest, TheSelectedRowIsWhiteWithItsNameInOrangeAndTheOthersBlack)
{
    // Paints a row straight through the model, without a list box. The image starts fully
    // transparent, so a pixel that nothing painted keeps an alpha of 0.
    const auto paintRow = [this] (int row, bool selected) {
        juce::Image image (juce::Image::ARGB, 200, 20, true);
        juce::Graphics g (image);
        presets.paintListBoxItem (row, g, 200, 20, selected);
        return image;
    };

    const auto selected = paintRow (0, true), other = paintRow (1, false);
    // A pixel in the corner shows the row's background, clear of the name.
    EXPECT_EQ (selected.getPixelAt (1, 1), juce::Colours::white);
    EXPECT_EQ (other.getPixelAt (1, 1), juce::Colours::black);

    // Text is smoothed at its edges: some pixel of the name comes near its colour.
    const auto hasPixelNear = [] (const juce::Image& image, juce::Colour colour) {
        // Adds up the differences of the three channels. A pixel of 250, 150, 20 is 5 + 15 + 20 =
        // 40 away from the orange and counts as near, while the white background is 90 + 255 = 345
        // away and does not.
        const auto near = [colour] (juce::Colour c) {
            return std::abs (c.getRed() - colour.getRed()) + std::abs (c.getGreen() - colour.getGreen())
                       + std::abs (c.getBlue() - colour.getBlue()) < 60;
        };

        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (near (image.getPixelAt (x, y)))
                    return true;

        return false;
    };

    EXPECT_TRUE (hasPixelNear (selected, juce::Colour (255, 165, 0))) << "the name, in orange";
    EXPECT_TRUE (hasPixelNear (other, juce::Colours::white)) << "the name, in white";
    // Row 2 is the first one past the two presets, and it must stay unpainted even when it is
    // passed as selected.
    EXPECT_EQ (paintRow (2, true).getPixelAt (1, 1).getAlpha(), 0) << "no row past the list";
}

} // namespace preset_options_panel_test
