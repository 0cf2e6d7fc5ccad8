/*
 * Opens local media files, mostly on a background pool, and turns the raw readers into ones a pad
 * can play. A load has two steps: createReader returns a shared reader or queues a job, then
 * createExtendedReader (directly or through createMediaSource) wraps the result as silent, cached
 * or streamed. Both steps build the trasher's key with readerKey, so a later request finds a
 * shared reader only under the same name and section. Cached readers count against one memory
 * budget, and a file that no longer fits is streamed.
 */
#include "engine/media/MediaLoader.h"

#include "engine/media/AsyncCreateFullReader.h"
#include "engine/media/AsyncCreatePreview.h"
#include "engine/media/VideoSoundFormat.h"
#include "ombra/media/ExtendedCachedAudioFormatReader.h"
#include "ombra/media/ImageAudioFormat.h"
#include "ombra/media/MediaFormatTrasher.h"
#include "ombra/media/Mpg123MP3Reader.h"
#include "ombra/sources/MediaSource.h"
#include "services/machine/Memory.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace marlowfen_engine
{

namespace media_loader
{
// Guards instance, both when it is made on first use and when it is deleted.
juce::CriticalSection instanceLock;
MediaLoader* instance = nullptr;

/** Enough for the header of a sound file and the start of its data. */
constexpr int measuringBufferBytes = 8192;

/** Holds the result of a load its caller waits for. */
struct WaitingReceiver : AsyncReaderCreationCallback
{
    void asyncReaderCreated (juce::AudioFormatReader* r, int code, const juce::String&) override
    {
        // The results are stored before the signal, because the waiting thread reads them as soon
        // as it wakes. A signal given before the wait begins is not lost: the event stays set
        // until a waiter takes it.
        reader = r;
        errorCode = code;
        done.signal();
    }

    juce::AudioFormatReader* reader = nullptr;
    int errorCode = 0;
    juce::WaitableEvent done;
};

// The reason the format gives for its last failed opening, or an empty text for formats that keep
// none. VideoSoundFormat derives from SeekableUMCAudioFormat, so the first cast covers it too. The
// getters are static and not tied to one file, so they are asked right after the failed attempt.
juce::String openingErrorOf (const juce::AudioFormat& format)
{
    if (dynamic_cast<const media::SeekableUMCAudioFormat*> (&format) != nullptr)
        return media::SeekableUMCAudioFormat::getLastOpeningError();

    if (dynamic_cast<const ombra::MP3AudioFormatMPG123*> (&format) != nullptr)
        return ombra::MP3AudioFormatMPG123::getLastOpeningError();

    return {};
}

} // namespace media_loader

MediaLoader* MediaLoader::getInstance()
{
    const juce::ScopedLock sl (media_loader::instanceLock);

    if (media_loader::instance == nullptr)
        media_loader::instance = new MediaLoader();

    return media_loader::instance;
}

void MediaLoader::deleteInstance()
{
    const juce::ScopedLock sl (media_loader::instanceLock);
    // The pointer is cleared before the destructor runs, and the lock is held until it ends. A
    // thread that calls getInstance meanwhile waits, then gets a new loader.
    delete std::exchange (media_loader::instance, nullptr);
}

MediaLoader::MediaLoader()
{
    // The manager owns the formats registered below; these two pointers only borrow them and stay
    // valid as long as it does. The order of registration is the order in which openFile tries the
    // formats, so moving a line changes which decoder gets a file that several can handle.
    videoFormat = new VideoSoundFormat();
    pictureFormat = new ombra::ImageAudioFormat();
    formatManager.registerFormat (videoFormat, false);
    formatManager.registerFormat (pictureFormat, false);
    formatManager.registerFormat (new juce::WavAudioFormat(), true);
    formatManager.registerFormat (new juce::AiffAudioFormat(), false);
    formatManager.registerFormat (new juce::FlacAudioFormat(), false);
    // FFmpeg decodes Ogg Vorbis faster than libvorbis behind the toolkit's reader, which stays as
    // the fallback for a file FFmpeg refuses.
    formatManager.registerFormat (new media::SeekableUMCAudioFormat(), false);
    formatManager.registerFormat (new juce::OggVorbisAudioFormat(), false);
    formatManager.registerFormat (new ombra::MP3AudioFormatMPG123(), false);
}

MediaLoader::~MediaLoader()
{
    // Jobs are told to stop and given up to a second before the trasher goes, since releaseReader
    // hands readers to it. The pool is the last member declared and so is destroyed before
    // formatManager, whose formats the jobs use.
    pool.removeAllJobs (true, 1000);
    ombra::MediaFormatTrasher::deleteInstance();
}

// Runs a load as a Job in one of two ways. With a callback it returns null at once and leaves
// errorCode alone, as the outcome arrives through the callback. Without one it blocks until the
// job has delivered, and jobKey is not set.
template <typename Job>
juce::AudioFormatReader* MediaLoader::queue (AsyncCreateReader::Request request, AsyncReaderCreationCallback* callback,
                                             int& errorCode, juce::int64& jobKey)
{
    if (callback != nullptr)
    {
        auto* job = new Job (*this, std::move (request), *callback, false);
        // The key is read before the job is handed over: the pool deletes finished jobs, so the
        // pointer may be dangling once addJob has been called.
        jobKey = job->getKey();
        pool.addJob (job, true);
        return nullptr;
    }

    // Every waiting caller has its own receiver, so that callers on several threads never see each
    // other's results.
    media_loader::WaitingReceiver receiver;
    pool.addJob (new Job (*this, std::move (request), receiver, true), true);
    // Waits without a time limit, because the job holds a reference to the receiver on this stack.
    // On the loader's own thread this would never return, as that one thread is the one that has
    // to run the job.
    receiver.done.wait (-1);
    errorCode = receiver.errorCode;
    return receiver.reader;
}

juce::AudioFormatReader* MediaLoader::createReader (const juce::String& name, int& errorCode, bool tryVideoAndPictureFormats,
                                                    bool& silent, bool& sectioned, double sectionStartMs,
                                                    double sectionLengthMs, bool useAudio,
                                                    AsyncReaderCreationCallback* callback, juce::int64& jobKey)
{
    errorCode = noError;

    if (name.isEmpty())
    {
        errorCode = invalidFile;
        return nullptr;
    }

    if (auto* shared = ombra::MediaFormatTrasher::getInstance()->findAndRetain (readerKey (name, sectionStartMs, sectionLengthMs)))
        return shared;

    // Only local files are opened; a web address may still stand for a silent clip.
    const bool silentFromWeb = ! useAudio && juce::URL::isProbablyAWebsiteURL (name) && ! juce::File::isAbsolutePath (name);

    if (! isLocalFileName (name) && ! silentFromWeb)
    {
        errorCode = fileNotFound;
        return nullptr;
    }

    silent = ! useAudio;
    // A start of 0 with a length of 2000 is a section; a start of -1 or a length of 0 means the
    // whole media. A silent clip is not sectioned here.
    sectioned = useAudio && sectionStartMs >= 0 && sectionLengthMs > 0;

    return queue<AsyncCreateFullReader> ({ name, tryVideoAndPictureFormats, sectionStartMs, sectionLengthMs, useAudio },
                                         callback, errorCode, jobKey);
}

juce::AudioFormatReader* MediaLoader::createPreview (const juce::String& name, bool tryVideoFirst,
                                                     AsyncReaderCreationCallback* callback, juce::int64& jobKey)
{
    // The code of a waiting request is dropped, so its caller learns of a failure only from the
    // null reader. The start of -1 in the request asks for the whole file.
    int errorCode = noError;
    return queue<AsyncCreatePreview> ({ name, tryVideoFirst, -1, 0, true }, callback, errorCode, jobKey);
}

void MediaLoader::cancelJobs (juce::int64 key)
{
    AsyncCreateReader::cancel (key);
}

ombra::ExtendedAudioFormatReader* MediaLoader::createExtendedReader (const juce::String& name,
                                                                     juce::AudioFormatReader*& reader, int& errorCode,
                                                                     bool silent, double sectionStartMs,
                                                                     double sectionLengthMs, int poolFlag)
{
    errorCode = noError;
    // The caller's pointer is cleared first, so that after a failure it does not keep a reader
    // that was already given away.
    auto* given = std::exchange (reader, nullptr);

    if (given == nullptr)
    {
        errorCode = unspecifiedError;
        return nullptr;
    }

    auto* extended = dynamic_cast<ombra::ExtendedAudioFormatReader*> (given);
    const bool madeHere = extended == nullptr;

    if (madeHere)
        extended = silent ? new ombra::ExtendedSilentAudioFormatReader (given, true) : wrapToPlay (given, poolFlag);

    if (extended == nullptr)
        return nullptr;

    // A silent clip may have no samples of its own; other media without samples cannot be played.
    // The reader goes back through the trasher because it may be one that other pads share.
    if (! silent && extended->lengthInSamples <= 0)
    {
        errorCode = invalidFile;
        ombra::MediaFormatTrasher::getInstance()->dispose (extended);
        return nullptr;
    }

    // Only a reader wrapped in this call is offered for sharing: one that came in already extended
    // is not entered again, and a streamed one stays with its pad.
    if (madeHere && dynamic_cast<ombra::ExtendedStreamedAudioFormatReader*> (extended) == nullptr && name.isNotEmpty())
    {
        // Keeps hold of the reader made here, since extended is passed to share and is what the
        // caller gets. When share declines, the reader made here is disposed.
        auto* made = extended;

        if (! ombra::MediaFormatTrasher::getInstance()->share (readerKey (name, sectionStartMs, sectionLengthMs), extended))
            ombra::MediaFormatTrasher::getInstance()->dispose (made);
    }

    reader = extended;
    return extended;
}

ombra::MediaSource* MediaLoader::createMediaSource (const juce::String& name, juce::AudioFormatReader*& reader,
                                                   int& errorCode, bool silent, bool sectioned, double sectionStartMs,
                                                   double sectionLengthMs, int poolFlag)
{
    auto* extended = createExtendedReader (name, reader, errorCode, silent, sectionStartMs, sectionLengthMs, poolFlag);

    if (extended == nullptr)
        return nullptr;

    auto* source = new ombra::MediaSource (extended);
    source->setMediaSection (sectioned, silent, sectionStartMs, sectionLengthMs);
    return source;
}

// Picks the wrapper by format and memory. A reader whose format name is not registered gets the
// plain wrapper and is neither cached nor streamed.
ombra::ExtendedAudioFormatReader* MediaLoader::wrapToPlay (juce::AudioFormatReader* reader, int poolFlag)
{
    const auto formatName = reader->getFormatName();
    const bool known = std::any_of (formatManager.begin(), formatManager.end(),
                                    [&] (auto* format) { return format->getFormatName() == formatName; });

    if (! known)
        return new ombra::ExtendedAudioFormatReader (reader, true, 1, false);

    if (fitsInMemory (reader->lengthInSamples))
    {
        auto* cachedReader = new ombra::CachedAudioReader (reader, poolFlag);
        auto* cached = new ombra::ExtendedCachedAudioFormatReader (cachedReader, true);

        if (cached->getCacheLength() > 0)
            return cached;

        // No sample memory for the whole file: it is streamed instead.
        reader = cachedReader->releaseEmptySource();
        // Disposed only after the source reader was taken out of it, as the streamed reader below
        // goes on with that source.
        ombra::MediaFormatTrasher::getInstance()->dispose (cached);
    }

    // Every format this loader reads can be streamed.
    return new ombra::ExtendedStreamedAudioFormatReader (reader, true);
}

juce::AudioFormatReader* MediaLoader::createReaderNow (const juce::String& fileName, bool tryVideoFirst)
{
    // The plain name is the key of a whole file, so a reader shared for a section is not found
    // here.
    if (auto* shared = ombra::MediaFormatTrasher::getInstance()->findAndRetain (fileName))
        return shared;

    if (! isLocalFileName (fileName))
        return nullptr;

    juce::String ignored;
    const juce::File file (fileName);

    if (tryVideoFirst && videoFormat->canHandleFile (file))
        return openWith (*videoFormat, file, ignored);

    return openFile (file, ignored);
}

juce::AudioFormatReader* MediaLoader::createReaderFromStream (juce::InputStream* stream, bool tryVideoFirst)
{
    if (stream == nullptr)
        return nullptr;

    if (tryVideoFirst)
    {
        stream->setPosition (0);

        // With false the stream is not deleted when the format refuses it, so it can still be
        // offered to the others.
        if (auto* reader = videoFormat->createReaderFor (stream, false))
            return reader;
    }

    // The failed attempt may have moved the position, and the manager rewinds to the position it
    // starts from between formats.
    stream->setPosition (0);
    return formatManager.createReaderFor (std::unique_ptr<juce::InputStream> (stream));
}

ombra::ExtendedAudioFormatReader* MediaLoader::createStreamedReader (const juce::String& fileName, bool tryVideoFirst)
{
    if (! isLocalFileName (fileName))
        return nullptr;

    juce::String ignored;
    const juce::File file (fileName);
    auto* reader = tryVideoFirst && videoFormat->canHandleFile (file) ? openWith (*videoFormat, file, ignored)
                                                                       : openFile (file, ignored);
    return reader != nullptr ? new ombra::ExtendedStreamedAudioFormatReader (reader, true) : nullptr;
}

void MediaLoader::disposeReader (ombra::ExtendedAudioFormatReader* reader)
{
    ombra::MediaFormatTrasher::getInstance()->dispose (reader);
}

juce::AudioFormatReader* MediaLoader::openFile (const juce::File& file, juce::String& decoderError, Reading reading)
{
    for (auto* format : formatManager)
        if (format->canHandleFile (file))
            if (auto* reader = openWith (*format, file, decoderError, reading))
                return reader;

    return nullptr;
}

juce::AudioFormatReader* MediaLoader::openWith (juce::AudioFormat& format, const juce::File& file, juce::String& decoderError,
                                                Reading reading)
{
    std::unique_ptr<juce::InputStream> stream = file.createInputStream();

    if (stream == nullptr)
        return nullptr;

    if (reading == Reading::buffered)
        stream = std::make_unique<juce::BufferedInputStream> (stream.release(), media_loader::measuringBufferBytes, true);

    // The stream is given up either way: the reader owns it, or the format deletes it on failure.
    if (auto* reader = format.createReaderFor (stream.release(), true))
        return reader;

    // An empty reason does not replace an earlier one, so openFile ends with the last reason that
    // any format gave. The text may also be set when a later format succeeds, so test the reader
    // first.
    if (const auto reason = media_loader::openingErrorOf (format); reason.isNotEmpty())
        decoderError = reason;

    return nullptr;
}

bool MediaLoader::isLocalFileName (const juce::String& name)
{
    // With an error code, a missing or unreachable path gives false instead of an exception.
    std::error_code error;
    return juce::File::isAbsolutePath (name) && std::filesystem::is_regular_file (name.toStdString(), error);
}

juce::String MediaLoader::readerKey (const juce::String& name, double sectionStartMs, double sectionLengthMs)
{
    // Written as a negation so that a start that is not a number also counts as no section. From 0
    // on, the length is part of the key too: the same start with lengths 500 and 800 gives two
    // separate entries.
    if (! (sectionStartMs >= 0))
        return name;

    return name + "?start=" + juce::String (sectionStartMs) + "&lengthInMs=" + juce::String (sectionLengthMs);
}

void MediaLoader::releaseReader (juce::AudioFormatReader* reader)
{
    // A null reader passes through harmlessly: the cast gives null and deleting null does nothing.
    if (auto* extended = dynamic_cast<ombra::ExtendedAudioFormatReader*> (reader))
        ombra::MediaFormatTrasher::getInstance()->dispose (extended);
    else
        delete reader;
}

juce::String MediaLoader::getErrorText (int code)
{
    switch (code)
    {
        case noError:            return TRANS ("No Error");
        case fileTooBig:         return TRANS ("File too big to be loaded into memory");
        case unknownFormat:      return TRANS ("Unknown Format");
        case invalidFile:        return TRANS ("Invalid File");
        case fileNotFound:       return TRANS ("File not found");
        case checkAudioSettings: return TRANS ("Check your audio settings");
        case userCanceled:       return TRANS ("User canceled");
        // Also serves unspecifiedError and codes outside the enum.
        default:                 return TRANS ("Unspecified Error");
    }
}

juce::String MediaLoader::describeError (int code, const juce::String& decoderError)
{
    return decoderError.isEmpty() ? getErrorText (code) : getErrorText (code) + ": " + decoderError;
}

juce::int64 MediaLoader::getMemoryBudget() const
{
    // The smaller total is the limit: with 8,000,000,000 bytes and the default 60 percent, the
    // budget is 4,800,000,000.
    const auto memory = std::min (machine::getTotalPhysicalMemory(), machine::getTotalVirtualMemory());
    return (juce::int64) std::llround ((double) memory * memoryPercentage.load() / 100.0);
}

bool MediaLoader::fitsInMemory (juce::int64 lengthInSamples) const
{
    // Four bytes are counted for each sample, in floating point so that a huge length cannot
    // overflow. With a budget of 1,000,000,000 bytes and 990,000,000 already cached, 3,000,000
    // samples need 12,000,000 bytes but find room for 10,000,000, so the file is streamed.
    const auto need = (double) lengthInSamples * 4.0;
    // Lowering the percentage can leave more cached than the budget allows; the room is then 0,
    // not negative. Nothing is reserved here.
    const auto room = std::max (0.0, (double) getMemoryBudget() - ombra::totalCachedAudioBytes.load());
    return need <= room && need <= (double) machine::getAvailablePhysicalMemory();
}

void MediaLoader::setMemoryPercentage (int percentage)
{
    // Out of range values are clamped, 150 to 100 and -5 to 0. At 0 no file with samples is cached
    // any more; readers already cached stay.
    memoryPercentage = juce::jlimit (0, 100, percentage);
}

} // namespace marlowfen_engine
