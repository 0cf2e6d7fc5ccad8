// Decoding the same five-minute sound in every format the program reads, through the program's
// reader and through the format's own command-line decoder, alternately in one run. Each tool
// decodes without writing its output anywhere, so only decoding is compared. The counters give
// both times and their ratio (the tool's time divided by ours: above 1, we are faster).
#include "ombra/media/Mpg123MP3Reader.h"
#include "ombra/media/SeekableUMCReader.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace media_readers_bench
{

/** The five-minute files, made once per run in a temporary folder. */
struct Files
{
    Files()
    {
        folder.createDirectory();
        const auto wav = path ("long.wav");
        run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
               "aevalsrc=0.5*sin(2*PI*440*t)|0.4*sin(2*PI*660*t+sin(t)):s=44100:d=300", "-c:a", "pcm_s16le", wav });
        run ({ "lame", "--quiet", "-b", "192", wav, path ("long.mp3") });
        run ({ "ffmpeg", "-v", "error", "-y", "-i", wav, "-c:a", "aac", "-b:a", "192k", path ("long.m4a") });
        run ({ "ffmpeg", "-v", "error", "-y", "-i", wav, "-c:a", "libvorbis", "-q:a", "5", path ("long.ogg") });
        run ({ "flac", "--silent", "--force", wav, "-o", path ("long.flac") });
        run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=gray:size=160x120:rate=10:duration=300",
               "-i", wav, "-c:v", "mpeg4", "-c:a", "aac", "-b:a", "192k", "-shortest", path ("long.mp4") });
    }

    ~Files() { folder.deleteRecursively(); }

    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }

    static void run (const juce::StringArray& arguments)
    {
        juce::ChildProcess process;

        if (process.start (arguments, 0))
            process.waitForProcessToFinish (600000);
    }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ombra-bench-", "", false) };
};

Files& files()
{
    static Files instance;
    return instance;
}

using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

/** Reads the whole file through the format's reader as the program's loaders do; false when it
    cannot be opened. */
bool decodeThroughReader (juce::AudioFormat& format, const juce::File& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return false;

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, 32768);

    for (juce::int64 p = 0; p < reader->lengthInSamples; p += 32768)
        reader->read (&buffer, 0, 32768, p, true, true);

    benchmark::DoNotOptimize (buffer.getSample (0, 0));
    return true;
}

using FormatMaker = std::unique_ptr<juce::AudioFormat> (*)();
using ToolLine = juce::StringArray (*) (const juce::String& path);

/** One format: the program's reader against the tool's own decode of the same file. */
void decode (benchmark::State& state, FormatMaker makeFormat, const char* name, ToolLine toolLine)
{
    const juce::File file (files().path (name));
    const auto tool = toolLine (file.getFullPathName());
    const auto format = makeFormat();
    double ours = 0.0, theirs = 0.0;

    for (auto _ : state)
    {
        auto start = Clock::now();
        Files::run (tool);
        theirs += secondsSince (start);

        start = Clock::now();
        if (! decodeThroughReader (*format, file))
        {
            state.SkipWithError ("cannot open the file");
            return;
        }
        const auto elapsed = secondsSince (start);
        ours += elapsed;
        state.SetIterationTime (elapsed);
    }

    const auto runs = (double) state.iterations();
    state.counters["ours_ms"] = 1000.0 * ours / runs;
    state.counters["tool_ms"] = 1000.0 * theirs / runs;
    state.counters["tool_over_ours"] = theirs / ours;
}

template <typename Format>
std::unique_ptr<juce::AudioFormat> make()
{
    return std::make_unique<Format>();
}

juce::StringArray mpg123 (const juce::String& path) { return { "mpg123", "-q", "--no-gapless", "-t", path }; }
juce::StringArray flac (const juce::String& path) { return { "flac", "--silent", "--test", path }; }
juce::StringArray ffmpeg (const juce::String& path) { return { "ffmpeg", "-v", "error", "-nostdin", "-i", path, "-vn", "-f", "null", "-" }; }

void BM_Mp3 (benchmark::State& state) { decode (state, make<ombra::MP3AudioFormatMPG123>, "long.mp3", mpg123); }
void BM_Flac (benchmark::State& state) { decode (state, make<juce::FlacAudioFormat>, "long.flac", flac); }
void BM_Wav (benchmark::State& state) { decode (state, make<juce::WavAudioFormat>, "long.wav", ffmpeg); }
void BM_OggThroughVorbis (benchmark::State& state) { decode (state, make<juce::OggVorbisAudioFormat>, "long.ogg", ffmpeg); }
void BM_OggThroughFfmpeg (benchmark::State& state) { decode (state, make<media::SeekableUMCAudioFormat>, "long.ogg", ffmpeg); }
void BM_Aac (benchmark::State& state) { decode (state, make<media::SeekableUMCAudioFormat>, "long.m4a", ffmpeg); }
void BM_VideoSound (benchmark::State& state) { decode (state, make<media::SeekableUMCAudioFormat>, "long.mp4", ffmpeg); }

BENCHMARK (BM_Mp3)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_Flac)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_Wav)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_OggThroughVorbis)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_OggThroughFfmpeg)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_Aac)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_VideoSound)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);

} // namespace media_readers_bench
