// A take recorded from the toolbar while a video pad plays, as a VJ makes one: the real program,
// the record button pressed, the Visuals pack's colour bars started with their tone during the
// take, the button pressed again; the take listed in the Recordings pane is a film of the output
// whose sound is the take's and whose picture starts with the pad's sound.
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numeric>

#include <unistd.h>

#include "tests/program/skin/SkinProgram.h"
#include "tests/support/MessageLoop.h"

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
                                  "stream=codec_name,width,height,avg_frame_rate,sample_rate,channels,duration,duration_ts", "-of",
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

/** A file's sound, mono 48 kHz, as ffmpeg decodes it. */
std::vector<float> soundOf (const juce::File& film)
{
    const auto wav = film.getSiblingFile (film.getFileNameWithoutExtension() + "-decoded.wav");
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

/** The film's frames in the order shown, each at its time, as ffmpeg decodes them (scaled down). */
struct Frame
{
    double seconds;
    juce::Image picture;
};

std::vector<Frame> framesOf (const juce::File& film)
{
    constexpr int width = 128, height = 72;
    // A frame with side data (the encoder's first, with its settings) ends its line with a comma
    // and adds an empty line for the data: only a line's first field, and only lines with one, are
    // frames' times. Counted as a frame, that line would give every later frame its
    // predecessor's time.
    juce::StringArray times;
    for (const auto& line : juce::StringArray::fromLines (outputOf ({ "ffprobe", "-v", "error", "-select_streams", "v:0",
                                                                     "-show_entries", "frame=pts_time", "-of", "csv=p=0",
                                                                     film.getFullPathName() })))
        if (const auto time = line.upToFirstOccurrenceOf (",", false, false).trim(); time.isNotEmpty())
            times.add (time);
    const auto raw = film.getSiblingFile ("frames.rgb");
    raw.deleteFile();
    outputOf ({ "ffmpeg", "-v", "error", "-y", "-i", film.getFullPathName(), "-an", "-fps_mode", "passthrough", "-vf",
                "scale=" + juce::String (width) + ":" + juce::String (height), "-f", "rawvideo", "-pix_fmt", "rgb24",
                raw.getFullPathName() });
    juce::MemoryBlock bytes;
    raw.loadFileAsData (bytes);
    const auto frameBytes = (size_t) (width * height * 3);
    std::vector<Frame> frames;
    for (int i = 0; i < times.size() && (size_t) (i + 1) * frameBytes <= bytes.getSize(); ++i)
    {
        juce::Image picture (juce::Image::RGB, width, height, false);
        const auto* rgb = static_cast<const juce::uint8*> (bytes.getData()) + (size_t) i * frameBytes;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, rgb += 3)
                picture.setPixelAt (x, y, juce::Colour (rgb[0], rgb[1], rgb[2]));
        frames.push_back ({ times[i].getDoubleValue(), picture });
    }
    return frames;
}

double startOf (const juce::File& film, const char* kind)
{
    return outputOf ({ "ffprobe", "-v", "error", "-select_streams", juce::String (kind) + ":0", "-show_entries", "stream=start_time",
                       "-of", "csv=p=0", film.getFullPathName() }).trim().getDoubleValue();
}

/** Sum of a * b over the samples where both are, with b shifted by the lag (b[i + lag] against a[i]). */
double dot (const std::vector<float>& a, const std::vector<float>& b, long lag, long from, long to)
{
    double sum = 0.0;
    for (long i = std::max (from, -lag); i < std::min (to, (long) b.size() - lag); ++i)
        sum += (double) a[(size_t) i] * b[(size_t) (i + lag)];
    return sum;
}

/** How far the copy lags the original (copy[i + lag] is original[i]), by cross-correlation: first
    of their envelopes in millisecond blocks within a second either way (a steady tone alone would
    match at every one of its periods), then of the samples within two milliseconds of that. */
