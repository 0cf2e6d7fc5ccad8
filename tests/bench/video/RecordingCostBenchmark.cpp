// What recording the output costs at 720p and 1080p: the processor time the program's video
// recorder spends on a take (taking each frame into its store, turning it into YUV, encoding it
// with x264 and writing the MPEG-4 file), against `ffmpeg` encoding the same frames with the same
// encoder settings (x264's Main profile, its veryfast preset, the recorder's bit rate for the
// height, a key frame every 60, no B-frames, two threads, the bilinear scaler) on the same cores.
// Goal: the recorder within 1.1 times ffmpeg's processor time a frame.
//
// The frames are a textured picture panning sideways, so that the encoder has motion to follow,
// handed to the recorder as the render thread does, at its pace (a frame every 40 ms), and
// written to ffmpeg's standard input as raw BGRA. Making a frame is counted for neither, and
// neither has sound (the recorder's adding of the take's WAV after the take is left out). The
// recorder's frame store is its file, as in the program, under a temporary folder of the run's
// own. Counters: processor milliseconds a frame, each way (median and worst of the takes), the
// ratio of the medians, and the frames each file holds.
#include "PrivateTemp.h"
#include "video/media/Recorder.h"
#include "video/media/RecorderEncoderX264.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace recording_cost_benchmark
{

constexpr int framesPerTake = 100; // four seconds at the recorder's pace
constexpr int takes = 3;
constexpr int panPerFrame = 6;     // pixels

/** The take's pictures: a window onto a picture twice the frame's width, moved along each frame. */
class PanningPicture
{
public:
    PanningPicture (int frameWidth, int frameHeight) : width (frameWidth), height (frameHeight), wide ((size_t) width * 2 * height * 4)
    {
        std::uint32_t noise = 12345;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * 2; ++x)
            {
                noise = noise * 1664525u + 1013904223u;
                auto* pixel = &wide[((size_t) y * (size_t) width * 2 + (size_t) x) * 4];
                const bool square = ((x / 97) + (y / 61)) % 3 == 0;
                pixel[0] = (std::uint8_t) ((x * 255 / (width * 2)) ^ (noise >> 27));   // blue
                pixel[1] = (std::uint8_t) (square ? 220 : y * 255 / height);          // green
                pixel[2] = (std::uint8_t) (((x + y) / 3) % 256);                       // red
                pixel[3] = 255;
            }
    }

    /** Frame i, BGRA, top row first, rows of width × 4 bytes. */
    void frame (int index, std::uint8_t* pixels) const
    {
        const auto offset = (size_t) ((index * panPerFrame) % width);
        const auto rowBytes = (size_t) width * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n (&wide[((size_t) y * (size_t) width * 2 + offset) * 4], rowBytes, pixels + (size_t) y * rowBytes);
    }

    size_t frameBytes() const { return (size_t) width * (size_t) height * 4; }

private:
    const int width, height;
    std::vector<std::uint8_t> wide;
};

