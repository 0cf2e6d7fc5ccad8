#pragma once

// The real program on the test's display, as a performer meets it: a home folder of its own, a JACK
// server of its own, real pointer and key events, pictures of its main window compared with the
// references stored beside the skin's tests.
//
// After an intended change of the skin, store new references with:
//   CALDERWAVE_WRITE_SKIN_REFERENCES=1 bash scripts/run-tests build 1 -R 'Skin(Screen|Performance)'
#include "tests/support/BuildPaths.h"
#include "tests/support/JackServer.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Last: Xlib's macros clash with names in the headers above.
#include "tests/program/ProgramInputBarrier.h"
#include "tests/program/ProgramWindow.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace skin_program
{

using namespace program_window;

constexpr const char* mainWindowTitle = "Calderwave 1.4.7";

/** Colours of the skin that show a state: an empty pad's face (the side panes' background too), a
    muted column's button, the chosen tab of a pane, the chosen row of the collection's lists; and
    its background. */
const juce::Colour emptyPadFace (0xff26292d), mutedButton (0xffd8574a), chosenTab (0xffe0a040), chosenRow (0xff6e5424),
    skinBackground (0xff222529);

/** How long a first start may take to install the default packs: seconds in a plain build,
    minutes under a sanitizer. */
constexpr int packsInstalledWithinMs = 600000;

inline juce::File referenceFolder()
{
    return juce::File (test_support::sourceFolder()).getChildFile ("tests/program/skin/references");
}

/** The pixels a focused text field's blinking caret may change between two pictures. */
constexpr int caretPixels = 64;

/** Pixels that differ by more than the tolerance in a channel; every pixel when the sizes differ. */
inline int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 24)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + 1;

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly), second (b, juce::Image::BitmapData::readOnly);
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = first.getPixelColour (x, y), q = second.getPixelColour (x, y);
            const auto d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                       std::abs (p.getBlue() - q.getBlue()));
            count += d > tolerance ? 1 : 0;
        }

    return count;
}

/** Pixels near white inside the area: lines and texts drawn in the skin's active colour. */
inline int countLightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    // A picture taken while the window was replaced is empty: it has no pixels to read.
    if (area.isEmpty())
        return 0;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = data.getPixelColour (x, y);
            n += juce::jmin (p.getRed(), p.getGreen(), p.getBlue()) > 200 ? 1 : 0;
        }
    return n;
}

/** Pixels of grey text (or brighter) on a dialog's dark background. */
inline int greyTextPixels (const juce::Image& picture, juce::Rectangle<int> area)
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

/** How many distinct hues a picture shows, in twelve bins of the colour wheel, counting only
    bright, saturated pixels: the colour bars show many, a black or grey frame none. */
inline int huesShown (const juce::Image& picture)
{
    std::array<int, 12> bins {};
    for (int y = 0; y < picture.getHeight(); y += 4)
        for (int x = 0; x < picture.getWidth(); x += 4)
        {
            const auto p = picture.getPixelAt (x, y);
            if (p.getSaturation() > 0.5f && p.getBrightness() > 0.3f)
                ++bins[(size_t) juce::jlimit (0, 11, (int) (p.getHue() * 12.0f))];
        }
    const auto enough = picture.getWidth() * picture.getHeight() / 16 / 200;
    return (int) std::count_if (bins.begin(), bins.end(), [enough] (int n) { return n > enough; });
}

/** Pixels of the area that are not a side pane's background (an empty pad's colour): the text it shows. */
inline int textPixels (const juce::Image& picture, juce::Rectangle<int> area)
{
    return area.getWidth() * area.getHeight() - countPixels (picture, area, emptyPadFace);
}

/** The folder CALDERWAVE_SKIN_PICTURES names, where pictures are kept for a person to look at;
    none when it is not set. */
inline std::optional<juce::File> inspectionFolder()
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_SKIN_PICTURES", {});
    return folder.isEmpty() ? std::nullopt : std::optional<juce::File> (juce::File (folder));
}

/** Keeps a picture for a person to look at when CALDERWAVE_SKIN_PICTURES names a folder. */
inline void keepForInspection (const juce::Image& picture, const juce::String& name)
{
    const auto folder = inspectionFolder();

    if (! folder.has_value() || ! picture.isValid())
        return;

    const auto file = folder->getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (picture, out);
}

/** The stored reference picture of that name; invalid when there is none. */
inline juce::Image loadReference (const juce::String& name)
{
    const auto reference = juce::ImageFileFormat::loadFrom (referenceFolder().getChildFile (name + ".png"));
    return reference.isValid() ? reference.convertedToFormat (juce::Image::RGB) : reference;
}

/** Whether the picture shows what the reference does: text rendering may move a few edge pixels. */
inline bool looksLike (const juce::Image& picture, const juce::Image& reference)
{
    return picture.isValid() && differingPixels (picture, reference) <= picture.getWidth() * picture.getHeight() / 200;
}

/** Compares the picture with the stored reference of that name, or stores it as the new one when
    CALDERWAVE_WRITE_SKIN_REFERENCES is set. Text rendering may move a few edge pixels. */
