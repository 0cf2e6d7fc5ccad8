#include "ombra/media/SeekableUMCReader.h"

#include "ombra/media/ReadRange.h"

#include <mutex>
#include <thread>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace media
{

namespace seekable_umc_reader
{
const char* const formatName = "Seekable UMC file";
constexpr int ioBufferSize = 65536;
// Decoding restarts this far before a sought position, so that decoders whose output depends on the
// frames before (overlapping transforms, bit reservoirs) are exact at the position itself.
constexpr juce::int64 prerollSamples = 8192;
// A demuxer that has no data yet is asked again after a growing pause, up to about two seconds.
constexpr int firstRetryMs = 1, longestRetryMs = 64, retryBudgetMs = 2000;

// FFmpeg's opening and closing of contexts are not safe to run side by side.
std::mutex openCloseLock;
thread_local juce::String lastOpeningError;

int readStream (void* opaque, uint8_t* buffer, int size)
{
    const auto n = static_cast<juce::InputStream*> (opaque)->read (buffer, size);
    return n > 0 ? n : AVERROR_EOF;
}

int64_t seekStream (void* opaque, int64_t offset, int whence)
{
    auto* stream = static_cast<juce::InputStream*> (opaque);

    if ((whence & AVSEEK_SIZE) != 0)
        return stream->getTotalLength();

    const auto target = (whence & ~AVSEEK_FORCE) == SEEK_CUR ? stream->getPosition() + offset
                      : (whence & ~AVSEEK_FORCE) == SEEK_END ? stream->getTotalLength() + offset
                                                             : offset;
    return target >= 0 && stream->setPosition (target) ? stream->getPosition() : -1;
}

juce::String errorText (int averror)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror (averror, text, sizeof (text));
    return text;
}
} // namespace seekable_umc_reader

SeekableUMCReader::SeekableUMCReader (juce::InputStream* stream)
    : juce::AudioFormatReader (stream, seekable_umc_reader::formatName)
{
    bitsPerSample = 16;
    usesFloatingPointData = true;
    sampleRate = 0;
    numChannels = 0;
    open();

    if (sampleRate == 0)
        close();
}

SeekableUMCReader::~SeekableUMCReader()
{
    close();
}

bool SeekableUMCReader::fail (const juce::String& step, int averror)
{
    setError (step + seekable_umc_reader::errorText (averror));
    return false;
}

