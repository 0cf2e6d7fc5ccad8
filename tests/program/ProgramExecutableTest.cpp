// Starts the real executable: on the test's display with an empty home folder, and without a display.
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/Setting.h"
#include "tests/engine/osc/OscTestRig.h"
#include "tests/engine/osc/PrivateNetwork.h"
#include "tests/program/StoredValue.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/JackServer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/X11Probe.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// Last: Xlib's macros clash with names in the headers above.
#include "tests/program/ProgramExecutable.h"

#include <arpa/inet.h>
#include <sys/stat.h>

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace program_executable_test
{

/** ThreadSanitizer's runtime keeps a thread of its own, under the program's name, until the end. */
constexpr int runtimeThreads = threadSanitized ? 1 : 0;

int getPermissions (const juce::File& folder)
{
    struct stat info {};
    return stat (folder.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
}

using stored_value::setStoredValue;

/** The names of the program's threads as the kernel has them (at most 15 bytes each). */
juce::StringArray threadNames (long pid)
{
    juce::StringArray names;

    for (const auto& task : juce::File ("/proc/" + juce::String (pid) + "/task").findChildFiles (juce::File::findDirectories, false))
        names.add (task.getChildFile ("comm").loadFileAsString().trim());

    return names;
}

/** Whether the program runs a thread of each name within two minutes. */
bool waitForThreads (const juce::StringArray& wanted)
{
    for (int attempt = 0; attempt < 2400 * slowness; ++attempt, juce::Thread::sleep (50))
    {
        const auto names = threadNames (programPid);

        if (std::all_of (wanted.begin(), wanted.end(), [&] (const juce::String& name) { return names.contains (name); }))
            return true;
    }

    return false;
}

/** What the program left running as its process ended, as the preloaded probe wrote it down. */
class ExitProbe
{
public:
    ~ExitProbe() { file.deleteFile(); }

    /** The variables that load the probe into the program. */
    juce::StringArray getEnvironment() const
    {
        // The probe loads before AddressSanitizer's runtime, which would refuse to start. The
        // runtime's leak check runs at exit before the libraries' last destructors, and it ended
        // the program (on memory of plug-ins unloaded at shut-down) before the probe could write.
        return { juce::String ("LD_PRELOAD=") + test_support::exitProbeLibrary(), "CALDERWAVE_EXIT_PROBE=" + file.getFullPathName(),
                 "ASAN_OPTIONS=" + juce::SystemStats::getEnvironmentVariable ("ASAN_OPTIONS", {}) + ":verify_asan_link_order=0:detect_leaks=0" };
    }

    /** Its lines but the sanitizer runtime's own thread; the last is "end" when it wrote them all. */
    juce::StringArray getLeftovers() const
    {
        auto lines = juce::StringArray::fromLines (file.loadFileAsString().trimEnd());

        for (int i = 0; i < runtimeThreads; ++i)
            lines.remove (lines.indexOf ("thread calderwave"));

        // GLib's own workers, which it keeps for the process's life once anything in the process
        // asks for its settings (seen in the AddressSanitizer build), are not the program's to end.
        for (const auto* glibThread : { "thread gmain", "thread gdbus", "thread dconf worker", "thread gsettings", "thread pool-spawner" })
            lines.removeString (glibThread);

        return lines;
    }

private:
    juce::File file { juce::File::createTempFile ("exit-probe") };
};

} // namespace program_executable_test

using namespace program_executable_test;

TEST (ProgramExecutable, FirstStartShowsTheSkinAndCreatesTheSettingsAndTheLibrary)
{
    EmptyHome home;

    runWithWindow ([] (Display* display, Window window)
    {
        XTextProperty title {};
        ASSERT_NE (XGetWMName (display, window, &title), 0);
        EXPECT_EQ (juce::String::fromUTF8 ((const char*) title.value, (int) title.nitems), "Calderwave 1.4.7 (64bits)");
        XFree (title.value);

        // The built-in skin shows: its background and its grid of 64 pads, empty on a first start.
        juce::Image picture;

        for (int attempt = 0; attempt < 400; ++attempt)
        {
            // The window may be replaced while the program sets itself up.
            picture = captureWindow (display, findWindowTitled (display, DefaultRootWindow (display), mainWindowTitle, programPid));

            if (countPixels (picture, emptyPadFace) > 64 * 100)
                break;

            juce::Thread::sleep (50);
        }

        if (const auto shot = juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_SCREENSHOT", {}); shot.isNotEmpty())
            if (juce::FileOutputStream out { juce::File (shot) }; picture.isValid() && out.openedOk() && out.setPosition (0) && out.truncate().wasOk())
                juce::PNGImageFormat().writeImageToStream (picture, out);

        EXPECT_GT (countPixels (picture, emptyPadFace), 64 * 100) << "no pads";
        EXPECT_GT (countPixels (picture, juce::Colour (0xff222529)), 1000) << "no background";

        // The session's renderer runs on its own thread; the MIDI layer found no device (there is
        // no sequencer here) and the program runs on regardless.
        EXPECT_TRUE (threadNames (programPid).contains ("video::Core")) << threadNames (programPid).joinIntoString (",");
        // Remote control is off until the user switches it on.
        EXPECT_FALSE (threadNames (programPid).contains ("OSC::Server"));
    });

    ASSERT_TRUE (home.getSettingsFile().existsAsFile());
    EXPECT_FALSE (home.runtime.getChildFile ("calderwave").exists()) << "the hand-over socket outlived the program";
    EXPECT_TRUE (home.folder.getChildFile ("Videos/Zentrova/calderwave.marlowfendb").existsAsFile()) << "the sample library";
    EXPECT_EQ (getPermissions (home.getSettingsFolder()), 0700);
    EXPECT_EQ (getPermissions (home.getDataFolder()), 0700);
    // The start-up hook built the engine registries: crash reports go to "Crashes" of the data folder.
    EXPECT_EQ (getPermissions (home.getSettingsFolder().getChildFile ("Crashes")), 0700);

    auto stored = readSettings (home.getSettingsFile());
    EXPECT_EQ (stored["launchCount"], "1");

    // Every product setting is stored with its default.
    marlowfen_engine::MarlowfenSettingsProvider provider (0, juce::File::getSpecialLocation (juce::File::userMoviesDirectory)
                                                                 .getChildFile ("Zentrova"));
    juce::Array<int> ids;
    provider.getSettingIds (ids);
    ASSERT_FALSE (ids.isEmpty());

    for (const int id : ids)
    {
        settings::Setting setting (id);
        provider.describeSetting (id, setting);
        ASSERT_TRUE (stored.containsKey (setting.getKey())) << setting.getKey();

        // The first start installed the default packs.
        if (setting.getKey() == "Last Installed Pack Version")
        {
            EXPECT_EQ (stored[setting.getKey()], "2");
            continue;
        }

        if (setting.getKey() == "lastStandaloneBinary")
        {
            EXPECT_EQ (stored[setting.getKey()], juce::File (test_support::calderwaveExecutable()).getFullPathName());
            continue;
        }

        // The output's picture is recorded by default: its sound is taken as a WAV, and the
        // user's choice of format waits until the picture is no longer recorded.
        if (setting.getKey() == "recAudioFormatIsEnabledToUser" || setting.getKey() == "recAudioFormatIsForcedTo")
        {
            EXPECT_EQ (stored[setting.getKey()], "0") << setting.getKey();
            continue;
        }

        // The skin's own state, saved when the program quits.
        if (setting.getKey().startsWith ("Maquillage"))
        {
            EXPECT_TRUE (stored[setting.getKey()].startsWith ("<?xml")) << setting.getKey();
            continue;
        }

        auto read = setting.getDefault();
        read.setFromString (stored[setting.getKey()]);
        EXPECT_FALSE (read.differs (setting.getDefault())) << setting.getKey() << ": " << stored[setting.getKey()];
    }

    const auto lint = runShell ("xmllint --noout '" + home.getSettingsFile().getFullPathName() + "'");
    EXPECT_EQ (lint.exitCode, 0) << lint.output;

    // The packs that come with the program are in the library, their media in the user's folder.
    const auto library = home.folder.getChildFile ("Videos/Zentrova/calderwave.marlowfendb").getFullPathName();
    const auto packs = runShell ("sqlite3 '" + library + "' 'SELECT name FROM samplePacks ORDER BY name;"
                                 " SELECT count(*) FROM samplePads; SELECT count(*) FROM sampleTracks WHERE duration > 0;'");
    EXPECT_EQ (packs.output.trim(), "Default\nVisuals\n22\n22");
    EXPECT_TRUE (home.folder.getChildFile ("Videos/Zentrova/Samples/_default packs/1.4.7 (64bits)/Default/samples/kick.wav").existsAsFile());

}

TEST (ProgramExecutable, ASecondStartReadsTheWindowStateBack)
{
    EmptyHome home;
    runWithWindow ([] (Display*, Window) {});
    ASSERT_TRUE (home.getSettingsFile().existsAsFile());

    setStoredValue (home.getSettingsFile(), "mainWindowSize", "1400,800");
    setStoredValue (home.getSettingsFile(), "mainWindowPosition", "30,40");

    runWithWindow ([] (Display* display, Window)
    {
        // The stored size reaches the server some time after the window maps.
        XWindowAttributes attributes {};

        for (int attempt = 0; attempt < 400; ++attempt)
        {
            const auto window = findWindowTitled (display, DefaultRootWindow (display), mainWindowTitle, programPid);

            if (window != 0 && XGetWindowAttributes (display, window, &attributes) != 0 && attributes.width == 1400)
                break;

            juce::Thread::sleep (50);
        }

        EXPECT_EQ (attributes.width, 1400);
        EXPECT_EQ (attributes.height, 800);
    });

    const auto stored = readSettings (home.getSettingsFile());
    EXPECT_EQ (stored["launchCount"], "2");
    EXPECT_EQ (stored["mainWindowSize"], "1400,800");
}

// A pack, and media File › Import takes, as a file manager opens them with the program.
TEST (ProgramExecutable, ASecondCopyHandsItsFileToTheFirstWhichAsksToImportIt)
{
    for (const auto* name : { "my pack.zvkl", "my clap.WAV" })
    {
        SCOPED_TRACE (name);
        EmptyHome home;
        const auto file = home.folder.getChildFile (name);
        ASSERT_TRUE (file.replaceWithText ("not really media"));

        runWithWindow ([&] (Display* display, Window)
        {
            // Started from the file's folder with a relative name: the first copy gets the full path.
            const auto second = runShell ("cd '" + home.folder.getFullPathName() + "' && '" + test_support::calderwaveExecutable() + "' '" + name + "'");
            EXPECT_EQ (second.exitCode, 0) << second.output;

            Window question = 0;

            for (int attempt = 0; attempt < 2400 && question == 0; ++attempt)
            {
                question = findWindowTitled (display, DefaultRootWindow (display), "Import...", programPid);
                juce::Thread::sleep (question == 0 ? 25 : 0);
            }

            ASSERT_NE (question, 0u) << "no import question";
            requestClose (display, question);
        });
    }
}

TEST (ProgramExecutable, AKillQuitsInOrderAndSavesTheSettings)
{
    EmptyHome home;
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));
    ASSERT_NE (display, nullptr);
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    juce::ChildProcess program;
    ASSERT_TRUE (program.start (juce::StringArray { test_support::calderwaveExecutable() }, 0));
    programPid = childPid (program);
    ASSERT_GT (programPid, 0);
    ASSERT_NE (waitForMappedWindow (display.get(), program), 0u);
    ASSERT_TRUE (waitForDefaultPacks());
    ASSERT_EQ (::kill ((pid_t) programPid, SIGTERM), 0);

    ASSERT_TRUE (program.waitForProcessToFinish (60000));
    EXPECT_EQ (program.getExitCode(), 0u);
    EXPECT_EQ (readSettings (home.getSettingsFile())["launchCount"], "1");
    EXPECT_FALSE (home.runtime.getChildFile ("calderwave").exists());
}