inline void expectLooksLikeReference (const juce::Image& shown, const juce::String& name, const juce::RectangleList<int>& moving = {})
{
    // What moves with the sound (meters) or the clock (a take's date) is left out of the
    // comparison: painted over on both sides.
    const auto hideMoving = [moving] (const juce::Image& image)
    {
        auto copy = image.createCopy();
        juce::Graphics (copy).fillRectList (moving);
        return copy;
    };
    const auto picture = moving.isEmpty() || ! shown.isValid() ? shown : hideMoving (shown);
    keepForInspection (shown, name);

    ASSERT_TRUE (picture.isValid()) << name << ": the window never settled at its size";
    const auto file = referenceFolder().getChildFile (name + ".png");

    if (juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_WRITE_SKIN_REFERENCES", {}).isNotEmpty())
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (shown, out)) << name;
        return;
    }

    auto reference = loadReference (name);
    ASSERT_TRUE (reference.isValid()) << "no reference picture " << file.getFullPathName();
    if (! moving.isEmpty())
        reference = hideMoving (reference);
    EXPECT_TRUE (looksLike (picture, reference)) << name << " looks different from its reference: "
        << differingPixels (picture, reference) << " pixels";
}

/** A home folder of its own whose settings place the main window at the top left with the size.
    With packs, the first start installs the default packs and the grid shows one of them;
    without, the user declined them at an earlier start and the grid is empty. Further settings
    (VALUE lines of the settings file) may be given. */
class HomeWithWindowSize
{
public:
    enum class Packs { declined, installedAtStart };

