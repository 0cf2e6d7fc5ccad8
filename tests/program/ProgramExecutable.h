#pragma once

// The real executable as the program tests meet it: started on the test's display with a home folder
// of its own, its windows found, clicked and closed as a user and a window manager would.
#include "tests/support/BuildPaths.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Last: Xlib's macros clash with names in the headers above.
#include "tests/program/ProgramWindow.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace program_executable_test
{

using namespace program_window;

// GCC and clang tell of their sanitizers differently.
#if defined(__has_feature)
  #define PROGRAM_TEST_HAS_FEATURE(name) __has_feature (name)
#else
  #define PROGRAM_TEST_HAS_FEATURE(name) 0
#endif

#if defined(__SANITIZE_THREAD__) || PROGRAM_TEST_HAS_FEATURE(thread_sanitizer)
constexpr bool threadSanitized = true;
#else
constexpr bool threadSanitized = false;
#endif

#if defined(__SANITIZE_ADDRESS__) || PROGRAM_TEST_HAS_FEATURE(address_sanitizer)
constexpr bool addressSanitized = true;
#else
constexpr bool addressSanitized = false;
#endif

/** A sanitised program on a loaded machine starts, imports and opens windows several times more
    slowly: the waits below allow for it (they end as soon as what they wait for happens). */
constexpr int slowness = threadSanitized || addressSanitized ? 4 : 1;

/** Alerts carry the bare product name; the main window has the version as well. */
constexpr const char* mainWindowTitle = "Calderwave 1.4.7";

struct Outcome
{
    juce::String output;
    int exitCode = -1;
};

/** Output (standard and error) and exit code of a shell command. */
inline Outcome runShell (const juce::String& shellCommand)
{
    auto* pipe = popen ((shellCommand + " 2>&1").toRawUTF8(), "r");

    if (pipe == nullptr)
        return {};

    juce::MemoryOutputStream output;
    char buffer[256];

    for (size_t n; (n = fread (buffer, 1, sizeof (buffer), pipe)) > 0;)
        output.write (buffer, n);

    const int status = pclose (pipe);
    return { output.toString(), WIFEXITED (status) ? WEXITSTATUS (status) : -1 };
}

/** The executable started with the arguments through a shell, so that any bytes can be passed. */
inline Outcome runProgram (const juce::String& shellArguments)
{
    return runShell (juce::String ("'") + test_support::calderwaveExecutable() + "' " + shellArguments);
}

/** The program under test: other tests' programs may share the display. */
inline long programPid = 0;

/** The started program's process id, or 0 when it ended first. The child only looks like the
    program once it has replaced itself with it: until then it still looks like this process. */
inline long childPid (const juce::ChildProcess& program)
{
    for (const auto end = juce::Time::getMillisecondCounter() + 20000; juce::Time::getMillisecondCounter() < end;)
    {
        const auto pid = runShell ("pgrep -n -P " + juce::String ((int) ::getpid()) + " -f '^" + juce::String (test_support::calderwaveExecutable()) + "$'")
                             .output.trim().getLargeIntValue();
        if (pid > 0 || ! program.isRunning())
            return (long) pid;
        juce::Thread::sleep (20);
    }
    return 0;
}

/** A home folder of its own, with the XDG folders left to their defaults. */
class EmptyHome
{
public:
    EmptyHome() { folder.createDirectory(); }
    ~EmptyHome() { folder.deleteRecursively(); }

    juce::File folder { juce::File::createTempFile ("home") };
    test_support::ScopedEnvironment home { "HOME", folder.getFullPathName().toRawUTF8() };
    test_support::ScopedEnvironment config { "XDG_CONFIG_HOME", "" };
    test_support::ScopedEnvironment data { "XDG_DATA_HOME", "" };
    // The single-instance socket lives there: each test's copy is alone in its own.
    juce::File runtime { makePrivate (folder.getChildFile ("run")) };
    test_support::ScopedEnvironment runtimeFolder { "XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8() };

    static juce::File makePrivate (const juce::File& f)
    {
        f.createDirectory();
        ::chmod (f.getFullPathName().toRawUTF8(), 0700);
        return f;
    }

    /** As a user who declined the default packs at an earlier start (nothing is imported at this
        one) and stored the other values. */
    void declineDefaultPacks (const juce::StringPairArray& otherValues = {}) const
    {
        makePrivate (getSettingsFolder());
        juce::XmlElement properties ("PROPERTIES");
        auto values = otherValues;
        values.set ("Last Installed Pack Version", "2");

        for (const auto& key : values.getAllKeys())
        {
            auto* value = properties.createNewChildElement ("VALUE");
            value->setAttribute ("name", key);
            value->setAttribute ("val", values[key]);
        }

        properties.writeTo (getSettingsFile());
    }

    juce::File getSettingsFolder() const { return folder.getChildFile (".config/Calderwave"); }
    juce::File getSettingsFile() const   { return getSettingsFolder().getChildFile ("calderwave.settings"); }
    juce::File getDataFolder() const     { return folder.getChildFile (".local/share/Calderwave"); }
};

/** The stored values by key. */
inline juce::StringPairArray readSettings (const juce::File& file)
{
    juce::StringPairArray values;

    if (const auto xml = juce::XmlDocument::parse (file))
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            values.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));

    return values;
}

