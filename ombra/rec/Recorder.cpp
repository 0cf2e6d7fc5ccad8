/*
 * Runs a take by steering the one RecorderThread and tells listeners what happens. start opens the
 * files, starts the thread and either begins or waits for a signal; stop pauses, ends the thread,
 * drains it, closes the files and reports the result. The thread holds the real state:
 * refreshState derives recording and waitingForSignal from it, sends them out and then reports new
 * failures. Flags cleared by start keep a failure from being reported again and again during a
 * take.
 */
#include "ombra/rec/Recorder.h"

#include "ombra/rec/RecorderCallback.h"
#include "ombra/rec/RecorderThread.h"
#include "ombra/rec/AACWriterUMCAudioFormat.h"

namespace ombra
{

namespace recorder
{
using StateChanged = core::UnaryNotification<Recorder, RecorderListener, RecorderState, &RecorderListener::recorderStateChanged>;
using FolderChanged = core::UnaryNotification<Recorder, RecorderListener, juce::String, &RecorderListener::recordingFolderChanged>;
using PatternChanged = core::UnaryNotification<Recorder, RecorderListener, juce::String, &RecorderListener::fileNamePatternChanged>;
using FilesOpened = core::UnaryNotification<Recorder, RecorderListener, juce::String, &RecorderListener::recordingFilesOpened>;
using Prepare = core::NullaryNotification<Recorder, RecorderListener, &RecorderListener::prepareRecording>;
using Started = core::NullaryNotification<Recorder, RecorderListener, &RecorderListener::recordingStarted>;
using Armed = core::UnaryNotification<Recorder, RecorderListener, bool, &RecorderListener::recordingArmed>;
using Stopped = core::NullaryNotification<Recorder, RecorderListener, &RecorderListener::recordingStopped>;
using Finished = core::UnaryNotification<Recorder, RecorderListener, juce::String, &RecorderListener::recordingFinished>;
using Failed = core::UnaryNotification<Recorder, RecorderListener, juce::String, &RecorderListener::recordingFailed>;

/** Asks every listener in turn until one gives the answer looked for. */
class Query : public core::Notification<Recorder, RecorderListener>
{
public:
    Query (bool (RecorderListener::*askedQuery)(), bool lookedFor) : query (askedQuery), answer (lookedFor) {}

    void apply (Recorder*, RecorderListener* listener) override
    {
        if (! found && (listener->*query)() == answer)
            found = true;
    }