    HomeWithWindowSize (int width, int height, Packs packs, const juce::String& moreSettings = {})
    {
        auto settings = folder.getChildFile (".config/Calderwave");
        settings.createDirectory();
        ::chmod (settings.getFullPathName().toRawUTF8(), 0700);
        settings.getChildFile ("calderwave.settings")
            .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                              "  <VALUE name=\"mainWindowPosition\" val=\"0,0\"/>\n"
                              "  <VALUE name=\"mainWindowSize\" val=\"" + juce::String (width) + "," + juce::String (height) + "\"/>\n"
                              + (packs == Packs::declined ? "  <VALUE name=\"Last Installed Pack Version\" val=\"2\"/>\n" : "")
                              + moreSettings + "</PROPERTIES>\n");
        ::chmod (runtime.getFullPathName().toRawUTF8(), 0700);
    }

    ~HomeWithWindowSize() { folder.deleteRecursively(); }

    juce::File getSettingsFile() const { return folder.getChildFile (".config/Calderwave/calderwave.settings"); }
    juce::File getContentFolder() const { return folder.getChildFile ("Videos/Zentrova"); }

    /** What the library answers to the SQL, trimmed (rows on lines of their own). The program
        holds the library while it runs: ask once it has quit. */
    juce::String queryLibrary (const juce::String& sql) const
    {
        juce::ChildProcess process;
        const auto library = getContentFolder().getChildFile ("calderwave.marlowfendb").getFullPathName();
        return process.start (juce::StringArray { "sqlite3", library, sql }) ? process.readAllProcessOutput().trim() : juce::String();
    }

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
    /** Whether the program's JACK server runs as the program starts, or is only named to it then
        and started later (startSoundCard). */
    enum class SoundCard { running, startedLater };

    ProgramScreen (int width, int height, HomeWithWindowSize::Packs packs = HomeWithWindowSize::Packs::declined,
                   const juce::String& moreSettings = {}, SoundCard soundCard = SoundCard::running)
        : home (width, height, packs, moreSettings), size (width, height)
    {
        if (soundCard == SoundCard::running)
            startSoundCard();
        else
            test_support::JackServer::tellClientsOf (jackName);

        if (display == nullptr || (soundCard == SoundCard::running && ! jack->isRunning()))
            return;

        // A window manager would have made these atoms; JUCE only uses atoms that already exist.
        for (auto* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS" })
            XInternAtom (display.get(), atom, False);

        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

        start();
    }

    ~ProgramScreen() { quit(); }

    /** Quits the program and starts it again in the same home: what the library holds then was
        read from disk. Whether its window showed. */
    bool startAgain()
    {
        quit();
        window = 0;
        start();
        return isShown();
    }

    bool isShown() const noexcept { return window != 0; }
    /** What the program wrote to its standard output and error so far. */
    juce::String getOutput() const { return getOutputFile().loadFileAsString(); }
    bool isRunning() const { return program.isRunning(); }
    const HomeWithWindowSize& getHome() const noexcept { return home; }
    /** The program's JACK server; only once it was started. */
    const test_support::JackServer& getJack() const noexcept { return *jack; }

    /** Starts the program's JACK server; whether it answers. */
    bool startSoundCard()
    {
        jack.emplace (jackName);
        return jack->isRunning();
    }
    Display* getDisplay() const noexcept { return display.get(); }

    /** Asks the program to quit as a window manager would, and waits until it has; a question
        whether to quit while pads play is answered "Yes". */
    void quit()
    {
        for (int attempt = 0; attempt < 120 && program.isRunning(); ++attempt)
        {
            XWindowAttributes shown {};
            if (auto question = findWindowTitled (display.get(), DefaultRootWindow (display.get()), "Quit Calderwave?");
                question != 0 && XGetWindowAttributes (display.get(), question, &shown) != 0 && shown.map_state == IsViewable)
                answerYes (question);
            else if (auto w = findMainWindow(); w != 0)
                requestClose (display.get(), w);

            program.waitForProcessToFinish (500);
        }

        if (program.isRunning())
            program.kill();
    }

    /** Whether the program ends by itself within the time, after a quit asked for by a test's own
        input. */
    bool endsWithin (int timeoutMs) { return program.waitForProcessToFinish (timeoutMs); }

    /** Clicks the left of the question's two buttons under its middle, "Yes". */
    void answerYes (Window question) { clickAboveBottomMiddle (question, -30); }

    /** Clicks the button of an alert that has one, under its middle. */
    void dismissAlert (Window alert) { clickAboveBottomMiddle (alert, 0); }

    /** Clicks a dialog's window where its buttons are, 26 pixels above its bottom, the distance
        from its middle to the right. */
    void clickAboveBottomMiddle (Window dialog, int fromMiddle)
    {
        XWindowAttributes attributes {};
        int x = 0, y = 0;
        Window child = 0;
        if (XGetWindowAttributes (display.get(), dialog, &attributes) != 0
            && XTranslateCoordinates (display.get(), dialog, DefaultRootWindow (display.get()), attributes.width / 2 + fromMiddle,
                                      attributes.height - 26, &x, &y, &child) != 0)
            click (x, y);
    }

    /** The window as it is now (an invalid image when it cannot be read). */
    juce::Image picture()
    {
        window = findMainWindow();
        return captureWindow (display.get(), window);
    }

    /** Waits until the window shows what the condition looks for; returns the last picture. The
        default time is a loaded machine's under AddressSanitizer: a pane or a list took more than
        a minute to show there. */
    template <typename Condition>
    juce::Image waitForPicture (Condition&& condition, int timeoutMs = 120000)
    {
        auto shown = picture();

        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
             ! condition (shown) && juce::Time::getMillisecondCounter() < end;)
        {
            juce::Thread::sleep (50);
            shown = picture();
        }

        if (! condition (shown))
            keepTimedOut (shown);
        return shown;
    }

    /** The window once it has settled at its size: the same picture three times in a row. The
        window is looked up each time: the program may replace it while it sets itself up. */
    juce::Image settledPicture()
    {
        juce::Image last;
        int same = 0;

        for (int attempt = 0; attempt < 300 && same < 3; ++attempt)
        {
            juce::Thread::sleep (150);
            auto shown = picture();

            // A window not painted yet is blank, and stays so for a while on a busy machine: the
            // skin's own background must show.
            if (shown.getWidth() != size.x || shown.getHeight() != size.y || countPixels (shown, shown.getBounds(), skinBackground) < 1000)
                continue;

            // A focused text field's caret blinks for ever: a few pixels may change.
            same = last.isValid() && differingPixels (shown, last, 0) <= caretPixels ? same + 1 : 0;
            last = shown;
        }

        return same >= 3 ? last : juce::Image();
    }

    /** The settled picture once the window has shown what the condition looks for: what a click
        brings the program may show only after a loaded machine's picture first seemed settled. */
    template <typename Condition>
    juce::Image settledPictureShowing (Condition&& condition, int timeoutMs = 120000)
    {
        waitForPicture (condition, timeoutMs);
        return settledPicture();
    }

    /** The settled picture once it looks like the named reference, trying for up to a minute; the
        last settled one when it never did. What is painted after the rest (a pack's artwork,
        decoded off the message thread) can come after the picture first settles on a busy machine. */
    juce::Image settledPictureLike (const juce::String& name)
    {
        const auto reference = loadReference (name);
        auto shown = settledPicture();

        for (const auto end = juce::Time::getMillisecondCounter() + 60000;
             reference.isValid() && ! looksLike (shown, reference) && juce::Time::getMillisecondCounter() < end;)
            shown = settledPicture();

        return shown;
    }

    /** A real pointer event at a point of the window, then the pointer rests on the title, where
        no control shows a hover look or a tooltip. */
    void click (int x, int y, int button = 1)
    {
        xdotool ("mousemove --sync " + juce::String (x) + " " + juce::String (y) + " click " + juce::String (button));
        restPointer();
    }

    /** A press at one point, a drag to another and the release there, each step sent once the
        program has taken the one before: sent in one burst, a loaded program reads the pointer's
        place after the burst has ended and takes the press or the release where it is not. */
    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        const auto moveTo = [] (juce::Point<int> p) { return "mousemove --sync " + juce::String (p.x) + " " + juce::String (p.y); };

        xdotool (moveTo (from) + " mousedown 1");
        waitUntilInputTaken();
        xdotool (moveTo ((from + to) / 2));
        waitUntilInputTaken();
        xdotool (moveTo (to));
        waitUntilInputTaken();
        xdotool ("mouseup 1");
        restPointer();
    }

    /** Moves the pointer out of the way once the program has taken what was sent to it: moved
        earlier, it could make the program lose a click (ProgramInputBarrier). */
    void restPointer()
    {
        waitUntilInputTaken();
        xdotool ("mousemove --sync 90 28");
    }

    /** Waits until the program has handled every pointer and key event sent to it so far. */
    void waitUntilInputTaken()
    {
        inputBarrier.waitUntilTaken ([this] { return window = findMainWindow(); },
                                     120000, [this] { return program.isRunning(); });
    }

    /** Another window of the program, once it shows; 0 when none does within the time. */
    Window waitForWindowTitled (const juce::String& title, int timeoutMs = 120000)
    {
        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs; juce::Time::getMillisecondCounter() < end;)
        {
            if (const auto w = findShownWindowTitled (display.get(), title); w != 0)
                return w;
            juce::Thread::sleep (25);
        }
        return 0;
    }

    bool waitUntilNoWindowTitled (const juce::String& title, int timeoutMs = 120000)
    {
        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs; juce::Time::getMillisecondCounter() < end;)
        {
            if (findShownWindowTitled (display.get(), title) == 0)
                return true;
            juce::Thread::sleep (25);
        }
        return false;
    }

    /** Another window of the program once it has settled: the same picture three times in a row;
        invalid when it never settles. */
    juce::Image settledPictureOf (Window other)
    {
        juce::Image last;
        int same = 0;

        for (int attempt = 0; attempt < 300 && same < 3; ++attempt)
        {
            juce::Thread::sleep (150);
            const auto shown = captureWindow (display.get(), other);
            same = shown.isValid() && last.isValid() && differingPixels (shown, last, 0) == 0 ? same + 1 : 0;
            last = shown;
        }

        return same >= 3 ? last : juce::Image();
    }

    /** Picks the item at the point of a popup menu that a click has opened. The toolkit's menu
        takes no click in its first moments: the item is clicked once the menu has painted and
        settled. A loaded program may take seconds to close the menu, and a second click then
        lands on what lies under the item (a pad of the grid): the click is repeated only when the
        menu is still open long after it, when the program never took it. */
    bool chooseFromMenu (juce::Point<int> item)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (! waitForSettledMenu())
                return false;
            click (item.x, item.y);
            if (menuGoneAndPointerRestTaken (30000))
                return true;
        }
        return false;
    }

    /** Clicks the item of a settled menu (waitForSettledMenu) and the point straight after, in one
        burst of input, as a quick hand does: nothing waits for the menu to close between the two.
        Whether the menu went. */
    bool clickMenuItemThenPoint (juce::Point<int> item, juce::Point<int> then)
    {
        xdotool ("mousemove --sync " + juce::String (item.x) + " " + juce::String (item.y) + " click 1 mousemove --sync "
                 + juce::String (then.x) + " " + juce::String (then.y) + " click 1");
        restPointer();
        return menuGoneAndPointerRestTaken (120000);
    }

    /** Waits until the menu has gone and the program has then taken the pointer's rest. The
        toolkit's menu asks the display server for the buttons' state as it is at that moment, and
        the first pointer motion the program takes after that carries the state of the moment it is
        taken, not the one it was made in: a click sent while the rest still waits in a loaded
        program's queue came to it as a press where the pointer rested, and its own press and
        release went to what lies there (the pad clicked never had them). */
    bool menuGoneAndPointerRestTaken (int timeoutMs)
    {
        if (! waitUntilNoWindowTitled ("menu", timeoutMs))
            return false;
        waitUntilInputTaken();
        return true;
    }

    /** Waits until a popup menu shows and has settled: the toolkit's menu takes no click in its
        first moments. */
    bool waitForSettledMenu()
    {
        const auto menu = waitForWindowTitled ("menu");
        return menu != 0 && settledPictureOf (menu).isValid();
    }

    /** The exit code once the program has ended (quit() waits for that). */
    juce::uint32 getExitCode() { return program.getExitCode(); }

    void xdotool (const juce::String& arguments)
    {
        const auto command = "xdotool " + arguments;
        EXPECT_EQ (std::system (command.toRawUTF8()), 0) << command;
    }

