#include "HostWindow.h"
#include "RenderTreeFixture.h"

#include "platform/x11/X11ChildWindow.h"
#include "tests/video/core/SharedFrameReader.h"
#include "video/core/SharedMemoryFrameSender.h"
#include "video/render/OutputWindowOperations.h"

#include <cstdlib>
#include <functional>

namespace video_test
{
namespace output_window_test
{

/** Where the output's picture differs from the edged picture of its size that column A plays
    (see ColourSource), red inside: the first few pixels that do, and how many; empty when none. */
juce::String differencesFromTheEdgedPicture (const juce::Image& shown)
{
    const auto expectedAt = [&shown] (int x, int y) {
        constexpr int edge = 3;
        if (x < edge)
            return juce::Colour (0, 255, 0);
        if (x >= shown.getWidth() - edge)
            return juce::Colour (0, 0, 255);
        if (y < edge)
            return juce::Colour (255, 255, 0);
        return y >= shown.getHeight() - edge ? juce::Colour (255, 0, 255) : juce::Colour (255, 0, 0);
    };
    const auto near = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) <= 3 && std::abs (a.getGreen() - b.getGreen()) <= 3
            && std::abs (a.getBlue() - b.getBlue()) <= 3;
    };
    juce::String first;
    int count = 0;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            if (const auto colour = shown.getPixelAt (x, y); ! near (expectedAt (x, y), colour) && ++count <= 4)
                first << "(" << x << ", " << y << ") " << colour.toDisplayString (false) << "; ";
    return count == 0 ? juce::String() : first + juce::String (count) + " pixels differ";
}

TEST_F (RenderTreeTest, WithOneHandleNoOutputIsAttached)
{
    video::SamplerCoreRenderTree tree (64, nullptr);
    HostWindow window;
    EXPECT_FALSE (tree.setOutputWindowHandles ({ window.handle() }));
    EXPECT_TRUE (tree.setOutputWindowHandles ({ window.handle(), nullptr }));
}

TEST_F (RenderTreeTest, TheFullScreenOutputDrawsIntoItsWindowAndFollowsItsVisibility)
{
    HostWindow window;
    ASSERT_NE (nullptr, window.handle());
    start ({ window.handle(), nullptr });
    tree->storeOutputWindowVisible (window.handle(), true);
    loadSlot (0, "/pictures/ff0000ff.png");
    setActive (0, 0, true);
    expectShown (juce::Colour (255, 0, 0));
    const auto picture = tree->getOutputImage (0).get();
    EXPECT_EQ (320, picture.getWidth()); // the window's size, not the 640 by 480 it was made with

    tree->storeOutputWindowVisible (window.handle(), false);
    const auto& preview = tree->getOutputImage (1);
    const int atHiding = preview.getSerial();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return preview.getSerial() >= atHiding + 2; }, 60000));
    const int hidden = tree->getOutputImage (0).getSerial();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return preview.getSerial() >= atHiding + 7; }, 60000));
    EXPECT_EQ (hidden, tree->getOutputImage (0).getSerial());
    tree->storeOutputWindowVisible (nullptr, true); // not an output's handle: nothing changes
    EXPECT_EQ (hidden, tree->getOutputImage (0).getSerial());
}

/** The output's window shows the mix itself: a picture of the window's size pixel for pixel, its
    three-pixel edges where the picture has them; a picture twice the window's size scaled down,
    the edge's colour blended into the next pixel's. */
