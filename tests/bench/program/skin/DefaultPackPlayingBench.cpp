// The real executable with the built-in skin while the Default pack's 16 pads are pressed and the
// mixer's meters move: the share of one core that its message thread uses (the goal is under 15%
// on 2 cores), measured from the kernel's account of that thread over the timed window. Each run
// starts with an empty home folder whose first start installs the default packs. This product's
// columns are exclusive (its Preferences offer no other mode), so of each column's four pads the
// last one pressed plays: the counter pads_playing says how many the grid showed playing.
// BM_ResidentMemoryIdleAndWhileStretchedPadsPlay: the program's resident memory 30 s after the pads
// showed with nothing playing (the goal is under 400 MB), then with the tempo stepped away from the
// pack's own, so that every pad is stretched, 10 s after all 16 were pressed; beside it, in the same
// run and on the same JACK server, a bare JUCE window with a JACK client, 30 s after it showed. The
// JACK server's shared memory, which every client of it maps, is counted apart as well.
// BM_ProcessCpuWithTheVideoPaneHiddenAndShown: the share of a core the whole program uses over 20 s
// with the pads shown and nothing playing, once the renderer's warm-up is over, with the VIDEO pane
// hidden and then shown with its black preview (the goal is within 5% of a core of hidden).
// Needs an X display (run it under xvfb-run) and xdotool; pin it to two cores with taskset.
#include "tests/support/JackServer.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

// Last: Xlib's macros clash with names in the headers above.
#include "tests/program/ProgramWindow.h"

namespace default_pack_playing_bench
{

constexpr const char* mainWindowTitle = "Calderwave 1.4.7";
const juce::Colour emptyPadFace (0xff26292d);

/** The centre of a pad in the 1280 x 800 window, below its menu bar. */
juce::Point<int> padCentre (int column, int row) { return { 209 + 141 * column, 154 + 65 * row }; }

/** Clock ticks the kernel has counted for a process or one of its threads (user and system), as
    its stat file at that path tells them; -1 when it cannot be read. */
long long ticksIn (const juce::String& statPath)
{
    const auto stat = juce::File (statPath).loadFileAsString();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
    // utime and stime are fields 14 and 15 of the line; the state (field 3) comes first here.
    return fields.size() > 13 ? fields[11].getLargeIntValue() + fields[12].getLargeIntValue() : -1;
}

long long threadTicks (int pid, int tid) { return ticksIn ("/proc/" + juce::String (pid) + "/task/" + juce::String (tid) + "/stat"); }
long long processTicks (int pid) { return ticksIn ("/proc/" + juce::String (pid) + "/stat"); }

/** A field of a process's status in megabytes (VmRSS: the resident memory), 0 when it cannot be read. */
double statusMB (int pid, const char* field)
{
    const auto status = juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString();
    for (const auto& line : juce::StringArray::fromLines (status))
        if (line.startsWith (field))
            return (double) line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() / 1024.0;
    return 0.0;
}

/** The id of the newest child of this process running the named program, 0 when there is none. */
int childPid (const juce::String& programName)
{
    juce::ChildProcess pgrep;
    if (pgrep.start ("pgrep -n -P " + juce::String ((int) ::getpid()) + " " + programName))
        return pgrep.readAllProcessOutput().trim().getIntValue();
    return 0;
}

class ProgramWithPacks
{
public:
    ProgramWithPacks()
    {
        auto settings = home.getChildFile (".config/Calderwave");
        settings.createDirectory();
        ::chmod (settings.getFullPathName().toRawUTF8(), 0700);
        settings.getChildFile ("calderwave.settings")
            .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                              "  <VALUE name=\"mainWindowPosition\" val=\"0,0\"/>\n"
                              "  <VALUE name=\"mainWindowSize\" val=\"1280,800\"/>\n"
                              "</PROPERTIES>\n");
        auto runtime = home.getChildFile ("run");
        runtime.createDirectory();
        ::chmod (runtime.getFullPathName().toRawUTF8(), 0700);
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
        ::unsetenv ("XDG_DATA_HOME");

        if (display != nullptr && jack.isRunning())
        {
            XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
            for (auto* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS" })
                XInternAtom (display, atom, False);
            program.start (juce::StringArray { CALDERWAVE_EXECUTABLE }, 0);
        }
    }

    ~ProgramWithPacks()
    {
        for (int attempt = 0; attempt < 60 && program.isRunning(); ++attempt)
        {
            if (const auto w = window(); w != 0)
                program_window::requestClose (display, w);
            program.waitForProcessToFinish (500);
        }
        if (program.isRunning())
            program.kill();
        if (display != nullptr)
            XCloseDisplay (display);
        home.deleteRecursively();
    }

    Window window() const { return program_window::findWindowTitled (display, DefaultRootWindow (display), mainWindowTitle); }
    Display* getDisplay() const { return display; }

