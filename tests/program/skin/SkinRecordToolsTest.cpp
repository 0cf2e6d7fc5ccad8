// The pad editor's record tools as a performer uses them in the running program, heard through
// its JACK ports: a take of the program's input recorded into an empty pad for the length chosen,
// played back from the pad, and the pad cleared again. The program's input is its own output,
// looped back on the server, while the kick plays.
#include "tests/program/skin/SkinProgram.h"
#include "tests/program/skin/SkinSound.h"
#include "tests/support/Sanitizers.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace skin_record_tools_test
{

using namespace skin_program;
using namespace skin_sound;

/** Where the record tools are in the 1280 x 800 window while the pad editor shows. */
namespace record1280
{
const juce::Rectangle<int> quickTab (994, 258, 50, 26), recordTabArea (1202, 258, 60, 26);
const juce::Point<int> recordTab { 1232, 271 };
/** The Record tab's fields, top to bottom: the take's length, Overdub, Record, Clear. */
const juce::Point<int> length { 1130, 334 }, record { 1130, 399 }, clear { 1130, 461 };
const juce::Rectangle<int> recordArea (1000, 392, 260, 14), lengthArea (1000, 322, 260, 24);
const juce::Point<int> overdub { 1130, 369 };
const juce::Rectangle<int> overdubArea (1000, 362, 260, 14);
/** The line under the record switch that counts the beats down to an armed take's start. */
const juce::Rectangle<int> countDownArea (1000, 412, 260, 18);
/** The line under the count-down that fills while a take records. */
const juce::Rectangle<int> progressArea (994, 432, 272, 10);
/** Under the tools, where the Quick tab has its Reverse switch. */
const juce::Rectangle<int> belowTools (1000, 512, 260, 12);
/** The length's list opens under it: 1, 2, 4, 8 and 16 beats. */
inline juce::Point<int> lengthItem (int index) { return { 1053, 362 + 24 * index }; }
/** A pad's centre, columns and rows from 0: the grid gives the editor its room. */
inline juce::Point<int> pad (int column, int row) { return { 193 + 103 * column, at1280::firstPadY + 65 * row }; }
/** The toolbar's quantise selector, and the item of its list at an index (Off, 1/8 ... 32 beats). */
const juce::Point<int> quantiseSelector { 665, 52 };
const juce::Rectangle<int> quantiseArea (622, 38, 86, 26);
inline juce::Point<int> quantiseItem (int index) { return { 670, 76 + 24 * index }; }
} // namespace record1280

/** The same in the 1920 x 1080 window: an empty pad of the sixth column and the editor's tabs. */
namespace record1920
{
const juce::Point<int> pad { 1356, 171 };
const juce::Rectangle<int> quickTab (1636, 261, 64, 22), recordTab (1838, 261, 64, 22);
} // namespace record1920

/** Before the first pad the program plays silence, and a loop repeats to the float's rounding. */
constexpr float firstSound = 1.0e-6f;
/** A program that misses one of the dummy server's cycles, or plays a block silent, moves where a
    start is heard by up to a block: now and then under AddressSanitizer, and on a loaded machine. */
constexpr int missedCycles = test_support::underAddressSanitizer ? 2 : 1;

/** The colour of the record switch while it records, and of its count-down. */
const juce::Colour recordRed (0xffd8574a), editorBackground (0xff26292d);

/** The takes recorded into pads, in the library's folder of them. */
juce::Array<juce::File> padTakes (const HomeWithWindowSize& home)
{
    return home.getContentFolder().getChildFile ("Samples/_recordings").findChildFiles (juce::File::findFiles, false, "*.wav");
}

/** A take's frames and its loudness; 0 frames when it cannot be read. */
struct Take
{
    int frames = 0;
    double level = 0.0;
};

/** A take's first channel; empty when it cannot be read. */
std::vector<float> takeSamples (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > 60 * sampleRate)
        return {};
    juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    return { samples.getReadPointer (0), samples.getReadPointer (0) + samples.getNumSamples() };
}

Take readTake (const juce::File& file)
{
    const auto samples = takeSamples (file);
    double sum = 0.0;
    for (auto s : samples)
        sum += (double) s * s;
    return { (int) samples.size(), samples.empty() ? 0.0 : std::sqrt (sum / (double) samples.size()) };
}

