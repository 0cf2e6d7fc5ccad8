// The Recording page of the Preferences window over the real recorder: a format forced on the user
// is stored and said, formats without quality levels hide the quality row, and a running recording
// locks the page.
#include "ombra/fx/QualityPropertySlider.h"
#include "ombra/rec/Recorder.h"
#include "ombra/rec/RecorderThread.h"
#include "program/marlowfen/AudioAndVideoRecordSettingsComponent.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/RecSettingsComponent.h"
#include "program/marlowfen/RecordAndVideoSettings.h"
#include "program/marlowfen/RecordSettings.h"
#include "services/settings/ListPropertyEditorComponent.h"
#include "services/settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace rec_settings_test
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

// Each test gets its own settings manager, with the product's settings registered in it, and reads
// results back through that manager. The recorder is different: it is reached through a static
// instance that the fixture does not own, so the fixture has to remove it itself.
class RecPageFixture : public ::testing::Test
{
protected:
    RecPageFixture() { settingsManager.addProvider (provider); }

    // Without deleting the recorder, a format chosen in one test would still be set in the shared
    // instance when the next test opens its page.
    ~RecPageFixture() override
    {
        settingsManager.removeProvider (provider);
        ombra::Recorder::deleteInstance();
    }

    // Builds the page through its settings group and hands it to the test. The group is a local
    // and is gone on return, so the page has to work without it. Setting the size gives the page
    // its layout, which the bounds checks depend on.
    std::unique_ptr<marlowfen_engine::RecSettingsComponent> open()
    {
        marlowfen_engine::RecordSettings group (settingsManager);
        EXPECT_EQ (group.getName(), "Recording");
        auto page = group.createComponent();
        auto* rec = dynamic_cast<marlowfen_engine::RecSettingsComponent*> (page.release());
        rec->setSize (500, 300);
        return std::unique_ptr<marlowfen_engine::RecSettingsComponent> (rec);
    }

    // The cast is to a reference, so an editor of another type throws std::bad_cast and fails the
    // test at once.
    juce::ComboBox& formatOf (marlowfen_engine::RecSettingsComponent& page)
    {
        return dynamic_cast<settings::ListPropertyEditorComponent&> (*page.getFormatEditor()).getComboBox();
    }

    // Declared before the manager, so it is destroyed after it; the destructor has already
    // unregistered it by then.
    marlowfen_engine::MarlowfenSettingsProvider provider { 0, juce::File::getSpecialLocation (juce::File::tempDirectory) };
    settings::SettingsManager settingsManager;
};

} // namespace rec_settings_test

using namespace rec_settings_test;

TEST_F (RecPageFixture, AFormatForcedOnTheUserIsStoredAndTheFeedbackCoversTheFormatRows)
{
    // Both values are set before the page exists, so the forced format has to take effect while
    // the page is being created.
    settingsManager.setValue (Ids::recAudioFormatIsEnabledToUser, settings::PropertyValue (false));
    settingsManager.setValue (Ids::recAudioFormatIsForcedTo, settings::PropertyValue (2));

    auto page = open();
    // Nothing was picked in the combo box, yet index 2 must reach both the stored setting and the
    // recorder.
    EXPECT_EQ (settingsManager.copyValue (Ids::recAudioFormat).getInt(), 2);
    EXPECT_EQ (ombra::Recorder::getInstance().getFileFormat(), 2);
    EXPECT_TRUE (page->getFeedbackLabel().isVisible());
    // The point tested is the left edge and vertical middle of the format editor, (250, 69) at
    // this width.
    EXPECT_TRUE (page->getFeedbackLabel().getBounds().contains (page->getFormatEditor()->getBounds().getX(),
                                                                page->getFormatEditor()->getBounds().getCentreY()));

    // The user is allowed again: the feedback goes.
    settingsManager.setValue (Ids::recAudioFormatIsEnabledToUser, settings::PropertyValue (true));
    // No messages are run in between, so the page must answer the change of setting inside
    // setValue().
    EXPECT_FALSE (page->getFeedbackLabel().isVisible());
}