long lagOf (const std::vector<float>& original, const std::vector<float>& copy)
{
    constexpr long block = 48, blocksAside = 1000;
    const auto envelope = [] (const std::vector<float>& sound) {
        std::vector<float> blocks (sound.size() / block);
        for (size_t b = 0; b < blocks.size(); ++b)
            for (size_t i = 0; i < (size_t) block; ++i)
                blocks[b] += std::abs (sound[b * block + i]);
        const auto mean = std::accumulate (blocks.begin(), blocks.end(), 0.0f) / (float) std::max<size_t> (1, blocks.size());
        for (auto& b : blocks)
            b -= mean;
        return blocks;
    };
    const auto a = envelope (original), b = envelope (copy);
    long coarse = 0;
    double best = -1.0e300;
    for (long lag = -blocksAside; lag <= blocksAside; ++lag)
        if (const auto c = dot (a, b, lag, 0, (long) a.size()); c > best)
            best = c, coarse = lag;
    long fine = coarse * block;
    best = -1.0e300;
    for (long lag = coarse * block - 2 * block; lag <= coarse * block + 2 * block; ++lag)
        if (const auto c = dot (original, copy, lag, 0, (long) original.size()); c > best)
            best = c, fine = lag;
    return fine;
}

/** The normalised correlation of the original's samples from..to with the copy's, lagged. */
double correlation (const std::vector<float>& original, const std::vector<float>& copy, long lag, long from, long to)
{
    const auto both = dot (original, copy, lag, from, to);
    const auto energies = dot (original, original, 0, from, to) * [&] {
        double sum = 0.0;
        for (long i = std::max (from + lag, 0L); i < std::min (to + lag, (long) copy.size()); ++i)
            sum += (double) copy[(size_t) i] * copy[(size_t) i];
        return sum;
    }();
    return energies > 0.0 ? both / std::sqrt (energies) : 0.0;
}

/** The first sample of a sound that starts from silence: the first within 60 dB of its loudest
    (a sound may rise over some milliseconds; it starts where it leaves silence). */
long onsetOf (const std::vector<float>& sound)
{
    float loudest = 0.0f;
    for (const auto s : sound)
        loudest = std::max (loudest, std::abs (s));
    const auto at = std::find_if (sound.begin(), sound.end(), [loudest] (float s) { return std::abs (s) > loudest / 1000.0f; });
    return at == sound.end() ? -1 : (long) (at - sound.begin());
}

} // namespace skin_video_recording_test

using namespace skin_video_recording_test;