private:
    /** The program's main window as the display holds it now; 0 while there is none. */
    Window findMainWindow() const { return findWindowTitled (display.get(), DefaultRootWindow (display.get()), mainWindowTitle); }

    /** A wait that timed out leaves its last picture, named after the test and the wait, for a
        person to see what the window showed instead, and beside it what the program had written
        by then (a skin script stopped for running too long says so there): the home folder that
        holds the program's output goes with the test. */
    void keepTimedOut (const juce::Image& shown)
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        auto name = test != nullptr ? juce::String (test->test_suite_name()) + "." + test->name() : juce::String ("outside-a-test");
        const auto kept = "timed-out-" + name.replaceCharacters ("/", "_") + "-" + juce::String (++timedOutWaits);
        keepForInspection (shown, kept);

        if (const auto folder = inspectionFolder())
            folder->getChildFile (kept + ".log").replaceWithText (getOutput());
    }

    /** In the home's runtime folder: the file choosers list the home folder itself. */
    juce::File getOutputFile() const { return home.runtime.getChildFile ("program-output.log"); }

    void start()
    {
        // The program's output goes to a file, for a test to read what it logged; exec keeps the
        // program the process that is watched and ended.
        if (program.start (juce::StringArray { "sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", test_support::calderwaveExecutable(),
                                               getOutputFile().getFullPathName() }, 0))
            window = waitForWindow();

        restPointer();
    }

    bool isViewable (Window w) const { return program_window::isShown (display.get(), w); }

    Window waitForWindow()
    {
        for (int attempt = 0; attempt < 1200 && program.isRunning(); ++attempt)
        {
            const auto w = findMainWindow();
            XWindowAttributes attributes {};

            if (w != 0 && XGetWindowAttributes (display.get(), w, &attributes) != 0 && attributes.map_state == IsViewable)
                return w;

            juce::Thread::sleep (50);
        }

        return 0;
    }

    HomeWithWindowSize home;
    juce::Point<int> size;
    juce::String jackName = test_support::JackServer::makeUniqueName();
    std::optional<test_support::JackServer> jack;
    std::unique_ptr<Display, DisplayCloser> display { XOpenDisplay (nullptr) };
    ProgramInputBarrier inputBarrier { display.get() };
    juce::ChildProcess program;
    Window window = 0;
    int timedOutWaits = 0;
};