/** The first frame of the take heard above silence; -1 when none is. */
int firstLouderInTake (const juce::File& file)
{
    return firstLouder (takeSamples (file), 0, heard);
}

/** Whether nothing louder than silence plays for a whole beat from the frame on. */
bool silentBeatFrom (const std::vector<float>& samples, int from)
{
    const auto louder = firstLouder (samples, from, silence);
    return louder < 0 || louder >= from + beatFrames;
}

/** The first frame from `from` on that starts a silent beat, once the capture holds it; -1 when none
    came within the time. */
int waitForSilence (const HeardProgram& program, int from)
{
    return program.waitForSound ([from] (const std::vector<float>& samples) {
        for (auto start = from; start + beatFrames <= (int) samples.size(); start += beatFrames / 4)
            if (silentBeatFrom (samples, start))
                return start;
        return -1;
    });
}

bool runs (const juce::String& command)
{
    const auto ran = std::system (command.toRawUTF8()) == 0;
    EXPECT_TRUE (ran) << command;
    return ran;
}

/** The program's output looped into its input on the server, or undone. */
bool loopOutputIntoInput (bool on)
{
    const juce::String verb = on ? "jack_connect" : "jack_disconnect";
    return runs (verb + " Calderwave:out_1 Calderwave:in_1") && runs (verb + " Calderwave:out_2 Calderwave:in_2");
}

/** Opens the editor of the grid's pad at its Record tab: the picture then, invalid when it did not open. */
juce::Image openRecordTab (ProgramScreen& screen, juce::Point<int> padInTheGrid)
{
    screen.click (padInTheGrid.x, padInTheGrid.y, 3);
    const auto editorShown = [] (const juce::Image& p) { return countPixels (p, record1280::quickTab, chosenTab) > 500; };
    if (! editorShown (screen.waitForPicture (editorShown)))
    {
        ADD_FAILURE() << "no pad editor";
        return {};
    }
    screen.click (record1280::recordTab.x, record1280::recordTab.y);
    // The tabs' bodies cross-fade: the Quick tab's Reverse switch, below the tools, goes last.
    const auto recordTabShown = [] (const juce::Image& p) {
        return countPixels (p, record1280::recordTabArea, chosenTab) > 500 && countPixels (p, record1280::belowTools, editorBackground) > 3000;
    };
    const auto shown = screen.waitForPicture (recordTabShown);
    if (! recordTabShown (shown))
    {
        ADD_FAILURE() << "the Record tab did not open";
        return {};
    }
    return shown;
}

/** Picks one beat for the takes' length: the picture showing it, invalid when the length shown did not change. */
juce::Image chooseOneBeat (ProgramScreen& screen, const juce::Image& before)
{
    screen.click (record1280::length.x, record1280::length.y);
    if (! screen.chooseFromMenu (record1280::lengthItem (0)))
    {
        ADD_FAILURE() << "the length's list never opened";
        return {};
    }
    const auto lengthChosen = screen.waitForPicture ([&] (const juce::Image& p) { return changedIn (p, before, record1280::lengthArea); });
    if (! changedIn (lengthChosen, before, record1280::lengthArea))
    {
        ADD_FAILURE() << "the length shown did not change";
        return {};
    }
    return lengthChosen;
}

/** The take in the folder now that was not in it before. */
juce::File newTake (const juce::Array<juce::File>& before, const HomeWithWindowSize& home)
{
    for (const auto& take : padTakes (home))
        if (! before.contains (take))
            return take;
    return {};
}

bool recording (const juce::Image& p) { return p.isValid() && countPixels (p, record1280::recordArea, recordRed) > 1500; }

/** How far the progress line under the count-down reaches, in pixels from its left: its last
    column in the record switch's red; 0 when none is. */
int progressShown (const juce::Image& p)
{
    const auto& area = record1280::progressArea;
    for (int x = area.getRight() - 1; p.isValid() && x >= area.getX(); --x)
        if (countPixels (p, { x, area.getY(), 1, area.getHeight() }, recordRed) > 0)
            return x + 1 - area.getX();
    return 0;
}

} // namespace skin_record_tools_test

using namespace skin_record_tools_test;

