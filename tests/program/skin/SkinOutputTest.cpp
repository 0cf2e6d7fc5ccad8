// The full-screen output as a VJ meets it: the real program on an X server of the test's own with
// two monitors side by side, the Visuals pack playing, the output opened from the skin's VIDEO pane
// onto the second monitor, closed and opened again, and put back on the first when the second is
// unplugged.
#include "tests/program/skin/SkinProgram.h"

#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include <optional>

namespace skin_output_test
{

using namespace skin_program;

constexpr int monitorWidth = 1280, monitorHeight = 800;
const juce::Rectangle<int> firstMonitor (0, 0, monitorWidth, monitorHeight), secondMonitor (monitorWidth, 0, monitorWidth, monitorHeight);

/** An X server of the test's own, one screen as wide as two monitors; the monitors are the
    server's RandR monitors, which the toolkit reads through the Xinerama the server derives from
    them, as it would a real pair. The server keeps them when its last client leaves. */
class TwoMonitorServer
{
public:
    TwoMonitorServer()
    {
        for (int attempt = 0; attempt < 20 && display == nullptr; ++attempt)
        {
            const auto number = juce::Random::getSystemRandom().nextInt ({ 200, 900 });
            if (juce::File ("/tmp/.X" + juce::String (number) + "-lock").exists())
                continue;
            name = ":" + juce::String (number);
            const juce::StringArray command { "Xvfb", name, "-screen", "0", juce::String (2 * monitorWidth) + "x" + juce::String (monitorHeight) + "x24",
                                              "-nolisten", "tcp", "-ac", "-noreset" };
            server = std::make_unique<juce::ChildProcess>();
            if (! server->start (command, 0))
                return;
            for (const auto end = juce::Time::getMillisecondCounter() + 20000; display == nullptr && server->isRunning()
                                                                             && juce::Time::getMillisecondCounter() < end;)
            {
                display = XOpenDisplay (name.toRawUTF8());
                if (display == nullptr)
                    juce::Thread::sleep (50);
            }
        }
        randr = dlopen ("libXrandr.so.2", RTLD_NOW);
    }

    ~TwoMonitorServer()
    {
        if (display != nullptr)
            XCloseDisplay (display);
        if (randr != nullptr)
            dlclose (randr);
        if (server != nullptr)
            server->kill();
    }

    bool isRunning() const { return display != nullptr && randr != nullptr; }
    const juce::String& getName() const noexcept { return name; }

    /** The second monitor beside the first (the first takes the server's only output). */
    bool plugSecond (bool withFirst)
    {
        using Allocate = XRRMonitorInfo* (*) (Display*, int);
        using Set = void (*) (Display*, Window, XRRMonitorInfo*);
        using Resources = XRRScreenResources* (*) (Display*, Window);
        auto allocate = (Allocate) dlsym (randr, "XRRAllocateMonitor");
        auto set = (Set) dlsym (randr, "XRRSetMonitor");
        auto resources = (Resources) dlsym (randr, "XRRGetScreenResources");
        if (allocate == nullptr || set == nullptr || resources == nullptr)
            return false;
        const auto root = DefaultRootWindow (display);
        const auto define = [&] (const char* monitorName, juce::Rectangle<int> area, RROutput output) {
            auto* monitor = allocate (display, output != 0 ? 1 : 0);
            monitor->name = XInternAtom (display, monitorName, False);
            monitor->x = area.getX();
            monitor->y = area.getY();
            monitor->width = area.getWidth();
            monitor->height = area.getHeight();
            monitor->mwidth = 340;
            monitor->mheight = 210;
            monitor->primary = output != 0;
            if (output != 0)
                monitor->outputs[0] = output;
            set (display, root, monitor);
            XFree (monitor);
        };
        if (withFirst)
        {
            using FreeResources = void (*) (XRRScreenResources*);
            auto release = (FreeResources) dlsym (randr, "XRRFreeScreenResources");
            auto* screen = resources (display, root);
            const auto output = screen != nullptr && screen->noutput >= 1 ? screen->outputs[0] : RROutput (0);
            if (screen != nullptr && release != nullptr)
                release (screen);
            if (output == 0)
                return false;
            define ("FIRST", firstMonitor, output);
        }
        define ("SECOND", secondMonitor, 0);
        XSync (display, False);
        return true;
    }