TEST_F (RenderTreeTest, TheOutputWindowShowsTheMixPixelForPixelAndAPictureScaledDownBlended)
{
    struct Case
    {
        const char* picture;
        bool scaled;
    };
    const juce::Colour red (255, 0, 0), green (0, 255, 0), blue (0, 0, 255), yellow (255, 255, 0), magenta (255, 0, 255);
    for (const auto& [picture, scaled] : { Case { "/pictures/ff0000ff-128x72.png", false }, Case { "/pictures/ff0000ff-256x144.png", true } })
    {
        SCOPED_TRACE (picture);
        HostWindow window ({ 100, 80, 128, 72 });
        ASSERT_NE (nullptr, window.handle());
        start ({ window.handle(), nullptr });
        tree->storeOutputWindowVisible (window.handle(), true);
        loadSlot (0, picture);
        setActive (0, 0, true);
        settle();
        const int copiesBefore = tree->getOutputWindowCopies();
        settle();
        // The same size copies the mix's picture into the window; a larger one the quad scales down.
        EXPECT_EQ (! scaled, tree->getOutputWindowCopies() > copiesBefore);
        const auto shown = tree->getOutputImage (0).get();
        ASSERT_EQ (128, shown.getWidth());
        ASSERT_EQ (72, shown.getHeight());
        if (scaled)
        {
            // Column 1 lies over the picture's texels 2 (green) and 3 (red).
            const auto between = shown.getPixelAt (1, 36);
            EXPECT_TRUE (between.getRed() > 60 && between.getGreen() > 60) << between.toDisplayString (false);
        }
        else
        {
            const std::pair<juce::Point<int>, juce::Colour> pixels[] = {
                { { 2, 36 }, green },  { { 3, 36 }, red }, { { 124, 36 }, red }, { { 125, 36 }, blue },
                { { 64, 2 }, yellow }, { { 64, 3 }, red }, { { 64, 68 }, red },  { { 64, 69 }, magenta },
            };
            for (const auto& [at, colour] : pixels)
            {
                SCOPED_TRACE (at.toString().toStdString());
                expectColour (colour, shown.getPixelAt (at.x, at.y));
            }
        }
        core.reset(); // Ogre lets go of the window first
        ready = false;
    }
}

/** The window takes the mix's picture by a copy at each size it is given: a resize makes the
    mixer's picture anew at the new size, and the window shows the new picture pixel for pixel,
    never the one it replaced. */