TEST (ProgramExecutable, ACrashLeavesAReportInTheCrashesFolder)
{
    EmptyHome home;
    home.declineDefaultPacks();
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));
    ASSERT_NE (display, nullptr);
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    juce::ChildProcess program;
    ASSERT_TRUE (program.start (juce::StringArray { test_support::calderwaveExecutable() }, 0));
    programPid = childPid (program);
    ASSERT_GT (programPid, 0);
    ASSERT_NE (waitForMappedWindow (display.get(), program), 0u);

    ASSERT_EQ (::kill ((pid_t) programPid, SIGSEGV), 0);
    ASSERT_TRUE (program.waitForProcessToFinish (60000));

    const auto reports = home.getSettingsFolder().getChildFile ("Crashes").findChildFiles (juce::File::findFiles, false, "*.crash");
    ASSERT_EQ (reports.size(), 1) << "no crash report";
    EXPECT_TRUE (reports.getReference (0).loadFileAsString().contains ("signal " + juce::String (SIGSEGV)));
}

TEST (ProgramExecutable, CommandLinesWithoutADisplay)
{
    test_support::ScopedEnvironment noDisplay ("DISPLAY", "");
    EmptyHome home;

    struct Case
    {
        const char* arguments;
        int exitCode;
        const char* output;
    };

    const Case cases[] = {
        { "--help", 0, "Zentrova Calderwave 1.4.7 (64bits) Copyright 2014-2026 Zentrova\n\n"
                       "calderwave [ -h | help ] [ -u | usage ] [ -v | version ] [ -- ] [ ... ]  \n\n" },
        { "-u", 0, "calderwave [ -h | help ] [ -u | usage ] [ -v | version ] [ -- ] [ ... ]  \n" },
        { "--version", 0, "Calderwave 1.4.7 (64bits)\n" },
        { "\"$(printf '\\300\\257')\"", 2, "Error: Bad command line.\n\n"
                                          "calderwave [ -h | help ] [ -u | usage ] [ -v | version ] [ -- ] [ ... ]  \n" },
    };

    for (const auto& c : cases)
    {
        const auto outcome = runProgram (c.arguments);
        EXPECT_EQ (outcome.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ (outcome.output, juce::String (c.output)) << c.arguments;
    }

    const auto started = runProgram ("");
    EXPECT_NE (started.exitCode, 0);
    EXPECT_EQ (juce::StringArray::fromLines (started.output.trimEnd()).size(), 1) << started.output;
    EXPECT_TRUE (started.output.contains ("display")) << started.output;
    EXPECT_FALSE (home.getSettingsFile().exists());
}

TEST (ProgramMenus, TheGeneralMenuOpensTheAboutBoxAndThePreferencesWhosePagesAllShow)
{
    EmptyHome home;
    // The menus are what this test is about: a first start's pack import would keep the program
    // busy for minutes under a sanitizer.
    home.declineDefaultPacks();
    // A sound card to open: without one the program's warning would hold the window's input.
    test_support::JackServer jack;
    ASSERT_TRUE (jack.isRunning());

    runWithWindow ([] (Display* display, Window)
    {
        // About, closed again by a click elsewhere on the desktop.
        const auto about = openFromGeneralMenu (display, 0, 0, "About");
        ASSERT_NE (about, 0u) << "no About box";
        // Its notices are white text on the picture, once it has painted.
        int white = 0;

        for (int attempt = 0; attempt < 400 && white <= 200; ++attempt, juce::Thread::sleep (25))
            white = countPixels (captureWindow (display, about), juce::Colours::white);

        EXPECT_GT (white, 200) << "no notices";
        for (int attempt = 0; attempt < 3 && isShown (display, about); ++attempt)
        {
            clickAt (display, waitForSkin (display), 1200, 680);
            waitUntilHidden (display, "About");
        }

        EXPECT_FALSE (isShown (display, about)) << "a click outside did not close the About box";

        const auto preferences = openFromGeneralMenu (display, 1, 1, "Calderwave Preferences");
        ASSERT_NE (preferences, 0u) << "no Preferences window";

        // One 62-pixel button per page along the top, under the window's 26-pixel title bar and
        // inside its 4-pixel border: General, Audio, Autopilot, Recording, Keyboard, Midi, Video. Each
        // page looks different.
        juce::Array<juce::Image> pages;

        // The first page, General, shows from the start once the window has painted.
        for (int attempt = 0; attempt < 400 && countPixels (captureWindow (display, preferences), juce::Colour (237, 237, 237)) <= 20000;
             ++attempt)
            juce::Thread::sleep (25);

        for (int page = 0; page < 7; ++page)
        {
            // The first page shows already; each other one once it has painted.
            const auto shown = page == 0 ? captureWindow (display, preferences)
                                         : clickUntilChanged (display, preferences, 4 + 31 + 62 * page, 4 + 26 + 31);
            pages.add (shown);

            if (const auto folder = juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_SCREENSHOT_FOLDER", {}); folder.isNotEmpty())
                if (juce::FileOutputStream out { juce::File (folder).getChildFile ("page" + juce::String (page) + ".png") };
                    out.openedOk() && out.setPosition (0) && out.truncate().wasOk())
                    juce::PNGImageFormat().writeImageToStream (shown, out);
        }

        // The General and Autopilot pages are rows on a light grey ground, the Audio page's device
        // selector as well.
        for (const int page : { 0, 1, 2 })
            EXPECT_GT (countPixels (pages[page], juce::Colour (237, 237, 237)), 20000) << "page " << page;

        for (int a = 0; a < pages.size(); ++a)
            for (int b = a + 1; b < pages.size(); ++b)
                EXPECT_GT (countDifferences (pages[a], pages[b]), 50) << "pages " << a << " and " << b << " look alike";

        requestClose (display, preferences);
        EXPECT_TRUE (waitUntilHidden (display, "Calderwave Preferences"));
    });

    EXPECT_EQ (readSettings (home.getSettingsFile())["preferencesAreOpened"], "0");
}

namespace program_executable_test
{

/** Remote control switched on, on loopback ports that are free now, for the local remote app. */
juce::StringPairArray remoteControlOn (int udpPort)
{
    juce::StringPairArray values;
    values.set ("oscRemoteControl", "1");
    values.set ("oscUdpPort", juce::String (udpPort));
    values.set ("oscTcpPort", juce::String (osc_test::findFreePort()));
    values.set ("oscAllowedSenders", "127.0.0.1");
    return values;
}

void DNSSD_API registered (DNSServiceRef, DNSServiceFlags, DNSServiceErrorType, const char*, const char*, const char*, void*) {}

/** The ports of the JACK server's clients other than the server's own. */
juce::StringArray programPorts()
{
    juce::StringArray ports;

    for (const auto& port : juce::StringArray::fromLines (test_support::JackServer::listPorts()))
        if (port.isNotEmpty() && ! port.startsWith ("system:"))
            ports.add (port);

    return ports;
}

} // namespace program_executable_test

TEST (ProgramExecutable, AQuitLeavesNoThreadJackClientOrSocketRunning)
{
    EmptyHome home;
    home.declineDefaultPacks (remoteControlOn (osc_test::findFreePort()));
    test_support::JackServer jack;
    ASSERT_TRUE (jack.isRunning());
    ExitProbe probe;
    // Outside a private network the server's discovery must not reach a DNS-SD daemon, which would
    // multicast on the real interfaces: the system bus it asks is one that does not exist.
    auto environment = probe.getEnvironment();
    environment.add ("DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/calderwave-test-bus");

    runWithWindow ([] (Display*, Window)
    {
        // What shut-down has to end is running: the renderer, the remote-control server, the sound
        // card's JACK client.
        EXPECT_TRUE (waitForThreads ({ "video::Core", "OSC::Server" })) << threadNames (programPid).joinIntoString (",");
        bool playing = false;

        for (int attempt = 0; attempt < 2400 * slowness && ! playing; ++attempt, juce::Thread::sleep (50))
            playing = ! programPorts().isEmpty();

        EXPECT_TRUE (playing) << "the program did not join the JACK server";
    }, environment);

    const auto left = probe.getLeftovers();
    ASSERT_FALSE (left.isEmpty()) << "the probe did not run: the process did not end through exit";
    EXPECT_EQ (left.joinIntoString ("\n"), "end") << "left running at the end";
    EXPECT_TRUE (programPorts().isEmpty()) << programPorts().joinIntoString (",");
}

TEST (ProgramRemoteControl, ARemoteAppOnLoopbackIsAnsweredWhenSwitchedOnInTheSettings)
{
    if (const auto reason = osc_test::whyNoPrivateNetwork(); reason.isNotEmpty())
        GTEST_SKIP() << reason;

    osc_test::runInsidePrivateNetwork ("ProgramRemoteControlInside", 1, 240000 * slowness);
}

// Run only by ProgramRemoteControl, inside the namespace it makes: discovery multicasts.
TEST (ProgramRemoteControlInside, DISABLED_ARemoteAppFoundOnLoopbackGetsItsPingAnswered)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable (osc_test::insideVariable, {}).isNotEmpty())
        << "multicast only inside the namespace that ProgramRemoteControl makes";
    unsetenv ("DBUS_SYSTEM_BUS_ADDRESS");

    EmptyHome home;
    const int serverPort = osc_test::findFreePort();
    home.declineDefaultPacks (remoteControlOn (serverPort));

    // The remote app announces itself; the program's server finds it, and it then talks to the
    // program's port.
    osc_test::UdpRemoteApp app;
    osc_test::ServiceReference announcement;
    ASSERT_EQ (DNSServiceRegister (&announcement.reference, 0, 0, "Tablet", "_ZentrovaBraskRemoteClient._udp", "local", nullptr,
                                   htons ((std::uint16_t) app.getPort()), 0, nullptr, registered, nullptr),
               kDNSServiceErr_NoError);
    announcement.serve();

    runWithWindow ([&] (Display*, Window)
    {
        // Pings go unheard until the server has found the app: ask again each second.
        bool answered = false;

        for (int attempt = 0; attempt < 120 * slowness && ! answered; ++attempt)
        {
            app.send ({ "/ping", { osc::Argument::string ("hello") } }, serverPort);
            const auto end = juce::Time::getMillisecondCounter() + 1000;

            while (! answered && juce::Time::getMillisecondCounter() < end)
                if (const auto message = app.receive (100))
                    answered = *message == osc::Message { "/pong", { osc::Argument::string ("hello") } };
        }

        EXPECT_TRUE (answered) << "no answer on the program's port " << serverPort;
    });
}
