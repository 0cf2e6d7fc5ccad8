/*
 * Decodes MP3 data from a JUCE stream into float samples through mpg123. Opening settles the
 * length, from an info frame the decoder agrees with or by a scan, fixes 16-bit output and sets
 * the sample rate last, which is how the format class tells success. A read is split into silence
 * and a decoded part, which decodeRange handles in bounded passes, seeking only when a pass does
 * not follow on from the last. mpg123 fetches its bytes through the two static callbacks over a
 * buffered stream.
 */
#include "ombra/media/Mpg123MP3Reader.h"

#include "ombra/media/Mp3InfoFrame.h"
#include "ombra/media/ReadRange.h"
#include "ombra/media/SampleMemory.h"

#include <mutex>

namespace ombra
{

namespace mpg123_mp3_reader
{
const char* const formatName = "ombra MP3 file (mpg123)";
// Bounds the decode buffer; longer reads decode in several passes.
constexpr int maximumFramesPerPass = 65536;
// The decoder asks for a frame's bytes at a time: reading ahead saves a system call per frame.
constexpr int readAheadBytes = 16384;

std::mutex libraryLock;
// Guarded by libraryLock: the step from 0 to 1 initialises mpg123, the step from 1 to 0 shuts it
// down.
int libraryUsers = 0;
// Per thread, so that openings on different threads do not overwrite each other's reason.
thread_local juce::String lastOpeningError;
} // namespace mpg123_mp3_reader

Mpg123MP3Reader::Mpg123MP3Reader (juce::InputStream* stream)
    : juce::AudioFormatReader (stream, mpg123_mp3_reader::formatName)
{
    ++liveInstances;
    bitsPerSample = 16;
    usesFloatingPointData = true;
    readBlockHint = 4096;
    sampleRate = 0;
    numChannels = 0;

    {
        const std::lock_guard<std::mutex> sl (mpg123_mp3_reader::libraryLock);

        if (mpg123_mp3_reader::libraryUsers++ == 0)
            checkResult ("Mpg123 library initialisation: ", mpg123_init());
    }

    // The buffer does not own input: the base class deletes it, unless handOver clears the pointer
    // to leave the stream with the caller.
    if (input != nullptr)
        bufferedInput = std::make_unique<juce::BufferedInputStream> (input, mpg123_mp3_reader::readAheadBytes, false);

    open();
}

Mpg123MP3Reader::~Mpg123MP3Reader()
{
    // Null when mpg123_new failed. The handle goes before the user count drops, since that may
    // shut the library down.
    if (handle != nullptr)
    {
        mpg123_close (handle);
        mpg123_delete (handle);
    }

    {
        const std::lock_guard<std::mutex> sl (mpg123_mp3_reader::libraryLock);

        if (--mpg123_mp3_reader::libraryUsers == 0)
            mpg123_exit();
    }

    --liveInstances;
}

void Mpg123MP3Reader::open()
{
    int error = MPG123_OK;
    handle = mpg123_new (nullptr, &error);

    if (! checkResult ("Mpg123 handle creation: ", handle == nullptr ? MPG123_ERR : error))
        return;

    checkResult ("Mpg123 callbacks replacement: ",
                 mpg123_replace_reader_handle (handle, readCallback, seekCallback, nullptr));

    // With gapless trimming off, encoder delay and padding stay in the output, so the decoder's
    // length is in whole frames and can equal the info frame's product. The resync limit bounds
    // how many bytes are searched for the next frame header.
    for (auto [key, value] : { std::pair { MPG123_VERBOSE, 0L },
                               std::pair { MPG123_REMOVE_FLAGS, (long) MPG123_GAPLESS },
                               std::pair { MPG123_ADD_FLAGS, (long) MPG123_QUIET },
                               std::pair { MPG123_RESYNC_LIMIT, 8192L } })
        checkResult ("Mpg123 parameter setting: ", mpg123_param (handle, key, value, 0.0));

    const auto info = bufferedInput != nullptr ? Mp3InfoFrame::readWhole (*bufferedInput) : std::nullopt;

    // readWhole leaves the position anywhere, and mpg123 must start at the first byte.
    if (bufferedInput != nullptr)
        bufferedInput->setPosition (0);

    if (! checkResult ("Mpg123 decoder opening: ", mpg123_open_handle (handle, bufferedInput.get())))
        return;

    long rate = 0;
    int channels = 0, encoding = 0;

    // This makes mpg123 parse up to the first audio frame, so the length compared below can come
    // from the info frame.
    if (! checkResult ("Mpg123 stream info retrieving: ", mpg123_getformat (handle, &rate, &channels, &encoding)))
        return;

    if (! (infoFrameCountsEveryFrame (info) || checkResult ("Mpg123 stream scan: ", mpg123_scan (handle))))
        return;

    // Every read converts 16-bit frames, whatever the decoder would pick by itself.
    mpg123_format_none (handle);
    mpg123_format (handle, rate, channels, MPG123_ENC_SIGNED_16);

    const auto total = mpg123_length (handle);

    if (total <= 0 || channels <= 0 || channels > 8)
    {
        setError ("Mpg123 stream info retrieving: no audio in the stream");
        return;
    }

    // Returns the sample position reached: 0 is success, a negative value is a status code, and a
    // position elsewhere is turned into MPG123_ERR.
    const auto position = mpg123_seek (handle, 0, SEEK_SET);

    if (! checkResult ("Mpg123 stream seeking :", position == 0 ? 0 : (position < 0 ? (int) position : MPG123_ERR)))
        return;

    sampleRate = (double) rate;
    numChannels = (unsigned int) channels;
    lengthInSamples = total;
}

// For example, 1000 MPEG 1 frames promise 1000 * 1152 = 1152000 samples, and mpg123_length must
// say the same.
bool Mpg123MP3Reader::infoFrameCountsEveryFrame (const std::optional<Mp3InfoFrame>& info) const
{
    // A sample-exact length needs every frame counted. An encoder's info frame counts them but a
    // file cut short holds fewer, and one with more audio appended holds more: the count is
    // believed only when its byte count is the file's and the decoder took the same count from it;
    // otherwise the stream is read through.
    return info.has_value() && (juce::int64) mpg123_length (handle) == info->samples();
}

// MPG123_ERR (-1) and positive codes are errors. Other negative codes, such as MPG123_DONE or
// MPG123_NEW_FORMAT, are messages and pass, so a caller that cannot go on after one has to fail by
// itself.
bool Mpg123MP3Reader::checkResult (const char* stepLabel, int result)
{
    if (result == MPG123_OK || (result < 0 && result != MPG123_ERR))
        return true;

    // MPG123_ERR means that the details are kept in the handle; other codes, and failures before a
    // handle exists, have a fixed text.
    const char* text = handle != nullptr && result == MPG123_ERR ? mpg123_strerror (handle)
                                                                 : mpg123_plain_strerror (result);
    setError (juce::String (stepLabel) + juce::String (text != nullptr ? text : "unknown error"));
    return false;
}

// For example, 300 samples from -100 in a stream of 150: 100 zeros, then samples 0 to 149 decoded
// at offset 100, then 50 zeros.
bool Mpg123MP3Reader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                   juce::int64 startSampleInFile, int numSamples)
{
    const ReadRange range (startSampleInFile, numSamples, lengthInSamples);
    range.writeSilences (destChannels, numDestChannels, startOffsetInDestBuffer);

    float* destinations[8] = {};
    const auto channels = std::min (numDestChannels, 8);
    int done = 0;
    bool ok = handle != nullptr && numChannels > 0;

    while (ok && done < range.decoded)
    {
        // JUCE passes int pointers, but as usesFloatingPointData is set they are taken to point at
        // floats. Null channels stay null and are skipped.
        for (int c = 0; c < channels; ++c)
            destinations[c] = destChannels[c] == nullptr
                                  ? nullptr
                                  : reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer + range.leading + done;

        // 150000 samples take passes of 65536, 65536 and 18928.
        const auto count = std::min (range.decoded - done, mpg123_mp3_reader::maximumFramesPerPass);
        // A failed pass adds nothing to done, so the silence written below also covers frames that
        // pass had already stored.
        ok = decodeRange (destinations, channels, range.position + done, count);

        if (ok)
            done += count;
    }

    // What could not be decoded is silence, but the read reports the failure.
    if (! ok)
        range.silenceFrom (destChannels, numDestChannels, startOffsetInDestBuffer, done);

    return ok;
}

