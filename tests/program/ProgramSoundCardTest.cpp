// The sound card chosen in the running program, as a performer does it: the program starts before
// the JACK server it is to play on, warns that it has no output and runs on; the server is started,
// chosen on the Preferences' Audio page with real clicks, a clicked pad is heard on it by another
// client, and the next start opens it again from the stored choice.
#include "tests/support/JackCapture.h"
#include "tests/support/JackServer.h"

// Last: Xlib's macros clash with names in the headers above.
#include "tests/program/ProgramExecutable.h"

#include <cmath>
#include <optional>

namespace program_sound_card_test
{

using namespace program_executable_test;

/** The Default pack plays at 120 BPM on the test's 48 kHz server: a beat is half a second. */
constexpr int sampleRate = 48000, beatFrames = sampleRate / 2;
constexpr float heard = 2.0e-3f;

/** Where the controls are in the main window at its first size, and on the Preferences' Audio page. */
constexpr int kickX = 209, kickY = 150;
constexpr int audioPageX = 4 + 31 + 62, audioPageY = 4 + 26 + 31;
constexpr int deviceTypeX = 445, deviceTypeY = 128, outputDeviceX = 418, outputDeviceY = 170;

/** The program's alert (titled with the bare product name, where the main window has the version
    as well) once it shows; 0 when none did within the time. */
Window waitForAlert (int timeoutMs)
{
    const auto search = "xdotool search --all --onlyvisible --pid " + juce::String (programPid) + " --name '^Calderwave$'";
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) (timeoutMs * slowness);

    do
    {
        if (const auto found = runShell (search); found.exitCode == 0)
            return (Window) juce::StringArray::fromLines (found.output.trim())[0].getLargeIntValue();

        juce::Thread::sleep (50);
    }
    while (juce::Time::getMillisecondCounter() < end);

    return 0;
}

/** Clicks the alert's button, at the middle of its bottom edge, until the alert has gone (a click a
    busy program never saw is made again). */
bool dismissAlert (Display* display, Window alert)
{
    for (int attempt = 0; attempt < 10 && isShown (display, alert); ++attempt)
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, alert, &attributes);
        clickAt (display, alert, attributes.width / 2, attributes.height - 26);

        for (int check = 0; check < 80 * slowness && isShown (display, alert); ++check)
            juce::Thread::sleep (25);
    }

    return ! isShown (display, alert);
}

/** Clicks the question's "Yes", the left of its two buttons under the middle, until it has gone. */
bool answerYes (Display* display, Window question)
{
    for (int attempt = 0; attempt < 10 && isShown (display, question); ++attempt)
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, question, &attributes);
        clickAt (display, question, attributes.width / 2 - 30, attributes.height - 26);

        for (int check = 0; check < 80 * slowness && isShown (display, question); ++check)
            juce::Thread::sleep (25);
    }

    return ! isShown (display, question);
}

/** Opens the combo box at the point of the window and chooses its item of that place (from 0) in
    the list it drops: items are as high as the list's window is, over its count of items, inside a
    2-pixel border. False when the list never showed. */
bool chooseFromList (Display* display, Window window, int x, int y, int item, int itemCount)
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        clickAt (display, window, x, y);
        const auto list = waitForWindow (display, "menu", 200);

        if (list == 0)
            continue;

        // A list takes no choice in its first moments: the release of the press that opened it.
        juce::Thread::sleep (400);
        const int itemHeight = (heightOf (display, list) - 4) / itemCount;

        for (int click = 0; click < 10 && isShown (display, list); ++click)
        {
            clickAt (display, list, 40, 2 + item * itemHeight + itemHeight / 2);

            for (int check = 0; check < 40 * slowness && isShown (display, list); ++check)
                juce::Thread::sleep (25);
        }

        return true;
    }

    return false;
}

/** The first frame from `from` on that is louder than the level, or -1. */
int firstLouder (const std::vector<float>& samples, int from, float level)
{
    for (auto i = (size_t) juce::jmax (0, from); i < samples.size(); ++i)
        if (std::abs (samples[i]) > level)
            return (int) i;

    return -1;
}

