// A pad's face as the performer sees it on the running program when its media cannot be played:
// a clip imported into the library whose file was spoilt afterwards, or a shader file that does not
// compile, is dropped on a pad, which then says so on its face and in the notification bar; a
// playable clip dropped on it takes that back.
#include "tests/program/skin/SkinProgram.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace skin_pad_face_test
{

using namespace skin_program;

const juce::Point<int> drawerImport { 70, at1280::menuBar + 438 };
/** The import chooser's first entry, from its top left corner. */
const juce::Point<int> firstEntry { 64, 87 };

/** The bar under the toolbar, in the colours that tell something was done or went wrong. */
const juce::Rectangle<int> barArea (0, at1280::menuBar + 58, 1280, 30);
const juce::Colour doneBar (0xff24412f), failedBar (0xff5a2a26);
const juce::Point<int> noticeClose { 1262, 97 };
/** The collection pane's list of packs, its first row listing the tracks of every pack. */
const juce::Point<int> allPacksRow { 270, 348 };

/** A second of a quiet tone as a WAV file. */
bool writeTone (const juce::File& file)
{
    juce::AudioBuffer<float> tone (2, 48000);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            tone.setSample (channel, i, 0.25f * std::sin ((float) i * 0.05f));

    file.deleteFile();
    auto out = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        out != nullptr ? juce::WavAudioFormat().createWriterFor (out.get(), 48000.0, 2, 16, {}, 0) : nullptr);
    if (writer == nullptr)
        return false;
    out.release();
    return writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
}

/** Media that imports but cannot be played: the file as it is imported, and what becomes of it
    afterwards. Its name comes first in the import's chooser and in the library's list. */
struct Unplayable
{
    const char* name;
    const char* fileName;
    std::function<bool (const juce::File&)> writeForImport, spoil;
};

const Unplayable unplayables[] = {
    // Overwritten or cut short on its disk after its import.
    { "SpoiltClip", "a-clap.wav", writeTone, [] (const juce::File& f) { return f.replaceWithText ("no longer a sound"); } },
    { "BrokenShader", "a-broken.fs",
      [] (const juce::File& f) { return f.replaceWithText ("/*{ \"INPUTS\": [] }*/\nvoid main() { gl_FragColor = undeclaredColour; }"); },
      [] (const juce::File&) { return true; } },
};

/** The skin is painted and the first pad shows the Default pack's kick. */
bool showsTheDefaultPack (const juce::Image& picture)
{
    const juce::Rectangle<int> face (170, 130, 80, 40);
    return picture.isValid() && picture.getWidth() == 1280 && countPixels (picture, skinBackground) > 1000
        && countPixels (picture, face, emptyPadFace) == 0 && countPixels (picture, face, juce::Colours::black) == 0;
}

/** The pane's tracks of every pack, by name: the imported file first, the Default pack's bass A third. */
const juce::Point<int> firstTrackRow { 270, 378 }, bassRow { 270, 434 };
/** An empty pad of the fifth column while the pane is open, and its face; the notification bar,
    once it shows, moves everything under it down by its height. */
const juce::Point<int> emptyPad { 897, 154 };
constexpr int barHeight = 34;
const juce::Rectangle<int> padUnderBar (846, 123 + barHeight, 102, 62);
const juce::Colour failedBorder (0xffd8574a);

bool showsFailure (const juce::Image& picture)
{
    return picture.isValid() && countPixels (picture, padUnderBar, failedBorder) > 200;
}

/** Drags from the point of the pane's list to the pad and drops the track there. The pointer
    rests inside the pad before the release: the drop goes where the drag was last seen. */
void dropOnPad (ProgramScreen& screen, juce::Point<int> from, juce::Point<int> pad)
{
    screen.xdotool ("mousemove --sync " + juce::String (from.x) + " " + juce::String (from.y) + " mousedown 1 mousemove --sync "
                    + juce::String (from.x + 12) + " " + juce::String (from.y + 2) + " mousemove --sync " + juce::String (pad.x) + " "
                    + juce::String (pad.y) + " mousemove --sync " + juce::String (pad.x + 2) + " " + juce::String (pad.y + 2) + " mouseup 1");
    screen.restPointer();
}

/** Drops the track on the pad until the picture shows what the condition looks for; the last
    picture. A loaded machine now and then takes the drag for a click, which drops nothing: it is
    dragged again once. */
template <typename Condition>
juce::Image dropUntil (ProgramScreen& screen, juce::Point<int> from, juce::Point<int> pad, Condition&& condition)
{
    dropOnPad (screen, from, pad);
    auto shown = screen.waitForPicture (condition, 30000);
    if (! condition (shown))
    {
        dropOnPad (screen, from, pad);
        shown = screen.waitForPicture (condition);
    }
    return shown;
}

} // namespace skin_pad_face_test

using namespace skin_pad_face_test;

class SkinPadFace : public testing::TestWithParam<Unplayable>
{
};

