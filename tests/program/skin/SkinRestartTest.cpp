// A restart as a performer meets it: the real program under a window manager (frames with title
// bars, as a desktop draws them) on an X server of the test's own. A column's fader and the window
// are moved, the program is quit from the frame's close button and started again, three times:
// each start shows the fader, the window's place and size and the pads as they were left.
#include "tests/program/StoredValue.h"
#include "tests/program/skin/SkinProgram.h"

namespace skin_restart_test
{

using namespace skin_program;
using stored_value::setStoredValue;

/** An X server of the test's own with a window manager that frames its windows and tells their
    frame sizes (_NET_FRAME_EXTENTS). The other tests' displays have none. */
class ManagedDisplay
{
public:
    ManagedDisplay()
    {
        // The server picks a free display number itself and tells it once it is ready: a number
        // picked here could be taken by a server started meanwhile beside it (another suite's), and
        // this display's window manager would then frame that suite's windows.
        if (! server.start (juce::StringArray { "Xvfb", "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-ac", "-noreset" },
                            juce::ChildProcess::wantStdOut))
            return;
        for (char digit = 0; server.readProcessOutput (&digit, 1) == 1 && digit != '\n';)
            name << juce::String::charToString (digit);
        if (name.isEmpty() || ! name.containsOnly ("0123456789"))
            return;
        name = ":" + name;
        display = XOpenDisplay (name.toRawUTF8());

        // Without a session manager; the window manager's own settings are its defaults.
        if (display != nullptr && windowManager.start (juce::StringArray { "env", "DISPLAY=" + name, "openbox", "--sm-disable" }, 0))
            for (const auto end = juce::Time::getMillisecondCounter() + 60000;
                 ! isManaged() && windowManager.isRunning() && juce::Time::getMillisecondCounter() < end;)
                juce::Thread::sleep (50);
    }

    ~ManagedDisplay()
    {
        windowManager.kill();
        if (display != nullptr)
            XCloseDisplay (display);
        server.kill();
    }

    /** Whether a window manager has taken the screen (it names itself on the root window). */
    bool isManaged() const
    {
        if (display == nullptr)
            return false;

        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        const auto found = XGetWindowProperty (display, DefaultRootWindow (display), XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False),
                                               0, 1, False, XA_WINDOW, &type, &format, &count, &remaining, &data) == Success
                        && count == 1;
        if (data != nullptr)
            XFree (data);
        return found;
    }

    const juce::String& getName() const noexcept { return name; }

private:
    juce::String name;
    juce::ChildProcess server;
    Display* display = nullptr;
    juce::ChildProcess windowManager;
};

/** The window's place on the screen: the frame the window manager drew around it, and its own. */
struct Placement
{
    juce::Rectangle<int> frame, content;
    bool operator== (const Placement& other) const { return frame == other.frame && content == other.content; }
};

std::ostream& operator<< (std::ostream& out, const Placement& p)
{
    return out << "frame " << p.frame.toString() << ", content " << p.content.toString();
}

/** Where the program's main window and its frame are; empty when it shows none. */
Placement placementOf (Display* display)
{
    const auto window = findWindowTitled (display, DefaultRootWindow (display), mainWindowTitle);
    if (window == 0)
        return {};

    // The frame is the window's ancestor that the root holds.
    Window frame = window, root = 0, parent = 0;
    for (;;)
    {
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, frame, &root, &parent, &children, &count) == 0)
            return {};
        if (children != nullptr)
            XFree (children);
        if (parent == root)
            break;
        frame = parent;
    }

    const auto bounds = [display] (Window w) {
        XWindowAttributes attributes {};
        int x = 0, y = 0;
        Window child = 0;
        if (XGetWindowAttributes (display, w, &attributes) == 0
            || XTranslateCoordinates (display, w, DefaultRootWindow (display), 0, 0, &x, &y, &child) == 0)
            return juce::Rectangle<int>();
        return juce::Rectangle<int> (x, y, attributes.width, attributes.height);
    };
    return { bounds (frame), bounds (window) };
}

/** The placement once it is as the condition looks for, the same in two looks in a row (the
    frame and the window are looked at one after the other, and the window manager may be between
    moving one and the other), waiting for up to two minutes: the program fits its window to the
    frame once the window manager has told the frame's size, which takes a while on a loaded
    machine. The last one seen when it never is. */
template <typename Condition>
Placement placementWhen (Display* display, Condition&& condition)
{
    auto shown = placementOf (display), previous = Placement();
    for (const auto end = juce::Time::getMillisecondCounter() + 120000;
         ! (condition (shown) && shown == previous) && juce::Time::getMillisecondCounter() < end;)
    {
        juce::Thread::sleep (100);
        previous = std::exchange (shown, placementOf (display));
    }
    return shown;
}

/** Whether the window manager has put the window in a frame with borders. */
bool isFramed (const Placement& p)
{
    return ! p.content.isEmpty() && p.frame.contains (p.content) && p.frame != p.content;
}

/** The height of the first column's fader thumb in the window: the row of its track with the most
    light grey; -1 when none shows. */
int firstThumbY (const juce::Image& shown)
{
    const juce::Rectangle<int> track (155, 650, 22, 145);
    int best = -1, most = 0;
    for (int y = track.getY(); y < track.getBottom() && y < shown.getHeight(); ++y)
    {
        int light = 0;
        for (int x = track.getX(); x < track.getRight(); ++x)
            light += shown.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        if (light > most)
            most = light, best = y;
    }
    return most >= 10 ? best : -1;
}

} // namespace skin_restart_test

using namespace skin_restart_test;