TEST_F (RenderTreeTest, TheOutputWindowCopiesTheMixPixelForPixelAtEachSizeItIsGiven)
{
    HostWindow window ({ 100, 80, 128, 72 });
    ASSERT_NE (nullptr, window.handle());
    start ({ window.handle(), nullptr });
    tree->storeOutputWindowVisible (window.handle(), true);
    setActive (0, 0, true);
    for (const auto& size : { juce::Point<int> (128, 72), juce::Point<int> (256, 144), juce::Point<int> (128, 72) })
    {
        SCOPED_TRACE (size.toString().toStdString());
        const auto bounds = window.getBounds().withSize (size.x, size.y);
        window.setBounds (bounds);
        core->heavyWeightWindowMovedOrResized (window.handle(), bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
        loadSlot (0, "/pictures/ff0000ff-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png");
        juce::Image shown;
        const bool showsThePicture = test_support::runMessageLoopUntil ([&] {
            shown = tree->getOutputImage (0).get();
            return shown.getWidth() == size.x && shown.getHeight() == size.y && differencesFromTheEdgedPicture (shown).isEmpty();
        }, 60000);
        EXPECT_TRUE (showsThePicture) << shown.getWidth() << " x " << shown.getHeight() << ": "
                                      << differencesFromTheEdgedPicture (shown);
        const int copies = tree->getOutputWindowCopies();
        settle();
        EXPECT_GT (tree->getOutputWindowCopies(), copies) << "the window drew the quad";
        EXPECT_EQ (juce::String(), differencesFromTheEdgedPicture (tree->getOutputImage (0).get()));
    }
    core.reset(); // Ogre lets go of the window first
}

/** With the preview in a window of its own too, the two windows draw in turn in their own
    contexts: the full-screen one copies the mix, the preview draws it scaled down, frame after
    frame. */
TEST_F (RenderTreeTest, WithThePreviewInAWindowTooTheFullScreenWindowCopiesAndThePreviewDraws)
{
    HostWindow fullScreen ({ 100, 80, 128, 72 }), preview ({ 300, 80, 64, 36 });
    ASSERT_NE (nullptr, fullScreen.handle());
    ASSERT_NE (nullptr, preview.handle());
    start ({ fullScreen.handle(), preview.handle() });
    tree->storeOutputWindowVisible (fullScreen.handle(), true);
    tree->storeOutputWindowVisible (preview.handle(), true);
    loadSlot (0, "/pictures/ff0000ff-128x72.png");
    setActive (0, 0, true);
    EXPECT_TRUE (test_support::runMessageLoopUntil (
        [this] { return differencesFromTheEdgedPicture (tree->getOutputImage (0).get()).isEmpty(); }, 60000))
        << differencesFromTheEdgedPicture (tree->getOutputImage (0).get());
    for (int i = 0; i < 5; ++i)
    {
        const int copies = tree->getOutputWindowCopies();
        settle();
        EXPECT_GT (tree->getOutputWindowCopies(), copies);
    }
    EXPECT_EQ (juce::String(), differencesFromTheEdgedPicture (tree->getOutputImage (0).get()));
    expectColour (juce::Colour (255, 0, 0), centreOf (1));
    core.reset(); // Ogre lets go of the windows first
}

/** A picture control that changes the picture (a corner bent inwards, a hue turned) is drawn by
    the window's quad, as the copy cannot show it; once the control is neutral again the window
    copies again, the picture as it is. */
TEST_F (RenderTreeTest, TheOutputWindowDrawsWhatThePictureControlChangesAndCopiesAgainOnceItIsNeutral)
{
    struct Case
    {
        const char* what;
        int command;
        double value;
        std::function<bool (const juce::Image&)> changed;
    };
    const Case cases[] = {
        { "a corner bent inwards", Cmd::SetPerspectiveX + 0, 0.5,
          [] (const juce::Image& shown) {
              const auto corner = shown.getPixelAt (1, 1);
              return corner.getRed() < 4 && corner.getGreen() < 4 && corner.getBlue() < 4;
          } },
        { "the hue turned", Cmd::SetHue, 0.75,
          [] (const juce::Image& shown) { return shown.getPixelAt (64, 36).getRed() < 200; } },
    };
    HostWindow window ({ 100, 80, 128, 72 });
    ASSERT_NE (nullptr, window.handle());
    start ({ window.handle(), nullptr });
    tree->storeOutputWindowVisible (window.handle(), true);
    loadSlot (0, "/pictures/ff0000ff-128x72.png");
    setActive (0, 0, true);
    const auto copiesOverTwoFrames = [this] {
        const int before = tree->getOutputWindowCopies();
        settle();
        return tree->getOutputWindowCopies() - before;
    };
    const auto showsThePictureAsItIs = [this] {
        return test_support::runMessageLoopUntil (
            [this] { return differencesFromTheEdgedPicture (tree->getOutputImage (0).get()).isEmpty(); }, 60000);
    };
    ASSERT_TRUE (showsThePictureAsItIs()) << differencesFromTheEdgedPicture (tree->getOutputImage (0).get());
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        post (-1, testCase.command, testCase.value);
        const auto& changed = testCase.changed;
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return changed (tree->getOutputImage (0).get()); }, 60000));
        EXPECT_EQ (0, copiesOverTwoFrames());
        EXPECT_TRUE (changed (tree->getOutputImage (0).get()));

        untouchPictureControls();
        ASSERT_TRUE (showsThePictureAsItIs()) << differencesFromTheEdgedPicture (tree->getOutputImage (0).get());
        EXPECT_GT (copiesOverTwoFrames(), 0);
        EXPECT_EQ (juce::String(), differencesFromTheEdgedPicture (tree->getOutputImage (0).get()));
    }
    core.reset(); // Ogre lets go of the window first
}

/** What is drawn of the output while its window is closed (the mix another program is sent) is
    drawn at 640 by 360, the size the tree gives an output without a window, and never at the
    closed window's size; while the window shows, at the window's size. */
TEST_F (RenderTreeTest, TheOutputsMixIsDrawnAtItsWindowsSizeWhileItShowsAndAt640By360WhileItIsClosed)
{
    HostWindow window ({ 100, 80, 480, 270 });
    ASSERT_NE (nullptr, window.handle());
    outputSize = { 640, 360 }; // the program gives the tree no size: the tree's own
    const auto sender = shared_frame_reader::uniqueSenderName();
    const auto objectName = video::SharedMemoryFrameSender::objectNameFor (sender);
    start ({ window.handle(), nullptr },
           [&sender] (video::SamplerCoreRenderTree& t) { t.setOutputSharing (std::make_unique<video::SharedMemoryFrameSender> (sender)); });
    tree->storeOutputWindowVisible (window.handle(), true);
    loadSlot (0, "/pictures/ff0000ff.png");
    setActive (0, 0, true);
    post (-1, Cmd::StartOutputSharing);

    shared_frame_reader::Frame frame;
    const auto sharesRedAt = [&] (int width, int height) {
        const auto after = frame.frames;
        return test_support::runMessageLoopUntil ([&] {
            if (! shared_frame_reader::readFrame (objectName, frame) || frame.frames <= after)
                return false;
            const auto centre = frame.at (frame.width / 2, frame.height / 2);
            return frame.width == width && frame.height == height && centre.getRed() > 250 && centre.getGreen() < 4;
        }, 60000);
    };
    for (const bool shown : { true, false, true, false })
    {
        SCOPED_TRACE (shown ? "shown" : "closed");
        tree->storeOutputWindowVisible (window.handle(), shown);
        EXPECT_TRUE (sharesRedAt (shown ? 480 : 640, shown ? 270 : 360)) << "last shared " << frame.width << " x " << frame.height;
    }
    post (-1, Cmd::StopOutputSharing);
    core.reset(); // Ogre lets go of the window first
}

