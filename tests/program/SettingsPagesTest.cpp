// The General, Autopilot and Video pages of the Preferences window: which rows each product shows,
// where, with which choices, and that a choice is stored at once.
#include "program/marlowfen/AutopilotSettings.h"
#include "program/marlowfen/GeneralSettings.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/SettingRowsComponent.h"
#include "services/settings/ListPropertyEditorComponent.h"
#include "services/settings/PropertyPage.h"
#include "services/settings/SettingsLabel.h"
#include "services/settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace settings_pages_test
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

// The pages are built from settings groups over one settings manager, with no window. The helpers
// turn a page into plain lists of labels and choices, so that a test can compare a whole page at
// once.
class PagesFixture : public ::testing::Test
{
protected:
    PagesFixture() { settingsManager.addProvider (provider); }
    ~PagesFixture() override { settingsManager.removeProvider (provider); }

    /** The page laid out 400 pixels wide. */
    static std::unique_ptr<marlowfen_engine::SettingRowsComponent> layOut (settings::SettingsGroup& group)
    {
        auto page = group.createComponent();
        auto* rows = dynamic_cast<marlowfen_engine::SettingRowsComponent*> (page.get());

        // The cast is checked before ownership is released, so a page of another type is still
        // freed and the caller gets null to assert on.
        if (rows == nullptr)
            return nullptr;

        page.release();
        // Setting the size lays out the rows; until then their positions mean nothing.
        rows->setSize (400, 600);
        return std::unique_ptr<marlowfen_engine::SettingRowsComponent> (rows);
    }

    /** The row labels' names (their settings' keys), top to bottom. */
    static juce::StringArray labelsOf (juce::Component& page)
    {
        juce::Array<juce::Component*> labels;

        for (auto* child : page.getChildren())
            if (dynamic_cast<settings::SettingsLabel*> (child) != nullptr)
                labels.add (child);

        // The order of child components is their stacking order and need not be the order on
        // screen, so the labels are sorted by their top edge. This relies on each row having its
        // own y.
        std::sort (labels.begin(), labels.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
        juce::StringArray names;

        for (auto* label : labels)
            names.add (label->getName());

        return names;
    }

    // The id must belong to a row of this page, and that row must be a list: a switch makes the
    // reference cast throw std::bad_cast.
    static juce::ComboBox& comboOf (marlowfen_engine::SettingRowsComponent& page, int id)
    {
        return dynamic_cast<settings::ListPropertyEditorComponent&> (*page.findEditor (id)).getComboBox();
    }

    static juce::StringArray itemsOf (juce::ComboBox& combo)
    {
        juce::StringArray items;

        for (int i = 0; i < combo.getNumItems(); ++i)
            items.add (combo.getItemText (i));

        return items;
    }

    // Flags that are not named keep their defaults. A name must be one that findFlag() knows,
    // because its result is written through directly.
    static program::Features featuresWith (std::initializer_list<std::pair<const char*, bool>> flags)
    {
        program::Features features;

        for (const auto& [name, on] : flags)
            *features.findFlag (name) = on;

        return features;
    }

    // Declared before the manager so that it outlives it.
    marlowfen_engine::MarlowfenSettingsProvider provider { 0, juce::File() };
    settings::SettingsManager settingsManager;
};

} // namespace settings_pages_test

using namespace settings_pages_test;

// The two products differ in their rows and also in the choices within a row: the first has seven
// rows and two exclusive modes, the second nine rows and four modes.
TEST_F (PagesFixture, TheGeneralPageShowsTheRowsOfTheProductInOrder)
{
    const struct
    {
        program::Features features;
        juce::StringArray keys;
        int exclusiveChoices;
    } cases[] = {
        { featuresWith ({ { "Calderwave", true }, { "AudioPluginSpec", false }, { "Drumming", false } }),
          { "Show Tooltips", "Exclusive Column Mode", "One Shot Retrigger Mode", "Master Clock Num Beats", "Display Ableton Link button",
            "Metronome Sound", "Focus Pad On Play" },
          2 },
        { featuresWith ({ { "Calderwave", false }, { "AudioPluginSpec", true }, { "Drumming", true } }),
          { "Show Tooltips", "Exclusive Column Mode", "One Shot Retrigger Mode", "Master Clock Num Beats", "ADSR edit snap",
            "Sync with Host", "Drum Pad Recording Mode", "Metronome Sound", "Focus Pad On Play" },
          4 },
    };

    for (const auto& c : cases)
    {
        // The group stays alive as long as the page made from it, and both cases share the
        // fixture's settings.
        marlowfen_engine::GeneralSettings group (settingsManager, c.features);
        EXPECT_EQ (group.getName(), "General");
        auto page = layOut (group);
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (labelsOf (*page), c.keys);
        EXPECT_EQ (comboOf (*page, Ids::exclusiveColumnMode).getNumItems(), c.exclusiveChoices);

        // Rows 50 pixels apart; switches 30 wide at the right edge, lists 110.
        EXPECT_EQ (page->findEditor (Ids::showTooltips)->getBounds(), juce::Rectangle<int> (360, 15, 30, 30));
        // Both kinds of editor end ten pixels from the right edge: 280 + 110 and 360 + 30 are both
        // 390. The second row's top is 15 + 50 = 65.
        EXPECT_EQ (page->findEditor (Ids::exclusiveColumnMode)->getBounds(), juce::Rectangle<int> (280, 65, 110, 30));
        // The last row shows that none is missing or left as a gap: with seven rows it starts at
        // 15 + 50 * 6 = 315, with nine at 415.
        EXPECT_EQ (page->findEditor (Ids::focusPadOnPlay)->getY(), 15 + 50 * (c.keys.size() - 1));
    }
}