bool Mpg123MP3Reader::decodeRange (float* const* destinations, int numDestChannels, juce::int64 position, int count)
{
    const auto frameChannels = (int) numChannels;
    const auto capacity = (size_t) count * (size_t) frameChannels;

    if (decodeCapacity < capacity)
    {
        decodeBuffer.allocate (capacity, false);
        decodeCapacity = capacity;
    }

    // A read that starts where the last one ended goes on without a seek. The flag is cleared
    // first, so after a failed seek the next read seeks again.
    if (! continuing || continuePosition != position)
    {
        continuing = false;
        const auto sought = mpg123_seek (handle, (off_t) position, SEEK_SET);

        // Landing elsewhere would shift the audio, so it counts as failure. The "&& false" is
        // needed because checkResult lets some negative codes pass.
        if (sought != position)
            return checkResult ("Mpg123 stream seeking :", sought < 0 ? (int) sought : MPG123_ERR) && false;
    }

    int decoded = 0;

    while (decoded < count)
    {
        const auto wanted = (size_t) (count - decoded) * (size_t) frameChannels * sizeof (short);
        size_t bytes = 0;
        // May deliver fewer bytes than wanted, and may deliver them along with a status other than
        // MPG123_OK. So whatever came is converted first, behind the frames already decoded, and
        // the status is looked at afterwards.
        const auto result = mpg123_read (handle, reinterpret_cast<unsigned char*> (decodeBuffer.get()), wanted, &bytes);
        const auto frames = (int) (bytes / ((size_t) frameChannels * sizeof (short)));

        float* shifted[8] = {};

        for (int c = 0; c < numDestChannels; ++c)
            shifted[c] = destinations[c] != nullptr ? destinations[c] + decoded : nullptr;

        sample_memory::deinterleaveInt16 (decodeBuffer.get(), frameChannels, shifted, numDestChannels, frames);
        decoded += frames;

        if (result == MPG123_NEW_FORMAT)
        {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat (handle, &rate, &channels, &encoding);

            // The frame size used for the byte counts holds for one channel count only. With the
            // count unchanged, the message is harmless and decoding goes on.
            if (channels != frameChannels)
            {
                setError ("Mpg123 stream decoding :the channel count changes inside the stream");
                continuing = false;
                return false;
            }

            continue;
        }

        if (result == MPG123_DONE)
        {
            // The scanned length ended early (a truncated last frame): the rest is silence.
            for (int c = 0; c < numDestChannels; ++c)
                if (destinations[c] != nullptr)
                    std::fill (destinations[c] + decoded, destinations[c] + count, 0.0f);

            continuing = false;
            return true;
        }

        // MPG123_NEED_MORE would pass checkResult as a message and leave no error text, so it is
        // reported as MPG123_ERR.
        if (result != MPG123_OK)
        {
            continuing = false;
            return checkResult ("Mpg123 stream decoding :", result == MPG123_NEED_MORE ? MPG123_ERR : result) && false;
        }
    }

    // Reached only when the full count was decoded, so the decoder stands exactly at the sample
    // after this range.
    continuing = true;
    continuePosition = position + count;
    return true;
}

