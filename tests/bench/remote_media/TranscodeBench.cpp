// Converting a ten-minute stereo recording as the uploads do, through the transcoder and through
// FFmpeg's command-line tool doing the same conversion, alternately in one run: an MP3 recording
// into Ogg Vorbis (the sound sites' format; the transcoder writes no MP3), and a WAV recording into
// a WebM video of 1920 x 1080 slides with one picture a second, as the video sites get it. The
// counters give both times and their ratio (the tool's time divided by ours: above 1, we are
// faster).
#include "remote_media/transcode/Manager.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace transcode_bench
{

constexpr int recordingSeconds = 600;

/** The recording and a picture, made once per run in a temporary folder. */
struct Files
{
    Files()
    {
        folder.createDirectory();
        run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
               "aevalsrc=0.5*sin(2*PI*440*t)|0.4*sin(2*PI*660*t+sin(t)):s=44100:d=" + juce::String (recordingSeconds),
               "-c:a", "pcm_s16le", path ("long.wav") });
        run ({ "ffmpeg", "-v", "error", "-y", "-i", path ("long.wav"), "-c:a", "libmp3lame", "-b:a", "192k", path ("long.mp3") });

        artwork = juce::Image (juce::Image::ARGB, 1920, 1080, true);
        juce::Graphics g (artwork);
        g.setGradientFill (juce::ColourGradient (juce::Colours::orange, 0, 0, juce::Colours::darkblue, 1920, 1080, false));
        g.fillAll();
        juce::FileOutputStream out (juce::File (path ("slide.png")));
        juce::PNGImageFormat().writeImageToStream (artwork, out);
    }

    ~Files() { folder.deleteRecursively(); }

    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }

    static bool run (const juce::StringArray& arguments)
    {
        juce::ChildProcess process;
        return process.start (arguments, 0) && process.waitForProcessToFinish (1800000) && process.getExitCode() == 0;
    }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("transcode-bench-", "", false) };
    juce::Image artwork;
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

/** The per-second slide timeline the video sites get: one entry at 0, then one a second. */
juce::Array<remote_media::TracklistEntry> perSecondTimeline()
{
    juce::Array<remote_media::TracklistEntry> tracklist;
    tracklist.add ({ {}, {}, 0, files().artwork });

    for (int s = 0; s < recordingSeconds; ++s)
        tracklist.add ({ {}, {}, s * 1000, files().artwork });

    return tracklist;
}

void compare (benchmark::State& state, const char* source, const char* target, const juce::StringArray& tool,
              const juce::Array<remote_media::TracklistEntry>& tracklist)
{
    const auto from = files().path (source);
    const auto to = files().path (target);
    double ours = 0.0, theirs = 0.0;

    for (auto _ : state)
    {
        auto start = Clock::now();
        Files::run (tool);
        theirs += secondsSince (start);

        start = Clock::now();
        auto job = transcode::Manager::getInstance().makeJob (from, to, 0, tracklist);

        if (job == nullptr || ! job->run (nullptr, nullptr))
        {
            state.SkipWithError ("the conversion failed");
            return;
        }

        const auto elapsed = secondsSince (start);
        ours += elapsed;
        state.SetIterationTime (elapsed);
    }

    const auto runs = (double) state.iterations();
    state.counters["ours_s"] = ours / runs;
    state.counters["tool_s"] = theirs / runs;
    state.counters["tool_over_ours"] = theirs / ours;
}

void BM_Mp3ToOgg (benchmark::State& state)
{
    compare (state, "long.mp3", "ours.ogg",
             { "ffmpeg", "-v", "error", "-nostdin", "-y", "-i", files().path ("long.mp3"), "-c:a", "libvorbis", "-q:a", "5",
               files().path ("tool.ogg") },
             {});
}

void BM_WavToWebmSlides (benchmark::State& state)
{
    compare (state, "long.wav", "ours.webm",
             { "ffmpeg", "-v", "error", "-nostdin", "-y", "-loop", "1", "-framerate", "1", "-i", files().path ("slide.png"),
               "-i", files().path ("long.wav"), "-c:v", "libvpx", "-deadline", "realtime", "-pix_fmt", "yuv420p",
               "-c:a", "libvorbis", "-q:a", "5", "-shortest", files().path ("tool.webm") },
             perSecondTimeline());
}

BENCHMARK (BM_Mp3ToOgg)->Unit (benchmark::kSecond)->UseManualTime()->Iterations (2);
// One run each: encoding ten minutes of 1080p slides takes minutes.
BENCHMARK (BM_WavToWebmSlides)->Unit (benchmark::kSecond)->UseManualTime()->Iterations (1);

} // namespace transcode_bench
