/*
 * Checks the rows that edit skin parameters: colour, button and check box. Each row is a change
 * broadcaster, and a RowListener counts what it sends. Changes come from the row, its swatch, the
 * popup's selector or a mouse click, and the posted messages must run before the count is read.
 * The tests that click place the row in the fixture's window.
 */
#include "maquillage/widgets/ColourPropertyComponent.h"
#include "maquillage/widgets/ColourSelectorComp.h"
#include "maquillage/widgets/ComponentButtonProperty.h"
#include "maquillage/widgets/ComponentCheckProperty.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"

using namespace maquillage;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

/** Counts change messages as the skin manager hears them, with what it reads of the row. */
struct RowListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        ++messages;
        last = source;
    }

    int messages = 0;
    // Kept for comparing with the address of a row, and not dereferenced.
    juce::ChangeBroadcaster* last = nullptr;
};

} // namespace

TEST (ColourRow, ReadsSixDigitsAsOpaqueAndEightWithTheirAlpha)
{
    const struct
    {
        // Six digits gain an alpha of ff, eight keep their own, even 00. An empty default takes
        // the row's first colour. In the last case "zz" has no hex digits and gives 0, while "#12"
        // gives 0x12 with no alpha added.
        const char *value, *defaultText;
        juce::uint32 colour, defaultColour;
    } cases[] = {
        { "222529", "", 0xff222529, 0xff222529 },
        { "80222529", "", 0x80222529, 0x80222529 },
        { "00ff0000", "336699", 0x00ff0000, 0xff336699 },
        // Texts a hand-edited skin may hold: they give some colour, never a crash.
        { "zz", "#12", 0x00000000, 0x00000012 },
    };

    for (const auto& c : cases)
    {
        ColourPropertyComponent row ("text color", true, c.value, c.defaultText);
        EXPECT_EQ (row.getColour(), juce::Colour (c.colour)) << c.value;
        EXPECT_EQ (row.getDefaultColour(), juce::Colour (c.defaultColour)) << c.value;
        EXPECT_EQ (row.getPreferredHeight(), 25);
    }
}

TEST (ColourRow, EveryChangeThroughTheSwatchReachesTheListenerAndResetRestoresTheDefault)
{
    ColourPropertyComponent row ("background color", true, "80102030", "");
    RowListener listener;
    row.addChangeListener (&listener);
    // Runs with the listener already attached, so a message left pending by the constructor would
    // be counted here.
    test_support::runPostedMessages();
    EXPECT_EQ (listener.messages, 0) << "the message sent while made reaches nobody";

    // The swatch keeps nothing: its operations are the row's.
    row.getEditor().setColour (juce::Colour (0xff00ff00));
    // Set before any message runs, so the listener hears once and finds the second colour in the
    // row.
    row.getEditor().setColour (juce::Colour (0xff0000ff));
    test_support::runPostedMessages();
    EXPECT_EQ (listener.messages, 1) << "changes in a row arrive as one message";
    EXPECT_EQ (listener.last, &row);
    EXPECT_EQ (row.getColour(), juce::Colour (0xff0000ff));
    EXPECT_EQ (row.getEditor().getColour(), row.getColour());

    row.getEditor().resetToDefault();
    test_support::runPostedMessages();
    EXPECT_EQ (listener.messages, 2);
    EXPECT_EQ (row.getColour(), juce::Colour (0x80102030)) << "an empty default is the first colour";
    // The listener was declared after the row and is destroyed before it, so it has to leave the
    // row's list while it still exists.
    row.removeChangeListener (&listener);
}

using ParameterRows = DisplayWidgetFixture;

TEST_F (ParameterRows, ThePopupsSelectorChangesTheRowsColour)
{
    ColourPropertyComponent row ("border color", false, "ff000000", "");
    RowListener listener;
    row.addChangeListener (&listener);
    // Holds a pointer to the row's swatch. Being declared after the row, it is destroyed first and
    // the pointer stays valid.
    ColourSelectorComp content (&row.getEditor(), false, false);
    content.setSize (300, 400);

    content.getSelector().setCurrentColour (juce::Colour (0xff20c040), juce::sendNotification);
    // Waits for the colour itself, because the selector's change may need more than one round of
    // messages to reach the row. For the same reason the message count below has just a lower
    // bound.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return row.getColour() == juce::Colour (0xff20c040); }, 60000));
    test_support::runPostedMessages();
    EXPECT_GE (listener.messages, 1);
    row.removeChangeListener (&listener);
}

TEST_F (ParameterRows, AButtonRowShowsItsLabelAndReportsClicks)
{
    ComponentButtonProperty row ("Dark preset", false);
    RowListener listener;
    row.addChangeListener (&listener);
    row.setBounds (0, 0, 300, 25);
    window.addAndMakeVisible (row);

    auto* button = dynamic_cast<juce::TextButton*> (row.getChildComponent (0));
    // Stops the test before a null button would be dereferenced, should the first child be of
    // another type.
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getButtonText(), "Dark preset");

    click (*button, button->getLocalBounds().getCentre());
    test_support::runPostedMessages();
    EXPECT_EQ (listener.messages, 1);
    EXPECT_EQ (listener.last, &row);
    row.removeChangeListener (&listener);
}

TEST_F (ParameterRows, ACheckRowReportsClicksAndRealChangesOnly)
{
    // Taken before the row exists and compared after the inner block has destroyed it. Comparing
    // with this count and not with 0 leaves room for rows that were alive before.
    const auto rows = ComponentCheckProperty::getLiveInstanceCount();
    {
        ComponentCheckProperty row (std::make_unique<juce::Value> (false), "Show meters", "on");
        RowListener listener;
        row.addChangeListener (&listener);
        row.setBounds (0, 0, 300, 25);
        // The window outlives the row. A JUCE component leaves its parent when it is destroyed, so
        // the end of the block needs no removal.
        window.addAndMakeVisible (row);
        EXPECT_EQ (row.getRowName(), "Show meters");

        // The value was made as false, so this is no change and must stay silent.
        row.setState (false);
        test_support::runPostedMessages();
        EXPECT_EQ (listener.messages, 0) << "the state it already has";

        row.setState (true);
        test_support::runPostedMessages();
        EXPECT_EQ (listener.messages, 1);
        EXPECT_TRUE (row.getState());

        auto* box = dynamic_cast<juce::ToggleButton*> (row.getChildComponent (0));
        ASSERT_NE (box, nullptr);
        EXPECT_TRUE (box->getToggleState());
        // The box is on at this point, so one click has to turn it off and send one more message.
        click (*box, box->getLocalBounds().getCentre());
        test_support::runPostedMessages();
        EXPECT_EQ (listener.messages, 2) << "a click toggles the value itself";
        EXPECT_FALSE (row.getState());
        row.removeChangeListener (&listener);
    }
    EXPECT_EQ (ComponentCheckProperty::getLiveInstanceCount(), rows);
}
