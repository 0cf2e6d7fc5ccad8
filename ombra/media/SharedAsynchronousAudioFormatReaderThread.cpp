/*
 * One background thread works for all registered readers, calling each in turn for its next
 * request. Other threads never touch the active list: they queue additions and removals under lock
 * and signal wakeUp, and run applies the queues at the start of its next pass. The same lock is
 * held during each call into a reader, which lets removeReader wait for a call in progress. Chunk
 * buffers come from a shared pool with its own lock, so taking one does not wait for a reader's
 * call.
 */
#include "ombra/media/SharedAsynchronousAudioFormatReaderThread.h"

#include "ombra/media/AsynchronousAudioFormatReader.h"

#include <algorithm>

namespace ombra
{

namespace shared_asynchronous_reader_thread
{
juce::CriticalSection instanceLock;
SharedAsynchronousAudioFormatReaderThread* instance = nullptr;
constexpr int initialChunkBuffers = 16;
constexpr int busySourcePollMs = 5;

bool contains (const std::vector<AsynchronousAudioFormatReader*>& list, AsynchronousAudioFormatReader* r)
{
    return std::find (list.begin(), list.end(), r) != list.end();
}
} // namespace shared_asynchronous_reader_thread

SharedAsynchronousAudioFormatReaderThread::SharedAsynchronousAudioFormatReaderThread()
    : juce::Thread ("AsynchronousAudioReader")
{
    for (int i = 0; i < shared_asynchronous_reader_thread::initialChunkBuffers; ++i)
        giveBackChunkBuffer (takeChunkBuffer());

    startThread (juce::Thread::Priority::high); // above normal, as the overview asks
}

SharedAsynchronousAudioFormatReaderThread::~SharedAsynchronousAudioFormatReaderThread()
{
    // The exit flag is set before the signal; the other way round, the thread could wake, see no
    // flag and go back to an endless wait. The -1 waits for the thread however long its current
    // call takes.
    signalThreadShouldExit();
    wakeUp.signal();
    stopThread (-1);

    const juce::ScopedLock sl (shared_asynchronous_reader_thread::instanceLock);

    // Lets a later getInstance create a new thread instead of returning a deleted one.
    if (shared_asynchronous_reader_thread::instance == this)
        shared_asynchronous_reader_thread::instance = nullptr;
}

SharedAsynchronousAudioFormatReaderThread* SharedAsynchronousAudioFormatReaderThread::getInstance()
{
    using namespace shared_asynchronous_reader_thread;
    // Held over both the check and the creation, so two threads calling at once get the same
    // instance.
    const juce::ScopedLock sl (instanceLock);

    if (instance == nullptr)
        instance = new SharedAsynchronousAudioFormatReaderThread();

    return instance;
}

void SharedAsynchronousAudioFormatReaderThread::addReader (AsynchronousAudioFormatReader* reader)
{
    {
        const juce::ScopedLock sl (lock);
        toAdd.push_back (reader);
    }

    wakeUp.signal();
}

void SharedAsynchronousAudioFormatReaderThread::removeReader (AsynchronousAudioFormatReader* reader)
{
    {
        // Taking the lock waits for a call into this reader in progress.
        const juce::ScopedLock sl (lock);
        // A reader still waiting to be added must leave that queue too, or the next pass would
        // take it in after its removal. Until then run skips it, because it checks toRemove before
        // each call.
        toAdd.erase (std::remove (toAdd.begin(), toAdd.end(), reader), toAdd.end());
        toRemove.push_back (reader);
    }

    wakeUp.signal();
}

void SharedAsynchronousAudioFormatReaderThread::notify()
{
    wakeUp.signal();
}

juce::AudioBuffer<float>* SharedAsynchronousAudioFormatReaderThread::takeChunkBuffer()
{
    const juce::ScopedLock sl (bufferLock);

    if (freeBuffers.empty())
    {
        // The pool grows when it runs dry. The unique_ptr keeps a buffer's address unchanged when
        // the vector reallocates, as readers hold plain pointers to it.
        buffers.push_back (std::make_unique<juce::AudioBuffer<float>> (2, AsynchronousAudioFormatReader::chunkSize));
        return buffers.back().get();
    }

    auto* buffer = freeBuffers.back();
    freeBuffers.pop_back();
    return buffer;
}

void SharedAsynchronousAudioFormatReaderThread::giveBackChunkBuffer (juce::AudioBuffer<float>* buffer)
{
    if (buffer == nullptr)
        return;

    const juce::ScopedLock sl (bufferLock);
    // The buffer stays owned by the pool and is the next one handed out. It must be given back
    // only once per take, or two takers would share it.
    freeBuffers.push_back (buffer);
}

void SharedAsynchronousAudioFormatReaderThread::run()
{
    using shared_asynchronous_reader_thread::contains;

    while (! threadShouldExit())
    {
        bool moved = false, busy = false, changesPending = false;

        {
            const juce::ScopedLock sl (lock);

            // Removals first: a new reader may have the address of one removed meanwhile.
            for (auto* r : toRemove)
                active.erase (std::remove (active.begin(), active.end(), r), active.end());

            // A reader queued twice, or already active, is still listed once and so gets one call
            // per pass.
            for (auto* r : toAdd)
                if (! contains (active, r))
                    active.push_back (r);

            toAdd.clear();
            toRemove.clear();
        }

        for (size_t i = active.size(); i-- > 0 && ! threadShouldExit();)
        {
            // Taken anew for each reader, so that addReader and removeReader wait for one call at
            // most and not for a whole pass.
            const juce::ScopedLock sl (lock);

            if (i < active.size() && ! contains (toRemove, active[i]))
            {
                const auto progress = active[i]->processNextRequest();
                moved = moved || progress == AsynchronousAudioFormatReader::Progress::moved;
                busy = busy || progress == AsynchronousAudioFormatReader::Progress::sourceBusy;
            }
        }

        {
            // Looked up again because the queues may have changed while the readers were being
            // called.
            const juce::ScopedLock sl (lock);
            changesPending = ! toAdd.empty() || ! toRemove.empty();
        }

        // A file busy with another thread's read is looked at again soon: a read on the audio thread
        // that finds its samples in memory wakes nobody.
        if (moved || changesPending)
            wait (1);
        else
            wakeUp.wait (busy ? shared_asynchronous_reader_thread::busySourcePollMs : -1);
    }
}

} // namespace ombra
