/*
 * Encodes float audio with FFmpeg and writes the result into a JUCE output stream. UMCWriter is
 * the JUCE side and hands all the work to its Codec, which collects samples into frames, sends
 * them to the encoder, and passes the packets to the muxer, whose bytes reach the stream through
 * two callbacks. The order is fixed: open writes the header, add may run many times, finish writes
 * the end once. The stream has to outlive the Codec's last write.
 */
#include "ombra/rec/UMCWriter.h"

// FFmpeg's headers are plain C, so the linkage has to be given here for the calls to link.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace media
{

namespace umc_writer
{
constexpr int ioBufferSize = 32768;
constexpr int defaultBitRate = 128000;

// FFmpeg expects the number of bytes taken or a negative error code, whereas the JUCE stream only
// reports success or failure.
int writeToStream (void* opaque, uint8_t* data, int size)
{
    return static_cast<juce::OutputStream*> (opaque)->write (data, (size_t) size) ? size : AVERROR (EIO);
}

int64_t seekStream (void* opaque, int64_t offset, int whence)
{
    auto* stream = static_cast<juce::OutputStream*> (opaque);
    // FFmpeg may add the force flag to whence, so it is masked off before the modes are compared.
    const auto mode = whence & ~AVSEEK_FORCE;
    // FFmpeg uses this mode to ask for the stream's size, which an output stream cannot tell; -1
    // means not supported.
    if (mode == AVSEEK_SIZE)
        return -1;
    const auto target = mode == SEEK_CUR ? stream->getPosition() + offset : offset;
    if (mode != SEEK_SET && mode != SEEK_CUR)
        return -1;
    return target >= 0 && stream->setPosition (target) ? target : -1;
}
} // namespace umc_writer

/** The FFmpeg encoder, muxer and output context of one writer. */
class UMCWriter::Codec
{
public:
    // Also cleans up after an open that failed halfway: the FFmpeg free functions used here accept
    // pointers that are still null.
    ~Codec()
    {
        av_frame_free (&frame);
        av_packet_free (&packet);
        avcodec_free_context (&encoder);
        if (muxer != nullptr)
        {
            // The buffer is freed through the context because FFmpeg may have replaced the one
            // passed in. Neither freeing io nor freeing the muxer releases it.
            if (io != nullptr)
                av_freep (&io->buffer);
            avio_context_free (&io);
            avformat_free_context (muxer);
        }
    }

    // Sets up encoder, output context, track and header in that order. On false the object is only
    // fit to be destroyed, and headerWritten stays false so that finish writes nothing.
    bool open (bool mp3, juce::OutputStream& stream, int sampleRate, int numChannels, int bitRate)
    {
        const auto* codec = mp3 ? avcodec_find_encoder_by_name ("libmp3lame") : avcodec_find_encoder (AV_CODEC_ID_AAC);
        if (codec == nullptr || avformat_alloc_output_context2 (&muxer, nullptr, mp3 ? "mp3" : "mp4", nullptr) < 0)
            return false;

        encoder = avcodec_alloc_context3 (codec);
        if (encoder == nullptr)
            return false;
        encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        encoder->sample_rate = sampleRate;
        encoder->bit_rate = bitRate > 0 ? bitRate : umc_writer::defaultBitRate;
        // One tick is one sample, so timestamps are plain sample counts.
        encoder->time_base = { 1, sampleRate };
        av_channel_layout_default (&encoder->ch_layout, numChannels);
        // Some containers keep the codec's setup data in their header instead of in the packets.
        // The encoder must know this before it is opened.
        if ((muxer->oformat->flags & AVFMT_GLOBALHEADER) != 0)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2 (encoder, codec, nullptr) < 0)
            return false;

        auto* ioBuffer = static_cast<unsigned char*> (av_malloc (umc_writer::ioBufferSize));
        io = avio_alloc_context (ioBuffer, umc_writer::ioBufferSize, 1, &stream, nullptr, umc_writer::writeToStream,
                                 umc_writer::seekStream);
        if (io == nullptr)
        {
            // Without a context nothing else owns the buffer, so the destructor would not free it.
            av_free (ioBuffer);
            return false;
        }
        // Lets the muxer go back and fill in fields whose values are known only at the end.
        io->seekable = AVIO_SEEKABLE_NORMAL;
        muxer->pb = io;

        auto* track = avformat_new_stream (muxer, nullptr);
        if (track == nullptr || avcodec_parameters_from_context (track->codecpar, encoder) < 0)
            return false;
        // This is only a proposal: writing the header may choose another time base, which is why
        // receivePackets reads it back from the stream.
        track->time_base = encoder->time_base;

        frame = av_frame_alloc();
        packet = av_packet_alloc();
        // An encoder without a fixed frame size reports 0, and the fallback is used.
        frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1152;
        if (frame == nullptr || packet == nullptr || ! prepareFrame() || avformat_write_header (muxer, nullptr) < 0)
            return false;
        headerWritten = true;
        return true;
    }

    /** Queues planar samples, encoding each full frame. */
    bool add (const float* const* channels, int numSamples)
    {
        for (int done = 0; done < numSamples;)
        {
            // Takes what is left of the block or what still fits the frame, whichever is less.
            // With a frameSize of 1024 and 1000 samples filled, a block of 100 is split into 24,
            // which completes the frame, and 76, which start the next.
            const auto count = juce::jmin (numSamples - done, frameSize - filled);
            for (int ch = 0; ch < encoder->ch_layout.nb_channels; ++ch)
                juce::FloatVectorOperations::copy (reinterpret_cast<float*> (frame->data[ch]) + filled, channels[ch] + done, count);
            filled += count;
            done += count;
            if (filled == frameSize && ! sendFrame (frameSize))
                return false;
        }
        return true;
    }

    /** Encodes the partial last frame, drains the encoder and writes the container's end. */
    bool finish()
    {
        if (! headerWritten)
            return false;
        // Each later step stands before "&& ok", so it runs even after an earlier failure and the
        // file is ended as far as possible, while one failure still makes the result false.
        auto ok = filled == 0 || sendFrame (filled);
        // A null frame tells the encoder that no more input follows, so it releases the packets it
        // was holding back.
        ok = avcodec_send_frame (encoder, nullptr) >= 0 && receivePackets() && ok;
        ok = av_write_trailer (muxer) >= 0 && ok;
        // Pushes the bytes left in the I/O buffer into the stream; freeing the context would not
        // write them.
        avio_flush (io);
        return ok;
    }

    int getBitRate() const noexcept { return (int) encoder->bit_rate; }
    bool isMP3() const noexcept { return encoder->codec_id == AV_CODEC_ID_MP3; }

private:
    AVFormatContext* muxer = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* encoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int frameSize = 0, filled = 0;
    int64_t nextPts = 0;
    bool headerWritten = false;

    bool prepareFrame()
    {
        // Format, sample count and channel layout must be set first, as FFmpeg sizes the buffer
        // from them.
        frame->format = encoder->sample_fmt;
        frame->nb_samples = frameSize;
        return av_channel_layout_copy (&frame->ch_layout, &encoder->ch_layout) >= 0 && av_frame_get_buffer (frame, 0) >= 0;
    }

    bool sendFrame (int numSamples)
    {
        frame->nb_samples = numSamples;
        // The timestamp is the number of samples sent before this frame: with full frames of 1024
        // the third one gets 2048.
        frame->pts = nextPts;
        nextPts += numSamples;
        filled = 0;
        const auto sent = avcodec_send_frame (encoder, frame) >= 0 && receivePackets();
        // The encoder may keep a reference to the frame's buffer: give the next frame its own.
        av_frame_unref (frame);
        // Unreferencing also cleared the frame's settings, so they are set again even when sending
        // failed; add and finish rely on a usable frame.
        return prepareFrame() && sent;
    }

    bool receivePackets()
    {
        for (;;)
        {
            const auto result = avcodec_receive_packet (encoder, packet);
            // Both results are normal ends: the encoder wants more input, or it has been drained
            // completely.
            if (result == AVERROR (EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            packet->stream_index = 0;
            // Converts from sample ticks to the container's time base; without it the durations
            // would be wrong wherever the two differ.
            av_packet_rescale_ts (packet, encoder->time_base, muxer->streams[0]->time_base);
            // Takes over the packet's data and leaves the packet blank, so the same one can be
            // reused in the next round.
            if (av_interleaved_write_frame (muxer, packet) < 0)
                return false;
        }
    }
};

std::unique_ptr<UMCWriter> UMCWriter::create (const juce::String& formatName, juce::OutputStream* stream, double sampleRate,
                                              int numChannels, int bitsPerSample, int bitRate)
{
    if (stream == nullptr || numChannels < 1 || numChannels > 2 || sampleRate <= 0)
        return {};

    auto codec = std::make_unique<Codec>();
    // On failure the Codec is destroyed here and no writer exists, so the stream is not deleted.
    if (! codec->open (formatName == mp3Name, *stream, juce::roundToInt (sampleRate), numChannels, bitRate))
        return {};

    // The constructor is private, which rules out make_unique. From here on the base class owns
    // the stream.
    return std::unique_ptr<UMCWriter> (new UMCWriter (formatName, stream, sampleRate, numChannels, bitsPerSample, std::move (codec)));
}

UMCWriter::UMCWriter (const juce::String& formatName, juce::OutputStream* stream, double rate, int numChannels,
                      int bits, std::unique_ptr<Codec> openedCodec)
    : juce::AudioFormatWriter (stream, formatName, rate, (unsigned int) numChannels, (unsigned int) bits),
      codec (std::move (openedCodec))
{
    usesFloatingPointData = true;
    ++liveInstances;
}

UMCWriter::~UMCWriter()
{
    // The base class deletes the stream after this body, so the file's end has to be written and
    // the Codec released before that.
    finish();
    codec.reset();
    --liveInstances;
}

bool UMCWriter::finish()
{
    // The stored answer keeps the destructor from ending the file a second time after an explicit
    // call.
    if (! finished.has_value())
        finished = codec->finish();
    return *finished;
}

bool UMCWriter::write (const int** samplesToWrite, int numSamples)
{
    samplesEncoded += numSamples;
    // JUCE passes samples as int pointers whatever their type; since usesFloatingPointData is set,
    // they really point to floats.
    return codec->add (reinterpret_cast<const float* const*> (samplesToWrite), numSamples);
}

int UMCWriter::getBitRate() const noexcept
{
    return codec->getBitRate();
}

bool UMCWriter::isMP3() const noexcept
{
    return codec->isMP3();
}

} // namespace media