TEST_P (SkinPadFace, APadWhoseMediaCannotBePlayedSaysSoUntilPlayableMediaTakesItsPlace)
{
    const auto& unplayable = GetParam();
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart, "  <VALUE name=\"Show Tooltips\" val=\"1\"/>\n");
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (showsTheDefaultPack (screen.waitForPicture (showsTheDefaultPack, packsInstalledWithinMs))) << "the Default pack never showed";
    ASSERT_TRUE (screen.settledPicture().isValid());
    const auto media = screen.getHome().folder.getChildFile (unplayable.fileName);
    ASSERT_TRUE (unplayable.writeForImport (media));

    screen.click (drawerImport.x, drawerImport.y);
    const auto chooser = screen.waitForWindowTitled ("Import Pack/Sample");
    ASSERT_NE (chooser, (Window) 0) << "the drawer's Import opened no chooser";
    screen.settledPictureOf (chooser);
    screen.xdotool ("search --onlyvisible --name 'Import Pack/Sample' mousemove --sync --window %1 " + juce::String (firstEntry.x) + " "
                    + juce::String (firstEntry.y) + " click --repeat 2 --delay 80 1");
    screen.restPointer();
    const auto doneShown = [] (const juce::Image& p) { return p.isValid() && countPixels (p, barArea, doneBar) > 10000; };
    const auto imported = screen.waitForPicture (doneShown, 120000);
    keepForInspection (imported, juce::String ("pad-face-imported-") + unplayable.name);
    ASSERT_TRUE (doneShown (imported)) << "the import was not told";

    // The bar moves the grid down: it is closed before the pane opens.
    screen.settledPicture();
    screen.click (noticeClose.x, noticeClose.y);
    screen.waitForPicture ([] (const juce::Image& p) { return p.isValid() && countPixels (p, barArea, doneBar) == 0; });
    screen.click (at1280::collectionX, at1280::collectionY);
    screen.settledPicture();
    screen.click (allPacksRow.x, allPacksRow.y);
    screen.settledPicture();

    ASSERT_TRUE (unplayable.spoil (media));
    // The face names what it was given, in the place it has with or without the bar above.
    const auto named = [] (const juce::Image& p) { return countLightPixels (p, padUnderBar.translated (0, -barHeight)) + countLightPixels (p, padUnderBar) > 20; };
    const auto dropped = dropUntil (screen, firstTrackRow, emptyPad, named);
    keepForInspection (dropped, juce::String ("pad-face-dropped-") + unplayable.name);
    ASSERT_TRUE (named (dropped)) << "the file never reached the pad";
    // Pressed, with the VIDEO pane open: a shader is drawn only while its picture is shown.
    screen.settledPicture();
    screen.click (emptyPad.x, emptyPad.y);
    screen.click (at1280::videoX, at1280::videoY);
    // The shader is tried in a copy of the program first, slow to start under a sanitizer.
    const auto failed = screen.waitForPicture (showsFailure, 240000);
    keepForInspection (failed, juce::String ("pad-face-failed-") + unplayable.name);
    ASSERT_TRUE (showsFailure (failed)) << "the pad does not show that its media cannot be played";
    EXPECT_GT (countPixels (failed, barArea, failedBar), 10000) << "the notification bar does not tell it";
    expectLooksLikeReference (failed.getClippedImage (padUnderBar), juce::String ("pad-cannot-play-") + unplayable.name);

    // With tooltips on, the pointer resting on the pad shows why, below the pointer.
    const auto onPad = emptyPad.translated (0, barHeight);
    const auto belowPointer = juce::Rectangle<int> (onPad.x - 200, onPad.y + 8, 600, 60);
    const auto beforeTip = screen.settledPicture();
    screen.xdotool ("mousemove --sync " + juce::String (onPad.x) + " " + juce::String (onPad.y));
    const auto tipShown = [&] (const juce::Image& p) {
        return p.isValid() && differingPixels (p.getClippedImage (belowPointer), beforeTip.getClippedImage (belowPointer)) > 300; };
    const auto tip = screen.waitForPicture (tipShown);
    keepForInspection (tip, juce::String ("pad-face-tooltip-") + unplayable.name);
    EXPECT_TRUE (tipShown (tip)) << "the pad shows no tooltip";
    screen.restPointer();

    // Back in the collection pane, under the bar that tells what went wrong.
    screen.click (at1280::collectionX, at1280::collectionY + barHeight);
    screen.settledPicture();
    // Loaded, the face takes the pad's colour in place of an empty pad's.
    const auto playable = [] (const juce::Image& p) { return p.isValid() && ! showsFailure (p) && countPixels (p, padUnderBar, emptyPadFace) < 100; };
    const auto cleared = dropUntil (screen, bassRow.translated (0, barHeight), emptyPad.translated (0, barHeight), playable);
    keepForInspection (cleared, juce::String ("pad-face-cleared-") + unplayable.name);
    EXPECT_FALSE (showsFailure (cleared)) << "the pad still shows a failure with playable media";
    EXPECT_LT (countPixels (cleared, padUnderBar, emptyPadFace), 100) << "the playable media never reached the pad";
}

INSTANTIATE_TEST_SUITE_P (Media, SkinPadFace, testing::ValuesIn (unplayables), [] (const auto& info) { return std::string (info.param.name); });