double processorMsOfThisProcess()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
         + (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

double processorMsOfThisThread()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

/** The frames a file's video stream holds, as ffprobe counts them; -1 when it cannot tell. */
int framesIn (const juce::File& file)
{
    juce::ChildProcess probe;
    if (! probe.start (juce::StringArray { "ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                                           "stream=nb_read_packets", "-of", "csv=p=0", file.getFullPathName() }))
        return -1;
    const auto text = probe.readAllProcessOutput().trim();
    return text.containsOnly ("0123456789") && text.isNotEmpty() ? text.getIntValue() : -1;
}

struct Take
{
    double processorMs = -1.0; // -1: the take failed
    int frames = 0;
};

/** The program's recorder through one take, fed as the render thread feeds it. */
Take recordTake (const PanningPicture& picture, int preset, const juce::File& file)
{
    const auto [width, height] = video::Recorder::getPresetSize (preset);
    video::Recorder recorder (preset);
    std::vector<std::uint8_t> next (picture.frameBytes());
    double makingMs = 0.0;
    const auto startMs = processorMsOfThisProcess();
    if (! recorder.start (file.getFullPathName(), {}, {}, width, height))
        return {};
    for (int i = 0; i < framesPerTake; ++i)
    {
        const auto before = processorMsOfThisThread();
        picture.frame (i, next.data());
        makingMs += processorMsOfThisThread() - before;
        while (! recorder.captureFrame ([&next] (std::uint8_t* pixels, int, int) {
            std::copy (next.begin(), next.end(), pixels);
            return true;
        }))
            juce::Thread::sleep (1);
    }
    recorder.stop();
    while (recorder.isFinishing())
        juce::Thread::sleep (5);
    return { processorMsOfThisProcess() - startMs - makingMs, framesIn (file) };
}

/** ffmpeg through the same frames with the recorder's settings, its processor time from wait4. */
Take encodeWithFfmpeg (const PanningPicture& picture, int preset, const juce::File& file)
{
    const auto [width, height] = video::Recorder::getPresetSize (preset);
    const auto size = std::to_string (width) + "x" + std::to_string (height);
    const auto bitRate = std::to_string (video::RecorderEncoderX264::bitRateForHeight (height));
    // The recorder stamps its frames with their capture times, 40 ms apart, and x264's rate
    // control shares the bit rate out by time: ffmpeg's frames are 40 ms apart too.
    const auto frameRate = std::to_string (1000 / video::Recorder::captureIntervalMs);
    const auto path = file.getFullPathName().toStdString();
    std::vector<std::string> arguments { "ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", size,
                                         "-framerate", frameRate, "-i", "pipe:0", "-sws_flags", "bilinear", "-pix_fmt", "yuv420p",
                                         "-c:v", "libx264", "-profile:v", "main", "-preset", "veryfast", "-b:v", bitRate, "-g",
                                         std::to_string (2 * video::RecorderEncoderX264::frameRate), "-bf", "0", "-threads", "2",
                                         "-f", "mp4", path };
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    int input[2];
    if (pipe (input) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose (&actions, input[1]);
    pid_t child = 0;
    const auto spawned = posix_spawnp (&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    close (input[0]);
    if (spawned != 0)
    {
        close (input[1]);
        return {};
    }
    std::vector<std::uint8_t> next (picture.frameBytes());
    bool written = true;
    for (int i = 0; i < framesPerTake && written; ++i)
    {
        picture.frame (i, next.data());
        for (size_t done = 0; done < next.size() && written;)
        {
            const auto count = write (input[1], next.data() + done, next.size() - done);
            written = count > 0;
            done += written ? (size_t) count : 0;
        }
    }
    close (input[1]);
    int status = 0;
    rusage usage {};
    if (wait4 (child, &status, 0, &usage) != child || ! WIFEXITED (status) || WEXITSTATUS (status) != 0 || ! written)
        return {};
    const auto ms = (double) (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
                  + (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    return { ms, framesIn (file) };
}

double medianOf (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void recordingBesideFfmpeg (benchmark::State& state)
{
    std::signal (SIGPIPE, SIG_IGN); // an ffmpeg that ended early is a failed take, not the end of the run
    const auto preset = (int) state.range (0);
    const auto [width, height] = video::Recorder::getPresetSize (preset);
    const PanningPicture picture (width, height);
    const video_bench::PrivateTemp temp;
    const auto& folder = temp.folder;
    std::vector<double> recorderMs, ffmpegMs;
    int recorderFrames = 0, ffmpegFrames = 0;
    for (auto _ : state)
    {
        const auto take = (int) recorderMs.size();
        const auto recorded = recordTake (picture, preset, folder.getChildFile ("recorder" + juce::String (take) + ".mp4"));
        const auto encoded = encodeWithFfmpeg (picture, preset, folder.getChildFile ("ffmpeg" + juce::String (take) + ".mp4"));
        if (recorded.processorMs < 0.0 || encoded.processorMs < 0.0)
        {
            state.SkipWithError (recorded.processorMs < 0.0 ? "the recorder could not record" : "ffmpeg could not encode");
            break;
        }
        recorderMs.push_back (recorded.processorMs / framesPerTake);
        ffmpegMs.push_back (encoded.processorMs / framesPerTake);
        recorderFrames = recorded.frames;
        ffmpegFrames = encoded.frames;
        state.SetIterationTime (recorded.processorMs / 1000.0);
    }
    if (recorderMs.empty())
        return;
    state.counters["recorder_median_ms"] = medianOf (recorderMs);
    state.counters["recorder_worst_ms"] = *std::max_element (recorderMs.begin(), recorderMs.end());
    state.counters["ffmpeg_median_ms"] = medianOf (ffmpegMs);
    state.counters["ffmpeg_worst_ms"] = *std::max_element (ffmpegMs.begin(), ffmpegMs.end());
    state.counters["ratio"] = medianOf (ffmpegMs) > 0.0 ? medianOf (recorderMs) / medianOf (ffmpegMs) : 0.0;
    state.counters["recorder_frames"] = recorderFrames;
    state.counters["ffmpeg_frames"] = ffmpegFrames;
}

BENCHMARK (recordingBesideFfmpeg)->Arg (3)->Arg (4)->Iterations (takes)->UseManualTime()->Unit (benchmark::kMillisecond);

} // namespace recording_cost_benchmark
