// The Recordings pane of the running program: a take made with the toolbar's record button is
// listed, and its row, double-clicked, opens that take's details.
#include "tests/program/skin/SkinProgram.h"

namespace skin_recordings_test
{

using namespace skin_program;

const juce::Colour recordingTime (0xffd8574a);

bool showsTake (const juce::Image& picture) { return countLightPixels (picture, at1280::firstTake) > 50; }

/** Where the details dialog shows a take's date and size, in grey; without a take it shows none. */
const juce::Rectangle<int> dateAndSize (140, 70, 200, 50);

/** Pixels of grey text (or brighter) on the dialog's dark background. */
int greyTextPixels (const juce::Image& picture, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom() && y < picture.getHeight(); ++y)
        for (int x = area.getX(); x < area.getRight() && x < picture.getWidth(); ++x)
        {
            const auto p = picture.getPixelAt (x, y);
            n += juce::jmin (p.getRed(), p.getGreen(), p.getBlue()) > 0x60 ? 1 : 0;
        }
    return n;
}

} // namespace skin_recordings_test

using namespace skin_recordings_test;

TEST (SkinRecordings, ATakesRowDoubleClickedOpensItsDetails)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());

    // A take of a few seconds from the toolbar.
    screen.click (at1280::recordX, at1280::recordY);
    const auto recording = [] (const juce::Image& p) { return countPixels (p, at1280::recordTime, recordingTime) > 20; };
    ASSERT_TRUE (recording (screen.waitForPicture (recording))) << "the recording never started";
    const auto timeShown = screen.picture().getClippedImage (at1280::recordTime);
    const auto timeMoved = [&] (const juce::Image& p) { return differingPixels (p.getClippedImage (at1280::recordTime), timeShown) > 10; };
    ASSERT_TRUE (timeMoved (screen.waitForPicture (timeMoved))) << "the elapsed time does not move";
    screen.click (at1280::recordX, at1280::recordY);
    const auto stopped = [&] (const juce::Image& p) { return ! recording (p); };
    ASSERT_TRUE (stopped (screen.waitForPicture (stopped))) << "the recording did not stop";

    screen.click (at1280::recordingsX, at1280::recordingsY);
    const auto listed = screen.waitForPicture (showsTake);
    ASSERT_TRUE (showsTake (listed)) << "the Recordings pane lists no take";

    // The row shows a hover look under the pointer; the clicks' times come from the X server, so
    // a loaded machine still sees the two as one double-click.
    const auto take = at1280::firstTake.getCentre();
    screen.xdotool ("mousemove --sync " + juce::String (take.x) + " " + juce::String (take.y) + " click --repeat 2 --delay 60 1");
    screen.restPointer();
    const auto details = screen.waitForWindowTitled ("Record", 60000);
    ASSERT_NE (details, 0u) << "the take's details did not open";

    // The dialog shows the take the row stands for, not an empty form: it may paint a moment
    // after it maps.
    const auto shown = [&] { return greyTextPixels (captureWindow (screen.getDisplay(), details), dateAndSize) > 50; };
    for (const auto end = juce::Time::getMillisecondCounter() + 20000u; ! shown() && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (50);
    const auto detailsPicture = captureWindow (screen.getDisplay(), details);
    keepForInspection (detailsPicture, "take-details");
    EXPECT_GT (greyTextPixels (detailsPicture, dateAndSize), 50) << "the details show no take";
    requestClose (screen.getDisplay(), details);
    EXPECT_TRUE (screen.waitUntilNoWindowTitled ("Record"));
}