TEST (SkinRestart, AFaderTheWindowAndThePadsShowAsLeftAfterEachOfThreeRestarts)
{
    ManagedDisplay server;
    ASSERT_TRUE (server.isManaged()) << "no window manager on a server of the test's own (Xvfb and openbox are needed)";
    const test_support::ScopedEnvironment onOwnServer ("DISPLAY", server.getName().toRawUTF8());

    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    auto* display = screen.getDisplay();

    // The stored size is the frame's: the first start, at the home's 1280 x 800, shows how much
    // the frame takes, and the size is stored with it so that the skin shows at 1280 x 800.
    const auto first = placementWhen (display, [] (const Placement& p) { return isFramed (p) && p.frame.getWidth() == 1280 && p.frame.getHeight() == 800; });
    ASSERT_TRUE (isFramed (first)) << "the window has no frame: " << first;
    ASSERT_EQ (first.frame.getWidth(), 1280) << "the frame does not take the stored size: " << first;
    ASSERT_EQ (first.frame.getHeight(), 800) << "the frame does not take the stored size: " << first;
    screen.quit();
    const auto framedWidth = first.frame.getWidth() - first.content.getWidth() + 1280;
    const auto framedHeight = first.frame.getHeight() - first.content.getHeight() + 800;
    setStoredValue (screen.getHome().getSettingsFile(), "mainWindowSize", juce::String (framedWidth) + "," + juce::String (framedHeight));
    ASSERT_TRUE (screen.startAgain()) << "the program did not start again";
    ASSERT_TRUE (defaultPackShown (screen));

    // The window's own points, as the screen has them: the frame puts it off the screen's corner.
    const auto onScreen = [&] (int x, int y) { return placementOf (display).content.getPosition() + juce::Point<int> (x, y); };
    const auto dragOnScreen = [&] (juce::Point<int> from, juce::Point<int> to) {
        // Held still a moment at each step: the window manager starts a move only once the
        // pointer has left the press's place with the button down.
        screen.xdotool ("mousemove --sync " + juce::String (from.x) + " " + juce::String (from.y) + " mousedown 1 sleep 0.2 mousemove --sync "
                        + juce::String ((from.x + to.x) / 2) + " " + juce::String ((from.y + to.y) / 2) + " sleep 0.2 mousemove --sync "
                        + juce::String (to.x) + " " + juce::String (to.y) + " sleep 0.2 mouseup 1");
        screen.restPointer();
    };

    for (int restart = 1; restart <= 3; ++restart)
    {
        SCOPED_TRACE ("restart " + std::to_string (restart));

        // The window is dragged by its title bar to another place.
        const auto before = placementWhen (display, [] (const Placement& p) { return isFramed (p) && p.content.getWidth() == 1280 && p.content.getHeight() == 800; });
        ASSERT_EQ (before.content.getWidth(), 1280) << before;
        ASSERT_EQ (before.content.getHeight(), 800) << before;
        const auto titleHeight = before.content.getY() - before.frame.getY();
        ASSERT_GT (titleHeight, 0) << "the window has no title bar: " << before;
        const juce::Point<int> title (before.frame.getX() + 300, before.frame.getY() + titleHeight / 2), moveBy (37 * restart, 23 * restart);
        dragOnScreen (title, title + moveBy);
        const auto left = placementWhen (display, [&] (const Placement& p) { return p.frame.getPosition() == before.frame.getPosition() + moveBy; });
        ASSERT_EQ (left.frame.getPosition(), before.frame.getPosition() + moveBy) << "the drag did not move the window: " << left;

        // The first column's fader is pulled down a step further, and the program quits as soon
        // as the thumb shows there: what was left is stored at the quit, not some time later.
        const auto fromY = firstThumbY (screen.settledPicture());
        ASSERT_GT (fromY, 0) << "no fader thumb shows";
        const auto toY = at1280::volumeThumb (0).y + 17 * restart;
        dragOnScreen (onScreen (at1280::volumeThumb (0).x, fromY), onScreen (at1280::volumeThumb (0).x, toY));
        // The thumb has moved once it shows off its old place, at one height in two pictures in a row.
        int lastY = -1;
        const auto thumbMoved = [fromY, &lastY] (const juce::Image& p) {
            const auto y = firstThumbY (p), previous = std::exchange (lastY, y);
            return std::abs (y - fromY) > 8 && y == previous;
        };
        const auto shown = screen.waitForPicture (thumbMoved);
        ASSERT_TRUE (std::abs (firstThumbY (shown) - fromY) > 8) << "the fader did not move from " << fromY << " towards " << toY;
        const auto leftThumbY = firstThumbY (shown);
        const auto leftGrid = shown.getClippedImage (at1280::grid).createCopy();

        // Quit from the frame's close button, at the right end of the title bar, once: a loaded
        // program may take a while to end.
        screen.click (left.frame.getRight() - 10, left.frame.getY() + titleHeight / 2);
        ASSERT_TRUE (screen.endsWithin (120000)) << "the frame's close button did not quit the program";
        EXPECT_EQ (screen.getExitCode(), 0u);

        ASSERT_TRUE (screen.startAgain()) << "the program did not start again";
        EXPECT_EQ (placementWhen (display, [&] (const Placement& p) { return p == left; }), left);
        const auto restored = screen.settledPicture();
        ASSERT_TRUE (restored.isValid()) << "the window never settled at its size";
        keepForInspection (restored, "restart-" + juce::String (restart));
        EXPECT_EQ (firstThumbY (restored), leftThumbY) << "the first column's fader shows at another level";
        EXPECT_TRUE (looksLike (restored.getClippedImage (at1280::grid), leftGrid)) << "the grid shows other pads";
    }
}