// The link is tested both ways: a choice in the list reaches the stored setting, and a stored
// value moves the selection.
TEST_F (PagesFixture, ChoosingColumnStoresItsIndexAndAStoredChangeShows)
{
    marlowfen_engine::GeneralSettings group (settingsManager, featuresWith ({ { "Calderwave", true } }));
    auto page = layOut (group);
    auto& exclusive = comboOf (*page, Ids::exclusiveColumnMode);
    EXPECT_EQ (itemsOf (exclusive), (juce::StringArray { "Grid", "Column" }));

    // Both indexes are chosen in turn, so whichever is the default, at least one choice is a real
    // change.
    exclusive.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (settingsManager.copyValue (Ids::exclusiveColumnMode).getInt(), 0);
    exclusive.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (settingsManager.copyValue (Ids::exclusiveColumnMode).getInt(), 1);

    auto& metronome = comboOf (*page, Ids::metronomeSound);
    EXPECT_EQ (itemsOf (metronome), (juce::StringArray { "Beep", "Ping Hi", "Rim Shot", "Zen Wood" }));
    // The selection is read straight after setValue(), with no messages run, so the editor must
    // follow at once.
    settingsManager.setValue (Ids::metronomeSound, settings::PropertyValue (3));
    EXPECT_EQ (metronome.getSelectedItemIndex(), 3);
}

TEST_F (PagesFixture, TheAutopilotPageListsThePatternsTheSpeedsInBeatsAndThePadCounts)
{
    // Counts the calls for the pattern names. The callback holds it by reference, so it has to be
    // declared before the group.
    int asked = 0;
    marlowfen_engine::AutopilotSettings group (settingsManager, [&asked]
    {
        ++asked;
        return juce::StringArray { "Line", "Bounce", "Random" };
    }, 8);
    EXPECT_EQ (group.getName(), "Autopilot");
    EXPECT_EQ (asked, 0) << "the patterns are asked for when a page is made";

    auto page = layOut (group);
    // Making the page asks exactly once.
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (labelsOf (*page), (juce::StringArray { "Autopilot Pattern", "Autopilot Advance Speed", "Autopilot Max Number of Playing Pads" }));
    EXPECT_EQ (itemsOf (comboOf (*page, Ids::autopilotPattern)), (juce::StringArray { "Line", "Bounce", "Random" }));

    auto& speed = comboOf (*page, Ids::autopilotAdvanceSpeed);
    // Each speed doubles the one before, so index 1, the default, is 8 beats.
    EXPECT_EQ (itemsOf (speed), (juce::StringArray { "4 beats", "8 beats", "16 beats", "32 beats", "64 beats", "128 beats" }));
    EXPECT_EQ (speed.getText(), "8 beats") << "the default is the second speed";

    auto& pads = comboOf (*page, Ids::autopilotMaxNumberOfPlayingPads);
    // The 8 given to the group sets the length of this list.
    EXPECT_EQ (itemsOf (pads), (juce::StringArray { "1", "2", "3", "4", "5", "6", "7", "8" }));
    pads.setSelectedItemIndex (7, juce::sendNotificationSync);
    // The index is stored, not the number shown: choosing "8" stores 7, so a reader of the setting
    // has to add one.
    EXPECT_EQ (settingsManager.copyValue (Ids::autopilotMaxNumberOfPlayingPads).getInt(), 7);
    // Third row: 15 + 2 * 50 = 115.
    EXPECT_EQ (page->findEditor (Ids::autopilotMaxNumberOfPlayingPads)->getBounds(), juce::Rectangle<int> (280, 115, 110, 30));
}

// On the Video page and on the page that finds any setting by its words.
TEST_F (PagesFixture, TheVideoPageNamesOutputSharingForTheSharedMemorySenderItIs)
{
    const std::unique_ptr<settings::PropertyPage> pages[] = { settingsManager.createPage ("Video", "General"),
                                                              settingsManager.createSearchablePage() };
    for (const auto& page : pages)
    {
        juce::StringArray texts;

        // The texts are gathered and not the names, because a label's name is its setting's key,
        // and that key keeps the old word.
        for (auto* child : page->getChildren())
            if (auto* label = dynamic_cast<settings::SettingsLabel*> (child))
                texts.add (label->getText());

        EXPECT_TRUE (texts.contains ("Shared-memory output:")) << texts.joinIntoString (" | ");
        // Joining the texts lets one check, in any letter case, cover all the labels on the page.
        EXPECT_FALSE (texts.joinIntoString (" ").containsIgnoreCase ("spout")) << "the other platform's product is named";
    }
    EXPECT_EQ (settingsManager.getSetting (Ids::spoutOutput)->getKey(), "Spout output") << "stored files keep the key";
}