void SeekableUMCReader::open()
{
    using namespace seekable_umc_reader;
    const std::lock_guard<std::mutex> sl (openCloseLock);

    auto* ioBuffer = static_cast<unsigned char*> (av_malloc (ioBufferSize));
    io = ioBuffer != nullptr ? avio_alloc_context (ioBuffer, ioBufferSize, 0, input, readStream, nullptr, seekStream)
                             : nullptr;
    format = avformat_alloc_context();

    if (io == nullptr || format == nullptr)
    {
        if (io == nullptr)
            av_free (ioBuffer);

        fail ("Media opening: ", AVERROR (ENOMEM));
        return;
    }

    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;

    // A container may name further resources (playlists, references): only local files may be opened.
    AVDictionary* options = nullptr;
    av_dict_set (&options, "protocol_whitelist", "file", 0);
    auto result = avformat_open_input (&format, nullptr, nullptr, &options);
    av_dict_free (&options);

    if (result < 0)
    {
        format = nullptr; // freed by the failed open
        fail ("Media opening: ", result);
        return;
    }

    if ((result = avformat_find_stream_info (format, nullptr)) < 0)
    {
        fail ("Media stream info: ", result);
        return;
    }

    for (unsigned int i = 0; i < format->nb_streams && streamIndex < 0; ++i)
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            streamIndex = (int) i;

    if (streamIndex < 0)
    {
        setError ("Media opening: no audio track");
        return;
    }

    for (unsigned int i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = (int) i == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    auto* stream = format->streams[streamIndex];
    const auto* decoder = avcodec_find_decoder (stream->codecpar->codec_id);
    codec = decoder != nullptr ? avcodec_alloc_context3 (decoder) : nullptr;

    if (codec == nullptr)
    {
        setError ("Media decoder: no decoder for the audio track");
        return;
    }

    if ((result = avcodec_parameters_to_context (codec, stream->codecpar)) < 0
        || (result = avcodec_open2 (codec, decoder, nullptr)) < 0)
    {
        fail ("Media decoder: ", result);
        return;
    }

    const auto channels = codec->ch_layout.nb_channels;

    if (codec->sample_rate <= 0 || channels <= 0)
    {
        setError ("Media decoder: no sample rate or channels");
        return;
    }

    if ((result = swr_alloc_set_opts2 (&resampler, &codec->ch_layout, AV_SAMPLE_FMT_FLTP, codec->sample_rate,
                                       &codec->ch_layout, codec->sample_fmt, codec->sample_rate, 0, nullptr)) < 0
        || (result = swr_init (resampler)) < 0)
    {
        fail ("Media sample conversion: ", result);
        return;
    }

    resamplerInputFormat = codec->sample_fmt;
    packet = av_packet_alloc();
    frame = av_frame_alloc();

    if (packet == nullptr || frame == nullptr)
    {
        fail ("Media opening: ", AVERROR (ENOMEM));
        return;
    }

    streamStart = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const AVRational samples { 1, codec->sample_rate };
    const auto length = stream->duration != AV_NOPTS_VALUE ? av_rescale_q (stream->duration, stream->time_base, samples)
                      : format->duration != AV_NOPTS_VALUE ? av_rescale_q (format->duration, AV_TIME_BASE_Q, samples)
                                                           : 0;

    if (length <= 0)
    {
        setError ("Media opening: the audio track is empty");
        return;
    }

    if (stream->nb_frames > 0)
        readBlockHint = (int) juce::jlimit<juce::int64> (0, 1 << 20, (length + stream->nb_frames / 2) / stream->nb_frames);

    leftover.channels.assign ((size_t) channels, {});
    sampleRate = codec->sample_rate;
    numChannels = (unsigned int) channels;
    lengthInSamples = length;
}

void SeekableUMCReader::close()
{
    const std::lock_guard<std::mutex> sl (seekable_umc_reader::openCloseLock);
    av_frame_free (&frame);
    av_packet_free (&packet);
    swr_free (&resampler);
    avcodec_free_context (&codec);
    avformat_close_input (&format);

    if (io != nullptr)
    {
        av_freep (&io->buffer);
        avio_context_free (&io);
    }
}

bool SeekableUMCReader::seekTo (juce::int64 position)
{
    auto* stream = format->streams[streamIndex];
    // The target may lie before the track's start: the seek then lands on its first packet, priming included.
    const auto from = position - seekable_umc_reader::prerollSamples;
    const auto timestamp = streamStart + av_rescale_q (from, AVRational { 1, (int) sampleRate }, stream->time_base);

    avcodec_flush_buffers (codec);
    leftover.count = 0;
    decodePosition = 0;
    positionKnown = false;
    draining = false;

    if (from < 0)
    {
        // Back at the start the decoder must be in its first state, as when the track was opened.
        avcodec_close (codec);
        const auto reopened = avcodec_parameters_to_context (codec, stream->codecpar);

        if (reopened < 0 || (reopened == 0 && avcodec_open2 (codec, avcodec_find_decoder (stream->codecpar->codec_id), nullptr) < 0))
            return fail ("Media decoder: ", reopened < 0 ? reopened : AVERROR_UNKNOWN);
    }

    const auto result = avformat_seek_file (format, streamIndex, INT64_MIN, timestamp, timestamp, AVSEEK_FLAG_BACKWARD);

    if (result < 0 && position < seekable_umc_reader::prerollSamples)
        return avio_seek (io, 0, SEEK_SET) >= 0 || fail ("Media seeking: ", result);

    return result >= 0 || fail ("Media seeking: ", result);
}

int SeekableUMCReader::readNextPacket()
{
    using namespace seekable_umc_reader;
    int pause = firstRetryMs, waited = 0;

    for (;;)
    {
        const auto result = av_read_frame (format, packet);

        if (result != AVERROR (EAGAIN))
            return result;

        if (waited >= retryBudgetMs)
            return result;

        std::this_thread::sleep_for (std::chrono::milliseconds (pause));
        waited += pause;
        pause = std::min (pause * 2, longestRetryMs);
    }
}

int SeekableUMCReader::receiveFrame()
{
    const auto result = avcodec_receive_frame (codec, frame);

    if (result < 0)
        return result;

    const auto frames = frame->nb_samples;

    // The converter was set up for the track's format: a frame in any other is undecodable here.
    if (frame->format != resamplerInputFormat || frame->ch_layout.nb_channels != (int) numChannels
        || frame->sample_rate != (int) sampleRate || frames < 0)
    {
        av_frame_unref (frame);
        return AVERROR_INVALIDDATA;
    }

    const auto timestamp = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;

    if (timestamp != AV_NOPTS_VALUE && ! positionKnown)
        decodePosition = av_rescale_q (timestamp - streamStart,
                                       format->streams[streamIndex]->time_base, AVRational { 1, (int) sampleRate });

    positionKnown = true;

    for (auto& channel : leftover.channels)
        if ((int) channel.size() < frames)
            channel.resize ((size_t) frames);

    uint8_t* planes[AV_NUM_DATA_POINTERS] = {};

    for (size_t c = 0; c < leftover.channels.size() && c < AV_NUM_DATA_POINTERS; ++c)
        planes[c] = reinterpret_cast<uint8_t*> (leftover.channels[c].data());

    const auto converted = swr_convert (resampler, planes, frames, const_cast<const uint8_t**> (frame->extended_data), frames);
    av_frame_unref (frame);

    if (converted < 0)
        return converted;

    // Frames before the track's start (encoder priming) have negative positions and are never served.
    leftover.position = decodePosition;
    leftover.count = converted;
    decodePosition += converted;
    return 0;
}

int SeekableUMCReader::decodeNextFrame()
{
    for (;;)
    {
        auto result = receiveFrame();

        if (result == 0)
            return 1;

        if (result == AVERROR_EOF)
            return 0;

        if (result != AVERROR (EAGAIN))
            return fail ("Media decoding: ", result) ? 1 : -1;

        if (draining)
            return 0;

        result = readNextPacket();

        if (result == AVERROR_EOF)
        {
            draining = true;
            avcodec_send_packet (codec, nullptr);
            continue;
        }

        if (result < 0)
            return fail ("Media reading: ", result) ? 1 : -1;

        if (packet->stream_index == streamIndex)
            result = avcodec_send_packet (codec, packet);

        av_packet_unref (packet);

        if (result < 0 && result != AVERROR (EAGAIN))
            return fail ("Media decoding: ", result) ? 1 : -1;
    }
}

bool SeekableUMCReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                     juce::int64 startSampleInFile, int numSamples)
{
    const ombra::ReadRange range (startSampleInFile, numSamples, lengthInSamples);
    range.writeSilences (destChannels, numDestChannels, startOffsetInDestBuffer);

    if (range.decoded <= 0)
        return true;

    if (codec == nullptr)
    {
        range.silenceFrom (destChannels, numDestChannels, startOffsetInDestBuffer, 0);
        return false;
    }

    const bool continues = range.position == endPosition
                        && (leftover.contains (range.position) || leftover.position + leftover.count == range.position);

    if (! continues && ! seekTo (range.position))
    {
        endPosition = -1;
        range.silenceFrom (destChannels, numDestChannels, startOffsetInDestBuffer, 0);
        return false;
    }

    int done = 0;

    while (done < range.decoded)
    {
        const auto wanted = range.position + done;

        if (leftover.contains (wanted))
        {
            const auto from = (int) (wanted - leftover.position);
            const auto n = std::min (range.decoded - done, leftover.count - from);

            for (int c = 0; c < numDestChannels; ++c)
                if (destChannels[c] != nullptr)
                    std::copy_n (leftover.channels[(size_t) std::min (c, (int) numChannels - 1)].data() + from, n,
                                 reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer + range.leading + done);

            done += n;
            continue;
        }

        if (leftover.count > 0 && leftover.position > wanted)
        {
            // The track has a gap here (or starts late): silence up to its next decoded sample.
            const auto n = (int) std::min<juce::int64> (range.decoded - done, leftover.position - wanted);

            for (int c = 0; c < numDestChannels; ++c)
                if (destChannels[c] != nullptr)
                    std::fill_n (reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer + range.leading + done, n, 0.0f);

            done += n;
            continue;
        }

        const auto decoded = decodeNextFrame();

        if (decoded < 0)
        {
            endPosition = -1;
            range.silenceFrom (destChannels, numDestChannels, startOffsetInDestBuffer, done);
            return false;
        }

        if (decoded == 0)
        {
            // The track ended before its announced length.
            range.silenceFrom (destChannels, numDestChannels, startOffsetInDestBuffer, done);
            done = range.decoded;
        }
    }

    endPosition = range.position + done;
    return true;
}

SeekableUMCAudioFormat::SeekableUMCAudioFormat()
    : ReadOnlyAudioFormat (seekable_umc_reader::formatName,
                           juce::StringArray (".aac", ".m4a", ".mp4", ".ogg", ".oga", "", "", "", "", ""), { 16 })
{
    // Failures reach the user as the readers' error texts, not as console output.
    av_log_set_level (AV_LOG_FATAL);
}

juce::AudioFormatReader* SeekableUMCAudioFormat::createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails)
{
    auto reader = std::make_unique<SeekableUMCReader> (stream);
    const bool opened = reader->sampleRate > 0 && reader->lengthInSamples > 0;
    return handOver (std::move (reader), opened, deleteStreamIfOpeningFails, seekable_umc_reader::lastOpeningError);
}

juce::String SeekableUMCAudioFormat::getLastOpeningError()
{
    return seekable_umc_reader::lastOpeningError;
}

} // namespace media
