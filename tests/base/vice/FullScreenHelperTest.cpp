#include "base/vice/FullScreenHelper.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace full_screen_helper_test
{

struct Appearance
{
    juce::Rectangle<int> bounds;
    bool nativeTitleBar, resizable;
    int titleBarHeight;

    bool operator== (const Appearance& other) const
    {
        return bounds == other.bounds && nativeTitleBar == other.nativeTitleBar && resizable == other.resizable
            && titleBarHeight == other.titleBarHeight;
    }
};

void PrintTo (const Appearance& a, std::ostream* os)
{
    *os << a.bounds.toString() << (a.nativeTitleBar ? " native" : " own") << " title bar " << a.titleBarHeight
        << (a.resizable ? " resizable" : " fixed");
}

class FullScreenHelperTest : public testing::TestWithParam<bool>
{
protected:
    FullScreenHelperTest()
    {
        window.setUsingNativeTitleBar (GetParam());
        window.setTitleBarHeight (30);
        window.setResizable (true, true);
        window.setBounds (100, 120, 400, 300);
        window.setVisible (true);
    }

    Appearance appearance() const
    {
        return { window.getBounds(), window.isUsingNativeTitleBar(), window.isResizable(), window.getTitleBarHeight() };
    }

    juce::Rectangle<int> displayArea() const
    {
        return juce::Desktop::getInstance().getDisplays().getDisplayForPoint (window.getScreenBounds().getCentre())->totalArea;
    }

    juce::DocumentWindow window { "Full screen", juce::Colours::black, juce::DocumentWindow::allButtons, true };
    vice::FullScreenHelper helper { window };
};

TEST_P (FullScreenHelperTest, OnTwiceAndOffOnceRestoresTheWindow)
{
    const auto before = appearance();
    const auto display = displayArea();

    EXPECT_TRUE (helper.setFullScreen (true));
    EXPECT_TRUE (helper.setFullScreen (true));
    EXPECT_TRUE (helper.isFullScreen());
    EXPECT_EQ (appearance(), (Appearance { display, false, false, 0 }));
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), &window);

    EXPECT_TRUE (helper.setFullScreen (false));
    EXPECT_FALSE (helper.isFullScreen());
    EXPECT_EQ (appearance(), before);
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);
    EXPECT_NE (dynamic_cast<juce::ResizableCornerComponent*> (window.getChildComponent (window.getNumChildComponents() - 1)),
               nullptr) << "the corner resizer comes back";

    EXPECT_TRUE (helper.setFullScreen (false));
    EXPECT_EQ (appearance(), before) << "off when windowed does nothing";
}

TEST_P (FullScreenHelperTest, ReturnsToJuceFullScreenModeAndToASavedState)
{
    window.setFullScreen (true);
    helper.toggleFullScreen();
    EXPECT_EQ (window.getBounds(), displayArea());

    helper.setSavedWindowState ("60 70 500 400");
    helper.toggleFullScreen();
    EXPECT_TRUE (window.isFullScreen()) << "back in JUCE's own full-screen mode";

    window.setFullScreen (false);
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (60, 70, 500, 400)) << "the replaced state was restored";
}

INSTANTIATE_TEST_SUITE_P (TitleBars, FullScreenHelperTest, testing::Bool(),
                          [] (const auto& info) { return info.param ? "Native" : "Own"; });

} // namespace full_screen_helper_test
