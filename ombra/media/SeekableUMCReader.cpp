#include "ombra/media/SeekableUMCReader.h"

#include "ombra/media/FfmpegInput.h"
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
// Decoding restarts this far before a sought position, so that decoders whose output depends on the
// frames before (overlapping transforms, bit reservoirs) are exact at the position itself.
constexpr juce::int64 prerollSamples = 8192;
// A demuxer that has no data yet is asked again after a growing pause, up to about two seconds.
constexpr int firstRetryMs = 1, longestRetryMs = 64, retryBudgetMs = 2000;

thread_local juce::String lastOpeningError;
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
    setError (step + FfmpegInput::errorText (averror));
    return false;
}

void SeekableUMCReader::open()
{
    const std::lock_guard<std::mutex> sl (FfmpegInput::openCloseLock());
    juce::String error;

    if ((format = FfmpegInput::open (*input, io, error)) == nullptr)
    {
        setError (error);
        return;
    }

    for (unsigned int i = 0; i < format->nb_streams && streamIndex < 0; ++i)
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            streamIndex = (int) i;

    if (streamIndex < 0)
    {
        setError ("Media opening: no sound track");
        return;
    }

    for (unsigned int i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = (int) i == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    auto* stream = format->streams[streamIndex];
    const auto* decoder = avcodec_find_decoder (stream->codecpar->codec_id);
    codec = decoder != nullptr ? avcodec_alloc_context3 (decoder) : nullptr;

    if (codec == nullptr)
    {
        setError ("Media decoder: no decoder for the sound's codec " + juce::String (avcodec_get_name (stream->codecpar->codec_id)));
        return;
    }

    int result = 0;

    if ((result = avcodec_parameters_to_context (codec, stream->codecpar)) < 0
        || (result = avcodec_open2 (codec, decoder, nullptr)) < 0)
    {
        fail ("Media decoder: ", result);
        return;
    }

    inputChannels = codec->ch_layout.nb_channels;

    if (codec->sample_rate <= 0 || inputChannels <= 0)
    {
        setError ("Media decoder: no sample rate or channels");
        return;
    }

    // A pad plays two channels: more are folded into stereo as players fold them (centre and
    // surrounds into both sides), which needs the channels' places; a file that gives none gets
    // the usual places for its count.
    AVChannelLayout input {}, output {};
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default (&input, inputChannels);
    else
        av_channel_layout_copy (&input, &codec->ch_layout);
    if (inputChannels > 2)
        output = AV_CHANNEL_LAYOUT_STEREO;
    else
        av_channel_layout_copy (&output, &input);
    const auto channels = output.nb_channels;
    result = swr_alloc_set_opts2 (&resampler, &output, AV_SAMPLE_FMT_FLTP, codec->sample_rate, &input, codec->sample_fmt,
                                  codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit (&input);
    av_channel_layout_uninit (&output);

    if (result < 0 || (result = swr_init (resampler)) < 0)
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
    const std::lock_guard<std::mutex> sl (FfmpegInput::openCloseLock());
    av_frame_free (&frame);
    av_packet_free (&packet);
    swr_free (&resampler);
    avcodec_free_context (&codec);
    FfmpegInput::close (format, io);
}

bool SeekableUMCReader::seekTo (juce::int64 position)
{
    // Demuxers that seek by searching timestamps (MPEG program streams) may land after the time
    // asked: each landing past the position is followed by a seek from further back.
    for (juce::int64 back = seekable_umc_reader::prerollSamples; back < position + seekable_umc_reader::prerollSamples; back *= 4)
    {
        if (! seekFrom (position - back))
            return false;

        if (decodeNextFrame() <= 0 || leftover.position <= position)
            return true;
    }

    return seekFrom (-1);
}

bool SeekableUMCReader::seekFrom (juce::int64 from)
{
    auto* stream = format->streams[streamIndex];
    // The target may lie before the track's start: the seek then lands on its first packet, priming included.
    const auto timestamp = streamStart + av_rescale_q (from, AVRational { 1, (int) sampleRate }, stream->time_base);

    avcodec_flush_buffers (codec);
    leftover.count = 0;
    decodePosition = 0;
    positionKnown = false;
    draining = false;
    decodingFromStart = from < 0;

    if (from < 0)
    {
        // Back at the start the decoder must be in its first state, as when the track was opened.
        avcodec_close (codec);
        const auto reopened = avcodec_parameters_to_context (codec, stream->codecpar);

        if (reopened < 0 || (reopened == 0 && avcodec_open2 (codec, avcodec_find_decoder (stream->codecpar->codec_id), nullptr) < 0))
        {
            // A closed decoder must never be used again: without one, reads give silence.
            avcodec_free_context (&codec);
            return fail ("Media decoder: ", reopened < 0 ? reopened : AVERROR_UNKNOWN);
        }
    }

    auto result = avformat_seek_file (format, streamIndex, INT64_MIN, timestamp, timestamp, AVSEEK_FLAG_BACKWARD);

    // A time before the start is refused by some demuxers (AVI, FLV); a byte seek to 0 would leave
    // them mid-header, where they skip sound: their first packet is sought instead.
    if (result < 0 && from < 0)
        result = av_seek_frame (format, streamIndex, streamStart, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);

    if (result < 0 && from < 0)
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
    if (frame->format != resamplerInputFormat || frame->ch_layout.nb_channels != inputChannels
        || frame->sample_rate != (int) sampleRate || frames < 0)
    {
        av_frame_unref (frame);
        return AVERROR_INVALIDDATA;
    }

    const auto timestamp = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;

    // After a jump into the middle, frames without a time of their own (program streams stamp
    // only some packets) cannot be placed: they are dropped until one says where it is.
    if (timestamp == AV_NOPTS_VALUE && ! positionKnown && ! decodingFromStart)
    {
        av_frame_unref (frame);
        return AVERROR (EAGAIN);
    }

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

        // A jump into a stream without packet boundaries of its own (MPEG program streams) may
        // hand the decoder a frame's tail: the decoder finds the next frame by itself.
        if (result == AVERROR_INVALIDDATA)
            continue;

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
