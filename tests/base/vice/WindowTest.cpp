/*
 * Checks where a window places its optional title-bar component, menu bar and content, who deletes
 * that component, how a window is centred around the main one, and the default settings. The
 * fixture's window has fixed bounds, so expected positions can be computed from its border, title
 * bar height and the height of the band below. A counting component shows when the window deletes
 * what it was given.
 */
#include "base/vice/CentreAroundMainWindow.h"
#include "base/vice/Window.h"
#include "base/vice/WindowSettings.h"

#include <gtest/gtest.h>

namespace window_test
{

struct Menus : public juce::MenuBarModel
{
    juce::StringArray getMenuBarNames() override { return { "File" }; }
    juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
    void menuItemSelected (int, int) override {}
};

struct DeletionWitness : public juce::Component
{
    explicit DeletionWitness (int& counter) : deletions (counter) {}
    ~DeletionWitness() override { ++deletions; }
    int& deletions;
};

class WindowTest : public testing::Test
{
protected:
    WindowTest()
    {
        // With its own title bar the window draws border and title inside its 640 by 480 bounds,
        // which the position formulas in the tests rely on.
        window.setUsingNativeTitleBar (false);
        window.setResizable (true, false);
        window.setContentNonOwned (&content, false);
        window.setBounds (50, 60, 640, 480);
    }

    ~WindowTest() override
    {
        // The menus and the content are declared after the window and so are destroyed before it;
        // the window has to let go of both first.
        window.setMenuBar (nullptr);
        window.clearContentComponent();
    }

    int t() { return window.getBorderThickness().getTop(); }

    // Outlives the window, which deletes the title-bar component it still holds.
    int deletions = 0;
    vice::Window window { "Window", juce::Colours::black, juce::DocumentWindow::allButtons, true };
    juce::Component content;
    Menus menus;
};

TEST_F (WindowTest, TitleBarComponentTakesDefaultsAndSitsRightOfTheMenuBar)
{
    const auto defaultHeight = window.getLookAndFeel().getDefaultMenuBarHeight();
    // A plain pointer is kept because ownership moves into the window on the next call, while the
    // component stays alive to be inspected.
    auto* component = new juce::Component();
    window.setTitleBarComponent (std::unique_ptr<juce::Component> (component), 0, 0);

    // Zero width and height select the defaults, 100 and the look-and-feel's menu bar height. The
    // component ends at the right border, so its left edge is 640 - 100 - border.
    EXPECT_EQ (component->getBounds(), juce::Rectangle<int> (640 - 100 - t(), t() + window.getTitleBarHeight(),
                                                             100, defaultHeight));
    EXPECT_EQ (content.getY(), t() + window.getTitleBarHeight() + defaultHeight);
    EXPECT_EQ (component->isEnabled(), window.isActiveWindow());

    window.setMenuBar (&menus, defaultHeight + 10);
    // The menu bar and the component share one band, so their heights do not add up: the content
    // starts below the taller one.
    EXPECT_EQ (content.getY(), t() + window.getTitleBarHeight() + defaultHeight + 10) << "the larger of the two";
    // The menu bar gets what is left between the two borders after the component's 100 pixels.
    EXPECT_EQ (window.getMenuBarComponent()->getWidth(), 640 - 2 * t() - 100);
    EXPECT_EQ (content.getBounds().getBottom(), 480 - t());
}

TEST_F (WindowTest, ReplacingTheTitleBarComponentDeletesTheOldOne)
{
    window.setTitleBarComponent (std::make_unique<DeletionWitness> (deletions), 80, 40);
    EXPECT_EQ (content.getY(), t() + window.getTitleBarHeight() + 40);

    auto* second = new DeletionWitness (deletions);
    window.setTitleBarComponent (std::unique_ptr<juce::Component> (second), 120, 20);
    EXPECT_EQ (deletions, 1);
    EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (640 - 120 - t(), t() + window.getTitleBarHeight(), 120, 20));

    // Passing null deletes the current component and installs none, so the band disappears and the
    // content moves up to the title bar.
    window.setTitleBarComponent (nullptr, 0, 0);
    EXPECT_EQ (deletions, 2);
    EXPECT_EQ (content.getY(), t() + window.getTitleBarHeight()) << "no band without menu bar or component";

    // Left in place on purpose: the window's destructor has to delete it, and the counter it
    // increments must still exist then.
    window.setTitleBarComponent (std::make_unique<DeletionWitness> (deletions), 0, 0);
}

TEST (Window, CentresOnlyAroundAnotherFirstWindow)
{
    vice::Window first ("First", juce::Colours::black, 0, true);
    first.setBounds (100, 100, 800, 600);
    const auto alone = first.getBounds();
    EXPECT_FALSE (vice::centreAroundMainWindow (first)) << "the first top-level window is itself";
    EXPECT_EQ (first.getBounds(), alone);

    vice::Window second ("Second", juce::Colours::black, 0, true);
    second.setBounds (0, 0, 200, 100);
    // Which window is listed first is not assumed: the test asks for index 0 and centres the other
    // one around it.
    auto* main = juce::TopLevelWindow::getTopLevelWindow (0);
    auto& other = main == &first ? second : first;
    const auto size = other.getBounds().getWidth();

    EXPECT_TRUE (vice::centreAroundMainWindow (other));
    EXPECT_EQ (other.getBounds().getCentre(), main->getBounds().getCentre());
    // Centring moves the window but must not resize it.
    EXPECT_EQ (other.getWidth(), size);
}

TEST (WindowSettings, DefaultsOfTheMainWindow)
{
    const vice::WindowSettings settings;
    EXPECT_TRUE (settings.resizable && settings.usesNativeTitleBar && settings.titleBarTextCentred);
    EXPECT_FALSE (settings.maximised);
    EXPECT_EQ (settings.backgroundColour, juce::Colour (0xff000000));
    EXPECT_EQ (juce::Rectangle<int> (settings.x, settings.y, settings.width, settings.height),
               juce::Rectangle<int> (100, 100, 1280, 720));
    EXPECT_EQ (juce::Point<int> (settings.minimumWidth, settings.minimumHeight), juce::Point<int> (1280, 720));
    EXPECT_EQ (juce::Point<int> (settings.maximumWidth, settings.maximumHeight), juce::Point<int> (2048, 2048));
}

} // namespace window_test
