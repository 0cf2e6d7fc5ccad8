#include "video/media/RecorderEncoderX264.h"

#include "video/media/AvWrapper.h"
#include "video/media/ExclusiveFile.h"
#include "video/media/ThreadedScaler.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace video
{

/** One open output file. */
struct RecorderEncoderX264::Writer
{
    ~Writer()
    {
        av_frame_free (&picture);
        av_packet_free (&packet);
        avcodec_free_context (&encoder);
        if (output != nullptr)
            avio_closep (&output->pb);
        avformat_free_context (output);
    }

    bool open (const std::string& path, int frameWidth, int frameHeight);
    bool convert (const RecorderFrame& frame);
    /** Sends the frame (null: the end) and writes every packet that comes out. */
    bool encode (AVFrame* frame);

    AVFormatContext* output = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    ThreadedScaler scaler { 2 }; // one 1080p frame takes 5 to 9 ms on one core
    std::int64_t lastPts = -1;
    bool failed = false;
    bool createdFile = false;
};

bool RecorderEncoderX264::Writer::open (const std::string& path, int frameWidth, int frameHeight)
{
    // yuv420p needs even sides: an odd last column or row is left out.
    const auto width = frameWidth & ~1, height = frameHeight & ~1;
    const auto* codec = avcodec_find_encoder_by_name ("libx264");
    if (codec == nullptr || width <= 0 || height <= 0 || path.empty()
        || avformat_alloc_output_context2 (&output, nullptr, "mp4", nullptr) < 0)
        return false;
    encoder = avcodec_alloc_context3 (codec);
    stream = avformat_new_stream (output, nullptr);
    picture = av_frame_alloc();
    packet = av_packet_alloc();
    if (encoder == nullptr || stream == nullptr || picture == nullptr || packet == nullptr)
        return false;

    encoder->width = width;
    encoder->height = height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = { 1, 1000 };
    encoder->framerate = { frameRate, 1 };
    encoder->bit_rate = bitRateForHeight (height);
    encoder->gop_size = 2 * frameRate;
    // Frames carry their capture times, which vary: without B-frames every frame is stored in
    // capture order and its decoding time is its own time.
    encoder->max_b_frames = 0;
    encoder->thread_count = 2;
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set (encoder->priv_data, "profile", "main", 0);
    av_opt_set (encoder->priv_data, "preset", "veryfast", 0);
    if (avcodec_open2 (encoder, codec, nullptr) < 0 || avcodec_parameters_from_context (stream->codecpar, encoder) < 0)
        return false;
    stream->time_base = encoder->time_base;

    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = width;
    picture->height = height;
    if (av_frame_get_buffer (picture, 0) < 0)
        return false;

    if (! scaler.prepare ({ width, height, AV_PIX_FMT_BGRA }, { width, height, AV_PIX_FMT_YUV420P }, SWS_BILINEAR))
        return false;

    // The file is made here, exclusively: never through a name someone else placed.
    if (! exclusive_file::create (juce::File (path)))
        return false;
    createdFile = true;
    const auto url = "file:" + path;
    return avio_open (&output->pb, url.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header (output, nullptr) >= 0;
}

bool RecorderEncoderX264::Writer::convert (const RecorderFrame& frame)
{
    if (frame.pixels == nullptr || frame.width < encoder->width || frame.height < encoder->height
        || frame.rowBytes < frame.width * 4 || av_frame_make_writable (picture) < 0)
        return false;
    // The store's block is converted where it lies: it stays the store's.
    return scaler.convert (frame.pixels, frame.rowBytes, (std::size_t) frame.rowBytes * (std::size_t) frame.height, *picture);
}

bool RecorderEncoderX264::Writer::encode (AVFrame* frame)
{
    if (avcodec_send_frame (encoder, frame) < 0)
        return false;
    for (;;)
    {
        const auto result = avcodec_receive_packet (encoder, packet);
        if (result == AVERROR (EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        packet->stream_index = stream->index;
        packet->duration = frameMs;
        av_packet_rescale_ts (packet, encoder->time_base, stream->time_base);
        if (av_interleaved_write_frame (output, packet) < 0)
            return false; // the packet is unreferenced either way
    }
}

RecorderEncoderX264::RecorderEncoderX264()
{
    AvWrapper::getInstance(); // FFmpeg's log lines stay off standard error
}
RecorderEncoderX264::~RecorderEncoderX264() = default;

int RecorderEncoderX264::bitRateForHeight (int height) noexcept
{
    struct Row { int height, bitsPerSecond; };
    static constexpr Row rows[] { { 240, 576000 },   { 360, 896000 },   { 432, 1088000 },  { 480, 1536000 },
                                  { 576, 2176000 },  { 720, 3072000 },  { 1080, 4992000 }, { 1440, 8000000 } };
    for (const auto& row : rows)
        if (height <= row.height)
            return row.bitsPerSecond;
    return 16000000; // 2160 lines: four times the pixels of 1080
}

bool RecorderEncoderX264::open (const std::string& path, int width, int height)
{
    writer.reset();
    auto opened = std::make_unique<Writer>();
    if (! opened->open (path, width, height))
    {
        const bool madeFile = opened->createdFile;
        opened.reset();
        if (madeFile)
            juce::File (path).deleteFile();
        return false;
    }
    writer = std::move (opened);
    lastTimestamp = 0.0;
    return true;
}

bool RecorderEncoderX264::writeFrame (const RecorderFrame& frame, std::int64_t timestampMs, std::uint32_t)
{
    if (writer == nullptr || writer->failed)
        return false;
    // A file's first frame starts it (it shows from the take's start until the next frame, as the
    // sound runs from there); later times must rise, by a millisecond at least.
    const auto pts = writer->lastPts < 0 ? 0 : std::max (timestampMs, writer->lastPts + 1);
    return writer->convert (frame) && encodePicture (pts);
}

bool RecorderEncoderX264::encodePicture (std::int64_t pts)
{
    writer->picture->pts = pts;
    if (! writer->encode (writer->picture))
    {
        writer->failed = true;
        return false;
    }
    writer->lastPts = pts;
    lastTimestamp = (double) pts;
    return true;
}

bool RecorderEncoderX264::finish (std::int64_t endMs)
{
    if (writer == nullptr)
        return false;
    // The picture stands still until the end (a renderer that drew nothing for a while): its last
    // frame is shown again a frame before the end, so that the stream lasts as long as the take.
    if (! writer->failed && writer->lastPts >= 0 && endMs - frameMs > writer->lastPts)
        encodePicture (endMs - frameMs);
    auto done = std::move (writer);
    auto ok = ! done->failed && done->encode (nullptr);
    ok = av_write_trailer (done->output) >= 0 && ok;
    ok = avio_closep (&done->output->pb) >= 0 && ok;
    return ok;
}

} // namespace video
