// The About box as the main editor shows it: laid out over its picture, closed by Escape, Return and
// clicks outside its buttons and text, with a switch that changes "Send anonymous data" at once.
#include "program/marlowfen/AboutWindow.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/BoolPropertyEditorComponent.h"
#include "services/settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace about_window_test
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

/** The product's picture size, with a view box that does not start at the origin of its units. */
const char* const picture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="304" viewBox="0 0 400 304">
                               <rect x="0" y="0" width="400" height="304" fill="#202020"/></svg>)";

class AboutFixture : public ::testing::Test
{
protected:
    AboutFixture() { settingsManager.addProvider (provider); }
    ~AboutFixture() override { settingsManager.removeProvider (provider); }

    std::unique_ptr<marlowfen_program::AboutWindow> make (bool withImage)
    {
        auto image = withImage ? juce::Drawable::createFromImageData (picture, std::strlen (picture)) : nullptr;
        auto anonymousSwitch = settingsManager.createEditorComponent (Ids::sendAnonymousData);
        switchEditor = dynamic_cast<settings::BoolPropertyEditorComponent*> (anonymousSwitch.get());
        return std::make_unique<marlowfen_program::AboutWindow> (std::move (image), texts, std::move (anonymousSwitch));
    }

    static juce::Rectangle<int> boundsOf (juce::Component* c) { return c != nullptr ? c->getBoundsInParent() : juce::Rectangle<int>(); }

    static juce::Component* find (juce::Component& root, const std::function<bool (juce::Component&)>& match)
    {
        for (auto* child : root.getChildren())
        {
            if (match (*child))
                return child;

            if (auto* found = find (*child, match))
                return found;
        }

        return nullptr;
    }

    static juce::Component* textBoxOf (juce::Component& window)
    {
        return find (window, [] (juce::Component& c) { return dynamic_cast<juce::TextEditor*> (&c) != nullptr; });
    }

    static juce::Component* labelOf (juce::Component& window)
    {
        return find (window, [] (juce::Component& c) { return c.getName() == "sendAnonymousDataLabel"; });
    }

    /** A press of the left button on the component, as the desktop reports it to global listeners. */
    static juce::MouseEvent pressOn (juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::leftButtonModifier,
                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, {}, now, 1, false };
    }

    marlowfen_engine::MarlowfenSettingsProvider provider { 0, juce::File() };
    settings::SettingsManager settingsManager;
    marlowfen_program::AboutComponent::Texts texts { "Notices.\n\nMade by us.", "1.4.7 (64bits)", "Help improve Calderwave." };
    settings::BoolPropertyEditorComponent* switchEditor = nullptr;
};

} // namespace about_window_test

using namespace about_window_test;

TEST_F (AboutFixture, TheContentIsLaidOutOverThePictureAndTheSameEachTime)
{
    const struct
    {
        bool withImage;
        juce::Rectangle<int> window, textBox, anonymousSwitch, label;
    } cases[] = {
        { true, { 400, 304 }, { 0, 80, 400, 160 }, { 0, 240, 20, 20 }, { 20, 240, 380, 20 } },
        { false, { 420, 420 }, { 0, 0, 420, 400 }, { 0, 400, 20, 20 }, { 20, 400, 400, 20 } },
    };

    for (const auto& c : cases)
    {
        auto window = make (c.withImage);
        ASSERT_NE (switchEditor, nullptr);

        for (int pass = 0; pass < 2; ++pass)
        {
            window->resized();
            window->getChildComponent (0)->resized();
            EXPECT_EQ (window->getLocalBounds(), c.window) << c.withImage;
            EXPECT_EQ (boundsOf (textBoxOf (*window)), c.textBox) << c.withImage;
            EXPECT_EQ (boundsOf (switchEditor), c.anonymousSwitch) << c.withImage;
            EXPECT_EQ (boundsOf (labelOf (*window)), c.label) << c.withImage;
        }

        EXPECT_EQ (window->getName(), "About");
        EXPECT_FALSE (window->isOnDesktop());
    }
}

TEST_F (AboutFixture, EscapeAndReturnCloseItAndLeaveItsModalStateOtherKeysDoNot)
{
    auto window = make (true);

    for (const auto key : { juce::KeyPress::escapeKey, juce::KeyPress::returnKey })
    {
        window->setVisible (true);
        window->enterModalState (false);
        EXPECT_TRUE (window->keyPressed (juce::KeyPress (key)));
        EXPECT_FALSE (window->isVisible());
        EXPECT_FALSE (window->isCurrentlyModal());
    }

    window->setVisible (true);
    EXPECT_FALSE (window->keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (window->isVisible());
}

TEST_F (AboutFixture, AClickOutsideClosesItAClickOnItsSwitchOrTextDoesNot)
{
    auto window = make (true);
    juce::Component elsewhere;
    window->setVisible (true);

    window->mouseDown (pressOn (switchEditor->getButton()));
    window->mouseDown (pressOn (*textBoxOf (*window)));
    EXPECT_TRUE (window->isVisible());

    // On its own picture, and anywhere else on the desktop.
    window->mouseDown (pressOn (*window));
    EXPECT_FALSE (window->isVisible());

    window->setVisible (true);
    window->mouseDown (pressOn (elsewhere));
    EXPECT_FALSE (window->isVisible());
}

TEST_F (AboutFixture, TheSwitchChangesSendAnonymousDataAtOnce)
{
    auto window = make (true);
    ASSERT_TRUE (settingsManager.copyValue (Ids::sendAnonymousData).getBool());

    // What a click on the switch does, without waiting for the message loop.
    auto& button = switchEditor->getButton();
    button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
    EXPECT_FALSE (settingsManager.copyValue (Ids::sendAnonymousData).getBool());

    button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
    EXPECT_TRUE (settingsManager.copyValue (Ids::sendAnonymousData).getBool());
}