    void unplugSecond()
    {
        using Delete = void (*) (Display*, Window, Atom);
        if (auto remove = (Delete) dlsym (randr, "XRRDeleteMonitor"))
            remove (display, DefaultRootWindow (display), XInternAtom (display, "SECOND", False));
        XSync (display, False);
    }

private:
    juce::String name;
    std::unique_ptr<juce::ChildProcess> server;
    Display* display = nullptr;
    void* randr = nullptr;
};

/** Where the steps' controls are in the 1280 x 800 window. */
namespace output1280
{
/** The VIDEO pane's switch of the full-screen output, under the preview. */
const juce::Point<int> outputSwitch { 271, 283 };
} // namespace output1280

/** The output's window: the program's window titled after the skin element, 0 while there is none. */
Window findOutput (Display* display)
{
    return findWindowTitled (display, DefaultRootWindow (display), "[videoOutput]");
}

/** Where the window lies on the screen and whether it shows with the renderer's window inside,
    covering it. */
struct Placement
{
    juce::Rectangle<int> area;
    bool shown = false;
    bool filledByRenderer = false;
};

Placement placementOf (Display* display, Window window)
{
    Placement placement;
    XWindowAttributes attributes {};
    if (window == 0 || XGetWindowAttributes (display, window, &attributes) == 0)
        return placement;
    int x = 0, y = 0;
    Window child = 0, root = 0, parent = 0, * children = nullptr;
    unsigned int count = 0;
    XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
    placement.area = { x, y, attributes.width, attributes.height };
    placement.shown = attributes.map_state == IsViewable;
    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes inner {};
            placement.filledByRenderer = placement.filledByRenderer
                                      || (XGetWindowAttributes (display, children[i], &inner) != 0 && inner.map_state == IsViewable
                                          && inner.width == attributes.width && inner.height == attributes.height);
        }
        if (children != nullptr)
            XFree (children);
    }
    return placement;
}

/** The average colour of what a picture shows (black edges left out, as the preview and the
    output frame the mix differently), and how much of it is not black. */
struct Look
{
    juce::Colour average;
    double lit = 0.0;
};

Look lookOf (const juce::Image& picture)
{
    if (! picture.isValid())
        return {};
    double red = 0.0, green = 0.0, blue = 0.0;
    int litPixels = 0;
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto p = data.getPixelColour (x, y);
            if (juce::jmax (p.getRed(), p.getGreen(), p.getBlue()) <= 40)
                continue;
            red += p.getRed();
            green += p.getGreen();
            blue += p.getBlue();
            ++litPixels;
        }
    const auto n = juce::jmax (1.0, (double) litPixels);
    return { juce::Colour ((juce::uint8) (red / n), (juce::uint8) (green / n), (juce::uint8) (blue / n)),
             litPixels / ((double) picture.getWidth() * picture.getHeight()) };
}

/** The colours agree within the tolerance in every channel. */
bool closeTo (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

} // namespace skin_output_test

using namespace skin_output_test;

