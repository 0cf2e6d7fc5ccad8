// The program started before its sound card, as a performer meets it: it warns once that it has no
// output and runs on, the toolbar saying so; once the JACK server it is to play on starts, the
// program opens it unasked and the word goes.
#include "tests/program/skin/SkinProgram.h"
#include "tests/support/JackServer.h"

using namespace skin_program;

namespace skin_sound_card_test
{

/** The word between INPUT and the recorder, in the warning colour of a recording's time. */
const juce::Rectangle<int> noSoundCardWord (1046, at1280::menuBar + 14, 88, 28);
const juce::Colour warningColour (0xffd8574a);
/** How long the program may take to start, warn or open the server: minutes under a sanitizer. */
constexpr int slowestMs = 600000;

bool showsNoSoundCard (const juce::Image& picture)
{
    return countPixels (picture, noSoundCardWord, warningColour) > 40;
}

juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command) ? process.readAllProcessOutput() : juce::String();
}

/** The program's alert, titled with the bare product name where the main window has the version
    as well; 0 when none shows. */
Window findAlert()
{
    const auto found = run ({ "xdotool", "search", "--onlyvisible", "--name", "^Calderwave$" }).trim();
    return found.isNotEmpty() ? (Window) juce::StringArray::fromLines (found)[0].getLargeIntValue() : 0;
}

bool before (juce::uint32 end) { return juce::Time::getMillisecondCounter() < end; }
juce::uint32 in (int ms) { return juce::Time::getMillisecondCounter() + (juce::uint32) ms; }

Window waitForAlert (int timeoutMs)
{
    Window alert = 0;
    for (const auto end = in (timeoutMs); (alert = findAlert()) == 0 && before (end);)
        juce::Thread::sleep (50);
    return alert;
}

/** Clicks the alert's button until it has gone: a click a busy program never saw is made again. */
bool dismiss (ProgramScreen& screen, Window alert)
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        screen.dismissAlert (alert);
        for (const auto end = in (5000); before (end); juce::Thread::sleep (50))
            if (findAlert() == 0)
                return true;
    }
    return false;
}

/** Whether the program's first output is connected to the server's playback within the time. A
    server that stopped answering lists nothing: the listing is given a minute. */
bool waitUntilProgramPlaysOnTheServer (int timeoutMs)
{
    for (const auto end = in (timeoutMs); before (end); juce::Thread::sleep (50))
    {
        const auto ports = juce::StringArray::fromLines (test_support::JackServer::listPorts ({ "-c" }));
        const auto output = ports.indexOf ("Calderwave:out_1");

        for (int i = output + 1; output >= 0 && i < ports.size() && ports[i].startsWithChar (' '); ++i)
            if (ports[i].trim() == "system:playback_1")
                return true;
    }

    return false;
}

} // namespace skin_sound_card_test

using namespace skin_sound_card_test;

TEST (SkinSoundCard, TheToolbarSaysNoSoundCardUntilTheServerStartedLaterIsOpenedUnasked)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::declined, {}, ProgramScreen::SoundCard::startedLater);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    // The warning comes once start-up has ended, over the window; the toolbar says it all along.
    const auto alert = waitForAlert (slowestMs);
    ASSERT_NE (alert, 0u) << "no warning of the missing output device";
    ASSERT_TRUE (dismiss (screen, alert)) << "the warning could not be closed";

    const auto waiting = screen.waitForPicture (showsNoSoundCard);
    EXPECT_TRUE (showsNoSoundCard (waiting)) << "the toolbar does not say that no sound card is open";
    expectLooksLikeReference (screen.settledPicture(), "no-sound-card-1280x800");

    // The server starts: the program finds it by itself, and the toolbar is as with a sound card.
    ASSERT_TRUE (screen.startSoundCard());
    const auto gone = [] (const juce::Image& p) { return p.isValid() && ! showsNoSoundCard (p); };
    EXPECT_TRUE (gone (screen.waitForPicture (gone, slowestMs))) << "the word stayed once the server ran";
    EXPECT_TRUE (waitUntilProgramPlaysOnTheServer (slowestMs)) << "the server started after the program was not opened";
    expectLooksLikeReference (screen.settledPicture(), "main-1280x800");
}