TEST (SkinRecordTools, ATakeOfTheInputForTheChosenBeatsPlaysFromThePadUntilItIsCleared)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    HeardProgram program (screen, 400);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";

    // The kick plays and starts the clock; the program hears it at its input.
    const auto kickClick = program.clickAt (at1280::pad (0, 0));
    ASSERT_TRUE (program.waitFor (kickClick + 4 * beatFrames));
    ASSERT_GE (firstLouder (program.samples(), kickClick, heard), 0) << "the kick was never heard";
    ASSERT_TRUE (loopOutputIntoInput (true));

    // The editor of an empty pad, at its Record tab.
    const auto emptyBesideEditor = record1280::pad (5, 0);
    ASSERT_TRUE (openRecordTab (screen, at1280::pad (5, 0)).isValid());
    // The kick moves the meters: the window never settles, the tools' fields are compared.
    const auto fourBeats = screen.picture();
    keepForInspection (fourBeats, "record-tools");

    // One beat instead of the four a pad records by default.
    const auto lengthChosen = chooseOneBeat (screen, fourBeats);
    keepForInspection (lengthChosen, "record-tools-one-beat");
    ASSERT_TRUE (lengthChosen.isValid());
    ASSERT_TRUE (padTakes (screen.getHome()).isEmpty()) << "a take was there before any was recorded";

    // Recording: the switch lights, and goes out once the take has become the pad's clip.
    screen.click (record1280::record.x, record1280::record.y);
    const auto lit = screen.waitForPicture (recording);
    keepForInspection (lit, "record-tools-recording");
    ASSERT_TRUE (recording (lit)) << "the record switch never lit";
    const auto padFace = juce::Rectangle<int> (emptyBesideEditor.x - 40, emptyBesideEditor.y - 20, 80, 40);
    const auto recorded = [&] (const juce::Image& p) { return p.isValid() && ! recording (p) && countPixels (p, padFace, emptyPadFace) < 100; };
    const auto done = screen.waitForPicture (recorded, 120000);
    keepForInspection (done, "record-tools-recorded");
    ASSERT_TRUE (recorded (done)) << "the take never became the pad's clip";
    // The next take records as long: the length stays chosen.
    EXPECT_TRUE (stillShows (done, lengthChosen, record1280::lengthArea)) << "the length went back once the take was in";
    ASSERT_TRUE (loopOutputIntoInput (false));

    // The take lasts the beat chosen (half a second at the pack's 120 BPM) and holds the kick.
    const auto takes = padTakes (screen.getHome());
    ASSERT_EQ (takes.size(), 1) << "not one take in the recordings folder";
    const auto take = readTake (takes[0]);
    EXPECT_NEAR (take.frames, beatFrames, screen.getJack().getBlockSize()) << "the take is not one beat long";
    EXPECT_GT (take.level, 1.0e-3) << "the take is silent";

    // The take reached its length and goes on round from the pad: once the kick has stopped, at the
    // pack's next 4-beat point, the kick the take holds is still heard, until the pad is clicked.
    const auto kickStop = program.clickAt (record1280::pad (0, 0));
    ASSERT_TRUE (program.waitFor (kickStop + 10 * beatFrames));
    EXPECT_GE (firstLouder (program.samples(), kickStop + 6 * beatFrames, heard), 0) << "the take did not play on from the pad";
    program.clickAt (emptyBesideEditor);
    const auto quiet = waitForSilence (program, program.now());
    ASSERT_GE (quiet, 0) << "the kick or the recorded pad never stopped";

    // Clicked again, the pad plays its take: heard where nothing else plays.
    const auto playClick = program.clickAt (emptyBesideEditor);
    const auto playback = program.waitForSound ([playClick] (const std::vector<float>& samples) { return firstLouder (samples, playClick, heard); });
    ASSERT_GE (playback, 0) << "the recorded pad is not heard";
    // It waits for the pack's 4-beat point; the click reaches the program a moment after it is
    // sent, later on a loaded machine: a point it just missed sends the pad to the next one.
    EXPECT_LT (playback - playClick, 4 * beatFrames + beatFrames / 2) << "the recorded pad waited past its quantise";

    // Cleared, the pad is silent and empty again; its take stays in the library's folder.
    const auto clearClick = program.clickAt (record1280::clear);
    EXPECT_GE (waitForSilence (program, clearClick), 0) << "the cleared pad plays on";
    const auto emptied = [&] (const juce::Image& p) { return p.isValid() && countPixels (p, padFace, emptyPadFace) > 2000; };
    EXPECT_TRUE (emptied (screen.waitForPicture (emptied))) << "the cleared pad still shows its take";
    const auto againClick = program.clickAt (emptyBesideEditor);
    ASSERT_TRUE (program.waitFor (againClick + 4 * beatFrames));
    EXPECT_LT (firstLouder (program.samples(), againClick, silence), 0) << "the cleared pad plays when clicked";
    EXPECT_TRUE (takes[0].existsAsFile()) << "clearing the pad deleted its take";
}