// Returning 0 tells mpg123 that the data has ended, which is also the answer when there is no
// stream.
ssize_t Mpg123MP3Reader::readCallback (void* handle, void* buffer, size_t size)
{
    auto* stream = static_cast<juce::InputStream*> (handle);
    return stream != nullptr ? (ssize_t) stream->read (buffer, size) : 0;
}

// Follows lseek: returns the new absolute position, or -1 on failure. SEEK_END with offset -128 in
// a stream of 10000 bytes goes to 9872.
off_t Mpg123MP3Reader::seekCallback (void* handle, off_t offset, int origin)
{
    auto* stream = static_cast<juce::InputStream*> (handle);

    if (stream == nullptr)
        return -1;

    juce::int64 target = 0;

    switch (origin)
    {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = stream->getPosition() + offset; break;
        case SEEK_END: target = stream->getTotalLength() + offset; break;
        default: return -1;
    }

    if (target < 0 || ! stream->setPosition (target))
        return -1;

    return (off_t) stream->getPosition();
}

MP3AudioFormatMPG123::MP3AudioFormatMPG123()
    : ReadOnlyAudioFormat (mpg123_mp3_reader::formatName, juce::StringArray (".mp3"), { 16, 8 })
{
}

juce::AudioFormatReader* MP3AudioFormatMPG123::createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails)
{
    // The reader takes the stream even if opening fails; handOver then decides who keeps it. The
    // rate is read before the call because the reader is moved into it.
    auto reader = std::make_unique<Mpg123MP3Reader> (stream);
    const bool opened = reader->sampleRate > 0;
    return handOver (std::move (reader), opened, deleteStreamIfOpeningFails, mpg123_mp3_reader::lastOpeningError);
}

juce::String MP3AudioFormatMPG123::getLastOpeningError()
{
    return mpg123_mp3_reader::lastOpeningError;
}

} // namespace ombra