TEST (SkinOutput, TheOutputCoversTheSecondMonitorWithTheMixClosesOpensAgainAndFollowsAnUnpluggedMonitor)
{
    TwoMonitorServer server;
    ASSERT_TRUE (server.isRunning()) << "no X server of the test's own (Xvfb and libXrandr are needed)";
    ASSERT_TRUE (server.plugSecond (true));
    const test_support::ScopedEnvironment onOwnServer ("DISPLAY", server.getName().toRawUTF8());

    ProgramScreen screen (monitorWidth, monitorHeight, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    auto* display = screen.getDisplay();

    // The Visuals pack, opened from the library, plays its colour bars in the first column, and
    // the VIDEO pane's preview shows them. (The skin's own panes count as lit: a preview seen only
    // lit could be the collection pane still open, where the output's switch is not.)
    ASSERT_TRUE (playTheBarsInTheVideoPane (screen));
    keepForInspection (screen.picture(), "output-preview");
    EXPECT_EQ (findOutput (display) != 0 && placementOf (display, findOutput (display)).shown, false) << "an output showed before it was asked for";

    const auto waitForPlacement = [&] (std::function<bool (const Placement&)> wanted) {
        Placement last;
        for (const auto end = juce::Time::getMillisecondCounter() + 60000; juce::Time::getMillisecondCounter() < end;)
        {
            last = placementOf (display, findOutput (display));
            if (wanted (last))
                break;
            juce::Thread::sleep (50);
        }
        return last;
    };
    const auto covers = [] (juce::Rectangle<int> monitor) {
        return [monitor] (const Placement& p) { return p.shown && p.area == monitor && p.filledByRenderer; };
    };
    const auto closed = [] (const Placement& p) { return ! p.shown; };
    /** The output's picture once it shows the mix: lit, of the colour of the reference (the
        preview beside it, unless given). */
    Look firstLook;
    const auto showsTheMix = [&] (const char* when, std::optional<Look> reference, int tolerance = 24) {
        Look output, expected;
        juce::Image outputPicture;
        for (const auto end = juce::Time::getMillisecondCounter() + 60000; juce::Time::getMillisecondCounter() < end;)
        {
            outputPicture = captureWindow (display, findOutput (display));
            output = lookOf (outputPicture);
            expected = reference.value_or (lookOf (screen.picture().getClippedImage (at1280::videoPreview)));
            if (output.lit > 0.5 && closeTo (output.average, expected.average, tolerance))
                break;
            juce::Thread::sleep (100);
        }
        keepForInspection (outputPicture, juce::String ("output-") + when);
        EXPECT_GT (output.lit, 0.5) << when << ": the output stays dark";
        EXPECT_TRUE (closeTo (output.average, expected.average, tolerance))
            << when << ": the output's colour " << output.average.toDisplayString (false) << " is not "
            << expected.average.toDisplayString (false);
        return output;
    };

    // Asked from the pane, the output covers the second monitor, the main window's monitor kept free.
    screen.click (output1280::outputSwitch.x, output1280::outputSwitch.y);
    const auto opened = waitForPlacement (covers (secondMonitor));
    ASSERT_TRUE (covers (secondMonitor) (opened)) << "the output is at " << opened.area.toString() << (opened.shown ? "" : ", hidden");
    firstLook = showsTheMix ("opened", {});

    // Closed, nothing of it shows; opened again, it covers the second monitor with the mix again.
    screen.click (output1280::outputSwitch.x, output1280::outputSwitch.y);
    EXPECT_TRUE (closed (waitForPlacement (closed))) << "the output did not close";
    screen.click (output1280::outputSwitch.x, output1280::outputSwitch.y);
    EXPECT_TRUE (covers (secondMonitor) (waitForPlacement (covers (secondMonitor)))) << "the output did not open again";
    showsTheMix ("reopened", {});

    // The second monitor unplugged, the output goes to the first, over the main window, and still
    // shows the mix; the main window keeps the keyboard, whose Ctrl+F closes the output and opens
    // it again.
    server.unplugSecond();
    const auto moved = waitForPlacement (covers (firstMonitor));
    EXPECT_TRUE (covers (firstMonitor) (moved)) << "after the unplug the output is at " << moved.area.toString();
    ASSERT_TRUE (screen.isRunning()) << "the program ended when the monitor went";
    // The picture moves on: a wider tolerance than beside the preview, drawn at the same moment.
    showsTheMix ("unplugged", firstLook, 40);
    screen.xdotool ("key ctrl+f");
    EXPECT_TRUE (closed (waitForPlacement (closed))) << "Ctrl+F did not close the output";
    screen.xdotool ("key ctrl+f");
    EXPECT_TRUE (covers (firstMonitor) (waitForPlacement (covers (firstMonitor)))) << "Ctrl+F did not open the output again";
}
