/*
 * Runs one load and hands its result over exactly once. The constructor enters a stop flag in a
 * locked map under a new key, runJob calls the subclass's createReader, and deliver either calls
 * the receiver at once or posts to the message thread. Cancelling sets the flag, which is tested
 * during the load, before posting and again on arrival. A result that is dropped has its reader
 * released; a delivered one passes to the receiver.
 */
#include "engine/media/AsyncCreateReader.h"

#include "engine/media/MediaLoader.h"

#include <map>

namespace marlowfen_engine
{

namespace async_create_reader
{
std::atomic<juce::int64> nextKey { 1 };

// The stop flags of the loads not yet delivered, by key.
juce::CriticalSection liveLock;
// Shared ownership lets the job and a posted result go on reading a flag after its entry here is
// erased.
std::map<juce::int64, std::shared_ptr<std::atomic<bool>>> live;

std::shared_ptr<std::atomic<bool>> enter (juce::int64 key)
{
    auto flag = std::make_shared<std::atomic<bool>> (false);
    const juce::ScopedLock sl (liveLock);
    live[key] = flag;
    return flag;
}

void leave (juce::int64 key)
{
    const juce::ScopedLock sl (liveLock);
    live.erase (key);
}
} // namespace async_create_reader

// The key is declared before the flag in the class and so is initialised first; enter needs it.
AsyncCreateReader::AsyncCreateReader (MediaLoader& l, Request r, AsyncReaderCreationCallback& c, bool direct)
    : juce::ThreadPoolJob ("AsyncCreateReader"),
      loader (l),
      request (std::move (r)),
      receiver (c),
      deliverDirectly (direct),
      key (async_create_reader::nextKey++),
      stopped (async_create_reader::enter (key))
{
}

AsyncCreateReader::~AsyncCreateReader()
{
    if (! delivered)
    {
        async_create_reader::leave (key);

        if (deliverDirectly)
            receiver.asyncReaderCreated (nullptr, MediaLoader::userCanceled, MediaLoader::getErrorText (MediaLoader::userCanceled));
    }
}

// A key that was already delivered or cancelled is no longer in the map, and the call then does
// nothing.
void AsyncCreateReader::cancel (juce::int64 keyToCancel)
{
    using namespace async_create_reader;
    const juce::ScopedLock sl (liveLock);
    const auto found = live.find (keyToCancel);

    if (found != live.end())
    {
        found->second->store (true);
        live.erase (found);
    }
}

juce::ThreadPoolJob::JobStatus AsyncCreateReader::runJob()
{
    Result result;

    if (isStopped())
        result.errorCode = MediaLoader::userCanceled;
    else
        result.reader = createReader (result);

    deliver (result);
    return jobHasFinished;
}

bool AsyncCreateReader::stopHere (juce::AudioFormatReader*& reader, Result& result)
{
    if (! isStopped())
        return false;

    // The caller's pointer is nulled as the reader is released, so it can't be used or released
    // again.
    MediaLoader::releaseReader (std::exchange (reader, nullptr));
    result.errorCode = MediaLoader::userCanceled;
    return true;
}

juce::File AsyncCreateReader::localFile() const
{
    return MediaLoader::isLocalFileName (request.name) ? juce::File (request.name) : juce::File();
}

void AsyncCreateReader::deliver (const Result& result)
{
    // Set before any hand-over, so that the destructor does not answer a direct receiver a second
    // time.
    delivered = true;
    const auto text = result.reader != nullptr ? juce::String() : MediaLoader::describeError (result.errorCode, result.decoderError);

    // A direct receiver is answered even after a stop, because it is waiting for the call.
    if (deliverDirectly)
    {
        async_create_reader::leave (key);
        receiver.asyncReaderCreated (result.reader, result.errorCode, text);
        return;
    }

    if (isStopped())
    {
        async_create_reader::leave (key);
        MediaLoader::releaseReader (result.reader);
        return;
    }

    // The flag, not the job, travels with the result: the job is gone by the time it arrives.
    juce::MessageManager::callAsync ([flag = stopped, k = key, &r = receiver, reader = result.reader,
                                      code = result.errorCode, text]
                                     {
                                         // This runs on the message thread, as cancel does, so no
                                         // cancel can come between the flag's test and the call.
                                         // The receiver is held by reference and must outlive the
                                         // message unless the load is cancelled first.
                                         async_create_reader::leave (k);

                                         if (flag->load())
                                             MediaLoader::releaseReader (reader);
                                         else
                                             r.asyncReaderCreated (reader, code, text);
                                     });
}

} // namespace marlowfen_engine
