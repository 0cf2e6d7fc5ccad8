// The offer of a newer version as the update notifier shows it: its title, its wrapped description
// and the three answers, chosen by button or key.
#include "program/framework/UpdateAlertWindow.h"

#include <gtest/gtest.h>

// The stage is read from the fourth number: 1 followed by 2 shows as Beta2, while 3 leaves no
// stage word at all. An offer that names no bits, such as 2.0.0 RC3, still gets "(64bits)" in its
// title.
TEST (UpdateAlert, TheTitleShowsTheOfferedVersionWithItsStage)
{
    const struct
    {
        const char* offered;
        const char* title;
    } cases[] = {
        { "1.5.0.1.2 (64bits)", "1.5.0 Beta2 (64bits) update available" },
        { "1.5.0.3 (64bits)", "1.5.0 (64bits) update available" },
        { "2.0.0 RC3", "2.0.0 RC3 (64bits) update available" },
        // Not a version: shown as the service wrote it.
        { "1.5 <b>", "1.5 <b> update available" },
        { "", " update available" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (program::UpdateMessageComponent::makeTitle (c.offered), c.title) << c.offered;
}

TEST (UpdateAlert, TheDescriptionWrapsToTheAlertsWidthAndTheComponentHoldsIt)
{
    const juce::Font font (15.0f);
    const auto description = juce::String::repeatedString ("New pads and a faster start. ", 20);
    program::UpdateMessageComponent content ("1.5.0.3 (64bits)", description, font, 400);

    EXPECT_EQ (content.getWidth(), 400);
    // The text keeps 8 pixels clear of the 400 asked for.
    EXPECT_LE (content.getLayout().getWidth(), 392.0f);
    EXPECT_GT (content.getLayout().getNumLines(), 4) << "the description is wrapped";
    // The height is that of the wrapped text plus one more line of the font, rounded up so that no
    // fraction of a pixel is lost.
    EXPECT_EQ (content.getHeight(), (int) std::ceil (content.getLayout().getHeight() + font.getHeight()));
}

TEST (UpdateAlert, EachButtonAndKeyGivesItsAnswer)
{
    const struct
    {
        // Null means that the case presses the key instead of a button.
        const char* button;
        int key;
        int answer;
    } cases[] = {
        { "Download", 0, program::UpdateAlertWindow::download },
        { "Forget", 0, program::UpdateAlertWindow::forget },
        { "Later", 0, program::UpdateAlertWindow::later },
        { nullptr, juce::KeyPress::returnKey, program::UpdateAlertWindow::download },
        { nullptr, juce::KeyPress::escapeKey, program::UpdateAlertWindow::later },
    };

    for (const auto& c : cases)
    {
        // What the user does once the offer shows.
        juce::MessageManager::callAsync ([c]
        {
            auto* alert = dynamic_cast<program::UpdateAlertWindow*> (juce::Component::getCurrentlyModalComponent());
            ASSERT_NE (alert, nullptr);
            ASSERT_EQ (alert->getNumButtons(), 3);

            if (c.button == nullptr)
            {
                // Called through juce::Component, whose keyPressed is public; the virtual call
                // still reaches the alert's own handling.
                static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (c.key));
                return;
            }

            // triggerClick only posts the click, so the alert acts on it after this loop over its
            // children has ended.
            for (auto* child : alert->getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == c.button)
                    button->triggerClick();
        });

        // This call returns only once the alert is answered, so the user's action has to be queued
        // before it; the modal loop then runs that action.
        EXPECT_EQ (program::UpdateAlertWindow::ask ("1.5.0.3 (64bits)", "New pads."), c.answer) << (c.button != nullptr ? c.button : "key");
    }
}