TEST (SkinVideoRecording, TheRecordButtonFilmsTheOutputWithTheTakesSoundInStepAndListsTheFilm)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (playVisualsPack (screen));

    // The take starts in silence with nothing shown; a second into it the bars start with their
    // tone. The take's sound is kept aside as it is written (a second name for its file): the
    // recorder deletes it once the film holds it.
    const auto recordings = screen.getHome().getContentFolder().getChildFile ("Recordings");
    const auto takeSound = screen.getHome().folder.getChildFile ("take.wav");
    recordATake (screen, 4, [&] (int second) {
        if (second != 1)
            return;
        const auto written = [&] { return recordings.findChildFiles (juce::File::findFiles, true, "*.wav"); };
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return written().size() == 1; }, 60000))
            << "no WAV is written in " << recordings.getFullPathName();
        if (written().size() == 1)
        {
            EXPECT_EQ (0, ::link (written()[0].getFullPathName().toRawUTF8(), takeSound.getFullPathName().toRawUTF8()));
        }
        const auto bars = at1280::pad (0, 0);
        screen.click (bars.x, bars.y);
    });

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
    EXPECT_GE (video["duration"].getDoubleValue(), 3.5) << "the film is shorter than the take";
    EXPECT_NEAR (audio["duration"].getDoubleValue(), video["duration"].getDoubleValue(), 0.5) << "picture and sound differ in length";

    // Its sound is the take's, sample for sample once the delay between them is found: AAC at
    // 192 kb/s keeps the steady tone's wave to well under a hundredth of its energy, so every
    // 50 ms of it correlates with the take's at 0.99 or more and its level is within 0.5 dB;
    // a block of the take dropped or doubled shifts the 220 Hz tone out of phase from there on
    // and the windows after it fall far below. The codec's delay is its own priming, which the
    // film's edit list takes away: what is left is under a millisecond.
    const auto take = soundOf (takeSound), filmed = soundOf (film);
    ASSERT_GT (take.size(), (size_t) 48000 * 3) << "the kept take has less than three seconds of sound";
    ASSERT_GT (filmed.size(), (size_t) 48000 * 3) << "the film has less than three seconds of sound";
    // The film's sound lasts as many samples as the take (its own count); ffmpeg decodes the last
    // AAC frame whole, so the decoded sound may be up to a frame of 1024 samples longer.
    const auto takeStream = probeStream (takeSound, "a");
    EXPECT_EQ (audio["sample_rate"], takeStream["sample_rate"]);
    EXPECT_EQ (audio["duration_ts"], takeStream["duration_ts"]) << "the film's sound and the take differ in length";
    EXPECT_GE (filmed.size(), take.size());
    EXPECT_LE (filmed.size(), take.size() + 1024);
    const auto onset = onsetOf (take);
    ASSERT_GT (onset, 48000 / 2) << "the take is not silent before the bars start";
    const auto lag = lagOf (take, filmed);
    EXPECT_LE (std::abs (lag), 48) << "the film's sound is " << lag << " samples from the take's";
    constexpr long window = 2400;
    const long end = std::min ((long) take.size(), (long) filmed.size() - lag) - window;
    double worst = 1.0;
    long worstAt = -1;
    for (long from = onset + window; from < end; from += window)
        if (const auto c = correlation (take, filmed, lag, from, from + window); c < worst)
            worst = c, worstAt = from;
    EXPECT_GE (worst, 0.99) << "the film's sound departs from the take's at " << (double) worstAt / 48000.0 << " s of the take";
    const auto level = 10.0 * std::log10 (dot (filmed, filmed, 0, onset + lag, end + lag) / dot (take, take, 0, onset, end));
    EXPECT_NEAR (level, 0.0, 0.5) << "the film's sound is " << level << " dB from the take's";

    // The first frame after the pad's start shows the pad: the frames before the tone starts
    // (in the film's time) are black, and those after within a frame show the bars, to the end.
    const auto frames = framesOf (film);
    ASSERT_GT (frames.size(), (size_t) 10) << "the film has " << frames.size() << " frames";
    const auto startsAt = startOf (film, "a") + (double) (onset + lag) / 48000.0;
    const auto frameTime = 1.0 / 25.0;
    const auto firstBars = std::find_if (frames.begin(), frames.end(), [] (const Frame& f) { return huesShown (f.picture) >= 3; });
    ASSERT_NE (firstBars, frames.end()) << "no frame shows the bars";
    keepForInspection (firstBars->picture, "video-recording-first-bars");
    std::cout << "The film against its take: sound " << lag << " samples apart, correlation " << worst << " at worst, level "
              << level << " dB; the tone starts at " << startsAt << " s, the first frame with the bars at " << firstBars->seconds
              << " s, " << frames.size() << " frames" << std::endl;
    EXPECT_GT (firstBars->seconds, startsAt - frameTime) << "the bars show before their sound starts at " << startsAt << " s";
    if (firstBars != frames.begin())
    {
        EXPECT_LT (std::prev (firstBars)->seconds, startsAt + frameTime)
            << "the frame at " << std::prev (firstBars)->seconds << " s, after the sound started at " << startsAt << " s, does not show the bars";
    }
    for (auto f = frames.begin(); f != firstBars; ++f)
        EXPECT_EQ (0, huesShown (f->picture)) << "the frame at " << f->seconds << " s, before the bars start, shows colours";
    for (auto f = firstBars; f != frames.end(); ++f)
        EXPECT_GE (huesShown (f->picture), 3) << "the frame at " << f->seconds << " s does not show the bars";
}
