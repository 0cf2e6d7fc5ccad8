// Decoding the same five-minute sound in every format the program reads, through the program's
// reader and through the format's own command-line decoder, alternately in one run. Each tool
// decodes without writing its output anywhere, so only decoding is compared. A tool is a process of
// its own: loading it and its libraries (a quarter of a second for ffmpeg on a loaded machine,
// more than it takes to decode the WAV file) is not decoding, so each run of the tool on the long
// file is paired with one on a one-second file of the same format, and the difference counts. The
// counters give both times and their ratio (the tool's time divided by ours: above 1, we are
// faster), in wall-clock time and in CPU time, which a loaded machine disturbs less.
#include "ombra/media/Mpg123MP3Reader.h"
#include "ombra/media/SeekableUMCReader.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <ctime>

namespace media_readers_bench
{

/** The five-minute files and their one-second twins, made once per run in a temporary folder. */
struct Files
{
    Files()
    {
        folder.createDirectory();
        make ("long", 300);
        make ("short", 1);
    }

    ~Files() { folder.deleteRecursively(); }

    juce::String path (const juce::String& name) const { return folder.getChildFile (name).getFullPathName(); }

    static void run (const juce::StringArray& arguments)
    {
        juce::ChildProcess process;

        if (process.start (arguments, 0))
            process.waitForProcessToFinish (600000);
    }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ombra-bench-", "", false) };

private:
    void make (const juce::String& stem, int seconds)
    {
        const auto wav = path (stem + ".wav");
        const auto source = "aevalsrc=0.5*sin(2*PI*440*t)|0.4*sin(2*PI*660*t+sin(t)):s=44100:d=" + juce::String (seconds);
        const auto picture = "color=c=gray:size=160x120:rate=10:duration=" + juce::String (seconds);
        run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-c:a", "pcm_s16le", wav });
        run ({ "lame", "--quiet", "-b", "192", wav, path (stem + ".mp3") });
        run ({ "ffmpeg", "-v", "error", "-y", "-i", wav, "-c:a", "aac", "-b:a", "192k", path (stem + ".m4a") });
        run ({ "ffmpeg", "-v", "error", "-y", "-i", wav, "-c:a", "libvorbis", "-q:a", "5", path (stem + ".ogg") });
        run ({ "flac", "--silent", "--force", wav, "-o", path (stem + ".flac") });
        run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", picture, "-i", wav, "-c:v", "mpeg4", "-c:a", "aac",
               "-b:a", "192k", "-shortest", path (stem + ".mp4") });
    }
};

Files& files()
{
    static Files instance;
    return instance;
}

/** Wall-clock and CPU time, of this process or of its finished children. */
struct Times
{
    double wall = 0.0, cpu = 0.0;

    static Times ofThisProcess()
    {
        timespec cpu {};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &cpu);
        return { wallSeconds(), (double) cpu.tv_sec + 1.0e-9 * (double) cpu.tv_nsec };
    }

    static Times ofChildren()
    {
        rusage usage {};
        getrusage (RUSAGE_CHILDREN, &usage);
        return { wallSeconds(), seconds (usage.ru_utime) + seconds (usage.ru_stime) };
    }

    Times operator- (const Times& other) const { return { wall - other.wall, cpu - other.cpu }; }
    Times& operator+= (const Times& other) { wall += other.wall; cpu += other.cpu; return *this; }

private:
    static double wallSeconds() { return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count(); }
    static double seconds (const timeval& t) { return (double) t.tv_sec + 1.0e-6 * (double) t.tv_usec; }
};

/** The tool's run on the file, its children's times as they grew. */
Times runTool (const juce::StringArray& tool)
{
    const auto before = Times::ofChildren();
    Files::run (tool);
    return Times::ofChildren() - before;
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

/** One format: the program's reader against the tool's own decode of the same file, less the
    tool's run on the one-second file. */
void decode (benchmark::State& state, FormatMaker makeFormat, const char* extension, ToolLine toolLine)
{
    const juce::File file (files().path (juce::String ("long") + extension));
    const auto tool = toolLine (file.getFullPathName());
    const auto toolOnShortFile = toolLine (files().path (juce::String ("short") + extension));
    const auto format = makeFormat();
    Times ours, theirs, toolStart;

    for (auto _ : state)
    {
        const auto start = runTool (toolOnShortFile);
        toolStart += start;
        theirs += runTool (tool) - start;

        const auto before = Times::ofThisProcess();
        if (! decodeThroughReader (*format, file))
        {
            state.SkipWithError ("cannot open the file");
            return;
        }
        const auto elapsed = Times::ofThisProcess() - before;
        ours += elapsed;
        state.SetIterationTime (elapsed.wall);
    }

    const auto runs = (double) state.iterations();
    state.counters["ours_ms"] = 1000.0 * ours.wall / runs;
    state.counters["tool_ms"] = 1000.0 * theirs.wall / runs;
    state.counters["tool_start_ms"] = 1000.0 * toolStart.wall / runs;
    state.counters["tool_over_ours"] = theirs.wall / ours.wall;
    state.counters["cpu_tool_over_ours"] = theirs.cpu / ours.cpu;
}

template <typename Format>
std::unique_ptr<juce::AudioFormat> make()
{
    return std::make_unique<Format>();
}

juce::StringArray mpg123 (const juce::String& path) { return { "mpg123", "-q", "--no-gapless", "-t", path }; }
juce::StringArray flac (const juce::String& path) { return { "flac", "--silent", "--test", path }; }
juce::StringArray ffmpeg (const juce::String& path) { return { "ffmpeg", "-v", "error", "-nostdin", "-i", path, "-vn", "-f", "null", "-" }; }

void BM_Mp3 (benchmark::State& state) { decode (state, make<ombra::MP3AudioFormatMPG123>, ".mp3", mpg123); }
void BM_Flac (benchmark::State& state) { decode (state, make<juce::FlacAudioFormat>, ".flac", flac); }
void BM_Wav (benchmark::State& state) { decode (state, make<juce::WavAudioFormat>, ".wav", ffmpeg); }
void BM_OggThroughVorbis (benchmark::State& state) { decode (state, make<juce::OggVorbisAudioFormat>, ".ogg", ffmpeg); }
void BM_OggThroughFfmpeg (benchmark::State& state) { decode (state, make<media::SeekableUMCAudioFormat>, ".ogg", ffmpeg); }
void BM_Aac (benchmark::State& state) { decode (state, make<media::SeekableUMCAudioFormat>, ".m4a", ffmpeg); }
void BM_VideoSound (benchmark::State& state) { decode (state, make<media::SeekableUMCAudioFormat>, ".mp4", ffmpeg); }

BENCHMARK (BM_Mp3)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_Flac)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_Wav)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_OggThroughVorbis)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_OggThroughFfmpeg)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_Aac)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_VideoSound)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);

} // namespace media_readers_bench
