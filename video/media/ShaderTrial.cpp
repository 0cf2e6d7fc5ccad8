/*
 * Answers whether a shader file may be drawn by trying it in a child process and remembering the
 * outcome for that state of the file. The first question about a state stores pending and queues a
 * job; the job starts the child, polls it until it ends or the deadline passes, and writes its
 * verdict over the pending one for later questions to find. One mutex guards the program, deadline
 * and verdicts, which askers and pool threads share. Until a program is set, every file counts as
 * safe.
 */
#include "video/media/ShaderTrial.h"

#include <map>
#include <mutex>
#include <tuple>

namespace video
{

namespace shader_trial
{
/** What the child prints once the file was drawn, or once the compiler refused it. */
constexpr const char* drawnWord = "drawn";
constexpr const char* refusedWord = "refused";
constexpr const char* noContextWord = "no-context";

using Key = std::tuple<juce::String, juce::int64, juce::int64, juce::int64, juce::int64>;

/** The file as it is on disk, with the vertex shader an ISF ".fs" file takes from beside it: a
    change of either is a new program to try. */
Key keyOf (const juce::File& file)
{
    // Other extensions get an empty File, so only an .fs file is tried again when its neighbour
    // changes. A .vs file that appears later changes the key as well.
    const auto vertex = file.hasFileExtension (".fs") ? file.withFileExtension (".vs") : juce::File();
    return { file.getFullPathName(), file.getSize(), file.getLastModificationTime().toMilliseconds(),
             vertex.getSize(), vertex.getLastModificationTime().toMilliseconds() };
}

/** One trial: the child is waited for until the deadline, then ended. */
class TrialJob final : public juce::ThreadPoolJob
{
public:
    TrialJob (const juce::File& program, const juce::File& shader, int deadline, std::function<void (ShaderTrial::Verdict)> done)
        : juce::ThreadPoolJob ("Shader trial"), executable (program), file (shader), deadlineMs (deadline), onVerdict (std::move (done))
    {
    }

    JobStatus runJob() override
    {
        // This runs on a pool thread, so the callback has to take the lock itself.
        onVerdict (run());
        return jobHasFinished;
    }

private:
    ShaderTrial::Verdict run()
    {
        juce::ChildProcess child;
        if (! child.start (juce::StringArray { executable.getFullPathName(), ShaderTrial::trialArgument, file.getFullPathName() },
                           juce::ChildProcess::wantStdOut))
            return ShaderTrial::Verdict::safe; // nothing to try it with: the render thread takes it as before

        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) deadlineMs; child.isRunning();)
        {
            // A shutdown ends the trial like a passed deadline: removeAllJobs makes shouldExit
            // true, and the next 20 ms poll kills the child instead of waiting out the deadline.
            if (shouldExit() || juce::Time::getMillisecondCounter() > end)
            {
                child.kill();
                return ShaderTrial::Verdict::hung;
            }
            juce::Thread::sleep (20);
        }

        const auto said = child.readAllProcessOutput();
        // The printed word decides, not the exit code: a refused shader or a missing context is no
        // driver crash. The child flushes "drawn" or "refused" before it takes its context down,
        // so a crash in that teardown still leaves the word to be found.
        for (const auto* word : { drawnWord, refusedWord, noContextWord })
            if (said.contains (word))
                return ShaderTrial::Verdict::safe;
        return ShaderTrial::Verdict::crashed;
    }

    const juce::File executable, file;
    const int deadlineMs;
    const std::function<void (ShaderTrial::Verdict)> onVerdict;
};

class Trials
{
public:
    static Trials& get()
    {
        static Trials trials;
        return trials;
    }

    // Jobs are told to stop and given up to 10 s while the map and the mutex their callbacks use
    // still exist.
    ~Trials() { pool.removeAllJobs (true, 10000); }

    void setProgram (const juce::File& executable)
    {
        const std::lock_guard<std::mutex> guard (lock);
        program = executable.existsAsFile() ? executable : juce::File();
        verdicts.clear();
    }

    void setDeadline (int milliseconds)
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Each job copies the deadline when it is made, so a new value leaves queued and running
        // trials as they are.
        deadlineMs = milliseconds;
    }

    ShaderTrial::Verdict verdictFor (const juce::File& file)
    {
        // The disk is read before the lock is taken, so a slow file system holds up no other
        // asker.
        const auto key = keyOf (file);
        const std::lock_guard<std::mutex> guard (lock);
        if (program == juce::File())
            return ShaderTrial::Verdict::safe;
        if (const auto found = verdicts.find (key); found != verdicts.end())
            return found->second;
        // Stored before the job is queued: a second question with the same key finds pending and
        // starts no second child.
        verdicts[key] = ShaderTrial::Verdict::pending;
        pool.addJob (new TrialJob (program, file, deadlineMs, [this, key] (ShaderTrial::Verdict verdict) {
                         const std::lock_guard<std::mutex> g (lock);
                         verdicts[key] = verdict;
                     }),
                     true);
        return ShaderTrial::Verdict::pending;
    }

private:
    std::mutex lock;
    juce::File program;
    int deadlineMs = ShaderTrial::defaultDeadlineMs;
    std::map<Key, ShaderTrial::Verdict> verdicts;
    // Trials of several files run side by side: one that hangs holds up no other.
    juce::ThreadPool pool { 2 };
};
} // namespace shader_trial

void ShaderTrial::setTrialProgram (const juce::File& executable)
{
    shader_trial::Trials::get().setProgram (executable);
}

void ShaderTrial::setDeadlineMs (int milliseconds)
{
    if (milliseconds > 0)
        shader_trial::Trials::get().setDeadline (milliseconds);
}

ShaderTrial::Verdict ShaderTrial::verdictFor (const juce::File& file)
{
    return shader_trial::Trials::get().verdictFor (file);
}

juce::String ShaderTrial::describe (Verdict verdict, const juce::File& file)
{
    switch (verdict)
    {
        case Verdict::hung:
            return "The shader " + file.getFileName() + " held up the graphics driver while it was tried: it is not drawn until its file changes";
        case Verdict::crashed:
            return "The shader " + file.getFileName() + " crashed the graphics driver while it was tried: it is not drawn until its file changes";
        case Verdict::pending:
        case Verdict::safe:
            break;
    }
    return {};
}

} // namespace video
