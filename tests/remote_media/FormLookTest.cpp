/*
 * Checks the look of the remote media forms and how their widgets handle keys. Buttons and
 * progress bars are drawn straight into images through the look-and-feel, and single pixels are
 * compared, so no window is needed for them. The focus tests do need one: they put components on
 * the desktop and are skipped where the system gives them no focus. Clicks caused by the Return
 * key arrive through the message loop, which the tests run before they count them.
 */
#include "remote_media/AccentLookAndFeel.h"
#include "remote_media/Artwork.h"
#include "remote_media/TraversableTextButton.h"
#include "remote_media/TraversableTextEditor.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace remote_media;

namespace
{

const juce::Colour accent (0xffff5500), second (0xff555555);

// Draws only the button's background, neither highlighted nor pressed, on a transparent image, so
// that the alpha of a pixel is the alpha the look has painted with.
juce::Image paintButton (juce::TextButton& button, AccentLookAndFeel& look)
{
    // The look has to be set before the colour is asked for below, since findColour() falls back
    // on the button's look-and-feel.
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 80, 30);
    juce::Image image (juce::Image::ARGB, 80, 30, true);
    juce::Graphics g (image);
    look.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), false, false);
    // The button does not own the look, so the link between them lasts no longer than the drawing.
    button.setLookAndFeel (nullptr);
    return image;
}

