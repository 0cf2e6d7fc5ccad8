/*
 * Loads a one-element skin from a temporary folder and follows it to the screen and through a
 * reload. One test compares the painted widget with a reference drawn by plain juce calls; the
 * other changes the font in the look and feel file and expects both the catalogue and a look
 * already set from it to change. The fixture writes the skin's two files before any load. The
 * layout manager and the catalogue are singletons, so its destructor empties both.
 */
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/lookandfeel/LookAndFeelCatalog.h"
#include "PaintingTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace PaintedSkinTest
{

using namespace PaintingTestSupport;

// The reference picture repeats these values by hand, so a change here needs the same change
// there. The "over" colour is missing from it because no mouse is over the title.
const char* const application = R"xml(<application>
  <head>
    <lookAndFeel source="looks.xml"/>
    <style>
      <title width="120" height="30" background-color="ff203040" background-color-over="ff405060" border="2" border-type="solid"
             border-color="ffffffff" color="ffffff00" font-family="Liberation Sans" font-height="14"
             text-align="left center" padding-left="6"/>
    </style>
  </head>
  <body>
    <block id="title" class="title">Now playing</block>
  </body>
</application>)xml";

// Only the font varies between calls; the name stays "lookAndFeel", under which the tests look it
// up.
juce::String looksWithFont (const juce::String& font)
{
    return "<catalog><lookAndFeel id='main' name='lookAndFeel'><fonts><font platform='linux'>" + font
           + "</font></fonts></lookAndFeel></catalog>";
}

/** A skin in a folder of its own, loaded by the layout manager into a window. */
class PaintedSkin : public ::testing::Test
{
protected:
    PaintedSkin()
    {
        // Both files must be there before loadApplication, since the application refers to
        // looks.xml by name.
        folder.getChildFile ("application.xml").replaceWithText (application);
        folder.getChildFile ("looks.xml").replaceWithText (looksWithFont ("Liberation Sans"));
        window.setSize (200, 100);
        LayoutManager::getInstance().initialise (&window);
    }

    ~PaintedSkin() override
    {
        // The manager holds pointers to the source and the window, so it goes before those
        // members. The catalogue is a singleton of its own and is cleared separately, or its fonts
        // would reach the next test.
        LayoutManager::deleteInstance();
        LookAndFeelCatalog::getInstance().clear();
        folder.deleteRecursively();
    }

    juce::File folder = test_support::createUniqueTempFolder ("painted-skin");
    SkinSourceFile source { folder.getFullPathName(), -1 };
    juce::Component window;
};

TEST_F (PaintedSkin, BlocksPaintBackgroundBorderAndTextInOrder)
{
    ASSERT_EQ (LayoutManager::getInstance().loadApplication (&source, true, true, true), LayoutManager::loaded);
    auto* title = LayoutManager::getInstance().findComponent ("title");
    ASSERT_NE (title, nullptr);
    auto* widget = title->getHostedComponent();
    ASSERT_NE (widget, nullptr);
    // The widget may get its size only once messages have run, and painting earlier would compare
    // a picture of the wrong size.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([widget] { return widget->getWidth() == 120 && widget->getHeight() == 30; }, 30000));

    const auto painted = render ([&] (juce::Graphics& g) { widget->paintEntireComponent (g, false); }, 120, 30);
    const auto expected = render ([] (juce::Graphics& g)
                                  {
                                      // Background, border, then text, as the test's name says:
                                      // another order would let a later layer cover an earlier
                                      // one.
                                      g.fillAll (juce::Colour (0xff203040));
                                      g.setColour (juce::Colours::white);
                                      // One pixel, although the style asks for a border of 2: a
                                      // stroke centred on the widget's edge loses its outer half
                                      // to the clip.
                                      g.drawRect (0, 0, 120, 30, 1);
                                      g.setFont (juce::Font ("Liberation Sans", 14.0f, juce::Font::plain));
                                      g.setColour (juce::Colour (0xffffff00));
                                      // The left padding of 6 moves the text in and leaves 120 - 6
                                      // = 114 for its width.
                                      g.drawText ("Now playing", 6, 0, 114, 30, juce::Justification::centredLeft, true);
                                  },
                                  120, 30);
    // The stroke's clipped edge may round a step differently.
    EXPECT_EQ (differences (painted, expected), 0);
}

TEST_F (PaintedSkin, ReloadsReadTheLookAndFeelAgain)
{
    auto& catalogue = LookAndFeelCatalog::getInstance();
    ASSERT_EQ (LayoutManager::getInstance().loadApplication (&source, true, true, true), LayoutManager::loaded);
    ASSERT_NE (catalogue.findByName ("lookAndFeel"), nullptr);
    EXPECT_EQ (catalogue.findByName ("lookAndFeel")->fontName, "Liberation Sans");

    juce::LookAndFeel_V4 lookAndFeel;
    // Also makes the catalogue remember this look, so that the reload can apply the new font to
    // it.
    catalogue.applyTo (lookAndFeel, "lookAndFeel", false);
    folder.getChildFile ("looks.xml").replaceWithText (looksWithFont ("Liberation Serif"));
    // Nothing but looks.xml has changed on disk, so a new font can only come from reading that
    // file again.
    EXPECT_FALSE (LayoutManager::getInstance().reload (true, false, false));

    // The set was read once more, not appended to the old one, and re-applied.
    EXPECT_EQ (catalogue.findByName ("lookAndFeel")->fontName, "Liberation Serif");
    // This font names no typeface, so the answer is the look's own default, which the reload must
    // have replaced.
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (12.0f))->getName(), "Liberation Serif");
    // The look is local and the catalogue outlives it, so it has to be taken off the list before
    // it dies.
    catalogue.forget (&lookAndFeel);
}

} // namespace PaintedSkinTest
