#include "remote_media/ffmpegutils/FfmpegAudioFormatReader.h"

#include "ombra/media/FfmpegInput.h"
#include "ombra/media/ReadRange.h"
#include "remote_media/ffmpegutils/AvWrapper.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace ffmpegutils
{

namespace ffmpeg_audio_format_reader
{
constexpr int ioBufferSize = 262144;
// Decoding restarts this far before a sought position: decoders whose output depends on earlier
// frames (overlapping transforms, an MP3 bit reservoir) are then exact at the position itself.
constexpr juce::int64 prerollSamples = 8192;
constexpr int silentRate = 44100;

void silence (int* const* destChannels, int numDestChannels, int offset, int count)
{
    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            std::fill_n (destChannels[c] + offset, count, 0);
}

juce::int64 toSamples (int64_t duration, AVRational timeBase, int rate)
{
    return av_rescale_q (duration, timeBase, AVRational { 1, rate });
}
} // namespace ffmpeg_audio_format_reader

FfmpegAudioFormatReader::FfmpegAudioFormatReader (juce::InputStream* stream) : juce::AudioFormatReader (stream, formatName)
{
    bitsPerSample = 16;
    usesFloatingPointData = true;
    sampleRate = 0;
    numChannels = 0;
    lengthInSamples = 0;

    // The whole opening is one step for the other FFmpeg users of the process.
    const juce::ScopedLock sl (AvWrapper::getSharedLock());
    opened = open() && analyse();
}

FfmpegAudioFormatReader::~FfmpegAudioFormatReader()
{
    auto& wrapper = *AvWrapper::getInstance();
    swr_free (&resampler);
    av_packet_free (&packet);
    wrapper.freeFrame (&frame);
    wrapper.freeCodec (&codec);
    wrapper.closeInput (&format);

    if (io != nullptr)
    {
        av_freep (&io->buffer);
        avio_context_free (&io);
    }
}

bool FfmpegAudioFormatReader::open()
{
    using namespace ffmpeg_audio_format_reader;
    auto* buffer = static_cast<unsigned char*> (av_malloc (ioBufferSize));
    io = buffer != nullptr
           ? avio_alloc_context (buffer, ioBufferSize, 0, input, media::FfmpegInput::readFromStream, nullptr, media::FfmpegInput::seekInStream)
           : nullptr;
    format = avformat_alloc_context();
    packet = av_packet_alloc();
    frame = AvWrapper::getInstance()->allocFrame();

    if (io == nullptr || format == nullptr || packet == nullptr || frame == nullptr)
    {
        if (io == nullptr)
            av_free (buffer);

        return false;
    }

    io->seekable = input->getTotalLength() >= 0 ? AVIO_SEEKABLE_NORMAL : 0;
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return AvWrapper::getInstance()->openInput (&format, nullptr) == 0;
}

bool FfmpegAudioFormatReader::analyse()
{
    if (AvWrapper::getInstance()->findStreamInfo (format) < 0 || format->nb_streams == 0)
        return false;

    for (unsigned int i = 0; i < format->nb_streams; ++i)
    {
        const auto type = format->streams[i]->codecpar->codec_type;

        if (type == AVMEDIA_TYPE_AUDIO && audioStream < 0)
            audioStream = (int) i;
        else if (type == AVMEDIA_TYPE_VIDEO && videoStream < 0)
            videoStream = (int) i;

        format->streams[i]->discard = AVDISCARD_ALL;
    }

    if (audioStream < 0 && videoStream < 0)
        return false;

    if (audioStream >= 0 && format->streams[audioStream]->codecpar->ch_layout.nb_channels > 0
        && format->streams[audioStream]->codecpar->sample_rate > 0)
        return useSoundTrack();

    useSilence();
    return lengthInSamples > 0;
}

juce::int64 FfmpegAudioFormatReader::soundTrackLength()
{
    using ffmpeg_audio_format_reader::toSamples;
    const auto rate = (int) sampleRate;

    for (const auto index : { audioStream, videoStream })
    {
        const auto* stream = format->streams[index < 0 ? 0 : index];

        if (index < 0 || stream->duration <= 0)
            continue;

        auto length = toSamples (stream->duration, stream->time_base, rate);

        // The MP3 reader counts the encoder's delay, which the decoder drops, in the duration and
        // marks it as the start time.
        if (index == audioStream && std::strcmp (format->iformat->name, "mp3") == 0 && stream->start_time > 0)
            length -= toSamples (stream->start_time, stream->time_base, rate);

        return length;
    }

    if (format->duration > 0)
        return toSamples (format->duration, AV_TIME_BASE_Q, rate);

    return av_rescale (estimatedLengthMs (audioStream), rate, 1000);
}

juce::int64 FfmpegAudioFormatReader::soundStartOverPicture (const AVStream& measured) const
{
    constexpr int64_t leastOffset = 50;

    if (audioStream < 0 || videoStream < 0)
        return 0;

    const auto& sound = *format->streams[audioStream];
    const auto& picture = *format->streams[videoStream];

    if (sound.start_time == AV_NOPTS_VALUE || picture.start_time == AV_NOPTS_VALUE)
        return 0;

    const auto offset = sound.start_time - av_rescale_q (picture.start_time, picture.time_base, sound.time_base);
    return offset >= leastOffset ? av_rescale_q (offset, sound.time_base, measured.time_base) : 0;
}

juce::int64 FfmpegAudioFormatReader::estimatedLengthMs (int index)
{
    auto& wrapper = *AvWrapper::getInstance();
    const auto& measured = *format->streams[index];

    for (unsigned int i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = (int) i == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    // The sound's last packets lie near the end of the file: what comes before need not be read.
    if (index == audioStream)
        wrapper.seekFrame (format, -1, avio_size (format->pb) / 10 * 9, AVSEEK_FLAG_BYTE);

    const auto offset = soundStartOverPicture (measured);
    juce::int64 endMs = 0;

    while (wrapper.readFrame (format, packet) >= 0)
    {
        if (packet->stream_index == index && packet->dts != AV_NOPTS_VALUE)
            endMs = av_rescale_q (std::max<int64_t> (0, packet->dts + packet->duration - 1) - offset, measured.time_base,
                                  AVRational { 1, 1000 });

        av_packet_unref (packet);
    }

    for (unsigned int i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = (int) i == audioStream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    inputAtStart = false;
    return endMs;
}

bool FfmpegAudioFormatReader::useSoundTrack()
{
    auto* stream = format->streams[audioStream];
    stream->discard = AVDISCARD_DEFAULT;
    const auto* parameters = stream->codecpar;
    sampleRate = parameters->sample_rate;
    numChannels = (unsigned int) juce::jmin (parameters->ch_layout.nb_channels, 2);
    lengthInSamples = soundTrackLength();
    streamStart = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

    if (lengthInSamples < 1)
        return false;

    if (openDecoder())
    {
        // Read from the start, the first frame is sample 0; an input read away from it is sought back.
        positionKnown = true;
        nextPosition = inputAtStart ? 0 : -1;
        return true;
    }

    std::fputs ("Unsupported codec!\n", stderr);
    noAudio = true;
    return true;
}

bool FfmpegAudioFormatReader::openDecoder()
{
    auto& wrapper = *AvWrapper::getInstance();
    const auto* parameters = format->streams[audioStream]->codecpar;
    const auto* decoder = wrapper.findDecoder (parameters->codec_id);
    wrapper.freeCodec (&codec);

    if (decoder != nullptr && (codec = avcodec_alloc_context3 (decoder)) != nullptr
        && avcodec_parameters_to_context (codec, parameters) >= 0 && wrapper.openCodec (codec, decoder, nullptr) >= 0)
        return true;

    wrapper.freeCodec (&codec);
    return false;
}

void FfmpegAudioFormatReader::useSilence()
{
    using namespace ffmpeg_audio_format_reader;
    noAudio = true;
    sampleRate = silentRate;
    numChannels = 2;

    if (format->duration <= 0)
    {
        lengthInSamples = videoStream >= 0 ? av_rescale (estimatedLengthMs (videoStream), silentRate, 1000) : 0;
        return;
    }

    lengthInSamples = toSamples (format->duration, AV_TIME_BASE_Q, silentRate);

    if (videoStream < 0)
        return;

    // The last picture starts one frame before the end of the file.
    const auto rate = format->streams[videoStream]->avg_frame_rate;

    if (rate.num > 0 && rate.den > 0)
        lengthInSamples -= av_rescale (silentRate, rate.den, rate.num);
}

bool FfmpegAudioFormatReader::seekTo (juce::int64 position)
{
    auto& wrapper = *AvWrapper::getInstance();
    auto* stream = format->streams[audioStream];
    const auto from = position - ffmpeg_audio_format_reader::prerollSamples;

    wrapper.flushBuffers (codec);
    pending.count = 0;
    draining = false;
    readFailed = false;

    if (from <= 0)
    {
        // From the very start, as when the file was opened, with a decoder in its first state (one
        // that trims its priming does so only then): the first frame is sample 0, whatever its
        // timestamp says (the trimmed frame keeps the untrimmed time).
        if (! openDecoder())
            return false;

        positionKnown = true;
        decodePosition = 0;
        // The first packets (priming) may lie before the track's start time: aim a second earlier.
        const auto start = std::min<juce::int64> (streamStart, 0);
        const auto earlier = start - av_rescale_q (1, AVRational { 1, 1 }, stream->time_base);
        return wrapper.seekFrame (format, audioStream, earlier, AVSEEK_FLAG_BACKWARD) >= 0
            || wrapper.seekFrame (format, audioStream, start, AVSEEK_FLAG_BACKWARD) >= 0
            || wrapper.seekFrame (format, audioStream, start, AVSEEK_FLAG_ANY) >= 0;
    }

    positionKnown = false;
    const auto timestamp = streamStart + av_rescale_q (from, AVRational { 1, (int) sampleRate }, stream->time_base);
    return wrapper.seekFrame (format, audioStream, timestamp, AVSEEK_FLAG_ANY) >= 0
        || wrapper.seekFrame (format, audioStream, timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
}

bool FfmpegAudioFormatReader::prepareResampler()
{
    if (resampler != nullptr && frame->format == resamplerFormat && frame->ch_layout.nb_channels == resamplerChannels)
        return true;

    swr_free (&resampler);
    AVChannelLayout in {};

    // A frame whose layout does not describe its channel count gets the usual layout of that count.
    if (av_channel_layout_check (&frame->ch_layout) != 0)
        av_channel_layout_copy (&in, &frame->ch_layout);
    else
        av_channel_layout_default (&in, frame->ch_layout.nb_channels);

    AVChannelLayout out {};
    av_channel_layout_default (&out, (int) numChannels);
    const auto made = swr_alloc_set_opts2 (&resampler, &out, AV_SAMPLE_FMT_S16, frame->sample_rate, &in,
                                           (AVSampleFormat) frame->format, frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit (&in);
    av_channel_layout_uninit (&out);

    if (made < 0 || swr_init (resampler) < 0)
    {
        swr_free (&resampler);
        return false;
    }

    resamplerFormat = frame->format;
    resamplerChannels = frame->ch_layout.nb_channels;
    return true;
}

bool FfmpegAudioFormatReader::convertFrame()
{
    const auto frames = frame->nb_samples;

    // A frame at another rate than the track's would be heard at the wrong speed.
    if (frames <= 0 || frame->sample_rate != (int) sampleRate || ! prepareResampler())
        return false;

    const auto timestamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;

    if (timestamp != AV_NOPTS_VALUE && ! positionKnown)
        decodePosition = ffmpeg_audio_format_reader::toSamples (timestamp - streamStart,
                                                                format->streams[audioStream]->time_base, (int) sampleRate);

    positionKnown = true;
    pending.samples.resize ((size_t) frames * numChannels);
    auto* out = reinterpret_cast<uint8_t*> (pending.samples.data());
    const auto converted = swr_convert (resampler, &out, frames, const_cast<const uint8_t**> (frame->extended_data), frames);

    if (converted < 0)
        return false;

    // Samples before the track's start (encoder priming) have negative positions and are never served.
    pending.position = decodePosition;
    pending.count = converted;
    decodePosition += converted;
    return true;
}

FfmpegAudioFormatReader::Decoded FfmpegAudioFormatReader::decodeNextFrame()
{
    auto& wrapper = *AvWrapper::getInstance();

    for (;;)
    {
        auto result = avcodec_receive_frame (codec, frame);

        if (result == 0)
        {
            const auto converted = convertFrame();
            av_frame_unref (frame);

            if (converted)
                return Decoded::frame;

            continue; // a frame that cannot be converted is left out, as a damaged packet is
        }

        if (result == AVERROR_EOF || (result == AVERROR (EAGAIN) && draining))
            return Decoded::end;

        if (result != AVERROR (EAGAIN))
            return Decoded::failure;

        result = wrapper.readFrame (format, packet);

        if (result < 0)
        {
            readFailed = result != AVERROR_EOF;
            draining = true;
            avcodec_send_packet (codec, nullptr);
            continue;
        }

        if (packet->stream_index == audioStream)
            avcodec_send_packet (codec, packet); // a damaged packet is skipped; decoding goes on after it

        av_packet_unref (packet);
    }
}

void FfmpegAudioFormatReader::copyPending (juce::int64 from, int count, int* const* destChannels, int numDestChannels,
                                           int destOffset) const
{
    const auto channels = (int) numChannels;
    const auto* source = pending.samples.data() + (from - pending.position) * channels;

    for (int c = 0; c < numDestChannels; ++c)
    {
        if (destChannels[c] == nullptr)
            continue;

        auto* dest = reinterpret_cast<float*> (destChannels[c]) + destOffset;
        const auto* s = source + juce::jmin (c, channels - 1);

        for (int i = 0; i < count; ++i)
            dest[i] = (float) s[i * channels] * (1.0f / 32768.0f);
    }
}

bool FfmpegAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                           juce::int64 startSampleInFile, int numSamples)
{
    const ombra::ReadRange range (startSampleInFile, numSamples, lengthInSamples);
    range.writeSilences (destChannels, numDestChannels, startOffsetInDestBuffer);

    if (range.decoded <= 0)
        return true;

    if (noAudio || codec == nullptr)
    {
        // Without a decoder (none knows the codec, or it could not be made again) only silence is left.
        range.silenceFrom (destChannels, numDestChannels, startOffsetInDestBuffer, 0);
        return noAudio;
    }

    if (range.position != nextPosition && ! seekTo (range.position))
    {
        // Decoding on from wherever the input now stands would hand out samples of another place.
        nextPosition = -1;
        range.silenceFrom (destChannels, numDestChannels, startOffsetInDestBuffer, 0);
        return false;
    }

    const auto destStart = startOffsetInDestBuffer + range.leading;
    int done = 0;

    while (done < range.decoded)
    {
        const auto wanted = range.position + done;

        if (pending.contains (wanted))
        {
            const auto n = (int) juce::jmin<juce::int64> (range.decoded - done, pending.position + pending.count - wanted);
            copyPending (wanted, n, destChannels, numDestChannels, destStart + done);
            done += n;
            continue;
        }

        if (pending.count > 0 && pending.position > wanted)
        {
            // A gap in the track (or a late start): silence up to its next decoded sample.
            const auto n = (int) juce::jmin<juce::int64> (range.decoded - done, pending.position - wanted);
            ffmpeg_audio_format_reader::silence (destChannels, numDestChannels, destStart + done, n);
            done += n;
            continue;
        }

        const auto decoded = decodeNextFrame();

        if (decoded != Decoded::frame)
        {
            // The track ended before its announced length, or could not be read further.
            range.silenceFrom (destChannels, numDestChannels, startOffsetInDestBuffer, done);
            nextPosition = -1;
            return decoded == Decoded::end && ! readFailed;
        }
    }

    nextPosition = range.position + done;
    return true;
}

} // namespace ffmpegutils
