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
// BM_ProcessCpuWithTheVideoPaneHiddenAndShown: the share of a core the whole program uses over 60 s,
// once the renderer's warm-up is over, with the VIDEO pane hidden and then shown (the goal is within
// 5% of a core of hidden), and the xruns its JACK server, asynchronous and without real-time
// scheduling as a performer's may be, counted over the same 60 s. Argument 0: the Default pack's
// pads shown and nothing playing (a black preview); argument 4: four video pads playing, the
// Visuals pack's clips given one column each in the Default pack's place.
// Needs an X display (run it under xvfb-run) and xdotool; pin it to two cores with taskset.
#include "tests/support/JackServer.h"

#include <benchmark/benchmark.h>
#include <jack/jack.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <vector>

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

/** What the program's first start installs as its Default pack. */
enum class Pack
{
    defaultPack, // the Default pack's 16 sounds, four to a column
    fourClips    // the Visuals pack's four clips with their sound, one a column in row 0
};

/** The cells of the grid a pack fills, as column and row. */
std::vector<juce::Point<int>> cellsOf (Pack pack)
{
    std::vector<juce::Point<int>> cells;
    for (int i = 0; i < 16; ++i)
        if (pack == Pack::defaultPack || i % 4 == 0)
            cells.push_back ({ i / 4, i % 4 });
    return cells;
}

/** Puts the packs the program ships where its first start would copy them, with the Visuals
    pack's clips in the Default pack's place (the pack a first start loads): one clip a column, so
    that all four play at once in the program's exclusive columns. False when a file could not be
    copied or written. */
bool provideFourClipsAsTheDefaultPack (const juce::File& home)
{
    const auto shipped = juce::File (CALDERWAVE_EXECUTABLE).getSiblingFile ("default-packs");
    const auto packs = home.getChildFile ("Videos/Zentrova/Samples/_default packs/1.4.7 (64bits)");
    if (! packs.getParentDirectory().createDirectory() || ! shipped.copyDirectoryTo (packs))
        return false;
    const auto samples = packs.getChildFile ("Default/samples");
    if (! samples.deleteRecursively() || ! samples.createDirectory())
        return false;
    const char* clips[] = { "bars.mp4", "spectrum.mp4", "life.mp4", "gradient.mp4" };
    juce::StringArray pads;
    for (int column = 0; column < 4; ++column)
    {
        if (! packs.getChildFile ("Visuals/samples").getChildFile (clips[column]).copyFileTo (samples.getChildFile (clips[column])))
            return false;
        pads.add ("{\"col\":" + juce::String (column) + ",\"line\":0,\"sampleName\":\"" + clips[column]
                  + "\",\"gain\":1,\"playMode\":0,\"quantize\":1,\"speedFactor\":1,\"timeStretch\":1,\"tempoFollow\":1,"
                  + "\"mixerChannel\":" + juce::String (column) + "}");
    }
    const auto session = packs.getChildFile ("Default/8x8.json");
    const auto text = session.loadFileAsString();
    const auto padsStart = text.indexOf ("\"pads\":[");
    const auto padsEnd = text.indexOf (padsStart, "]");
    return padsStart > 0 && padsEnd > padsStart
        && session.replaceWithText (text.substring (0, padsStart) + "\"pads\":[" + pads.joinIntoString (",") + text.substring (padsEnd));
}

/** A JACK client on the server the program plays on that counts the xruns the server reports. */
class XrunCounter
{
public:
    XrunCounter() : client (jack_client_open ("xrun counter", JackNoStartServer, nullptr))
    {
        if (client != nullptr && (jack_set_xrun_callback (client, &XrunCounter::xrunHappened, this) != 0 || jack_activate (client) != 0))
            close();
    }
    ~XrunCounter() { close(); }

    bool isOpen() const noexcept { return client != nullptr; }
    int getCount() const noexcept { return count.load(); }

private:
    static int xrunHappened (void* self)
    {
        static_cast<XrunCounter*> (self)->count.fetch_add (1);
        return 0;
    }
    void close()
    {
        if (client != nullptr)
            jack_client_close (client);
        client = nullptr;
    }

    jack_client_t* client;
    std::atomic<int> count { 0 };
};