/** The toolkit's file chooser, from its top left corner: its list's rows, the field that names the
    chosen file and the button that opens it. */
namespace file_chooser
{
inline juce::Rectangle<int> rowName (int row) { return { 40, 78 + 22 * row, 260, 18 }; }
const juce::Rectangle<int> chosenName (62, 430, 240, 16);
const juce::Point<int> openButton { 545, 476 };

/** Pixels of the area dark enough to be the chooser's text on its white. */
inline int textPixels (const juce::Image& chooser, juce::Rectangle<int> area)
{
    area = area.getIntersection (chooser.getBounds());
    if (area.isEmpty())
        return 0;
    const juce::Image::BitmapData data (chooser, juce::Image::BitmapData::readOnly);
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = data.getPixelColour (x, y);
            n += juce::jmax (p.getRed(), p.getGreen(), p.getBlue()) < 120 ? 1 : 0;
        }
    return n;
}
} // namespace file_chooser

/** Opens the first entry of the file chooser of that title once its list shows the entries: the
    toolkit lists a folder's files as a thread of its own finds them, one by one and sorted as
    they come, so the first row can hold another entry for a while. The entry is chosen by a
    click, and opened by the Open button once the chooser names it. False when the list, or the
    name, never showed. */
inline bool openFirstEntryOfChooser (ProgramScreen& screen, const juce::String& title, int entries)
{
    const auto chooser = screen.waitForWindowTitled (title);
    const auto shows = [&] (auto&& condition) {
        juce::Image shown;
        for (const auto end = juce::Time::getMillisecondCounter() + 60000; juce::Time::getMillisecondCounter() < end; juce::Thread::sleep (50))
            if (condition (shown = captureWindow (screen.getDisplay(), chooser)))
                return true;
        keepForInspection (shown, "timed-out-chooser");
        return false;
    };
    const auto listed = [entries] (const juce::Image& p) {
        for (int row = 0; row < entries; ++row)
            if (file_chooser::textPixels (p, file_chooser::rowName (row)) < 20)
                return false;
        return true;
    };
    const auto clickAt = [&] (juce::Point<int> point) {
        screen.xdotool ("search --onlyvisible --name '" + title + "' mousemove --sync --window %1 " + juce::String (point.x) + " "
                        + juce::String (point.y) + " click 1");
    };

    if (chooser == 0 || ! shows (listed) || screen.settledPictureOf (chooser).isNull() || ! shows (listed))
        return false;
    clickAt (file_chooser::rowName (0).getCentre());
    if (! shows ([] (const juce::Image& p) { return file_chooser::textPixels (p, file_chooser::chosenName) > 20; }))
        return false;
    clickAt (file_chooser::openButton);
    screen.restPointer();
    return true;
}