/** Whether what plays from the frame on repeats itself a beat later: a loop of a beat on the grid.
    (Its first beat starts with a ramp and differs.) */
bool repeatsEachBeat (const std::vector<float>& samples, int from)
{
    for (auto i = (size_t) from; i < (size_t) (from + beatFrames) && i + beatFrames < samples.size(); ++i)
        if (std::abs (samples[i] - samples[i + beatFrames]) > heard)
            return false;

    return (size_t) (from + 2 * beatFrames) <= samples.size();
}

/** Set once the server gave no list of its ports within a minute. A server whose synchronous
    cycle never ends answers no client for minutes, though every client waits for its turn: the
    program's close then waits on it too, and the waits below would each block. */
bool serverStopped = false;

/** The server's ports and their connections, as jack_lsp lists them; empty once it stopped. */
juce::String listPorts()
{
    if (serverStopped)
        return {};
    const auto listed = test_support::JackServer::listPorts ({ "-c" });
    serverStopped = listed.isEmpty(); // a server always lists its own ports
    return listed;
}

/** The JACK ports that one port is connected to. */
juce::StringArray connectionsOf (const juce::String& port)
{
    juce::StringArray connected;
    bool inPort = false;

    for (const auto& line : juce::StringArray::fromLines (listPorts()))
    {
        if (! line.startsWithChar (' '))
            inPort = line == port;
        else if (inPort)
            connected.add (line.trim());
    }

    return connected;
}

} // namespace program_sound_card_test

using namespace program_sound_card_test;