    bool found = false;

private:
    bool (RecorderListener::*query)();
    bool answer;
};

// Guards creating and deleting the instance, not its use: a reference from getInstance must not be
// used after deleteInstance.
juce::CriticalSection instanceLock;
std::unique_ptr<Recorder> instance;
} // namespace recorder

Recorder& Recorder::getInstance()
{
    const juce::ScopedLock sl (recorder::instanceLock);
    if (recorder::instance == nullptr)
        recorder::instance.reset (new Recorder());
    return *recorder::instance;
}

void Recorder::deleteInstance()
{
    const juce::ScopedLock sl (recorder::instanceLock);
    recorder::instance.reset();
}

Recorder::Recorder()
    : thread (rec::RecorderThread::getInstance()), callback (std::make_unique<rec::RecorderCallback>())
{
    thread.setPaused (true);
    thread.addChangeListener (this);
}

Recorder::~Recorder()
{
    // The order matters. Listening ends first, so no change message reaches a half-destroyed
    // recorder; the files are closed while the thread object still exists; and since thread is a
    // reference to that object, nothing may use it after the last line.
    thread.removeChangeListener (this);
    closeOutputs (-1);
    callback.reset();
    rec::RecorderThread::deleteInstance();
}

juce::AudioIODeviceCallback& Recorder::getAudioCallback() noexcept
{
    return *callback;
}

// Returns null for an unknown index, which setFileFormat takes as its sign to refuse.
std::unique_ptr<juce::AudioFormat> Recorder::createFormat (int index)
{
    switch (index)
    {
        case wav:       return std::make_unique<juce::WavAudioFormat>();
        case aiff:      return std::make_unique<juce::AiffAudioFormat>();
        case oggVorbis: return std::make_unique<juce::OggVorbisAudioFormat>();
        case flac:      return std::make_unique<juce::FlacAudioFormat>();
        case aac:       return std::make_unique<media::AACWriterUMCAudioFormat>();
        default:        return {};
    }
}

void Recorder::setFileFormat (int index)
{
    if (index == fileFormat)
        return;
    // An index from a controller or a stored setting may be anything: an unknown one is refused, so
    // that the format reported is always the one the files are written in.
    auto format = createFormat (index);
    if (format == nullptr)
        return;
    fileFormat = index;
    thread.setFormat (std::move (format));
}

void Recorder::setQuality (int quality)
{
    thread.setQuality (quality);
}

int Recorder::getQuality() const noexcept
{
    return thread.getQuality();
}

void Recorder::setRecordingFolder (const juce::String& path)
{
    thread.setFolder (path);
    recorder::FolderChanged notification (path);
    notify (this, notification);
}

void Recorder::setFileNamePattern (const juce::String& pattern)
{
    thread.setFileNamePattern (pattern);
    recorder::PatternChanged notification (pattern);
    notify (this, notification);
}

void Recorder::setInputChannels (const juce::BigInteger& mask)
{
    thread.setInputChannels (mask);
}

void Recorder::setSampleRate (double sampleRate)
{
    thread.setSampleRate (sampleRate);
}

bool Recorder::anyListenerAnswers (bool (RecorderListener::*query)(), bool answer)
{
    // With no listeners the result is false whatever the question, so nobody forbids a start and
    // nobody asks to wait.
    recorder::Query notification (query, answer);
    notify (this, notification);
    return notification.found;
}

juce::String Recorder::joinedPaths (bool includeEmpty) const
{
    // With the paths "a.wav", "" and "c.wav", keeping the empty one gives "a.wav;;c.wav", so each
    // path stays in its place; leaving it out gives "a.wav;c.wav".
    juce::StringArray list;
    for (const auto& path : thread.getPaths())
        if (includeEmpty || path.isNotEmpty())
            list.add (path);
    return list.joinIntoString (";");
}

bool Recorder::start()
{
    // A single listener answering false forbids the take. This comes before anything is changed,
    // so a refused start leaves files and flags as they were.
    if (anyListenerAnswers (&RecorderListener::canStartRecording, false))
        return false;

    // Cleared for each take, so that a failure already reported in the last one is reported again
    // if it recurs.
    failureReported = diskFullReported = false;
    lostMilliseconds = 0.0;

    if (thread.openOutputs (nullptr, sources))
    {
        // Set before the thread starts, so its first pass already sees the right state: paused
        // when autoStart is on, running otherwise.
        thread.setPaused (autoStart);
        thread.startThread (juce::Thread::Priority::normal);

        // The files are open either way: a take that waits for its signal is written into them
        // from the signal on, and whoever records beside it must know them from now.
        recorder::FilesOpened opened (joinedPaths (true));
        notify (this, opened);
        // Waiting takes both autoStart and a listener that wants it. With autoStart on and no such
        // listener, the take goes ahead in the other branch.
        if (autoStart && anyListenerAnswers (&RecorderListener::shouldWaitForSignal, true))
        {
            waitingForSignal = true;
        }
        else
        {
            // Prepare goes out before Started, and both before startWithoutSignal, so with
            // autoStart on the listeners are told before the thread is.
            recorder::Prepare prepare;
            notify (this, prepare);
            recorder::Started started;
            notify (this, started);
            waitingForSignal = false;
            thread.startWithoutSignal();
        }

        recorder::Armed armed (true);
        notify (this, armed);
    }
    else if (sources.get() != 0)
    {
        // With no source chosen there was nothing to open, so that case passes without a message.
        sendFailure ("The recording files could not be opened in " + thread.getFolder() + ".");
    }

    // Replaces the flags set above with what the thread reports. A take still paused for its
    // signal therefore returns false, though its files are open.
    refreshState();
    return recording;
}

void Recorder::stop()
{
    juce::String finished;

    // Files left open by a pause on a full disk are closed too, so that they are finished.
    if (recording || waitingForSignal || thread.hasOpenOutputs())
    {
        thread.setPaused (true);
        const auto closed = [this] {
            // The thread must have ended before drain, which expects that, and drain must come
            // before closeAll so that the last samples still find their files open.
            thread.stopThread (-1);
            thread.drain();
            return thread.closeAll();
        }();

        // Set before refreshState runs below, so reportFailures does not announce the same failure
        // a second time.
        failureReported = failureReported || ! closed.failed.isEmpty();
        if (! closed.failed.isEmpty())
            sendFailure ("Writing the recording failed: " + closed.failed.joinIntoString (", "));
        reportLoss (closed.lostSamples, closed.intact);
        finished = closed.intact.joinIntoString (";");

        recorder::Stopped stopped;
        notify (this, stopped);
    }

    refreshState();
    // Runs even when nothing was open; listeners then get an empty string.
    finish (finished);
}

void Recorder::finish (const juce::String& paths)
{
    // On another thread the call is posted and comes back through this same method, then takes
    // this branch. The weak reference drops the message if the recorder has been deleted by then.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        recorder::Finished notification (paths);
        notify (this, notification);
        return;
    }

