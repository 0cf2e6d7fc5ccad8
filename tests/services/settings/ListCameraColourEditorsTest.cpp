/*
 * Drives the filter list, camera, colour and radio toggle editors through their widgets and
 * compares the PropertyValue behind them, in both directions. A write to the value from the test
 * shows in the widget at once, so those checks follow directly. Clicks and colour changes travel
 * as posted messages instead, so the tests run the dispatch loop for some milliseconds before they
 * look at the value. The transitions fixture builds a new value and list for each test, so no
 * stored choice carries over.
 */
#include "services/settings/CameraPreviewEditorComponent.h"
#include "services/settings/CameraPropertyEditor.h"
#include "services/settings/ColourPropertyEditorComponent.h"
#include "services/settings/ColourPropertyValue.h"
#include "services/settings/EnumerablePropertyEditorComponent.h"
#include "services/settings/FilterMaskListComponent.h"
#include "services/settings/FilterMaskListPropertyEditor.h"

#include <gtest/gtest.h>

namespace list_camera_colour_editors_test
{

using settings::FilterMaskListComponent;
using settings::PropertyValue;

juce::String transitionsDocument (std::initializer_list<std::pair<const char*, bool>> entries)
{
    std::vector<juce::StringPairArray> list;

    for (const auto& [name, selected] : entries)
    {
        juce::StringPairArray transition (false);
        transition.set ("friendlyName", name);
        transition.set ("uri", juce::String ("shader://") + name);
        transition.set ("selected", selected ? "1" : "0");
        transition.set ("icon", "");
        list.push_back (transition);
    }

    return FilterMaskListComponent::writeDocument (list);
}

// Joins the selected flags in document order, so one string shows the whole choice: "011" means
// that the first transition is off and the other two are on. A text without transitions gives an
// empty string.
juce::String selectedOf (const PropertyValue& value)
{
    juce::String flags;

    for (const auto& transition : FilterMaskListComponent::readDocument (value.getString()))
        flags << transition["selected"];

    return flags;
}

// The list box has components only for rows it currently shows, so the result is null for a row
// that is absent or scrolled away.
juce::ToggleButton* rowToggle (FilterMaskListComponent& list, int row)
{
    return dynamic_cast<juce::ToggleButton*> (list.getListBox().getComponentForRowNumber (row));
}

// The value is declared before the list because the list is built on it and has to be destroyed
// first.
struct TransitionsEditor : testing::Test
{
    TransitionsEditor()
    {
        // Without a size the list box shows no rows, and rowToggle would find nothing.
        list.setBounds (0, 0, 540, 380);
        list.getListBox().updateContent();
    }