TEST (ProgramSoundCard, AJackServerStartedLaterIsOpenedUnaskedChosenInThePreferencesHeardAndOpenedAgainAtTheNextStart)
{
    EmptyHome home;
    // The server the program is told of does not run yet: it finds no sound card at all.
    const auto serverName = test_support::JackServer::makeUniqueName();
    const juce::StringArray environment { "JACK_DEFAULT_SERVER=" + serverName, "JACK_NO_START_SERVER=1" };
    std::optional<test_support::JackServer> server;
    std::optional<test_support::JackCapture> capture;
    // The capture's close would wait on a server that stopped answering: the server goes first then.
    const juce::ScopeGuard stopAStalledServerFirst { [&] { if (serverStopped) server.reset(); } };

    runWithWindow ([&] (Display* display, Window)
    {
        // The warning holds the main window's input: a click on its button reaches it only when
        // it shows over the main window.
        const auto alert = waitForAlert (60000);
        ASSERT_NE (alert, 0u) << "no warning of the missing output device";
        ASSERT_TRUE (dismissAlert (display, alert)) << "the warning could not be closed";

        // The performer starts the server, then chooses it: a client of the test waits on it to
        // record what the program plays.
        server.emplace (serverName);
        ASSERT_TRUE (server->isRunning());
        capture.emplace (serverName, 2, 120 * sampleRate);
        ASSERT_TRUE (capture->isOpen());

        // The program keeps trying for a device while it has none: it finds the server unasked.
        bool found = false;

        for (int attempt = 0; attempt < 1200 * slowness && ! found && ! serverStopped; ++attempt, juce::Thread::sleep (50))
            found = connectionsOf ("Calderwave:out_1").contains ("system:playback_1");

        ASSERT_FALSE (serverStopped) << "the JACK server stopped answering";
        ASSERT_TRUE (found) << "the server started after the program was not opened";

        const auto preferences = openFromGeneralMenu (display, 1, 1, "Calderwave Preferences");
        ASSERT_NE (preferences, 0u) << "no Preferences window";
        clickUntilChanged (display, preferences, audioPageX, audioPageY);

        // The device types are ALSA and JACK; the server's outputs are its own, the capture's and none.
        ASSERT_TRUE (chooseFromList (display, preferences, deviceTypeX, deviceTypeY, 1, 2)) << "no device types to choose from";
        bool playing = false;

        for (int attempt = 0; attempt < 1200 * slowness && ! playing && ! serverStopped; ++attempt, juce::Thread::sleep (50))
            playing = connectionsOf ("Calderwave:out_1").contains ("system:playback_1");

        ASSERT_FALSE (serverStopped) << "the JACK server stopped answering";
        ASSERT_TRUE (playing) << "choosing JACK did not open the server's device";
        ASSERT_TRUE (chooseFromList (display, preferences, outputDeviceX, outputDeviceY, 1, 3)) << "no outputs to choose from";
        bool reaching = false;

        for (int attempt = 0; attempt < 1200 * slowness && ! reaching && ! serverStopped; ++attempt, juce::Thread::sleep (50))
            reaching = connectionsOf ("Calderwave:out_1").contains ("capture:in_1");

        ASSERT_FALSE (serverStopped) << "the JACK server stopped answering";
        ASSERT_TRUE (reaching) << "the chosen output was not connected";

        // Asked again if it stays: a list's pop-up still closing on a loaded machine keeps it.
        bool closed = false;

        for (int attempt = 0; attempt < 5 && ! closed; ++attempt)
        {
            requestClose (display, preferences);
            closed = waitUntilHidden (display, "Calderwave Preferences");
        }

        ASSERT_TRUE (closed) << "the Preferences did not close";

        // The kick, a loop one beat long, starts the clock: heard from the click on, beat after beat.
        capture->start();
        // A click that a loaded machine's window missed (ten beats silent) is made again: the
        // timing checked is that of the click the pad took.
        int clicked = 0, kick = -1;

        for (int click = 0; click < 3 && kick < 0; ++click)
        {
            clicked = capture->getNumFramesCaptured();
            clickAt (display, findWindowTitled (display, DefaultRootWindow (display), mainWindowTitle, programPid), kickX, kickY);

            for (int attempt = 0; attempt < 2400 * slowness && capture->getNumFramesCaptured() < clicked + 10 * beatFrames; ++attempt)
                juce::Thread::sleep (50);

            kick = firstLouder (capture->getChannel (0), clicked, heard);
        }

        const auto samples = capture->getChannel (0);
        ASSERT_GE ((int) samples.size(), clicked + 10 * beatFrames) << "the server stopped";
        ASSERT_GE (kick, clicked) << "the kick was never heard";
        EXPECT_LT (kick - clicked, 4 * beatFrames * slowness) << "the kick came later than its bar";
        EXPECT_TRUE (repeatsEachBeat (samples, kick + beatFrames)) << "the kick did not loop on its beat";

        // "Always Ask Before Quitting" is on by default: the close button asks while the kick plays.
        requestClose (display, findWindowTitled (display, DefaultRootWindow (display), mainWindowTitle, programPid));
        const auto question = waitForWindow (display, "Quit Calderwave?", 2400);
        ASSERT_NE (question, 0u) << "the close button quit without asking while a pad played";
        EXPECT_TRUE (answerYes (display, question)) << "the question could not be answered";
    }, environment);

    const auto stored = juce::XmlDocument::parse (readSettings (home.getSettingsFile())["soundcardConfiguration"]);
    ASSERT_NE (stored, nullptr) << "no sound card was stored";
    EXPECT_EQ (stored->getStringAttribute ("deviceType"), "JACK");
    EXPECT_EQ (stored->getStringAttribute ("audioOutputDeviceName"), "capture");

    // The next start opens the stored choice, the capture's output; the default would be the
    // server's own.
    runWithWindow ([&] (Display*, Window)
    {
        bool reaching = false;

        for (int attempt = 0; attempt < 2400 * slowness && ! reaching && ! serverStopped; ++attempt, juce::Thread::sleep (50))
            reaching = connectionsOf ("Calderwave:out_1").contains ("capture:in_1");

        ASSERT_FALSE (serverStopped) << "the JACK server stopped answering";
        EXPECT_TRUE (reaching) << "the stored output was not opened: " << listPorts();
        EXPECT_FALSE (connectionsOf ("Calderwave:out_1").contains ("system:playback_1"));
        EXPECT_EQ (waitForAlert (0), 0u) << "a warning at a start with a sound card";
    }, environment);

    // The program's client goes before the test's and the server.
    EXPECT_TRUE (connectionsOf ("Calderwave:out_1").isEmpty());
}