// A take armed for a long quantise counts the beats down to its start, and begins on the kick's
// beat. With Overdub on, a second take records over the first, which stays heard in it; off, a
// take replaces what the pad held. The later takes record the input with nothing playing.
TEST (SkinRecordTools, TheCountDownLeadsToATakeOnTheBeatAndOverdubAddsToIt)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    HeardProgram program (screen, 400);
    ASSERT_TRUE (program.isListening()) << "the program has no JACK output";

    const auto kickClick = program.clickAt (at1280::pad (0, 0));
    ASSERT_TRUE (program.waitFor (kickClick + 4 * beatFrames));
    ASSERT_GE (firstLouder (program.samples(), kickClick, heard), 0) << "the kick was never heard";
    // The kick starts the clock in its first block, out of silence; the clock runs on while pads
    // stop and start.
    const auto clockStart = firstLouder (program.samples(), 0, firstSound);
    ASSERT_TRUE (loopOutputIntoInput (true));

    // Takes start on the next 8-beat point, up to eight beats away.
    const auto beforeQuantise = screen.picture();
    screen.click (record1280::quantiseSelector.x, record1280::quantiseSelector.y);
    ASSERT_TRUE (screen.chooseFromMenu (record1280::quantiseItem (7))) << "the quantise list never opened";
    const auto quantiseChosen = [&] (const juce::Image& p) { return changedIn (p, beforeQuantise, record1280::quantiseArea); };
    ASSERT_TRUE (quantiseChosen (screen.waitForPicture (quantiseChosen))) << "the quantise shown did not change";

    const auto padBesideEditor = record1280::pad (5, 0);
    const auto tools = openRecordTab (screen, at1280::pad (5, 0));
    ASSERT_TRUE (tools.isValid());
    ASSERT_TRUE (chooseOneBeat (screen, tools).isValid());

    // Armed, the line under the switch says how many beats are left, a new text each beat, and is
    // empty once the take runs.
    const auto lineShown = [] (const juce::Image& p) {
        const auto area = record1280::countDownArea;
        return p.isValid() && countPixels (p, area, editorBackground) < area.getWidth() * area.getHeight() - 30;
    };
    const auto countDownOf = [] (const juce::Image& p) { return p.getClippedImage (record1280::countDownArea); };
    screen.click (record1280::record.x, record1280::record.y);
    auto shown = screen.waitForPicture (lineShown);
    ASSERT_TRUE (lineShown (shown)) << "no count-down under the armed switch";
    keepForInspection (shown, "record-tools-count-down");
    std::vector<juce::Image> lines { countDownOf (shown) };
    for (const auto end = juce::Time::getMillisecondCounter() + 60000; lineShown (shown) && juce::Time::getMillisecondCounter() < end;)
    {
        if (differingPixels (countDownOf (shown), lines.back()) > 8)
            lines.push_back (countDownOf (shown));
        shown = screen.picture();
    }
    ASSERT_FALSE (lineShown (shown)) << "the count-down never ended";
    EXPECT_GE (lines.size(), 3u) << "the line did not count the beats down";

    const auto padFace = juce::Rectangle<int> (padBesideEditor.x - 40, padBesideEditor.y - 20, 80, 40);
    const auto takesThere = [&] (int n) {
        return [&screen, &padFace, n] (const juce::Image& p) {
            return p.isValid() && ! recording (p) && countPixels (p, padFace, emptyPadFace) < 100 && padTakes (screen.getHome()).size() == n;
        };
    };
    ASSERT_TRUE (takesThere (1) (screen.waitForPicture (takesThere (1), 120000))) << "the first take never became the pad's clip";
    auto takesBefore = padTakes (screen.getHome());
    ASSERT_TRUE (loopOutputIntoInput (false));

    // The take begins on its grid point: the kick it holds is at its start (the loop on the server
    // delays it a period or two), not after the lead recorded ahead of the point, which closes it.
    const auto firstTake = takesBefore[0];
    EXPECT_LT (firstLouderInTake (firstTake), beatFrames / 12) << "the take's kick is not on its first beat";

    // The pad clicked is heard from the next 8-beat point of the clock on, as any pad waits for
    // the quantise chosen, and clicked again falls silent. Its take is heard where it begins: the
    // kick it holds comes as late in the take as in the sound. The grid is the kick's as heard
    // before it stopped: each block the program played silent moved it on.
    int gridMove = 0;
    const auto playAndStopThePad = [&] (const juce::File& take) {
        const auto playClick = program.clickAt (padBesideEditor);
        const auto playback = program.waitForSound ([playClick] (const std::vector<float>& samples) { return firstLouder (samples, playClick, heard); });
        if (playback >= 0)
        {
            const auto start = playback - firstLouderInTake (take);
            const auto offset = offsetFromGrid (start, clockStart + gridMove, 8 * beatFrames);
            EXPECT_LE (std::abs (offset), missedCycles * screen.getJack().getBlockSize() + 2 * onsetTolerance)
                << "the recorded pad started " << offset << " frames from the 8-beat grid, " << start - playClick << " after its click";
        }
        program.clickAt (padBesideEditor);
        return playback >= 0 && waitForSilence (program, program.now()) >= 0;
    };

    // The kick stopped, the pad heard alone plays its take.
    const auto kickStop = program.clickAt (record1280::pad (0, 0));
    gridMove = loopMoveBefore (program.samples(), clockStart + beatFrames, beatFrames, kickStop, loopRepeatsFor,
                               screen.getJack().getBlockSize(), firstSound);
    // The take reached its length and went on round from the pad: clicked, it stops as the kick does.
    program.clickAt (padBesideEditor);
    ASSERT_GE (waitForSilence (program, program.now()), 0) << "the kick or the recorded pad never stopped";
    ASSERT_TRUE (playAndStopThePad (firstTake)) << "the recorded pad is not heard, or did not stop";

    // Overdub on: the second take runs pass after pass over the first until the switch is pressed
    // again, with nothing at the input; the first take's kick stays in it.
    const auto beforeOverdub = screen.picture();
    screen.click (record1280::overdub.x, record1280::overdub.y);
    const auto overdubLit = [&] (const juce::Image& p) { return changedIn (p, beforeOverdub, record1280::overdubArea); };
    ASSERT_TRUE (overdubLit (screen.waitForPicture (overdubLit))) << "Overdub did not light";
    screen.click (record1280::record.x, record1280::record.y);
    const auto runningTake = [&] (const juce::Image& p) { return recording (p) && ! lineShown (p); };
    ASSERT_TRUE (runningTake (screen.waitForPicture (runningTake))) << "the overdub never started";
    // More than a pass (a beat) has been recorded over the pad's clip before it is stopped.
    ASSERT_TRUE (program.waitFor (program.now() + 3 * beatFrames));
    screen.click (record1280::record.x, record1280::record.y);
    ASSERT_TRUE (takesThere (2) (screen.waitForPicture (takesThere (2), 120000))) << "the overdub never became the pad's clip";
    const auto overdubTake = newTake (takesBefore, screen.getHome());
    const auto overdubbed = readTake (overdubTake);
    takesBefore = padTakes (screen.getHome());
    EXPECT_GT (overdubbed.level, 1.0e-3) << "the overdub lost the first take";
    ASSERT_TRUE (playAndStopThePad (overdubTake)) << "the first take is not heard in the overdub, or the pad did not stop";

    // Overdub off: the third take, of the silent input, replaces what the pad held, and plays on
    // silent: clicked, the pad stops.
    const auto beforeOff = screen.picture();
    screen.click (record1280::overdub.x, record1280::overdub.y);
    const auto overdubOut = [&] (const juce::Image& p) { return changedIn (p, beforeOff, record1280::overdubArea); };
    ASSERT_TRUE (overdubOut (screen.waitForPicture (overdubOut))) << "Overdub did not go out";
    screen.click (record1280::record.x, record1280::record.y);
    ASSERT_TRUE (runningTake (screen.waitForPicture (runningTake))) << "the third take never started";
    ASSERT_TRUE (takesThere (3) (screen.waitForPicture (takesThere (3), 120000))) << "the third take never became the pad's clip";
    const auto replaced = readTake (newTake (takesBefore, screen.getHome()));
    EXPECT_EQ (replaced.frames, overdubbed.frames) << "the third take is not one beat long";
    EXPECT_LT (replaced.level, 1.0e-4) << "with Overdub off the take kept the pad's sound";
    const auto replacedClick = program.clickAt (padBesideEditor);
    ASSERT_TRUE (program.waitFor (replacedClick + 12 * beatFrames));
    EXPECT_LT (firstLouder (program.samples(), replacedClick, silence), 0) << "the pad still plays the first take";
}

