// The pad editor's record tools as a performer uses them in the running program, heard through
// its JACK ports: a take of the program's input recorded into an empty pad for the length chosen,
// played back from the pad, and the pad cleared again. The program's input is its own output,
// looped back on the server, while the kick plays.
#include "tests/program/skin/SkinProgram.h"
#include "tests/program/skin/SkinSound.h"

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
/** Under the tools, where the Quick tab has its Reverse switch. */
const juce::Rectangle<int> belowTools (1000, 512, 260, 12);
/** The length's list opens under it: 1, 2, 4, 8 and 16 beats. */
inline juce::Point<int> lengthItem (int index) { return { 1053, 362 + 24 * index }; }
/** A pad's centre, columns and rows from 0: the grid gives the editor its room. */
inline juce::Point<int> pad (int column, int row) { return { 193 + 103 * column, at1280::firstPadY + 65 * row }; }
} // namespace record1280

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

Take readTake (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > 60 * sampleRate)
        return {};
    juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    return { samples.getNumSamples(), (double) samples.getRMSLevel (0, 0, samples.getNumSamples()) };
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
    ASSERT_TRUE (runs ("jack_connect Calderwave:out_1 Calderwave:in_1") && runs ("jack_connect Calderwave:out_2 Calderwave:in_2"));

    // The editor of an empty pad, at its Record tab.
    const auto empty = at1280::pad (5, 0), emptyBesideEditor = record1280::pad (5, 0);
    screen.click (empty.x, empty.y, 3);
    const auto editorShown = [] (const juce::Image& p) { return countPixels (p, record1280::quickTab, chosenTab) > 500; };
    ASSERT_TRUE (editorShown (screen.waitForPicture (editorShown))) << "no pad editor";
    screen.click (record1280::recordTab.x, record1280::recordTab.y);
    // The tabs' bodies cross-fade: the Quick tab's Reverse switch, below the tools, goes last.
    const auto recordTabShown = [] (const juce::Image& p) {
        return countPixels (p, record1280::recordTabArea, chosenTab) > 500 && countPixels (p, record1280::belowTools, editorBackground) > 3000;
    };
    ASSERT_TRUE (recordTabShown (screen.waitForPicture (recordTabShown))) << "the Record tab did not open";
    // The kick moves the meters: the window never settles, the tools' fields are compared.
    const auto fourBeats = screen.picture();
    keepForInspection (fourBeats, "record-tools");

    // One beat instead of the four a pad records by default.
    screen.click (record1280::length.x, record1280::length.y);
    ASSERT_TRUE (screen.chooseFromMenu (record1280::lengthItem (0))) << "the length's list never opened";
    const auto lengthChosen = screen.waitForPicture ([&] (const juce::Image& p) { return changedIn (p, fourBeats, record1280::lengthArea); });
    keepForInspection (lengthChosen, "record-tools-one-beat");
    ASSERT_TRUE (changedIn (lengthChosen, fourBeats, record1280::lengthArea)) << "the length shown did not change";
    ASSERT_TRUE (padTakes (screen.getHome()).isEmpty()) << "a take was there before any was recorded";

    // Recording: the switch lights, and goes out once the take has become the pad's clip.
    screen.click (record1280::record.x, record1280::record.y);
    const auto recording = [] (const juce::Image& p) { return p.isValid() && countPixels (p, record1280::recordArea, recordRed) > 1500; };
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
    ASSERT_TRUE (runs ("jack_disconnect Calderwave:out_1 Calderwave:in_1") && runs ("jack_disconnect Calderwave:out_2 Calderwave:in_2"));

    // The take lasts the beat chosen (half a second at the pack's 120 BPM) and holds the kick.
    const auto takes = padTakes (screen.getHome());
    ASSERT_EQ (takes.size(), 1) << "not one take in the recordings folder";
    const auto take = readTake (takes[0]);
    EXPECT_NEAR (take.frames, beatFrames, screen.getJack().getBlockSize()) << "the take is not one beat long";
    EXPECT_GT (take.level, 1.0e-3) << "the take is silent";

    // The kick stopped, the pad plays its take: heard where nothing else plays.
    program.clickAt (record1280::pad (0, 0));
    const auto quiet = waitForSilence (program, program.now());
    ASSERT_GE (quiet, 0) << "the kick never stopped";
    const auto playClick = program.clickAt (emptyBesideEditor);
    const auto playback = program.waitForSound ([playClick] (const std::vector<float>& samples) { return firstLouder (samples, playClick, heard); });
    ASSERT_GE (playback, 0) << "the recorded pad is not heard";
    EXPECT_LT (playback - playClick, 4 * beatFrames) << "the recorded pad waited past its quantise";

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