TEST (AccentLook, SetsTheSiteColoursAndTheStrongLookFillsButtons)
{
    AccentLookAndFeel look (accent, second);
    StrongAccentLookAndFeel strong (accent, second);

    EXPECT_EQ (look.findColour (juce::TextEditor::focusedOutlineColourId), accent);
    EXPECT_EQ (look.findColour (juce::ProgressBar::foregroundColourId), second);
    EXPECT_EQ (look.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xfff7f7f7));
    // Built from one colour alone, the look still has an accent for the text highlight.
    EXPECT_EQ (AccentLookAndFeel (accent).findColour (juce::TextEditor::highlightColourId), accent);

    EXPECT_EQ (strong.findColour (juce::TextButton::buttonColourId), accent);
    EXPECT_EQ (strong.findColour (juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_EQ (strong.findColour (juce::TextEditor::focusedOutlineColourId), second);
}

TEST (AccentLook, DisabledButtonsAreHalfSeenAndFocusedOnesOutlined)
{
    AccentLookAndFeel look (accent, second);
    juce::TextButton button ("b");

    // The middle of the 80 x 30 button, away from its rounded corners and its outline.
    auto enabled = paintButton (button, look).getPixelAt (40, 15);
    button.setEnabled (false);
    auto disabled = paintButton (button, look).getPixelAt (40, 15);
    EXPECT_EQ (enabled.getAlpha(), 255);
    // Half of 255 is 127.5, so the rounding may go either way.
    EXPECT_NEAR (disabled.getAlpha(), 128, 1);

    // The outline is 2 pixels wide around the line at x = 1: it covers pixel column 1.
    juce::Component parent;
    parent.setBounds (0, 0, 100, 100);
    // A component can take the keyboard focus only while it is showing, which needs a parent on
    // the desktop.
    parent.addToDesktop (0);
    parent.setVisible (true);
    parent.addAndMakeVisible (button);
    button.setEnabled (true);
    button.setWantsKeyboardFocus (true);
    button.grabKeyboardFocus();

    if (! button.hasKeyboardFocus (true))
        GTEST_SKIP() << "no keyboard focus without a window manager";

    auto focused = paintButton (button, look);
    // Red is enough to tell the colours apart: it is ff in the accent and 55 in the second colour.
    EXPECT_EQ (focused.getPixelAt (1, 15).getRed(), accent.getRed());
}

TEST (AccentLook, ButtonTextIndentsFollowTheConnectedEdges)
{
    // 80 x 30: corner size 15; font-derived indent 12.
    EXPECT_EQ (AccentLookAndFeel::textIndents (80, 30, 12, false, false), juce::Point<int> (9, 9));
    // The results fit 2 plus half the corner size for a free edge, 2 + 7 = 9, and 2 plus a quarter
    // of it for a connected one, 2 + 3 = 5. The third argument is a ceiling: with 4, both edges
    // give 4 instead of 5.
    EXPECT_EQ (AccentLookAndFeel::textIndents (80, 30, 12, true, false), juce::Point<int> (5, 9));
    EXPECT_EQ (AccentLookAndFeel::textIndents (80, 30, 4, true, true), juce::Point<int> (4, 4));
}

TEST (AccentLook, ProgressFillsItsShareAndAnUnknownOrCompleteOneMovesStripes)
{
    AccentLookAndFeel look (accent, second);
    double value = 0;
    // The bar keeps a reference to the value, so the value is declared first and outlives it.
    juce::ProgressBar bar (value);
    bar.setLookAndFeel (&look);

    auto paint = [&] (double progress)
    {
        juce::Image image (juce::Image::ARGB, 100, 10, true);
        juce::Graphics g (image);
        look.drawProgressBar (g, bar, 100, 10, progress, {});
        return image;
    };

    // Half of 100 pixels ends at x = 50: column 20 lies in the filled part and column 80 in the
    // empty one.
    auto half = paint (0.5);
    EXPECT_EQ (half.getPixelAt (20, 5), second);
    EXPECT_EQ (half.getPixelAt (80, 5), juce::Colours::white);

    // NaN is neither below 0 nor above 1, as every such comparison with it is false, so it needs a
    // case of its own beside -1.
    for (double unknown : { 1.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        auto striped = paint (unknown);
        int coloured = 0;

        // Counts the 98 columns inside the border. Stripes give a number well away from both ends,
        // whereas a full bar would colour nearly all of them and an empty one none.
        for (int x = 1; x < 99; ++x)
            coloured += striped.getPixelAt (x, 5) != juce::Colours::white ? 1 : 0;

        EXPECT_GT (coloured, 10) << unknown;
        EXPECT_LT (coloured, 90) << unknown;
    }

    bar.setLookAndFeel (nullptr);
}

TEST (Artwork, CropsToTheCentredSquare)
{
    juce::Image image (juce::Image::ARGB, 300, 200, true);
    // The square has the shorter side, 200, and starts at (300 - 200) / 2 = 50, so columns 50 to
    // 249 stay. Red and blue mark its opposite corners and land at (0, 0) and (199, 199); green
    // lies one column outside and must not turn up at the corner.
    image.setPixelAt (50, 0, juce::Colours::red);
    image.setPixelAt (249, 199, juce::Colours::blue);
    image.setPixelAt (49, 0, juce::Colours::green);

    cropToCentredSquare (image);
    EXPECT_EQ (image.getWidth(), 200);
    EXPECT_EQ (image.getHeight(), 200);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (199, 199), juce::Colours::blue);

    // An image without pixels has no square to cut out and stays as it is.
    juce::Image none;
    cropToCentredSquare (none);
    EXPECT_FALSE (none.isValid());

    EXPECT_EQ (getDefaultArtwork (true).getWidth(), 60);
    EXPECT_EQ (getDefaultArtwork (false).getHeight(), 500);
}

/** A form with an editor between two buttons, on the desktop so that focus can move. */
struct Form : public juce::Component
{
    Form()
    {
        for (auto* c : std::initializer_list<juce::Component*> { &first, &editor, &last })
        {
            c->setWantsKeyboardFocus (true);
            addAndMakeVisible (c);
        }

        setBounds (0, 0, 300, 100);
        // The three widgets stand one below the other, at y = 0, 30 and 60, in the order in which
        // Tab should visit them.
        first.setBounds (0, 0, 100, 20);
        editor.setBounds (0, 30, 100, 20);
        last.setBounds (0, 60, 100, 20);
        addToDesktop (0);
        setVisible (true);
    }

    TraversableTextButton first { "first", {} };
    TraversableTextEditor editor;
    TraversableTextButton last { "last", {} };
};

TEST (TraversableWidgets, TabMovesTheFocusAndReturnClicks)
{
    Form form;
    form.editor.grabKeyboardFocus();

    if (! form.editor.hasKeyboardFocus (false))
        GTEST_SKIP() << "no keyboard focus without a window manager";

    // The key is handed to the editor directly. True means that the editor used it up, so it goes
    // no further.
    EXPECT_TRUE (form.editor.keyPressed (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (form.first.hasKeyboardFocus (false));
    // The Tab moved the focus and was not typed into the text.
    EXPECT_EQ (form.editor.getText(), "");

    form.editor.grabKeyboardFocus();
    EXPECT_TRUE (form.editor.keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
    EXPECT_TRUE (form.last.hasKeyboardFocus (false));
}

TEST (TraversableWidgets, ReturnClicksAnEnabledButtonOnly)
{
    TraversableTextButton button ("b", {});
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    // False leaves the key to the toolkit's own handling.
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
    EXPECT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The click is delivered through the message loop, not inside keyPressed().
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return clicks == 1; }));

    button.setEnabled (false);
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // Gives a click posted by mistake the time to be counted before the number is compared.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (clicks, 1);
}

} // namespace