    /** Waits until the grid shows the 16 pads of the Default pack loaded. */
    bool waitForLoadedPads()
    {
        for (const auto end = juce::Time::getMillisecondCounter() + 300000u; juce::Time::getMillisecondCounter() < end && program.isRunning();)
        {
            const auto picture = program_window::captureWindow (display, window());
            bool loaded = picture.getWidth() == 1280 && picture.getHeight() == 800;

            for (int i = 0; i < 16 && loaded; ++i)
                loaded = picture.getPixelAt (padCentre (i / 4, i % 4).x, padCentre (i / 4, i % 4).y - 20) != emptyPadFace;

            if (loaded)
                return true;

            juce::Thread::sleep (100);
        }
        return false;
    }

    void playSixteenPads()
    {
        for (int i = 0; i < 16; ++i)
        {
            const auto at = padCentre (i / 4, i % 4);
            const auto command = "xdotool mousemove --sync " + juce::String (at.x) + " " + juce::String (at.y) + " click 1";
            std::system (command.toRawUTF8());
        }
        std::system ("xdotool mousemove --sync 90 28");
    }

    /** Pads of the Default pack that the grid shows playing: a white border at the face's left edge. */
    int countPlayingPads() const
    {
        const auto picture = program_window::captureWindow (display, window());
        int playing = 0;
        for (int i = 0; i < 16 && picture.isValid(); ++i)
            playing += picture.getPixelAt (padCentre (i / 4, i % 4).x - 64, padCentre (i / 4, i % 4).y) == juce::Colours::white ? 1 : 0;
        return playing;
    }

    /** The program's process id (its main thread's id too); 0 before it runs. */
    int pid()
    {
        if (programPid == 0)
            programPid = childPid ("calderwave");
        return programPid;
    }
    bool isRunning() const { return program.isRunning(); }

    /** Steps the tempo up with the keyboard's tempo key, typed into the window. The click that
        gives it the keyboard lands on the toolbar's empty stretch between INPUT and the recorder:
        one on the mixer's strips opened a column's FX pane, which moves the grid to the right, so
        that the presses after it missed the pads they meant and the grid was read in the wrong
        places. */
    static void stepTempoUp (int steps)
    {
        std::system ("xdotool mousemove --sync 1020 51 click 1");
        for (int i = 0; i < steps; ++i)
            std::system ("xdotool key --delay 150 equal");
    }

    double residentMB() { return statusMB (pid(), "VmRSS:"); }
    double sharedMB() { return statusMB (pid(), "RssShmem:"); }

    /** The share of one core the whole program used over the given time; -1 when it ended. */
    double percentOfACoreOver (int milliseconds)
    {
        const auto before = processTicks (pid());
        const auto started = std::chrono::steady_clock::now();
        juce::Thread::sleep (milliseconds);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
        const auto after = processTicks (pid());
        if (before < 0 || after < 0 || ! isRunning())
            return -1.0;
        return 100.0 * (double) (after - before) / (double) ::sysconf (_SC_CLK_TCK) / wall.count();
    }

    /** Shows or hides the VIDEO pane with the toolbar's button, and waits until the picture where
        the pane's preview is changes. */
    bool toggleVideoPane()
    {
        const juce::Rectangle<int> preview (150, 136, 244, 126);
        const auto before = program_window::captureWindow (display, window()).getClippedImage (preview).createCopy();
        // The pointer stays on the button until the pane shows: moved away at once, it can make
        // the program lose the click.
        std::system ("xdotool mousemove --sync 796 51 click 1");
        bool changed = false;
        for (const auto end = juce::Time::getMillisecondCounter() + 60000u; ! changed && juce::Time::getMillisecondCounter() < end && isRunning();)
        {
            const auto now = program_window::captureWindow (display, window());
            changed = now.isValid() && ! differsNowhere (now.getClippedImage (preview), before);
            if (! changed)
                juce::Thread::sleep (200);
        }
        std::system ("xdotool mousemove --sync 90 28");
        return changed;
    }

private:
    static bool differsNowhere (const juce::Image& a, const juce::Image& b)
    {
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return false;
        for (int y = 0; y < a.getHeight(); y += 2)
            for (int x = 0; x < a.getWidth(); x += 2)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    juce::File home { juce::File::createTempFile ("sixteen-pads-home") };
    test_support::JackServer jack;
    Display* display = XOpenDisplay (nullptr);
    juce::ChildProcess program;
    int programPid = 0;
};

/** The floor beneath the program: a JUCE window of the program's size with a JACK client playing
    silence on the program's server, and nothing else. */
class BareJackWindow
{
public:
    explicit BareJackWindow (Display* d) : display (d) { process.start (juce::StringArray { CALDERWAVE_BARE_JACK_WINDOW }, 0); }

    ~BareJackWindow()
    {
        process.kill();
        process.waitForProcessToFinish (10000);
    }