    PropertyValue value { transitionsDocument ({ { "Cut", false }, { "Fade", true }, { "Wipe", false } }) };
    FilterMaskListComponent list { value };
};

TEST_F (TransitionsEditor, TheLastTickedTransitionCannotBeUnticked)
{
    EXPECT_TRUE (value.getString().startsWith ("<?xml"));
    const auto before = value.getString();
    auto* fade = rowToggle (list, 1);
    ASSERT_NE (fade, nullptr);
    EXPECT_EQ (fade->getButtonText(), "Fade");
    EXPECT_TRUE (fade->getToggleState());

    // Fade is the only ticked entry, so the click has to leave both the toggle and the whole
    // stored text as they were.
    fade->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_TRUE (fade->getToggleState());
    EXPECT_EQ (value.getString(), before);

    // With Wipe ticked as well, the flags go from "010" to "011".
    rowToggle (list, 2)->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (selectedOf (value), "011");
}

TEST_F (TransitionsEditor, SelectNoneKeepsTheFirstAndSelectAllTicksEvery)
{
    // Only Fade was ticked, so "100" shows that the first entry gets switched on, not that the
    // earlier choice is kept.
    list.getSelectNoneButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (selectedOf (value), "100");
    EXPECT_TRUE (rowToggle (list, 0)->getToggleState());

    list.getSelectAllButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (selectedOf (value), "111");

    // Reset stores the plain word "reload" in place of a document. It holds no transitions, so the
    // model drops to zero rows.
    list.getResetButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (value.getString(), "reload");
    EXPECT_EQ (list.getListBox().getModel()->getNumRows(), 0);

    // A change made elsewhere shows at once.
    value.setString (transitionsDocument ({ { "Spin", true } }));
    // No dispatch loop runs between the write and this check: the row has to be rebuilt inside
    // setString.
    EXPECT_EQ (rowToggle (list, 0)->getButtonText(), "Spin");
}

TEST (TransitionsDocument, HostileTextsGiveNoTransitions)
{
    // Covers a plain word, a cut-off tag, a wrong root element, text before the root, and 100000
    // nested elements that are not closed. A reader that recursed once per level could run out of
    // stack on the last. The message is cut to 80 characters because that text is 1.3 million
    // long.
    for (const auto& text : std::initializer_list<juce::String> {
             "", "reload", "<transitions", "<other><transition friendlyName=\"x\"/></other>",
             "junk <transitions><transition friendlyName=\"x\"/></transitions>",
             juce::String::repeatedString ("<transitions>", 100000) })
        EXPECT_TRUE (FilterMaskListComponent::readDocument (text).empty()) << text.substring (0, 80);

    PropertyValue empty { juce::String() };
    const auto editor = settings::FilterMaskListPropertyEditor().createComponent (empty);
    EXPECT_EQ (editor->getWidth(), 540);
}

TEST (CameraEditor, ListsVideoDevicesAndReadsTheChoice)
{
    juce::TemporaryFile temporary;
    const auto folder = temporary.getFile();
    folder.createDirectory();

    EXPECT_TRUE (settings::CameraPreviewEditorComponent::listCameras (folder).isEmpty());

    for (const char* name : { "video10", "video2", "video0", "videox", "vide", "audio0" })
        folder.getChildFile (name).create();

    // The names come back in numeric order, where plain text order would put video10 before
    // video2. Names without the video prefix or without a number after it are left out.
    EXPECT_EQ (settings::CameraPreviewEditorComponent::listCameras (folder), juce::StringArray ({ "video0", "video2", "video10" }));

    // The index is the low byte: 0x0402 gives 0x02. 0x0402 and 0x0102 share that byte but differ
    // below, so the preview decision depends on the bits above it.
    EXPECT_EQ (settings::CameraPreviewEditorComponent::getDeviceIndex (0x0402), 2);
    EXPECT_FALSE (settings::CameraPreviewEditorComponent::isPreviewAllowed (0x0402));
    EXPECT_TRUE (settings::CameraPreviewEditorComponent::isPreviewAllowed (0x0102));
    EXPECT_TRUE (settings::CameraPreviewEditorComponent::isPreviewAllowed (0x00ff));

    PropertyValue value (0x0402);
    settings::CameraPreviewEditorComponent editor (value, folder);
    editor.setBounds (0, 0, 540, 320);
    // The index counts positions in the sorted list, not device numbers: index 2 of video0,
    // video2, video10 is video10.
    EXPECT_TRUE (editor.getShownCamera().startsWith ("/dev/video10"));
    EXPECT_TRUE (editor.getPropertiesButton().isVisible());

    value.setInt (0);
    EXPECT_EQ (editor.getShownCamera(), "/dev/video0");
    // The folder has to be gone before the second editor is built, so that it finds no cameras and
    // hides its properties button.
    folder.deleteRecursively();

    PropertyValue none (0);
    settings::CameraPreviewEditorComponent without (none, folder);
    EXPECT_TRUE (without.getCameras().isEmpty());
    EXPECT_FALSE (without.getPropertiesButton().isVisible());
    EXPECT_EQ (settings::CameraPropertyEditor().getPreferredHeight(), 320);
}

TEST (ColourEditor, ShowsAndStoresTheColour)
{
    PropertyValue value (settings::ColourPropertyValue (juce::Colour (0xff4169e1)));
    settings::ColourPropertyEditorComponent editor (value, juce::ColourSelector::showColourspace);
    editor.setBounds (0, 0, 300, 300);
    EXPECT_EQ (editor.getSelector().getCurrentColour(), juce::Colour (0xff4169e1));
    // A margin of 4 pixels on each side leaves 300 - 2 * 4 = 292.
    EXPECT_EQ (editor.getSelector().getBounds(), juce::Rectangle<int> (4, 4, 292, 292));

    editor.getSelector().setCurrentColour (juce::Colour (0xff102030));
    // The selector reports its change through a posted message, so the value is stored only once
    // the loop has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    const auto* stored = dynamic_cast<const settings::ColourPropertyValue*> (value.getCustom());
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getColour(), juce::Colour (0xff102030));

    value.setCustom (settings::ColourPropertyValue (juce::Colours::red));
    EXPECT_EQ (editor.getSelector().getCurrentColour(), juce::Colours::red);
}

TEST (RadioToggles, IntAndStringSettings)
{
    PropertyValue outOfRange (7);
    // Three names but one tooltip: the toggles past the end of the tooltip list get none.
    settings::EnumerablePropertyEditorComponent ints (outOfRange, { "Low", "Mid", "High" }, { "only one tip" }, true);
    EXPECT_EQ (outOfRange.getInt(), 0);   // the first toggle is switched on and 0 written back
    EXPECT_TRUE (ints.getToggle (0).getToggleState());
    EXPECT_TRUE (ints.getToggle (1).getTooltip().isEmpty());
    ints.setBounds (0, 0, 100, 90);
    // The last constructor argument was true, so the toggles are stacked: 90 / 3 = 30 pixels each,
    // and the third starts at 60.
    EXPECT_EQ (ints.getToggle (2).getY(), 60);

    ints.getToggle (2).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (outOfRange.getInt(), 2);

    PropertyValue text (juce::String ("B"));
    // A string setting is matched by the toggle's name and stores that name. With false the
    // toggles stand side by side, so the second starts at 200 / 2 = 100.
    settings::EnumerablePropertyEditorComponent strings (text, { "A", "B" }, { "first", "second" }, false);
    strings.setBounds (0, 0, 200, 20);
    EXPECT_TRUE (strings.getToggle (1).getToggleState());
    EXPECT_EQ (strings.getToggle (0).getTooltip(), "first");
    EXPECT_EQ (strings.getToggle (1).getX(), 100);

    strings.getToggle (0).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (text.getString(), "A");
}

} // namespace list_camera_colour_editors_test
