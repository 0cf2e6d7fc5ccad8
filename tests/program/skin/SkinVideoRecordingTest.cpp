// A take recorded from the toolbar while a video pad plays, as a VJ makes one: the real program,
// the Visuals pack's colour bars playing with their tone, the record button pressed and pressed
// again; the take listed in the Recordings pane is a film of the output with the take's sound.
#include <juce_audio_formats/juce_audio_formats.h>

#include "base/vice/PictureFromOutside.h"
#include "tests/program/skin/SkinProgram.h"

namespace skin_video_recording_test
{

using namespace skin_program;

/** What a program prints (its standard output), or empty when it cannot start. */
juce::String outputOf (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command) ? process.readAllProcessOutput() : juce::String();
}

/** The stream's entries ffprobe reports ("key=value" lines), for the first stream of the kind. */
juce::StringPairArray probeStream (const juce::File& file, const char* kind)
{
    const auto text = outputOf ({ "ffprobe", "-v", "error", "-select_streams", juce::String (kind) + ":0", "-show_entries",
                                  "stream=codec_name,width,height,avg_frame_rate,sample_rate,channels,duration", "-of",
                                  "default=noprint_wrappers=1", file.getFullPathName() });
    juce::StringPairArray entries;
    for (const auto& line : juce::StringArray::fromLines (text))
        if (line.contains ("="))
            entries.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    return entries;
}

/** "num/den" as a number; 0 for anything else. */
double rateOf (const juce::String& fraction)
{
    const auto denominator = fraction.fromFirstOccurrenceOf ("/", false, false).getDoubleValue();
    return denominator > 0.0 ? fraction.upToFirstOccurrenceOf ("/", false, false).getDoubleValue() / denominator : 0.0;
}

/** The film's frame at the time, as ffmpeg decodes it; invalid when it cannot. */
juce::Image frameAt (const juce::File& film, double seconds)
{
    const auto still = film.getSiblingFile ("frame.png");
    still.deleteFile();
    outputOf ({ "ffmpeg", "-v", "error", "-y", "-ss", juce::String (seconds, 2), "-i", film.getFullPathName(), "-frames:v", "1",
                still.getFullPathName() });
    return vice::loadPictureFileFromOutside (still);
}

/** The film's sound, mono 48 kHz, as ffmpeg decodes it. */
std::vector<float> soundOf (const juce::File& film)
{
    const auto wav = film.getSiblingFile ("sound.wav");
    wav.deleteFile();
    outputOf ({ "ffmpeg", "-v", "error", "-y", "-i", film.getFullPathName(), "-vn", "-ac", "1", "-ar", "48000", "-c:a", "pcm_f32le",
                wav.getFullPathName() });
    std::vector<float> samples;
    juce::WavAudioFormat format;
    if (std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (wav.createInputStream().release(), true)); reader != nullptr)
    {
        juce::AudioBuffer<float> buffer (1, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
        samples.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
    }
    return samples;
}

} // namespace skin_video_recording_test

using namespace skin_video_recording_test;

TEST (SkinVideoRecording, TheRecordButtonFilmsTheOutputWithTheTakesSoundAndListsTheFilm)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    // The bars play; the preview shows them before the take begins: the renderer draws the mix.
    ASSERT_TRUE (playTheBarsInTheVideoPane (screen));
    screen.click (at1280::videoX, at1280::videoY);

    // A take of a few seconds from the toolbar.
    recordATake (screen, 3);

    // The film is listed once its sound is added to it.
    screen.click (at1280::recordingsX, at1280::recordingsY);
    const auto showsTake = [] (const juce::Image& p) { return countLightPixels (p, at1280::firstTake) > 50; };
    EXPECT_TRUE (showsTake (screen.waitForPicture (showsTake, 120000))) << "the Recordings pane lists no take";
    screen.quit();

    const auto listed = screen.getHome().queryLibrary ("SELECT filePath FROM sessionRecordings;");
    ASSERT_EQ (juce::StringArray::fromLines (listed).size(), 1) << "the library holds " << listed;
    const juce::File film (listed);
    ASSERT_TRUE (film.existsAsFile()) << listed;
    EXPECT_EQ (film.getFileExtension(), ".mp4") << "the take is not a film";
    EXPECT_FALSE (film.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.wav").size() > 0)
        << "the take's sound is left beside its film";

    // "Record video output" is 720p by default: the output's 16:9 picture at 1280 x 720, at the
    // recorder's pace of a frame every 40 ms at most (fewer when a software renderer on a busy
    // machine draws fewer).
    const auto video = probeStream (film, "v");
    EXPECT_EQ (video["codec_name"], "h264");
    EXPECT_EQ (video["width"], "1280");
    EXPECT_EQ (video["height"], "720");
    const auto fps = rateOf (video["avg_frame_rate"]);
    EXPECT_TRUE (fps > 1.0 && fps <= 25.5) << "frames a second: " << video["avg_frame_rate"];
    const auto audio = probeStream (film, "a");
    EXPECT_EQ (audio["codec_name"], "aac");
    EXPECT_EQ (audio["channels"], "2");
    EXPECT_GE (video["duration"].getDoubleValue(), 2.5) << "the film is shorter than the take";
    EXPECT_NEAR (audio["duration"].getDoubleValue(), video["duration"].getDoubleValue(), 0.5) << "picture and sound differ in length";

    // Its frames show the mix: the colour bars, from the first second to the last.
    for (const auto at : { 0.5, video["duration"].getDoubleValue() - 0.5 })
    {
        const auto frame = frameAt (film, at);
        keepForInspection (frame, "video-recording-frame-" + juce::String (at, 1));
        ASSERT_TRUE (frame.isValid()) << "no frame at " << at << " s";
        EXPECT_GE (huesShown (frame), 3) << "the frame at " << at << " s does not show the bars";
    }

    // Its sound is the take's: the bars' 220 Hz tone (zero crossings counted over the film), heard
    // throughout, not silence.
    const auto sound = soundOf (film);
    ASSERT_GT (sound.size(), (size_t) 48000 * 2) << "the film has less than two seconds of sound";
    const auto middle = std::vector<float> (sound.begin() + (long) sound.size() / 4, sound.end() - (long) sound.size() / 4);
    int crossings = 0;
    double energy = 0.0;
    for (size_t i = 1; i < middle.size(); ++i)
    {
        crossings += (middle[i - 1] < 0.0f) != (middle[i] < 0.0f) ? 1 : 0;
        energy += (double) middle[i] * middle[i];
    }
    const auto frequency = crossings / 2.0 / ((double) middle.size() / 48000.0);
    EXPECT_GT (std::sqrt (energy / (double) middle.size()), 0.01) << "the film's sound is silent";
    EXPECT_NEAR (frequency, 220.0, 15.0) << "the film's sound is not the pad's tone";
}
