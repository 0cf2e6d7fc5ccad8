#pragma once

#include "ombra/media/Cachable.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace ombra
{

/** A sample held in memory that can also be written to a stream (WAV, AIFF, Ogg Vorbis or FLAC) in
    chunks on a background thread, reading itself through its own readSamples. */
class SampleMemoryReadWriter : public juce::AudioFormatReader
{
public:
    /** Called on the message thread once writing has ended: status is empty on success,
        "Error while writing." after a failed write. */
    using WritingCallback = std::function<void (SampleMemoryReadWriter&, const juce::String& status)>;

    ~SampleMemoryReadWriter() override;

    /** Message thread. Chooses the format by the extension text (ignoring case: "wav", "aif", "ogg",
        "flac", in that order) and starts writing. On success the writer owns the stream; on false
        (no such format, or the format refuses the settings) the stream stays the caller's. */
    bool startWriting (juce::OutputStream* stream, const juce::String& extension, double rate, int channels,
                       int bitsPerSample, WritingCallback callback);

    bool isWriting() const noexcept { return writing.load(); }
    juce::int64 getSamplesWritten() const noexcept { return written.load(); }
    /** The stream being written, or null; valid until the callback has run. */
    juce::OutputStream* getOutputStream() const noexcept { return outputStream; }

    /** Any thread. The part of the section already in memory, as a fraction; complete at the end. */
    virtual juce::Range<double> getLoadProgress (bool& complete) const = 0;
    virtual juce::Range<juce::int64> getLoadedRange() const = 0;
    virtual juce::int64 getCacheLength() const = 0;

protected:
    SampleMemoryReadWriter();
    /** Waits for a chunk being written and stops writing; derived destructors call it first, since
        the writer reads through their readSamples. */
    void stopWriting();

private:
    struct WritingJob : Cachable
    {
        explicit WritingJob (SampleMemoryReadWriter& o) : owner (o) {}
        bool loadNextChunk() override { return owner.writeNextChunk(); }
        SampleMemoryReadWriter& owner;
    };

    struct CompletionNotifier : juce::AsyncUpdater
    {
        explicit CompletionNotifier (SampleMemoryReadWriter& o) : owner (o) {}
        ~CompletionNotifier() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { owner.notifyCompletion(); }
        SampleMemoryReadWriter& owner;
    };

    /** Writing thread. */
    bool writeNextChunk();
    void finishWriting (const juce::String& status);
    void notifyCompletion();

    static constexpr int chunkSize = 65536;

    WritingJob job { *this };
    CompletionNotifier notifier { *this };
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::OutputStream* outputStream = nullptr;
    WritingCallback callback;
    juce::String statusText;
    std::atomic<juce::int64> written { 0 };
    std::atomic<bool> writing { false };
};

} // namespace ombra
