// The built-in skin as the performer meets it: the real program on the test's display, with an
// empty home folder and a JACK server of its own, driven by real pointer events and pictured after
// each step. The pictures are compared with the references stored beside this file; those are
// also the screenshots that show the interface without building it.
//
// After an intended change of the skin, store new references with:
//   CALDERWAVE_WRITE_SKIN_REFERENCES=1 bash scripts/run-tests build 1 -R SkinScreen
#include "tests/support/JackServer.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Last: Xlib's macros clash with names in the headers above.
#include "tests/program/ProgramWindow.h"

#include <sys/stat.h>

#include <memory>

namespace skin_screen_test
{

using namespace program_window;

constexpr const char* mainWindowTitle = "Calderwave 1.4.7";

/** Colours of the skin that show a state: an empty pad's face, a muted column's button, the chosen
    tab of a pane. */
const juce::Colour emptyPadFace (0xff26292d), mutedButton (0xffd8574a), chosenTab (0xffe0a040);

juce::File referenceFolder()
{
    return juce::File (CALDERWAVE_SOURCE_DIR).getChildFile ("tests/program/skin/references");
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y) == colour ? 1 : 0;

    return n;
}

/** Pixels that differ by more than the tolerance in a channel; every pixel when the sizes differ. */
int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 24)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + 1;

    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                       std::abs (p.getBlue() - q.getBlue()));
            count += d > tolerance ? 1 : 0;
        }

    return count;
}

/** Compares the picture with the stored reference of that name, or stores it as the new one when
    CALDERWAVE_WRITE_SKIN_REFERENCES is set. Text rendering may move a few edge pixels. */
void expectLooksLikeReference (const juce::Image& picture, const juce::String& name)
{
    ASSERT_TRUE (picture.isValid()) << name << ": the window never settled at its size";
    const auto file = referenceFolder().getChildFile (name + ".png");

    if (juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_WRITE_SKIN_REFERENCES", {}).isNotEmpty())
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, out)) << name;
        return;
    }

    const auto reference = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (reference.isValid()) << "no reference picture " << file.getFullPathName();
    EXPECT_LE (differingPixels (picture, reference.convertedToFormat (juce::Image::RGB)), picture.getWidth() * picture.getHeight() / 200)
        << name << " looks different from its reference";
}

/** A home folder of its own whose settings place the main window at the top left with the size. */
class HomeWithWindowSize
{
public:
    HomeWithWindowSize (int width, int height)
    {
        auto settings = folder.getChildFile (".config/Calderwave");
        settings.createDirectory();
        ::chmod (settings.getFullPathName().toRawUTF8(), 0700);
        settings.getChildFile ("calderwave.settings")
            .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                              "  <VALUE name=\"mainWindowPosition\" val=\"0,0\"/>\n"
                              "  <VALUE name=\"mainWindowSize\" val=\"" + juce::String (width) + "," + juce::String (height) + "\"/>\n"
                              // The references show the empty grid: no default packs are installed.
                              "  <VALUE name=\"Last Installed Pack Version\" val=\"2\"/>\n"
                              "</PROPERTIES>\n");
        ::chmod (runtime.getFullPathName().toRawUTF8(), 0700);
    }

    ~HomeWithWindowSize() { folder.deleteRecursively(); }

    juce::File folder = [] { auto f = juce::File::createTempFile ("home"); f.createDirectory(); return f; }();
    juce::File runtime = [this] { auto f = folder.getChildFile ("run"); f.createDirectory(); return f; }();
    test_support::ScopedEnvironment home { "HOME", folder.getFullPathName().toRawUTF8() };
    test_support::ScopedEnvironment config { "XDG_CONFIG_HOME", "" };
    test_support::ScopedEnvironment data { "XDG_DATA_HOME", "" };
    test_support::ScopedEnvironment runtimeFolder { "XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8() };
};

