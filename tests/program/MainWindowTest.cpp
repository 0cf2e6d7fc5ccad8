// Starts the real executable on the test's display and closes its window as a window manager would.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace main_window_test
{

struct DisplayCloser
{
    void operator() (Display* d) const { XCloseDisplay (d); }
};

Window findWindowNamed (Display* display, Window parent, const char* name)
{
    Window root = 0, unusedParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, parent, &root, &unusedParent, &children, &count) == 0)
        return 0;

    Window found = 0;

    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        // The title is set as UTF8_STRING, which XFetchName does not return.
        XTextProperty title {};

        if (XGetWMName (display, children[i], &title) != 0 && title.value != nullptr)
        {
            if (juce::String::fromUTF8 ((const char*) title.value, (int) title.nitems) == name)
                found = children[i];

            XFree (title.value);
        }

        if (found == 0)
            found = findWindowNamed (display, children[i], name);
    }

    if (children != nullptr)
        XFree (children);

    return found;
}

void requestClose (Display* display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
}

} // namespace main_window_test

TEST (MainWindow, OpensTitledCalderwaveAndQuitsCleanlyWhenClosed)
{
    std::unique_ptr<Display, main_window_test::DisplayCloser> display (XOpenDisplay (nullptr));
    ASSERT_NE (display, nullptr) << "needs an X display";

    // A window manager would have made these atoms; JUCE only uses atoms that already exist.
    for (auto* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS" })
        XInternAtom (display.get(), atom, False);

    // Windows of other clients may vanish while the tree is walked.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    juce::ChildProcess program;
    ASSERT_TRUE (program.start (juce::StringArray { CALDERWAVE_EXECUTABLE }, 0));
    const auto killOnFailure = std::unique_ptr<juce::ChildProcess, void (*) (juce::ChildProcess*)> (
        &program, [] (juce::ChildProcess* p) { if (p->isRunning()) p->kill(); });

    Window window = 0;

    for (int attempt = 0; attempt < 200 && window == 0; ++attempt)
    {
        juce::Thread::sleep (50);
        window = main_window_test::findWindowNamed (display.get(), DefaultRootWindow (display.get()), "Calderwave");
    }

    ASSERT_NE (window, 0u) << "no window titled Calderwave appeared";

    // The first window found may be replaced while the program sets itself up: look again each time.
    for (int attempt = 0; attempt < 40 && program.isRunning(); ++attempt)
    {
        window = main_window_test::findWindowNamed (display.get(), DefaultRootWindow (display.get()), "Calderwave");

        if (window != 0)
            main_window_test::requestClose (display.get(), window);

        program.waitForProcessToFinish (500);
    }

    ASSERT_FALSE (program.isRunning());
    EXPECT_EQ (program.getExitCode(), 0u);
}
