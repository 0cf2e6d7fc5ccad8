#pragma once

#include "base/core/PatientThreadPool.h"
#include "engine/media/AsyncCreateReader.h"

#include <atomic>

namespace ombra
{
class ExtendedAudioFormatReader;
class MediaSource;
}

namespace marlowfen_engine
{

/** Turns media names (absolute paths of local files) into readers for the pads: opens them on its one
    background thread, wraps them as cached, streamed or silent readers, and shares them between pads
    through the trasher. Names that are web addresses or devices are never opened. */
class MediaLoader
{
public:
    enum ErrorCode
    {
        noError = 0,
        fileTooBig = 1,
        unknownFormat = 2,
        invalidFile = 3,
        unspecifiedError = 4,
        fileNotFound = 5,
        checkAudioSettings = 6,
        userCanceled = 7
    };

    static MediaLoader* getInstance();
    static void deleteInstance();

    /** A reader for the name (for the section when its start is 0 or more). Returns a reader shared by
        another pad at once; otherwise, with a callback, queues the load, sets the job key and returns null
        (the reader arrives through the callback); without one, waits for the load. The silent flag is
        set when the media stands for a silent clip, the sectioned flag when a section is asked for.
        Message thread (a waiting request: any thread but the loader's). */
    juce::AudioFormatReader* createReader (const juce::String& name, int& errorCode, bool tryVideoAndPictureFormats,
                                           bool& silent, bool& sectioned, double sectionStartMs, double sectionLengthMs,
                                           bool useAudio, AsyncReaderCreationCallback* callback, juce::int64& jobKey);

    /** The sound a pad plays: a media source on createExtendedReader's reader (the source holds its use;
        the reader argument is set to it), with the clip's section. Null with the error code when the
        reader cannot be played. Message thread. */
    ombra::MediaSource* createMediaSource (const juce::String& name, juce::AudioFormatReader*& reader, int& errorCode,
                                           bool silent, bool sectioned, double sectionStartMs, double sectionLengthMs,
                                           int poolFlag);

    /** A streamed reader of a whole local file, for listening: as createReader. */
    juce::AudioFormatReader* createPreview (const juce::String& name, bool tryVideoFirst,
                                            AsyncReaderCreationCallback* callback, juce::int64& jobKey);

    /** The load with that key delivers nothing. Message thread. */
    void cancelJobs (juce::int64 key);

    /** The reader a pad plays: the given one when it is already such a reader, otherwise cached in memory
        when it fits, else streamed; silent media get a silent reader. Takes the given reader (and sets it
        to the result). Shares what it made under the name so that other pads find it. Null with the error
        code when the reader cannot be played. Message thread. */
    ombra::ExtendedAudioFormatReader* createExtendedReader (const juce::String& name, juce::AudioFormatReader*& reader,
                                                            int& errorCode, bool silent, double sectionStartMs,
                                                            double sectionLengthMs, int poolFlag);

    /** On the calling thread: the shared reader of the name, else the reader of the first format that
        opens the file (the video format first when asked). */
    juce::AudioFormatReader* createReaderNow (const juce::String& fileName, bool tryVideoFirst);
    /** Takes the stream; null when no format reads it. Any thread. */
    juce::AudioFormatReader* createReaderFromStream (juce::InputStream* stream, bool tryVideoFirst);
    /** A file read block by block through a streamed reader (not shared). Any thread. */
    ombra::ExtendedAudioFormatReader* createStreamedReader (const juce::String& fileName, bool tryVideoFirst);
    void disposeReader (ombra::ExtendedAudioFormatReader* reader);

    juce::AudioFormatManager& getFormatManager() noexcept { return formatManager; }
    juce::AudioFormat& getVideoFormat() noexcept { return *videoFormat; }
    juce::AudioFormat& getPictureFormat() noexcept { return *pictureFormat; }

    /** How a reader reads its file: straight from the file, or through a buffer, for a reader that
        only tells a file's length and rate (a header is parsed a few bytes at a time, each a
        system call on the file itself). */
    enum class Reading { direct, buffered };

    /** The reader of the first format that opens the local file; the decoder's reason stays in
        decoderError when none does. Any thread. */
    juce::AudioFormatReader* openFile (const juce::File& file, juce::String& decoderError, Reading reading = Reading::direct);
    juce::AudioFormatReader* openWith (juce::AudioFormat& format, const juce::File& file, juce::String& decoderError,
                                       Reading reading = Reading::direct);

    /** Whether the name is the absolute path of a regular file (never a device, a pipe or a web address). */
    static bool isLocalFileName (const juce::String& name);

    /** The name under which the reader of a name (and section, when its start is 0 or more) is shared. */
    static juce::String readerKey (const juce::String& name, double sectionStartMs, double sectionLengthMs);
    /** Gives a reader back: shared ones to the trasher, others are deleted. Any thread. */
    static void releaseReader (juce::AudioFormatReader* reader);

    /** The code's text in the user's language. */
    static juce::String getErrorText (int code);
    /** The code's text followed by the decoder's reason, when there is one. */
    static juce::String describeError (int code, const juce::String& decoderError);

    /** Whether a cached copy of that many samples fits what the memory budget has left. Any thread. */
    bool fitsInMemory (juce::int64 lengthInSamples) const;
    juce::int64 getMemoryBudget() const;
    static void setMemoryPercentage (int percentage);

private:
    MediaLoader();
    ~MediaLoader();

    template <typename Job>
    juce::AudioFormatReader* queue (AsyncCreateReader::Request request, AsyncReaderCreationCallback* callback,
                                    int& errorCode, juce::int64& jobKey);
    ombra::ExtendedAudioFormatReader* wrapToPlay (juce::AudioFormatReader* reader, int poolFlag);

    juce::AudioFormatManager formatManager;
    juce::AudioFormat* videoFormat = nullptr;
    juce::AudioFormat* pictureFormat = nullptr;
    core::PatientThreadPool pool { 1 };

    static inline std::atomic<int> memoryPercentage { 60 };
};

} // namespace marlowfen_engine
