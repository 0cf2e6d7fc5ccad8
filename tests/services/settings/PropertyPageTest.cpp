/*
 * Checks how property pages place, filter and label their rows, first with rows added by hand and
 * then with pages a SettingsManager builds from a provider. Rows have no accessor of their own, so
 * the helpers find labels and editors by their position among the page's children. Layout is
 * checked against exact pixels, so a changed margin or row gap shows up in several tests. Searches
 * and clicks are posted, so these tests run the message loop before they look at the result.
 */
#include "services/babylon/Languages.h"
#include "services/babylon/Localisation.h"
#include "services/settings/BoolPropertyEditor.h"
#include "services/settings/ListPropertyEditor.h"
#include "services/settings/SearchablePropertyPage.h"
#include "services/settings/SettingButton.h"
#include "services/settings/SettingsManager.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace property_page_test
{

using settings::PropertyValue;

/** An editor of a fixed size, named so that searches can find it. */
std::unique_ptr<juce::Component> fixedEditor (int width, int height, const juce::String& name = {})
{
    // The size set here matters: the page keeps an editor's proportions when it fits it into a
    // row.
    auto editor = std::make_unique<juce::Component> (name);
    editor->setSize (width, height);
    return editor;
}

/** The children of the rows, after the page's own (the search box). Each row adds its editor, then its label. */
int firstRowChild (juce::Component& page)
{
    // The search box is child 0 of a searchable page and moves the rows up by one. Row 1 there has
    // its editor at 1 + 2 = 3 and its label at 4.
    return dynamic_cast<settings::SearchablePropertyPage*> (&page) != nullptr ? 1 : 0;
}

// The row has to exist, as the child pointer is dereferenced unchecked.
juce::Component& labelOf (juce::Component& page, int row)
{
    return *page.getChildComponent (firstRowChild (page) + row * 2 + 1);
}

juce::Component& editorOf (juce::Component& page, int row)
{
    return *page.getChildComponent (firstRowChild (page) + row * 2);
}

TEST (PropertyPage, RowsSplitTheWidthAndStackWithTheirHeights)
{
    PropertyValue choice (0);
    settings::PropertyPage page;

    page.addProperty ("Quality", "How good", settings::ListPropertyEditor ({ "a", "b" }).createComponent (choice), 20);
    // An editor without a size has no proportions to keep and gets the full 140 by 30 of its row.
    page.addProperty ("Unsized", "", std::make_unique<juce::Component>(), 30);
    page.addProperty ("Wide", "", fixedEditor (280, 20), 20);
    page.setSize (300, 400);

    EXPECT_EQ (page.getNumProperties(), 3);
    // Each row takes its height plus 23 pixels: 43 + 53 + 43 = 139.
    EXPECT_EQ (page.getPreferredHeight(), 139);

    // Margins of 10 leave 280 of the 300 pixels, split into 140 for the label and 140 for the
    // editor. The editor starts 6 pixels below its row's top.
    EXPECT_EQ (labelOf (page, 0).getBounds(), juce::Rectangle<int> (10, 10, 140, 40));
    EXPECT_EQ (editorOf (page, 0).getBounds(), juce::Rectangle<int> (150, 16, 140, 20));
    EXPECT_EQ (editorOf (page, 1).getBounds(), juce::Rectangle<int> (150, 59, 140, 30));
    EXPECT_EQ (editorOf (page, 2).getBounds(), juce::Rectangle<int> (150, 117, 140, 10)); // keeps 14:1, centred in its 20 pixels

    auto& label = dynamic_cast<juce::Label&> (labelOf (page, 0));
    EXPECT_EQ (label.getText(), "Quality:");
    EXPECT_EQ (label.getTooltip(), "How good");
    EXPECT_TRUE (label.getFont().isBold());
    EXPECT_EQ (dynamic_cast<juce::Label&> (labelOf (page, 1)).getTooltip(), "");
}

TEST (PropertyPage, ARowLabelledWithDashesCentresItsEditorOverTheWholeWidth)
{
    settings::PropertyPage page;
    page.setSize (300, 200);
    page.addProperty ("--- Advanced ---", "", fixedEditor (50, 10), 10);

    // The label gets no width, and the editor keeps its own size in the middle: (300 - 50) / 2 =
    // 125.
    EXPECT_EQ (labelOf (page, 0).getWidth(), 0);
    EXPECT_EQ (editorOf (page, 0).getBounds(), juce::Rectangle<int> (125, 16, 50, 10));
}

TEST (PropertyPage, ABoundsTextPlacesTheRowsUntilTheNextRowIsAdded)
{
    settings::PropertyPage page;
    page.setSize (300, 300);
    page.addProperty ("One", "", fixedEditor (10, 10), 20);

    // Centres a block of 100 pixels in the 300: it starts at (300 - 100) / 2 = 100, and the label
    // takes half of it, 50.
    page.setBoundsSpec ("50%c 0 100 100");
    page.layoutRows();
    EXPECT_EQ (labelOf (page, 0).getBounds(), juce::Rectangle<int> (100, 0, 50, 40));

    // Adding a row discards the bounds text and lays the page out again, so row 0 is back at the
    // standard margins.
    page.addProperty ("Two", "", fixedEditor (10, 10), 20);
    EXPECT_EQ (labelOf (page, 0).getBounds(), juce::Rectangle<int> (10, 10, 140, 40));

    page.setBoundsSpec ("50%c 0 100 100");
    // An empty text cancels the one set just before it, so the next layout uses the standard
    // margins.
    page.setBoundsSpec ("");
    page.layoutRows();
    EXPECT_EQ (labelOf (page, 1).getX(), 10);
}

class SearchablePage : public testing::Test
{
protected:
    void SetUp() override
    {
        // The names given to the editors differ from the labels and tooltips, so a test can tell
        // which text was matched. The height of 200 lets the layout test tell stacking height from
        // shown height.
        page.addProperty ("Video Output", "Where pictures go", fixedEditor (10, 10, "screen"), 200);
        page.addProperty ("Audio Output", "Where sound goes", fixedEditor (10, 10, "speakers"), 20);
        page.addProperty ("Audio Input", "Where sound comes from", fixedEditor (10, 10, "microphone"), 20);
        page.setSize (420, 600);
    }

    /** The box tells its listeners through a posted message: wait until a message posted after it arrives. */
    void search (const juce::String& text)
    {
        page.getSearchBox().setText (text, true);

        // The flag is shared with the posted function, which could still run after a failed wait
        // has left this method.
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        ASSERT_TRUE (test_support::runMessageLoopUntil ([delivered] { return *delivered; }));
    }

    // Goes by the labels alone, in row order. The texts include the colon the page appends.
    std::vector<juce::String> visibleLabels()
    {
        std::vector<juce::String> labels;

        for (int row = 0; row < page.getNumProperties(); ++row)
            if (labelOf (page, row).isVisible())
                labels.push_back (dynamic_cast<juce::Label&> (labelOf (page, row)).getText());

        return labels;
    }

    settings::SearchablePropertyPage page;
};

TEST_F (SearchablePage, AnEmptyBoxShowsNoRow)
{
    EXPECT_EQ (page.getSearchBox().getTextToShowWhenEmpty(), "Search");
    EXPECT_TRUE (visibleLabels().empty());
}

TEST_F (SearchablePage, EveryWordMustBeInOneOfTheRowTexts)
{
    // A word may match inside a longer one, and the order of words does not count: "sound Where"
    // finds "Where sound goes". The cases run on one page in turn, so each filter also has to undo
    // the one before.
    struct Case
    {
        const char* filter;
        std::vector<juce::String> shown;
    } const cases[] = {
        { "Output", { "Video Output:", "Audio Output:" } },
        { "Audio sound", {} },                              // in the label and the tooltip, not in one text
        { "sound Where", { "Audio Output:", "Audio Input:" } },
        { "output", {} },                                   // case counts
        { "phone", { "Audio Input:" } },                    // the editor's name
        { "  Video\t", { "Video Output:" } },
    };

    for (const auto& c : cases)
    {
        search (c.filter);
        EXPECT_EQ (visibleLabels(), c.shown) << c.filter;
    }
}

TEST_F (SearchablePage, RowsStackByTheirHeightButShowTwentyPixels)
{
    search ("Output");

    EXPECT_EQ (page.getSearchBox().getBounds(), juce::Rectangle<int> (10, 10, 400, 20));
    // The rows start below the search box and its gap: 10 + 20 + 10 = 40.
    EXPECT_EQ (labelOf (page, 0).getBounds(), juce::Rectangle<int> (10, 40, 200, 20));
    EXPECT_EQ (editorOf (page, 0).getBounds(), juce::Rectangle<int> (200, 40, 200, 20));
    // The first row was added with height 200, so the second starts at 40 + 200 = 240 although
    // only 20 pixels of the first are shown.
    EXPECT_EQ (labelOf (page, 1).getY(), 240);
    EXPECT_FALSE (editorOf (page, 2).isVisible());
}

/** Settings for pages: ids in signed order, hidden and visible, two categories. */
class PageProvider : public settings::SettingsProvider
{
public:
    int getNumSettings() const override { return 5; }

    void getSettingIds (juce::Array<int>& ids) const override
    {
        // Given out of order on purpose of the test below. As signed integers the two large ids
        // are negative, so they sort before 0, with 0xFF020002 first.
        ids.addArray ({ 0, (int) 0xFF020003, (int) 0xFF020002, 4, 5 });
    }

    void describeSetting (int id, settings::Setting& setting) override
    {
        // Makes a new editor for each setting, since the setting takes it over.
        const auto editor = [] { return std::make_unique<settings::BoolPropertyEditor> ("", false, false); };

        switch (id)
        {
            case 0:                 setting.define ("Zero", PropertyValue (1), "First", "General", editor()); break;
            case (int) 0xFF020003:  setting.define ("Three", PropertyValue (1), "", "General", editor()); break;
            case (int) 0xFF020002:  setting.define ("Two", PropertyValue (2), "Second", "General", editor()); break;
            case 4:                 setting.define ("Picture", PropertyValue (true), "", "Video", editor(), 20, "Picture control"); break;
            // A hidden setting is defined without an editor, category or section.
            case 5:                 setting.defineHidden ("Secret", PropertyValue (0.5)); break;
            default:                break;
        }
    }
};

class ManagerPages : public testing::Test
{
protected:
    void SetUp() override { manager.addProvider (provider); }

    // Picks the labels by type instead of by position, so it works for any page; their order is
    // that of the rows.
    static std::vector<juce::String> labelsOf (juce::Component& page)
    {
        std::vector<juce::String> labels;

        for (auto* child : page.getChildren())
            if (auto* label = dynamic_cast<settings::SettingsLabel*> (child))
                labels.push_back (label->getText());

        return labels;
    }

    // The provider is declared first so that it outlives the manager it is registered with.
    PageProvider provider;
    settings::SettingsManager manager;
};

TEST_F (ManagerPages, APageListsTheVisibleSettingsOfItsCategoryAndSectionInSignedIdOrder)
{
    const auto general = manager.createPage ("General");
    EXPECT_EQ (labelsOf (*general), (std::vector<juce::String> { "Two:", "Three:", "Zero:" }));

    general->setSize (800, 700);
    // These pages use a centred block of 540 pixels: it starts at (800 - 540) / 2 = 130, and the
    // label takes half of it, 270.
    EXPECT_EQ (labelOf (*general, 0).getBounds(), juce::Rectangle<int> (130, 0, 270, 40));

    // The only Video setting belongs to a section, so asking for the category alone finds nothing.
    EXPECT_EQ (labelsOf (*manager.createPage ("Video")), std::vector<juce::String>());
    EXPECT_EQ (labelsOf (*manager.createPage ("Video", "Picture control")), std::vector<juce::String> { "Picture:" });
    EXPECT_EQ (labelsOf (*manager.createHiddenSettingsPage()), std::vector<juce::String> { "Secret:" });
    // The searchable page holds the four visible settings of both categories, without the hidden
    // one.
    EXPECT_EQ (manager.createSearchablePage()->getNumProperties(), 4);

    juce::StringArray categories ("Video");
    // Video is in the list already and must not be added twice, so only General is appended.
    manager.addCategoriesTo (categories);
    EXPECT_EQ (categories, juce::StringArray ("Video", "General"));

    // A hidden setting can still be edited by its id, while an unknown id gives null.
    EXPECT_NE (manager.createEditorComponent (5), nullptr);
    EXPECT_EQ (manager.createEditorComponent (6), nullptr);
}

TEST_F (ManagerPages, PageRowsAreTranslated)
{
    // The colon after a label is translated on its own, so "Two" and ":" together give "Deux :".
    const char* const text = "\"Two\" = \"Deux\"\n\"Second\" = \"Seconde\"\n\":\" = \" :\"\n";
    auto& localisation = *babylon::Localisation::getInstance();
    localisation.registerLanguage (babylon::italian, text, std::strlen (text));
    // Set before the page is built, so the rows get their translated texts on creation.
    localisation.setLanguage (babylon::italian);

    const auto page = manager.createPage ("General");
    auto& label = dynamic_cast<juce::Label&> (labelOf (*page, 0));
    EXPECT_EQ (label.getText(), "Deux :");
    EXPECT_EQ (label.getTooltip(), "Seconde");

    // The localisation object outlives this test, so the language has to be taken back.
    localisation.setLanguage (-1);
}

TEST_F (ManagerPages, SettingButtonsLightForTheirValueAndSetIt)
{
    // Both buttons belong to setting 0, each with the value it stands for. The setting starts at
    // 1, so the first is lit.
    const auto one = manager.createSettingButton (0, 1, "One");
    const auto two = manager.createSettingButton (0, 2, "Two");
    EXPECT_EQ (one->getName(), "One");
    EXPECT_EQ (one->getTooltip(), "One");
    EXPECT_TRUE (one->getToggleState());
    EXPECT_FALSE (two->getToggleState());

    int changes = 0;

    struct Counter : settings::SettingsListener
    {
        explicit Counter (int& c) : count (c) {}
        void settingChanged (settings::SettingsManager*, int) override { ++count; }
        int& count;
    } counter (changes);

    manager.addListener (&counter);

    one->triggerClick();
    // The click is only posted, so without this the zero below would prove nothing.
    ASSERT_TRUE (test_support::runPostedMessages());
    // Clicking the lit button sets the value it already has, which is not reported as a change and
    // must not switch the button off.
    EXPECT_EQ (changes, 0);
    EXPECT_TRUE (one->getToggleState());

    two->triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return two->getToggleState(); }));
    // The first button goes dark because the value changed, without a click of its own.
    EXPECT_FALSE (one->getToggleState());
    EXPECT_EQ (manager.getValue (0)->getInt(), 2);
    EXPECT_EQ (changes, 1);

    // The counter is a local object while the manager belongs to the fixture and lives longer, so
    // it has to be taken off the list here.
    manager.removeListener (&counter);
}

} // namespace property_page_test
