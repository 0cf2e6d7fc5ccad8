#pragma once

#include "engine/media/AsyncReaderCreationCallback.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace marlowfen_engine
{

class MediaLoader;

/** A background load of one media name, run on the loader's pool thread. Its result goes to its own
    receiver: at once on the pool thread for a waiting request, otherwise posted to the message thread,
    never after the load was cancelled. */
class AsyncCreateReader : public juce::ThreadPoolJob
{
public:
    struct Request
    {
        juce::String name;
        bool tryVideoAndPictureFormats = false;
        double sectionStartMs = -1; // below 0: the whole media
        double sectionLengthMs = 0;
        bool useAudio = true;
    };

    struct Result
    {
        juce::AudioFormatReader* reader = nullptr;
        int errorCode = 0;
        juce::String decoderError; // the decoder's reason, when it gave one
    };

    AsyncCreateReader (MediaLoader& loader, Request request, AsyncReaderCreationCallback& receiver, bool deliverDirectly);
    /** A waiting caller whose job is removed unrun (the loader shutting down) is released. */
    ~AsyncCreateReader() override;

    /** Unique for the process, so that cancelling one load never touches another. */
    juce::int64 getKey() const noexcept { return key; }

    /** Stops the load with that key: it finishes at its next check, and its result, even when already
        on its way to the message thread, is never delivered. Message thread (where results arrive). */
    static void cancel (juce::int64 key);

    JobStatus runJob() override;

protected:
    /** Makes the reader; on the pool thread. */
    virtual juce::AudioFormatReader* createReader (Result& result) = 0;

    bool isStopped() const { return shouldExit() || stopped->load(); }
    /** When the load was stopped: frees the reader made so far (nulling it) and says so. */
    bool stopHere (juce::AudioFormatReader*& reader, Result& result);
    /** The absolute path of an existing file that the name is; otherwise a null file. */
    juce::File localFile() const;

    MediaLoader& loader;
    const Request request;

private:
    void deliver (const Result& result);

    AsyncReaderCreationCallback& receiver;
    const bool deliverDirectly;
    bool delivered = false;
    const juce::int64 key;
    const std::shared_ptr<std::atomic<bool>> stopped;
};

} // namespace marlowfen_engine