/** With its output closed the renderer keeps the pace of the main display, as the display tells
    it each pass: a pace set otherwise is taken back, and a display that tells no rate (Xvfb's)
    gives 60 Hz. */
TEST_F (RenderTreeTest, WithTheOutputClosedThePaceIsTheMainDisplaysAsItTellsIt)
{
    const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (nullptr, main);
    const auto hz = main->verticalFrequencyHz.value_or (0.0);
    const bool told = hz >= video::Core::lowestRefreshHz && hz <= video::Core::highestRefreshHz;
    const double expected = told ? 1000.0 / hz : video::Core::framePeriodMs;
    start();
    tree->setOutputVisible (0, false);
    core->setDisplayRefreshRate (hz == 30.0 ? 50.0 : 30.0);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return core->getFramePeriodMs() == expected; }, 60000))
        << "the period stays " << core->getFramePeriodMs() << " ms";
}

TEST_F (RenderTreeTest, TheOutputWindowIsPlacedAndShownAndReportsItsPlaceRelativeToItsParent)
{
    using Operations = video::OutputWindowOperations;
    HostWindow host; // at (100, 80) on the screen
    ASSERT_NE (nullptr, host.handle());
    auto output = std::make_unique<platform::X11ChildWindow> ((platform::X11ChildWindow::WindowId) host.handle());
    ASSERT_NE (0u, output->getId());
    auto* handle = reinterpret_cast<void*> (output->getId());
    start ({ handle, nullptr });
    EXPECT_FALSE (Operations::isOutputWindowVisible (*tree, 0)) << "a new child window is not mapped";

    EXPECT_TRUE (Operations::setOutputWindowBounds (*tree, 0, { 20, 30, 100, 50 }));
    EXPECT_TRUE (Operations::showOutputWindow (*tree, 0, true));
    EXPECT_EQ (juce::Rectangle<int> (20, 30, 100, 50), Operations::getOutputWindowBounds (*tree, 0));
    EXPECT_TRUE (Operations::isOutputWindowVisible (*tree, 0));

    EXPECT_TRUE (Operations::setOutputWindowBounds (*tree, 0, { 5, 6, 0, -3 })); // X has no empty windows
    EXPECT_EQ (juce::Rectangle<int> (5, 6, 1, 1), Operations::getOutputWindowBounds (*tree, 0));
    EXPECT_TRUE (Operations::showOutputWindow (*tree, 0, false));
    EXPECT_FALSE (Operations::isOutputWindowVisible (*tree, 0));

    // No window (output 1), no output, and a window the server no longer has: nothing to read or change.
    for (const int index : { 1, 2, -1 })
    {
        EXPECT_TRUE (Operations::getOutputWindowBounds (*tree, index).isEmpty()) << index;
        EXPECT_FALSE (Operations::isOutputWindowVisible (*tree, index)) << index;
        EXPECT_FALSE (Operations::showOutputWindow (*tree, index, true)) << index;
        EXPECT_FALSE (Operations::setOutputWindowBounds (*tree, index, { 0, 0, 10, 10 })) << index;
    }
    core->stop(); // Ogre lets go of the window first
    output.reset();
    EXPECT_TRUE (Operations::getOutputWindowBounds (*tree, 0).isEmpty());
    EXPECT_FALSE (Operations::showOutputWindow (*tree, 0, true));
    EXPECT_FALSE (Operations::setOutputWindowBounds (*tree, 0, { 0, 0, 10, 10 }));
}

} // namespace output_window_test
} // namespace video_test