class ProgramWithPacks
{
public:
    explicit ProgramWithPacks (Pack installed = Pack::defaultPack,
                               test_support::JackServer::Cycles cycles = test_support::JackServer::Cycles::synchronous)
        : pack (installed), jack (test_support::JackServer::makeUniqueName(), 48000, 256, cycles)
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

        if (pack == Pack::fourClips && ! provideFourClipsAsTheDefaultPack (home))
            return;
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

    /** Waits until the grid shows the pack's pads loaded. */
    bool waitForLoadedPads()
    {
        for (const auto end = juce::Time::getMillisecondCounter() + 300000u; juce::Time::getMillisecondCounter() < end && program.isRunning();)
        {
            const auto picture = program_window::captureWindow (display, window());
            bool loaded = picture.getWidth() == 1280 && picture.getHeight() == 800;

            for (const auto cell : cellsOf (pack))
                loaded = loaded && picture.getPixelAt (padCentre (cell.x, cell.y).x, padCentre (cell.x, cell.y).y - 20) != emptyPadFace;

            if (loaded)
                return true;

            juce::Thread::sleep (100);
        }
        return false;
    }

    /** Presses each of the pack's pads once. */
    void playPads()
    {
        for (const auto cell : cellsOf (pack))
        {
            const auto at = padCentre (cell.x, cell.y);
            const auto command = "xdotool mousemove --sync " + juce::String (at.x) + " " + juce::String (at.y) + " click 1";
            std::system (command.toRawUTF8());
        }
        std::system ("xdotool mousemove --sync 90 28");
    }

    /** Pads of the pack that the grid shows playing: a white border at the face's left edge. */
    int countPlayingPads() const
    {
        const auto picture = program_window::captureWindow (display, window());
        int playing = 0;
        for (const auto cell : cellsOf (pack))
            playing += picture.isValid() && picture.getPixelAt (padCentre (cell.x, cell.y).x - 64, padCentre (cell.x, cell.y).y) == juce::Colours::white ? 1 : 0;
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

    const Pack pack;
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

    program.playPads();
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
        program.playPads();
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

/** The share of a core the program used and the xruns counted over the same time. */
struct Load
{
    double percentOfACore = -1.0;
    int xruns = 0;
};

Load loadOver (ProgramWithPacks& program, const XrunCounter& counter, int milliseconds)
{
    const auto before = counter.getCount();
    const auto percent = program.percentOfACoreOver (milliseconds);
    return { percent, counter.getCount() - before };
}

void BM_ProcessCpuWithTheVideoPaneHiddenAndShown (benchmark::State& state)
{
    const bool videoPads = state.range (0) > 0;
    for (auto _ : state)
    {
        ProgramWithPacks program (videoPads ? Pack::fourClips : Pack::defaultPack, test_support::JackServer::Cycles::asynchronous);
        if (! program.waitForLoadedPads())
        {
            state.SkipWithError ("the pack's pads never showed (needs an X display, jackd and xdotool)");
            return;
        }

        // The renderer compiles its mixes while nothing plays: the figures come after that.
        juce::Thread::sleep (30000);
        if (videoPads)
        {
            program.playPads();
            juce::Thread::sleep (4000); // every pad waits for its bar
        }
        state.counters["pads_playing"] = program.countPlayingPads();
        const XrunCounter xruns;
        if (! xruns.isOpen())
        {
            state.SkipWithError ("no JACK client could count the server's xruns");
            return;
        }
        const auto hidden = loadOver (program, xruns, 60000);
        if (! program.toggleVideoPane())
        {
            state.SkipWithError ("the VIDEO pane never showed");
            return;
        }
        juce::Thread::sleep (5000);
        const auto shown = loadOver (program, xruns, 60000);
        if (hidden.percentOfACore < 0.0 || shown.percentOfACore < 0.0)
        {
            state.SkipWithError ("the program ended");
            return;
        }
        state.counters["pane_hidden_percent_of_a_core"] = hidden.percentOfACore;
        state.counters["pane_shown_percent_of_a_core"] = shown.percentOfACore;
        state.counters["pane_hidden_xruns"] = hidden.xruns;
        state.counters["pane_shown_xruns"] = shown.xruns;
    }
}

BENCHMARK (BM_ProcessCpuWithTheVideoPaneHiddenAndShown)->Arg (0)->Arg (4)->Unit (benchmark::kSecond)->Iterations (1);

} // namespace default_pack_playing_bench
