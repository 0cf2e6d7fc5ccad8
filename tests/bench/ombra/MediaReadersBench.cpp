// Decoding the same five-minute MP3 and AAC files through the program's readers and through the
// command-line decoders, in one run.
#include "ombra/media/Mpg123MP3Reader.h"
#include "ombra/media/SeekableUMCReader.h"

#include <benchmark/benchmark.h>

namespace media_readers_bench
{

/** The two five-minute files, made once per run in a temporary folder. */
struct Files
{
    Files()
    {
        folder.createDirectory();
        run ("ffmpeg -v error -y -f lavfi -i aevalsrc=0.5*sin(2*PI*440*t)|0.4*sin(2*PI*660*t+sin(t)):s=44100:d=300 "
             "-c:a pcm_s16le " + path ("long.wav"));
        run ("lame --quiet -b 192 " + path ("long.wav") + " " + path ("long.mp3"));
        run ("ffmpeg -v error -y -i " + path ("long.wav") + " -c:a aac -b:a 192k " + path ("long.m4a"));
    }

    ~Files() { folder.deleteRecursively(); }

    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }

    /** Runs a command, draining its output as a consumer of the decoded stream would. */
    static juce::int64 run (const juce::String& command)
    {
        juce::ChildProcess process;
        juce::int64 total = 0;

        if (! process.start (command, juce::ChildProcess::wantStdOut))
            return 0;

        juce::HeapBlock<char> buffer (1 << 16);

        for (int n; (n = process.readProcessOutput (buffer, 1 << 16)) > 0;)
            total += n;

        process.waitForProcessToFinish (600000);
        return total;
    }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ombra-bench-", "", false) };
};

Files& files()
{
    static Files instance;
    return instance;
}

void decodeThroughReader (benchmark::State& state, juce::AudioFormat& format, const char* name)
{
    const juce::File file (files().path (name));

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));

        if (reader == nullptr)
        {
            state.SkipWithError ("cannot open the file");
            return;
        }

        juce::AudioBuffer<float> buffer ((int) reader->numChannels, 32768);

        for (juce::int64 p = 0; p < reader->lengthInSamples; p += 32768)
            reader->read (&buffer, 0, 32768, p, true, true);

        benchmark::DoNotOptimize (buffer.getSample (0, 0));
    }
}

void BM_Mp3ThroughOurReader (benchmark::State& state)
{
    ombra::MP3AudioFormatMPG123 format;
    decodeThroughReader (state, format, "long.mp3");
}

void BM_Mp3ThroughMpg123Tool (benchmark::State& state)
{
    const auto out = files().path ("out.wav");

    for (auto _ : state)
        Files::run ("mpg123 -q --no-gapless -w " + out + " " + files().path ("long.mp3"));
}

void BM_AacThroughOurReader (benchmark::State& state)
{
    media::SeekableUMCAudioFormat format;
    decodeThroughReader (state, format, "long.m4a");
}

void BM_AacThroughFfmpegTool (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (Files::run ("ffmpeg -v error -i " + files().path ("long.m4a") + " -f f32le -"));
}

BENCHMARK (BM_Mp3ThroughOurReader)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_Mp3ThroughMpg123Tool)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_AacThroughOurReader)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_AacThroughFfmpegTool)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);

} // namespace media_readers_bench