/** Where the controls are in the 1280 x 800 window. */
namespace at1280
{
/** The notification bar under the toolbar, once it shows, moves everything under it down by its height. */
constexpr int notificationBarHeight = 34;
// The skin starts below the main window's menu bar (the look's default bar height); the grid
// gives up that height, so the mixer below it stays nearly where it was.
constexpr int menuBar = 24;
constexpr int tempoUpX = 396, tempoUpY = menuBar + 27;
constexpr int firstMuteX = 213, firstMuteY = 661;
constexpr int firstPadX = 209, firstPadY = menuBar + 130;
constexpr int collectionX = 80, collectionY = menuBar + 86;
/** The notification bar while it shows, its ground when it tells what went wrong, and its close button. */
const juce::Rectangle<int> notificationBar (0, menuBar + 58, 1280, 30);
const juce::Colour problemNotice (0xff5a2a26);
constexpr int noticeCloseX = 1262, noticeCloseY = menuBar + 73;
const juce::Rectangle<int> tempoText (250, menuBar + 10, 90, 36), firstMute (196, 649, 34, 24),
    grid (140, menuBar + 100, 1130, 550), quickTab (990, menuBar + 231, 80, 35);

/** The centre of a pad of the grid, columns and rows from 0, while no side pane is open. */
inline juce::Point<int> pad (int column, int row) { return { firstPadX + 141 * column, firstPadY + 65 * row }; }
/** The stop button at the head of a column. */
inline juce::Point<int> columnStop (int column) { return { 271 + 141 * column, 102 }; }
inline juce::Point<int> mute (int column) { return { firstMuteX + 141 * column, firstMuteY }; }
inline juce::Rectangle<int> muteArea (int column) { return firstMute.translated (141 * column, 0); }
/** A column's treble knob (mid and bass below it), its filter knob and its FX button, under the
    mute button. */
inline juce::Point<int> trebleKnob (int column) { return { 211 + 141 * column, 686 }; }
inline juce::Rectangle<int> trebleKnobArea (int column) { return { 198 + 141 * column, 673, 26, 26 }; }
inline juce::Point<int> filterKnob (int column) { return { 211 + 141 * column, 765 }; }
inline juce::Rectangle<int> filterKnobArea (int column) { return { 198 + 141 * column, 752, 26, 26 }; }
inline juce::Point<int> fxButton (int column) { return { 213 + 141 * column, 787 }; }
/** The FX pane's title, in the active colour. */
const juce::Rectangle<int> fxTitle (146, menuBar + 72, 60, 26);
/** The progress line of a pad's face, under its name. */
inline juce::Rectangle<int> progressLine (juce::Point<int> pad) { return { pad.x - 62, pad.y + 4, 124, 10 }; }
/** The thumb of a column's volume fader at its default level; 105 pixels below it, the foot of its track. */
inline juce::Point<int> volumeThumb (int column) { return { 165 + 141 * column, 681 }; }
/** The mixer's strips below the mute buttons: meters that move with the sound. */
const juce::Rectangle<int> movingMixer (0, 690, 1280, 110);
/** The toolbar's Link group, beside the metronome, while the setting shows it (by default it does
    not, and VIDEO and INPUT take its place). */
const juce::Rectangle<int> linkGroup (762, menuBar + 10, 148, 36);
constexpr int videoX = 796, videoY = menuBar + 27;
/** The toolbar's live-input tempo switch, beside VIDEO. */
constexpr int inputTempoX = 892, inputTempoY = menuBar + 27;
const juce::Rectangle<int> inputTempoArea (860, menuBar + 13, 64, 30);
/** The drawer's entries that open the learning layer, the store and the Recordings pane; the pane's first take. */
constexpr int learnX = 80, learnY = menuBar + 218, storeX = 80, storeY = menuBar + 306, recordingsX = 80, recordingsY = menuBar + 350;
const juce::Rectangle<int> firstTake (146, menuBar + 104, 250, 26), learnEntry (12, menuBar + 198, 118, 40);
/** At the foot of the Recordings pane, when there are more takes than its twelve rows: Newer and Older. */
constexpr int newerTakesX = 186, olderTakesX = 352, takePagesY = menuBar + 747;
/** The collection pane's first row, which names the loaded pack; in its title row, the tabs of its
    Library and Files browsers, the one shown in the chosen tab's colour. */
const juce::Rectangle<int> packNameRow (146, menuBar + 110, 250, 24), collectionTabs (282, menuBar + 71, 116, 20);
/** The collection pane's button that plays the pack chosen in its library, and names it. */
const juce::Rectangle<int> playChosenPackButton (146, menuBar + 174, 250, 24);
const juce::Rectangle<int> videoPreview (150, 136, 244, 126);
/** The video pane's Mix tab, chosen while the pane shows; its controls under the preview, which
    stand still once the pane has slid into its place, and among them the transition's selector. */
const juce::Rectangle<int> videoPaneMixTab (250, 96, 66, 18), videoPaneControls (146, 280, 252, 430);
const juce::Point<int> videoTransition { 272, 331 };
constexpr int tapX = 446, tapY = menuBar + 26, recordX = 1161, recordY = menuBar + 27, menuX = 1271, menuY = menuBar + 26;
const juce::Rectangle<int> recordTime (1180, menuBar + 14, 60, 26);
/** The Quick tab of the pad editor, under the pad's timeline: its play mode selector and, in its
    menu, One-shot. */
constexpr int playModeX = 1130, playModeY = 388, oneShotX = 1053, oneShotY = 440, editorCloseX = 1251, editorCloseY = 106;
const juce::Rectangle<int> playModeArea (1000, 376, 260, 24), playModeMenu (994, 404, 272, 98);
/** The toolbar menu opens beside its button, below the window's right edge. */
constexpr int preferencesItemX = 1300, preferencesItemY = 77;
} // namespace at1280

/** Whether the notification bar shows, telling what went wrong. */
inline bool showsProblemNotice (const juce::Image& picture)
{
    return picture.isValid() && countPixels (picture, at1280::notificationBar, at1280::problemNotice) > 10000;
}

inline juce::String coordinates (juce::Point<int> point)
{
    return juce::String (point.x) + " " + juce::String (point.y);
}

/** Whether the area of the picture shows something else than it did in the other picture. */
inline bool changedIn (const juce::Image& picture, const juce::Image& before, juce::Rectangle<int> area)
{
    return picture.isValid() && differingPixels (picture.getClippedImage (area), before.getClippedImage (area)) > 100;
}

/** Whether the picture shows the area of the other picture as it was, in its place or moved down
    by the notification bar that came since. */
inline bool stillShows (const juce::Image& picture, const juce::Image& before, juce::Rectangle<int> area)
{
    const auto was = before.getClippedImage (area);
    return picture.isValid()
        && (differingPixels (picture.getClippedImage (area), was) <= 100 || differingPixels (picture.getClippedImage (area.translated (0, at1280::notificationBarHeight)), was) <= 100);
}