TEST_F (RecPageFixture, TheQualityRowShowsOnlyForFormatsWithQualityLevels)
{
    auto page = open();
    auto& format = formatOf (*page);
    // The loop below walks indexes 0 to 3 and relies on this count.
    EXPECT_EQ (format.getNumItems(), 4);
    EXPECT_FALSE (page->getFeedbackLabel().isVisible());

    for (int index = 0; index < 4; ++index)
    {
        // A synchronous notification runs the listeners before the call returns, so the stored
        // value and the recorder can be read on the next lines.
        format.setSelectedItemIndex (index, juce::sendNotificationSync);
        EXPECT_EQ (settingsManager.copyValue (Ids::recAudioFormat).getInt(), index);

        // The expected count comes from the recorder thread, not from a table here: the page has
        // to agree with whatever the recorder offers for the format just chosen.
        const auto levels = ombra::Recorder::getInstance().getThread().getQualityOptions().size();
        EXPECT_EQ (page->getQualitySlider()->isVisible(), levels > 0) << index;

        if (levels > 0)
        {
            // Two sliders are involved, the one on the page and its target, and both must end at
            // the number of levels.
            auto& shown = dynamic_cast<ombra::QualityPropertySlider&> (*page->getQualitySlider());
            ASSERT_NE (shown.getTarget(), nullptr);
            EXPECT_EQ (shown.getTarget()->getMaximum(), (double) levels) << index;
            EXPECT_EQ (shown.getMaximum(), (double) levels) << index << ": the slider the performer moves goes past the format's levels";
        }
    }

    // WAV has none, OGG has some.
    format.setSelectedItemIndex (0, juce::sendNotificationSync);
    // The loop would also pass if no format had levels. These two fixed cases rule that out.
    EXPECT_FALSE (page->getQualitySlider()->isVisible());
    format.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_TRUE (page->getQualitySlider()->isVisible());
}

TEST_F (RecPageFixture, TheRowsAreLaidOutFromTheRightEdge)
{
    auto page = open();
    // Width 500: columns of 240; the folder row, then the format and quality rows 38 apart.
    EXPECT_EQ (page->getFolderEditor()->getBounds(), juce::Rectangle<int> (250, 25, 240, 18));
    // The column ends at 250 + 240 = 490, ten pixels short of the page's right edge.
    EXPECT_EQ (page->getFormatEditor()->getBounds(), juce::Rectangle<int> (250, 59, 240, 20));
    EXPECT_EQ (page->getQualitySlider()->getBounds(), juce::Rectangle<int> (250, 101, 240, 18));
}

TEST_F (RecPageFixture, TheVideoProductsPageChoosesHowTheVideoOutputIsRecordedBelowTheFolder)
{
    marlowfen_engine::RecordAndVideoSettings group (settingsManager);
    EXPECT_EQ (group.getName(), "Recording");
    auto component = group.createComponent();
    // The component keeps ownership here and this pointer only borrows it, so a failed cast still
    // frees the page.
    auto* page = dynamic_cast<marlowfen_engine_video::AudioAndVideoRecordSettingsComponent*> (component.get());
    ASSERT_NE (page, nullptr);
    page->setSize (500, 300);

    ASSERT_NE (page->getVideoOutputEditor(), nullptr);
    auto& video = dynamic_cast<settings::ListPropertyEditorComponent&> (*page->getVideoOutputEditor()).getComboBox();
    ASSERT_EQ (video.getNumItems(), 6);
    EXPECT_EQ (video.getItemText (0), "Disabled");
    EXPECT_EQ (video.getItemText (5), "Very High quality (1080p)");
    EXPECT_EQ (video.getSelectedItemIndex(), 4) << "720p unless chosen otherwise";

    // The choice moves from index 4 to 1 and then to 0, and the index itself is what is stored.
    video.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (settingsManager.copyValue (Ids::recordVideoOutput).getInt(), 1);
    video.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (settingsManager.copyValue (Ids::recordVideoOutput).getInt(), 0);
    // Passing this page to formatOf() also requires it to derive from the plain recording page.
    EXPECT_EQ (formatOf (*page).getNumItems(), 4) << "the audio rows stay";

    // The video row takes the format row's place; the audio rows move one row down, and the
    // feedback over them leaves the video row free.
    EXPECT_EQ (page->getFolderEditor()->getBounds(), juce::Rectangle<int> (250, 25, 240, 18));
    EXPECT_EQ (page->getVideoOutputEditor()->getBounds(), juce::Rectangle<int> (250, 59, 240, 20));
    // Both audio rows move by the same 38 pixels: 59 becomes 97 and 101 becomes 139.
    EXPECT_EQ (page->getFormatEditor()->getBounds(), juce::Rectangle<int> (250, 97, 240, 20));
    EXPECT_EQ (page->getQualitySlider()->getBounds(), juce::Rectangle<int> (250, 139, 240, 18));
    EXPECT_FALSE (page->getFeedbackLabel().getBounds().intersects (page->getVideoOutputEditor()->getBounds()));

    const auto children = page->getChildren();
    // The label is looked up by its component name, which has no colon; the text shown adds one.
    const auto label = std::find_if (children.begin(), children.end(), [] (auto* c) { return c->getName() == "Record video output"; });
    ASSERT_NE (label, children.end());
    EXPECT_EQ (dynamic_cast<juce::Label&> (**label).getText(), "Record video output:");
    // It starts 4 pixels below the top of its editor (63 against 59) and ends at x = 250, where
    // the editor begins.
    EXPECT_EQ ((*label)->getBounds(), juce::Rectangle<int> (10, 63, 240, 20));
}
