#pragma once

#include "base/vice/PngFromOutside.h"
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/widgets/DisplayWidgetPlugins.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

/** A skin of a few widget elements loaded into a window on the desktop, driven by pointer events
    sent to the window's peer as the windowing system sends them, and pictures of widgets compared
    with the references checked in next to the tests. Setting CALDERWAVE_WRITE_WIDGET_REFERENCES
    makes the comparisons write the references instead. */
namespace display_widget_fixture
{

inline juce::String skinWith (const juce::String& style, const juce::String& body)
{
    return "<application><head><style>" + style + "</style></head><body>" + body + "</body></application>";
}

class DisplayWidgetFixture : public ::testing::Test
{
protected:
    DisplayWidgetFixture()
    {
        // Pictures hold text: one font everywhere, whatever the machine's default.
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName ("Liberation Sans");
        window.setSize (400, 300);
        window.addToDesktop (0);
        window.setVisible (true);
        EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return window.isShowing(); }, 60000));
        layout().initialise (&window);
        maquillage::addDisplayWidgetPlugins (layout().getComponentFactory());
    }

    ~DisplayWidgetFixture() override
    {
        maquillage::LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    /** Loads a skin of these style classes and body, and waits for its first layout. */
    void load (const juce::String& style, const juce::String& body)
    {
        folder.getChildFile ("application.xml").replaceWithText (skinWith (style, body));
        ASSERT_EQ (layout().loadApplication (&source, true, true, true), maquillage::LayoutManager::loaded);
        test_support::runPostedMessages();
        EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return layout().getRootComponent() != nullptr && ! layout().getRootComponent()->getBounds().isEmpty(); }, 60000));
    }

    static maquillage::LayoutManager& layout() { return maquillage::LayoutManager::getInstance(); }
    static maquillage::LayoutComponent* holder (const juce::String& id) { return layout().findComponent (id); }

    template <typename Widget>
    static Widget* widget (const juce::String& id)
    {
        auto* found = holder (id);
        return found != nullptr ? dynamic_cast<Widget*> (found->getHostedComponent()) : nullptr;
    }

    /** A pointer event at a point of the component, through the window's peer. */
    void send (juce::Component& component, juce::Point<int> point, bool buttonDown, bool rightButton = false)
    {
        sendInWindow (window.getLocalPoint (&component, point), buttonDown, rightButton);
    }

    void sendInWindow (juce::Point<int> inWindow, bool buttonDown, bool rightButton = false)
    {
        const auto button = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        const auto mods = buttonDown ? juce::ModifierKeys (button) : juce::ModifierKeys();
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow.toFloat(), mods,
                                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                            ++eventTime);
    }

    /** Moves over, presses, drags through the points and releases at the last. The points are
        where the component was at the start: a hand does not follow a widget that moves. */
    void drag (juce::Component& component, std::initializer_list<juce::Point<int>> points)
    {
        juce::Array<juce::Point<int>> inWindow;

        for (const auto& point : points)
            inWindow.add (window.getLocalPoint (&component, point));

        sendInWindow (inWindow.getFirst(), false);
        sendInWindow (inWindow.getFirst(), true);

        for (const auto& point : inWindow)
            sendInWindow (point, true);

        sendInWindow (inWindow.getLast(), false);
        test_support::runPostedMessages();
    }

    void click (juce::Component& component, juce::Point<int> point) { drag (component, { point }); }

    static juce::Image snapshot (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
        return image;
    }

    /** How many pixels of the picture differ from the named reference by more than the
        tolerance in any channel; every pixel, plus one, when the sizes differ or the reference
        is missing. */
    static int differencesFromReference (const juce::Image& picture, const juce::String& name, int tolerance = 24)
    {
        const auto file = referenceFolder().getChildFile (name + ".png");

        if (juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_WRITE_WIDGET_REFERENCES", {}).isNotEmpty())
        {
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (picture, out);
        }

        juce::MemoryBlock bytes;
        const auto reference = file.loadFileAsData (bytes) ? vice::decodePngFromOutside (bytes.getData(), bytes.getSize()) : juce::Image();
        const auto all = picture.getWidth() * picture.getHeight() + 1;

        if (! reference.isValid() || reference.getBounds() != picture.getBounds())
            return all;

        int count = 0;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                count += differ (picture.getPixelAt (x, y), reference.getPixelAt (x, y), tolerance) ? 1 : 0;

        return count;
    }

    /** At most one pixel in a hundred may differ: edges rasterise slightly differently between
        renderers. */
    static void expectLooksLike (const juce::Image& picture, const juce::String& name)
    {
        EXPECT_LE (differencesFromReference (picture, name), picture.getWidth() * picture.getHeight() / 100) << name;
    }

    static juce::File referenceFolder()
    {
        return juce::File (test_support::sourceFolder()).getChildFile ("tests/maquillage/widgets/references");
    }

    juce::Component window;
    juce::File folder = test_support::createUniqueTempFolder ("widget-skin");
    maquillage::SkinSourceFile source { folder.getFullPathName(), -1 };
    juce::int64 eventTime = juce::Time::currentTimeMillis();

private:
    static bool differ (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getAlpha() - b.getAlpha()) > tolerance || std::abs (a.getRed() - b.getRed()) > tolerance
               || std::abs (a.getGreen() - b.getGreen()) > tolerance || std::abs (a.getBlue() - b.getBlue()) > tolerance;
    }
};

} // namespace display_widget_fixture