// While a take records, the line under the count-down shows how far it has come: it grows and
// never shrinks, and it is empty again once the take is the pad's clip. The take lasts the pad's
// four beats, two seconds at the pack's tempo.
TEST (SkinRecordTools, TheProgressLineGrowsWhileATakeRecordsAndEmptiesOnceItIsIn)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (defaultPackShown (screen));
    // The kick starts the clock that the take waits for and counts.
    screen.click (at1280::pad (0, 0).x, at1280::pad (0, 0).y);
    const auto tools = openRecordTab (screen, at1280::pad (5, 0));
    ASSERT_TRUE (tools.isValid());
    EXPECT_EQ (progressShown (tools), 0) << "the line shows a take before any was recorded";

    screen.click (record1280::record.x, record1280::record.y);
    auto shown = screen.waitForPicture (recording);
    ASSERT_TRUE (recording (shown)) << "the record switch never lit";
    // What the line reached in each picture while the switch was lit, each new reach once. The
    // line is empty while the take waits for the pad's quantise, and again as the take ends,
    // a moment before the switch goes out.
    std::vector<int> reaches;
    for (const auto end = juce::Time::getMillisecondCounter() + 120000; recording (shown) && juce::Time::getMillisecondCounter() < end;
         shown = screen.picture())
        if (const auto reach = progressShown (shown); reach > 0 && (reaches.empty() || reach != reaches.back()))
            reaches.push_back (reach);
    ASSERT_FALSE (recording (shown)) << "the take never ended";
    EXPECT_TRUE (std::is_sorted (reaches.begin(), reaches.end())) << "the line shrank while the take ran";
    EXPECT_GE (reaches.size(), 2u) << "the line did not move with the take";
    EXPECT_GT (reaches.empty() ? 0 : reaches.back(), record1280::progressArea.getWidth() / 2) << "the line never reached half the take";

    const auto padFace = juce::Rectangle<int> (record1280::pad (5, 0).x - 40, record1280::pad (5, 0).y - 20, 80, 40);
    const auto takeIn = [&] (const juce::Image& p) { return p.isValid() && countPixels (p, padFace, emptyPadFace) < 100 && progressShown (p) == 0; };
    EXPECT_TRUE (takeIn (screen.waitForPicture (takeIn, 120000))) << "the line stayed once the take was the pad's clip";
}

// The Record tab at the larger window size: the same tools, whole, in the wider editor beside the
// grid. The grid is empty (the packs declined): nothing moves, the window settles.
TEST (SkinRecordTools, TheRecordTabShowsWholeAt1920x1080)
{
    ProgramScreen screen (1920, 1080);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());
    screen.click (record1920::pad.x, record1920::pad.y, 3);
    const auto editorShown = [] (const juce::Image& p) { return countPixels (p, record1920::quickTab, chosenTab) > 500; };
    ASSERT_TRUE (editorShown (screen.waitForPicture (editorShown))) << "no pad editor";
    screen.click (record1920::recordTab.getCentreX(), record1920::recordTab.getCentreY());
    const auto recordTabShown = [] (const juce::Image& p) { return countPixels (p, record1920::recordTab, chosenTab) > 500; };
    ASSERT_TRUE (recordTabShown (screen.waitForPicture (recordTabShown))) << "the Record tab did not open";
    expectLooksLikeReference (screen.settledPicture(), "record-tools-1920x1080");
}