/** Waits until the first start's import of the default packs has finished (it stores that it did):
    until then a quit asks whether to stop the import. */
inline bool waitForDefaultPacks()
{
    const auto settingsFile = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
                                  .getChildFile (".config/Calderwave/calderwave.settings");

    for (int attempt = 0; attempt < 1200 * slowness; ++attempt)
    {
        if (readSettings (settingsFile)["Last Installed Pack Version"] == "2")
            return true;

        juce::Thread::sleep (50);
    }

    return false;
}

/** The program's command line; through env when it is given variables ("NAME=value"). */
inline juce::StringArray programCommand (const juce::StringArray& environment)
{
    juce::StringArray command;

    if (! environment.isEmpty())
    {
        command.add ("env");
        command.addArray (environment);
    }

    command.add (test_support::calderwaveExecutable());
    return command;
}

/** Starts the program (with the variables, if any), waits for its window and the default packs,
    hands the window to the check, then closes it as a window manager would and expects a clean exit. */
inline void runWithWindow (const std::function<void (Display*, Window)>& check, const juce::StringArray& environment = {})
{
    // When the last client of the X server leaves (an earlier run's program and its test), the
    // server resets itself, and refuses connections meanwhile: ask again for a while.
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));

    for (int attempt = 0; attempt < 100 && display == nullptr; ++attempt, juce::Thread::sleep (100))
        display.reset (XOpenDisplay (nullptr));

    ASSERT_NE (display, nullptr) << "needs an X display";

    // A window manager would have made these atoms; JUCE only uses atoms that already exist.
    for (auto* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS" })
        XInternAtom (display.get(), atom, False);

    // Windows of other clients may vanish while the tree is walked.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    juce::ChildProcess program;
    ASSERT_TRUE (program.start (programCommand (environment), 0));
    programPid = childPid (program);
    ASSERT_GT (programPid, 0);
    const auto killOnFailure = std::unique_ptr<juce::ChildProcess, void (*) (juce::ChildProcess*)> (
        &program, [] (juce::ChildProcess* p) { if (p->isRunning()) p->kill(); });

    // The window maps once start-up ends; the first window found may be replaced while the
    // program sets itself up, so look again each time.
    Window window = 0;

    for (int attempt = 0; attempt < 1200 && program.isRunning(); ++attempt)
    {
        window = findWindowTitled (display.get(), DefaultRootWindow (display.get()), mainWindowTitle, programPid);
        XWindowAttributes attributes {};

        if (window != 0 && XGetWindowAttributes (display.get(), window, &attributes) != 0 && attributes.map_state == IsViewable)
            break;

        window = 0;
        juce::Thread::sleep (50);
    }

    ASSERT_NE (window, 0u) << "no window titled Calderwave appeared";
    ASSERT_TRUE (waitForDefaultPacks());
    // The window may have been replaced meanwhile.
    window = findWindowTitled (display.get(), DefaultRootWindow (display.get()), mainWindowTitle, programPid);
    ASSERT_NE (window, 0u);

    check (display.get(), window);

    for (int attempt = 0; attempt < 120 && program.isRunning(); ++attempt)
    {
        window = findWindowTitled (display.get(), DefaultRootWindow (display.get()), mainWindowTitle, programPid);

        if (window != 0)
            requestClose (display.get(), window);

        program.waitForProcessToFinish (500);
    }

    ASSERT_FALSE (program.isRunning());
    EXPECT_EQ (program.getExitCode(), 0u);
}

/** Whether the server shows the window. */

/** The program's main window once it maps (at the end of start-up), or 0 when it ended first. */
inline Window waitForMappedWindow (Display* display, const juce::ChildProcess& program)
{
    for (int attempt = 0; attempt < 1200 * slowness && program.isRunning(); ++attempt)
    {
        const auto window = findWindowTitled (display, DefaultRootWindow (display), mainWindowTitle, programPid);

        if (window != 0 && isShown (display, window))
            return window;

        juce::Thread::sleep (25);
    }

    return 0;
}

/** The program's shown window whose title starts so, waiting up to 20 s (or that many checks 25 ms
    apart; longer under a sanitizer); 0 when none showed. */
inline Window waitForWindow (Display* display, const juce::String& title, int checks = 800)
{
    for (int attempt = 0; attempt < checks * slowness; ++attempt)
    {
        if (const auto window = findShownWindowTitled (display, title, programPid); window != 0)
            return window;

        juce::Thread::sleep (25);
    }

    return 0;
}

/** Whether the window is gone from the screen within 20 s. */
inline bool waitUntilHidden (Display* display, const juce::String& title)
{
    for (int attempt = 0; attempt < 800; ++attempt)
    {
        if (findShownWindowTitled (display, title, programPid) == 0)
            return true;

        juce::Thread::sleep (25);
    }

    return false;
}