    juce::MessageManager::callAsync ([weak = juce::WeakReference<Recorder> (this), paths] {
        if (auto* self = weak.get())
            self->finish (paths);
    });
}

void Recorder::reportLoss (juce::int64 lostSamples, const juce::StringArray& files)
{
    // 4410 samples lost at 44100 Hz make 100 ms. 10 samples make about 0.2 ms, which is kept
    // exactly here but shown as 1 ms, so the message does not speak of a loss of 0 ms.
    lostMilliseconds = (double) lostSamples * 1000.0 / thread.getSampleRate();
    if (lostSamples > 0)
        sendFailure ("Audio was lost while recording (" + juce::String (juce::roundToInt (juce::jmax (1.0, lostMilliseconds)))
                     + " ms): writing could not keep up. " + files.joinIntoString (", "));
}

void Recorder::sendFailure (const juce::String& message)
{
    recorder::Failed notification (message);
    notify (this, notification);
}

bool Recorder::setPaused (bool paused)
{
    thread.setPaused (paused);
    return paused;
}

bool Recorder::closeOutputs (int sourceIndex)
{
    // An index of 0 or more closes that source alone and leaves the thread running; a negative one
    // ends the thread and closes everything. The pause stays on either way, and listeners are not
    // told from here.
    thread.setPaused (true);
    if (sourceIndex >= 0)
        return thread.closeSource (sourceIndex).allHeldAudio();

    thread.stopThread (-1);
    thread.drain();
    return thread.closeAll().allHeldAudio();
}

int Recorder::getElapsedSeconds() const
{
    return callback->getElapsedSeconds();
}

double Recorder::getElapsedMilliseconds() const
{
    return callback->getElapsedMilliseconds();
}

void Recorder::setAutoStart (bool on)
{
    autoStart = on;
    thread.setAutoStart (on);
    refreshState();
}

void Recorder::setSourceWatched (const juce::String& source, bool watched)
{
    static const juce::StringArray names { "A", "B", "C", "D" };
    // This list and threadSources follow the order of names, so "C" has index 2 and reaches watchC
    // and channelC. A new source has to go into all three at the same place. Unknown names are
    // ignored.
    bool* const flags[] = { &watchA, &watchB, &watchC, &watchD };
    const auto index = names.indexOf (source);
    if (index < 0)
        return;

    *flags[index] = watched;
    static constexpr int threadSources[] = { rec::RecorderThread::channelA, rec::RecorderThread::channelB,
                                             rec::RecorderThread::channelC, rec::RecorderThread::channelD };
    thread.setWatch (threadSources[index], watched);

    // The change may have removed the last reason to wait. If no listener wants to wait any more,
    // the thread is told to go ahead.
    if (! anyListenerAnswers (&RecorderListener::shouldWaitForSignal, true))
        thread.startWithoutSignal();
}

void Recorder::startWithoutSignal()
{
    waitingForSignal = false;
    thread.startWithoutSignal();
}

void Recorder::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // JUCE may merge several quick changes into one call, so the state is read afresh from the
    // thread.
    refreshState();
}

void Recorder::refreshState()
{
    // Open files alone are not enough, the sink must be active too. A take paused on a full disk
    // keeps its files but has recording false, which is why stop also asks for open outputs.
    const auto live = thread.hasOpenOutputs() && thread.isActive();
    waitingForSignal = live && thread.isWaitingForSignal();
    recording = live && ! thread.isPaused();

    recorder::StateChanged notification ({ recording, sources, autoStart && waitingForSignal });
    notify (this, notification);
    reportFailures();
}

void Recorder::reportFailures()
{
    if (thread.hasWriteFailed() && ! failureReported)
    {
        // Set before the message is sent, so a listener that calls back into the recorder does not
        // set off the same message again. The disk-full report below works the same way.
        failureReported = true;
        sendFailure ("Writing the recording failed.");
    }
    if (thread.isDiskFull() && ! diskFullReported)
    {
        diskFullReported = true;
        sendFailure ("The disk is full: the recording was paused.");
    }
}

void Recorder::announceSettings()
{
    recorder::StateChanged state ({ recording, sources, autoStart && waitingForSignal });
    notify (this, state);
    recorder::FolderChanged folder (thread.getFolder());
    notify (this, folder);
    recorder::PatternChanged pattern (thread.getFileNamePattern());
    notify (this, pattern);
}

void Recorder::listenerAdded (RecorderListener*)
{
    // The settings go out through notify, as other news does, so listeners already present must
    // cope with hearing unchanged values again.
    announceSettings();
}

} // namespace ombra