    /** Waits until its window is on the screen and it maps the JACK server's memory. */
    bool waitUntilShown()
    {
        for (const auto end = juce::Time::getMillisecondCounter() + 120000u; juce::Time::getMillisecondCounter() < end && process.isRunning();)
        {
            if (program_window::findWindowTitled (display, DefaultRootWindow (display), "Bare JACK window") != 0 && sharedMB() > 0.0)
                return true;
            juce::Thread::sleep (100);
        }
        return false;
    }

    double residentMB() { return statusMB (pid(), "VmRSS:"); }
    double sharedMB() { return statusMB (pid(), "RssShmem:"); }

private:
    int pid()
    {
        if (barePid == 0)
            barePid = childPid ("bare_jack_windo"); // pgrep matches the first 15 characters of a name
        return barePid;
    }

    Display* const display;
    juce::ChildProcess process;
    int barePid = 0;
};

void BM_MessageThreadWhileTheDefaultPackPlays (benchmark::State& state)
{
    ProgramWithPacks program;

    if (! program.waitForLoadedPads())
    {
        state.SkipWithError ("the Default pack's pads never showed (needs an X display, jackd and xdotool)");
        return;
    }

    program.playSixteenPads();
    // Every pad waits for its bar: the window starts once they play.
    juce::Thread::sleep (4000);
    const auto playing = program.countPlayingPads();
    const auto ticksPerSecond = (double) ::sysconf (_SC_CLK_TCK);
    long long totalTicks = 0;
    double totalWall = 0.0;

    for (auto _ : state)
    {
        const auto ticksBefore = threadTicks (program.pid(), program.pid());
        const auto started = std::chrono::steady_clock::now();
        juce::Thread::sleep (10000);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
        const auto ticks = threadTicks (program.pid(), program.pid()) - ticksBefore;

        if (ticksBefore < 0 || ! program.isRunning())
        {
            state.SkipWithError ("the program ended");
            break;
        }

        state.SetIterationTime (wall.count());
        totalTicks += ticks;
        totalWall += wall.count();
    }

    state.counters["pads_playing"] = playing;
    if (totalWall > 0.0)
        state.counters["message_thread_percent_of_a_core"] = 100.0 * (double) totalTicks / ticksPerSecond / totalWall;
}

BENCHMARK (BM_MessageThreadWhileTheDefaultPackPlays)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_ResidentMemoryIdleAndWhileStretchedPadsPlay (benchmark::State& state)
{
    for (auto _ : state)
    {
        ProgramWithPacks program;
        if (! program.waitForLoadedPads())
        {
            state.SkipWithError ("the Default pack's pads never showed (needs an X display, jackd and xdotool)");
            return;
        }

        juce::Thread::sleep (30000);
        state.counters["idle_rss_MB"] = program.residentMB();
        state.counters["idle_jack_shared_MB"] = program.sharedMB();

        ProgramWithPacks::stepTempoUp (10);
        program.playSixteenPads();
        juce::Thread::sleep (10000);
        state.counters["pads_playing"] = program.countPlayingPads();
        state.counters["playing_rss_MB"] = program.residentMB();
        if (! program.isRunning())
        {
            state.SkipWithError ("the program ended");
            return;
        }

        BareJackWindow bare (program.getDisplay());
        if (! bare.waitUntilShown())
        {
            state.SkipWithError ("the bare JACK window never showed");
            return;
        }
        juce::Thread::sleep (30000);
        state.counters["bare_idle_rss_MB"] = bare.residentMB();
        state.counters["bare_jack_shared_MB"] = bare.sharedMB();
    }
}

BENCHMARK (BM_ResidentMemoryIdleAndWhileStretchedPadsPlay)->Unit (benchmark::kSecond)->Iterations (1);

void BM_ProcessCpuWithTheVideoPaneHiddenAndShown (benchmark::State& state)
{
    for (auto _ : state)
    {
        ProgramWithPacks program;
        if (! program.waitForLoadedPads())
        {
            state.SkipWithError ("the Default pack's pads never showed (needs an X display, jackd and xdotool)");
            return;
        }

        // The renderer compiles its mixes while nothing plays: the figures come after that.
        juce::Thread::sleep (30000);
        const auto hidden = program.percentOfACoreOver (20000);
        if (! program.toggleVideoPane())
        {
            state.SkipWithError ("the VIDEO pane never showed");
            return;
        }
        juce::Thread::sleep (5000);
        const auto shown = program.percentOfACoreOver (20000);
        if (hidden < 0.0 || shown < 0.0)
        {
            state.SkipWithError ("the program ended");
            return;
        }
        state.counters["pane_hidden_percent_of_a_core"] = hidden;
        state.counters["pane_shown_percent_of_a_core"] = shown;
    }
}

BENCHMARK (BM_ProcessCpuWithTheVideoPaneHiddenAndShown)->Unit (benchmark::kSecond)->Iterations (1);

} // namespace default_pack_playing_bench