/** Drags the row (a track, a file) at the point of the collection pane's list to the pad and
    drops it there, one step after the other as a hand does: the row, pressed, changes (it looks
    chosen, its picture leaves it), the picture follows the pointer onto the pad (over the pad
    before it too), and only then is the button released; the picture goes once the program took
    the release. A loaded program takes the events long after they were made, and reads the
    button's state from the display server as it is now: a release made before it had seen the
    pointer over the pad came to it where the drag began, and dropped nothing. Expects each step
    to show; false when one did not. */
inline bool dropOnPad (ProgramScreen& screen, juce::Point<int> from, juce::Point<int> pad)
{
    const auto before = screen.picture();
    const juce::Rectangle<int> row (146, from.y - 14, 250, 28), onPad (pad.x - 60, pad.y - 25, 120, 50),
        besidePad (pad.x - 110, pad.y - 8, 40, 16);
    const auto leftItsRow = [&] (const juce::Image& p) { return changedIn (p, before, row); };
    const auto overThePad = [&] (const juce::Image& p) { return changedIn (p, before, onPad) && changedIn (p, before, besidePad); };
    const auto gone = [&] (const juce::Image& p) { return stillShows (p, before, besidePad); };

    screen.xdotool ("mousemove --sync " + coordinates (from) + " mousedown 1 mousemove --sync " + coordinates (from + juce::Point<int> (12, 2)));
    const bool dragged = leftItsRow (screen.waitForPicture (leftItsRow, 120000));
    if (dragged)
        screen.xdotool ("mousemove --sync " + coordinates (pad));
    const bool over = dragged && overThePad (screen.waitForPicture (overThePad, 120000));
    screen.xdotool ("mouseup 1");
    screen.restPointer();
    const bool released = gone (screen.waitForPicture (gone, 120000));

    EXPECT_TRUE (dragged) << "the row never changed: the program took no press";
    EXPECT_TRUE (over) << "the row's picture never followed the pointer onto the pad";
    EXPECT_TRUE (released) << "the row's picture stayed after the release";
    return over && released;
}

/** Whether the collection pane shows: one of its browsers' tabs looks chosen. */
inline bool showsCollectionPane (const juce::Image& picture)
{
    return picture.isValid() && countPixels (picture, at1280::collectionTabs, chosenTab) > 300;
}

/** Opens the collection pane with the drawer's entry once the window stands still, and waits
    until the pane shows and the grid beside it has taken its places: the drawer slides into the
    room of a notification bar that closed, and a click while it moved landed above the entry and
    opened nothing. The entry toggles the pane, so the click is never repeated. The settled
    picture of the open pane; invalid, with the failure reported, when the pane never showed or
    the window never stood still. */
inline juce::Image openCollectionPane (ProgramScreen& screen)
{
    screen.settledPicture();
    screen.click (at1280::collectionX, at1280::collectionY);
    if (! showsCollectionPane (screen.waitForPicture (showsCollectionPane)))
    {
        ADD_FAILURE() << "the collection pane did not open";
        return {};
    }
    const auto settled = screen.settledPicture();
    EXPECT_TRUE (settled.isValid()) << "the window never stood still with the collection pane open";
    return settled;
}

/** Closes the notification bar with its close button; whether it went. What was under it slides
    up into its room as it fades, and the drawer's entries with it: this returns once the window
    stands still, where a click lands on what it aims at. */
inline bool closeProblemNotice (ProgramScreen& screen)
{
    screen.click (at1280::noticeCloseX, at1280::noticeCloseY);
    const auto gone = [] (const juce::Image& p) { return p.isValid() && ! showsProblemNotice (p); };
    const bool went = gone (screen.waitForPicture (gone));
    screen.settledPicture();
    return went;
}

/** Waits until the default packs, installed at the first start, show the Default pack's kick in
    the grid's first pad and the window has settled; false, reported, when they never did. */
inline bool defaultPackShown (ProgramScreen& screen)
{
    const auto kick = at1280::pad (0, 0);
    const juce::Rectangle<int> kickFace (kick.x - 40, kick.y - 20, 80, 40);
    const auto showsKick = [&] (const juce::Image& p) {
        return p.isValid() && countPixels (p, kickFace, emptyPadFace) < 100 && countPixels (p, kickFace, juce::Colours::black) < 100;
    };
    if (showsKick (screen.waitForPicture (showsKick, packsInstalledWithinMs)) && screen.settledPicture().isValid())
        return true;
    ADD_FAILURE() << "the default packs never showed";
    return false;
}

/** The Visuals pack, opened from the library as a performer does: the default packs installed at
    the first start show, the collection pane opens, the pack is chosen and played, and the pane
    closes. False, with the step that failed reported, when a step never showed. */
