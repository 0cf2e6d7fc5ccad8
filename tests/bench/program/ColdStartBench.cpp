// Cold start of the real executable: from the process start to the first frame of the main window
// that shows the skin (a pad's colour on screen), and the resident memory once it shows. Each run
// starts with an empty home folder, so the settings and the library are created as on a first start.
// Needs an X display (run it under xvfb-run); the goal is under 1.5 s on 2 cores with Mesa.
#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

// Last: Xlib's macros clash with names in the headers above.
#include "tests/program/ProgramWindow.h"

namespace cold_start_bench
{

/** The resident memory of the process in bytes, 0 when it cannot be read. */
double residentBytes (int pid)
{
    const auto status = juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString();

    for (const auto& line : juce::StringArray::fromLines (status))
        if (line.startsWith ("VmRSS:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() * 1024.0;

    return 0.0;
}

int childPid()
{
    juce::ChildProcess pgrep;
    pgrep.start ("pgrep -n -P " + juce::String ((int) ::getpid()) + " calderwave");
    return pgrep.readAllProcessOutput().trim().getIntValue();
}

void coldStart (benchmark::State& state)
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        state.SkipWithError ("needs an X display");
        return;
    }

    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    double rss = 0.0;

    for (auto _ : state)
    {
        const auto home = juce::File::createTempFile ("cold-start-home");
        home.getChildFile ("run").createDirectory();
        ::chmod (home.getChildFile ("run").getFullPathName().toRawUTF8(), 0700);
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_RUNTIME_DIR", home.getChildFile ("run").getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
        ::unsetenv ("XDG_DATA_HOME");

        const auto started = std::chrono::steady_clock::now();
        juce::ChildProcess program;
        program.start (juce::StringArray { CALDERWAVE_EXECUTABLE }, 0);
        bool shown = false;

        while (! shown && program.isRunning()
               && std::chrono::steady_clock::now() - started < std::chrono::seconds (30))
        {
            const auto window = program_window::findWindowTitled (display, DefaultRootWindow (display), "Calderwave 1.4.7");
            // The first pad's face, right of the drawer and below the toolbar: an empty pad's colour once painted.
            shown = program_window::pixelOfWindow (display, window, 209, 130) == juce::Colour (0xff26292d);
        }

        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        state.SetIterationTime (elapsed.count());

        if (! shown)
            state.SkipWithError ("the skin never showed");

        rss = residentBytes (childPid());
        program_window::requestClose (display, program_window::findWindowTitled (display, DefaultRootWindow (display), "Calderwave 1.4.7"));

        if (! program.waitForProcessToFinish (30000))
            program.kill();

        home.deleteRecursively();
    }

    state.counters["rss_MB"] = rss / (1024.0 * 1024.0);
    XCloseDisplay (display);
}

BENCHMARK (coldStart)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);

} // namespace cold_start_bench