/** A real press and release of the first button at that point of the window, as a user makes it. */
inline void clickAt (Display* display, Window window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    ASSERT_NE (XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child), 0);
    const auto outcome = runShell ("xdotool mousemove --sync " + juce::String (rootX) + " " + juce::String (rootY) + " click 1");
    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
}

/** The height of the window as the server has it. */
inline int heightOf (Display* display, Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes (display, window, &attributes) != 0 ? attributes.height : 0;
}

/** The face of the built-in skin's empty pads: 64 of them show on a first start. */
inline const juce::Colour emptyPadFace (0xff26292d);

/** The main window once it shows the built-in skin's pads (it may be replaced until then); 0 when
    it did not within 20 s. */
inline Window waitForSkin (Display* display)
{
    for (int attempt = 0; attempt < 400; ++attempt, juce::Thread::sleep (50))
    {
        const auto window = findWindowTitled (display, DefaultRootWindow (display), mainWindowTitle, programPid);

        if (isShown (display, window) && countPixels (captureWindow (display, window), emptyPadFace) > 64 * 100)
            return window;
    }

    return 0;
}

/** Points of a 4-pixel grid below the page buttons where the two pictures differ. */
inline int countDifferences (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly), second (b, juce::Image::BitmapData::readOnly);
    int differing = 0;

    for (int y = 100; y < a.getHeight() && y < b.getHeight(); y += 4)
        for (int x = 0; x < a.getWidth() && x < b.getWidth(); x += 4)
            differing += first.getPixelColour (x, y) != second.getPixelColour (x, y) ? 1 : 0;

    return differing;
}

/** Opens the main window's "General" menu (the menu bar's first name, along the window's top edge)
    and clicks its item at that place: items are equally high, separators 10 pixels, inside a
    2-pixel border. The menu holds About, a separator, Preferences, a separator and Install default
    sample packs. Returns the menu's window once it has closed,
    0 when it never opened. */
inline Window clickGeneralMenuItem (Display* display, int itemsAbove, int separatorsAbove)
{
    // The window first found may be replaced while the program sets itself up, and a click meanwhile
    // goes unheard: look for it again and try again until the menu opens (for up to two minutes: a
    // sanitised program on a loaded machine sets itself up slowly).
    Window menu = 0;

    for (int attempt = 0; attempt < 60 && menu == 0; ++attempt)
    {
        clickAt (display, waitForSkin (display), 20, 12);
        menu = waitForWindow (display, "menu", 40);
    }

    if (menu == 0)
        return 0;

    // An open menu takes no choice in its first 250 ms, as a user's press and release there would
    // be the release of the press that opened it. A busy program maps the menu's window before it
    // gives it its height.
    juce::Thread::sleep (400);
    constexpr int items = 4;
    constexpr int leastHeight = 4 + 2 * 10 + items * 11;
    for (int check = 0; check < 400 * slowness && heightOf (display, menu) < leastHeight; ++check)
        juce::Thread::sleep (25);
    const int itemHeight = (heightOf (display, menu) - 4 - 2 * 10) / items;

    // A click a busy program never saw leaves the menu open: the item is clicked again.
    for (int attempt = 0; attempt < 10 && itemHeight > 10 && isShown (display, menu); ++attempt)
    {
        clickAt (display, menu, 40, 2 + itemsAbove * itemHeight + separatorsAbove * 10 + itemHeight / 2);

        for (int check = 0; check < 40 * slowness && isShown (display, menu); ++check)
            juce::Thread::sleep (25);
    }

    return menu;
}

/** Chooses the General menu's item at that place and returns the window it opens, titled so; 0
    when none opened. A menu can also close without choosing (a busy program that saw the release
    before the pointer's move, or lost the keyboard focus for a moment): then it is chosen again. */
inline Window openFromGeneralMenu (Display* display, int itemsAbove, int separatorsAbove, const juce::String& title)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (clickGeneralMenuItem (display, itemsAbove, separatorsAbove) == 0)
        {
            ADD_FAILURE() << "the General menu did not open";
            return 0;
        }

        if (const auto window = waitForWindow (display, title, 400))
            return window;
    }

    return 0;
}

/** Clicks the point of the window until the picture of the window changes (a click a busy program
    never saw is made again); the changed picture, or the last one when it never changed. */
inline juce::Image clickUntilChanged (Display* display, Window window, int x, int y)
{
    const auto before = captureWindow (display, window);
    auto shown = before;

    for (int attempt = 0; attempt < 6 && countDifferences (before, shown) <= 50; ++attempt)
    {
        clickAt (display, window, x, y);

        for (int check = 0; check < 200 * slowness && countDifferences (before, shown) <= 50; ++check)
        {
            juce::Thread::sleep (25);
            shown = captureWindow (display, window);
        }
    }

    return shown;
}

} // namespace program_executable_test