inline bool playVisualsPack (ProgramScreen& screen)
{
    const juce::Point<int> visualsPackRow { 200, 404 }, playChosenPack = at1280::playChosenPackButton.getCentre();
    // The first pad of the fourth column while the collection pane is open: the Default pack
    // fills it, the Visuals pack leaves it empty.
    const juce::Rectangle<int> fourthColumnPad (753, 134, 80, 40);
    if (! defaultPackShown (screen))
        return false;
    const auto fourthPadEmpty = [&] (const juce::Image& p) { return p.isValid() && countPixels (p, fourthColumnPad, emptyPadFace) > 3000; };
    const auto before = openCollectionPane (screen);
    if (before.isNull())
        return false;
    // Chosen, the pack is named on the button that plays it, and its tracks slide into the list.
    screen.click (visualsPackRow.x, visualsPackRow.y);
    const auto chosen = [&] (const juce::Image& p) { return changedIn (p, before, at1280::playChosenPackButton); };
    if (! chosen (screen.waitForPicture (chosen)))
    {
        ADD_FAILURE() << "the Visuals pack's row chose nothing";
        return false;
    }
    screen.settledPicture();
    screen.click (playChosenPack.x, playChosenPack.y);
    if (! fourthPadEmpty (screen.waitForPicture (fourthPadEmpty)))
    {
        ADD_FAILURE() << "the Visuals pack never showed in the grid";
        return false;
    }
    // The pane closes, and the pads take their places again.
    screen.click (at1280::collectionX, at1280::collectionY);
    const auto closed = [] (const juce::Image& p) { return p.isValid() && ! showsCollectionPane (p); };
    if (! closed (screen.waitForPicture (closed)))
    {
        ADD_FAILURE() << "the collection pane did not close";
        return false;
    }
    screen.settledPicture();
    return true;
}

/** The window once the area has shown the same three times in a row: pads that play move their
    faces, so only the area is waited for to stand still. */
inline juce::Image areaStandingStill (ProgramScreen& screen, juce::Rectangle<int> area)
{
    juce::Image shown;
    for (int same = 0, attempt = 0; same < 3 && attempt < 300; ++attempt)
    {
        juce::Thread::sleep (150);
        const auto now = screen.picture();
        same = shown.isValid() && now.isValid() && differingPixels (now.getClippedImage (area), shown.getClippedImage (area), 0) == 0 ? same + 1 : 0;
        shown = now;
    }
    return shown;
}

/** Whether the VIDEO pane shows, as it opens, on its Mix tab. */
inline bool videoPaneShown (const juce::Image& p) { return countPixels (p, at1280::videoPaneMixTab, chosenTab) > 500; }

/** Opens the VIDEO pane from the toolbar; whether it showed. The skin shows the pane after the
    program has taken the click: a control of the pane clicked before then reaches what stood there. */
inline bool openVideoPane (ProgramScreen& screen)
{
    screen.click (at1280::videoX, at1280::videoY);
    return videoPaneShown (screen.waitForPicture (videoPaneShown));
}

/** The Visuals pack's colour bars playing (with their 220 Hz tone) in the first column, and the
    VIDEO pane open with its preview showing them and standing in its place; false, with the step
    reported, when a step never showed. */
inline bool playTheBarsInTheVideoPane (ProgramScreen& screen)
{
    if (! playVisualsPack (screen))
        return false;
    const auto bars = at1280::pad (0, 0);
    screen.click (bars.x, bars.y);
    if (! openVideoPane (screen))
    {
        ADD_FAILURE() << "the VIDEO pane never showed its Mix tab";
        return false;
    }
    const auto previewShowsBars = [] (const juce::Image& p) { return p.isValid() && huesShown (p.getClippedImage (at1280::videoPreview)) >= 4; };
    if (! previewShowsBars (screen.waitForPicture (previewShowsBars, 120000)))
    {
        ADD_FAILURE() << "the preview never showed the bars";
        return false;
    }
    // The preview shows while the pane still slides in and the pads move right to make room for
    // it: a pad pressed or a slider dragged before they stand in their places is another.
    areaStandingStill (screen, at1280::videoPaneControls);
    return true;
}

/** A take of at least the seconds, from the toolbar's record button: pressed, the elapsed time
    seen moving each second, pressed again; the take stopped. What the performer does during the
    take is given the seconds gone, at the start of each second. */
inline void recordATake (ProgramScreen& screen, int seconds, const std::function<void (int second)>& duringTheTake = {})
{
    const juce::Colour recordingTime (0xffd8574a);
    screen.click (at1280::recordX, at1280::recordY);
    const auto recording = [recordingTime] (const juce::Image& p) { return countPixels (p, at1280::recordTime, recordingTime) > 20; };
    EXPECT_TRUE (recording (screen.waitForPicture (recording))) << "the recording never started";
    for (int second = 0; second < seconds; ++second)
    {
        if (duringTheTake)
            duringTheTake (second);
        const auto timeShown = screen.picture().getClippedImage (at1280::recordTime);
        const auto timeMoved = [&] (const juce::Image& p) { return differingPixels (p.getClippedImage (at1280::recordTime), timeShown) > 10; };
        EXPECT_TRUE (timeMoved (screen.waitForPicture (timeMoved))) << "the elapsed time does not move";
    }
    screen.click (at1280::recordX, at1280::recordY);
    const auto stopped = [&] (const juce::Image& p) { return ! recording (p); };
    EXPECT_TRUE (stopped (screen.waitForPicture (stopped))) << "the recording did not stop";
}

} // namespace skin_program