/** The program running on the test's display until the screen closes it as a window manager would. */
class ProgramScreen
{
public:
    ProgramScreen (int width, int height) : home (width, height), size (width, height)
    {
        if (display == nullptr || ! jack.isRunning())
            return;

        // A window manager would have made these atoms; JUCE only uses atoms that already exist.
        for (auto* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS" })
            XInternAtom (display.get(), atom, False);

        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

        if (program.start (juce::StringArray { CALDERWAVE_EXECUTABLE }, 0))
            window = waitForWindow();

        restPointer();
    }

    ~ProgramScreen()
    {
        for (int attempt = 0; attempt < 120 && program.isRunning(); ++attempt)
        {
            if (auto w = findWindowTitled (display.get(), DefaultRootWindow (display.get()), mainWindowTitle); w != 0)
                requestClose (display.get(), w);

            program.waitForProcessToFinish (500);
        }

        if (program.isRunning())
            program.kill();
    }

    bool isShown() const noexcept { return window != 0; }

    /** The window once it has settled at its size: the same picture three times in a row. The
        window is looked up each time: the program may replace it while it sets itself up. */
    juce::Image settledPicture()
    {
        constexpr int caretPixels = 64;
        juce::Image last;
        int same = 0;

        for (int attempt = 0; attempt < 300 && same < 3; ++attempt)
        {
            juce::Thread::sleep (150);
            window = findWindowTitled (display.get(), DefaultRootWindow (display.get()), mainWindowTitle);
            auto picture = captureWindow (display.get(), window);

            if (picture.getWidth() != size.x || picture.getHeight() != size.y)
                continue;

            // A focused text field's caret blinks for ever: a few pixels may change.
            same = last.isValid() && differingPixels (picture, last, 0) <= caretPixels ? same + 1 : 0;
            last = picture;
        }

        return same >= 3 ? last : juce::Image();
    }

    /** A real pointer event at a point of the window, then the pointer rests on the title, where
        no control shows a hover look or a tooltip. */
    void click (int x, int y, int button = 1)
    {
        const auto command = juce::String ("xdotool mousemove --sync ") + juce::String (x) + " " + juce::String (y) + " click "
                             + juce::String (button);
        EXPECT_EQ (std::system (command.toRawUTF8()), 0) << command;
        restPointer();
    }

    void restPointer() { EXPECT_EQ (std::system ("xdotool mousemove --sync 90 28"), 0); }

private:
    Window waitForWindow()
    {
        for (int attempt = 0; attempt < 1200 && program.isRunning(); ++attempt)
        {
            const auto w = findWindowTitled (display.get(), DefaultRootWindow (display.get()), mainWindowTitle);
            XWindowAttributes attributes {};

            if (w != 0 && XGetWindowAttributes (display.get(), w, &attributes) != 0 && attributes.map_state == IsViewable)
                return w;

            juce::Thread::sleep (50);
        }

        return 0;
    }

    HomeWithWindowSize home;
    juce::Point<int> size;
    test_support::JackServer jack;
    std::unique_ptr<Display, DisplayCloser> display { XOpenDisplay (nullptr) };
    juce::ChildProcess program;
    Window window = 0;
};

/** Where the controls are in the 1280 x 800 window. */
namespace at1280
{
// The skin starts below the main window's menu bar (the look's default bar height); the grid
// gives up that height, so the mixer below it stays nearly where it was.
constexpr int menuBar = 24;
constexpr int tempoUpX = 396, tempoUpY = menuBar + 27;
constexpr int firstMuteX = 211, firstMuteY = 669;
constexpr int firstPadX = 209, firstPadY = menuBar + 130;
constexpr int collectionX = 80, collectionY = menuBar + 86;
const juce::Rectangle<int> tempoText (250, menuBar + 10, 90, 36), firstMute (196, 653, 32, 34),
    grid (140, menuBar + 100, 1130, 550), quickTab (990, menuBar + 135, 80, 35);
} // namespace at1280

} // namespace skin_screen_test

using namespace skin_screen_test;

TEST (SkinScreen, APerformerWorksTheGridToolbarMixerAndPanesAt1280x800)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    // The first start shows the session's grid: 64 empty pads, in the skin's look.
    const auto first = screen.settledPicture();
    EXPECT_GT (countPixels (first, at1280::grid, emptyPadFace), 64 * 1000) << "no grid of empty pads";
    expectLooksLikeReference (first, "main-1280x800");

    // An empty pad has nothing to play: pressing it changes nothing.
    screen.click (at1280::firstPadX, at1280::firstPadY);
    EXPECT_EQ (differingPixels (screen.settledPicture(), first, 0), 0);

    // The tempo's + nudges the clock, and the clock's new tempo comes back to the toolbar.
    screen.click (at1280::tempoUpX, at1280::tempoUpY);
    const auto faster = screen.settledPicture();
    EXPECT_GT (differingPixels (faster.getClippedImage (at1280::tempoText), first.getClippedImage (at1280::tempoText)), 20)
        << "the tempo did not change";
    expectLooksLikeReference (faster, "tempo-nudged-1280x800");

    // Muting the first column lights its button from the column's state.
    EXPECT_EQ (countPixels (faster, at1280::firstMute, mutedButton), 0);
    screen.click (at1280::firstMuteX, at1280::firstMuteY);
    const auto muted = screen.settledPicture();
    EXPECT_GT (countPixels (muted, at1280::firstMute, mutedButton), 200) << "the column's mute did not come back";
    expectLooksLikeReference (muted, "column-muted-1280x800");

    // A right click on a pad opens its editor on the quick tab.
    EXPECT_EQ (countPixels (muted, at1280::quickTab, chosenTab), 0);
    screen.click (at1280::firstPadX, at1280::firstPadY, 3);
    const auto editing = screen.settledPicture();
    EXPECT_GT (countPixels (editing, at1280::quickTab, chosenTab), 1000) << "no pad editor on its quick tab";
    expectLooksLikeReference (editing, "pad-editor-1280x800");

    // The drawer opens the collection, and the grid makes room for it.
    screen.click (at1280::collectionX, at1280::collectionY);
    expectLooksLikeReference (screen.settledPicture(), "collection-1280x800");
}

TEST (SkinScreen, TheWholeInterfaceShowsAt1920x1080)
{
    ProgramScreen screen (1920, 1080);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    const auto picture = screen.settledPicture();
    EXPECT_GT (countPixels (picture, { 150, 70, 1760, 820 }, emptyPadFace), 64 * 2000) << "no grid of empty pads";
    expectLooksLikeReference (picture, "main-1920x1080");
}
