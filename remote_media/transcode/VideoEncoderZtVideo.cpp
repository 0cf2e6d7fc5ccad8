/*
 * Scales pictures, encodes them and writes the packets to a file through FFmpeg, with one
 * millisecond as the codec's time unit. Opening sets up container, stream and codec, in that
 * order, and writes the header. After that a new picture passes through the scaler into one reused
 * frame, then through the codec to the container; a repeated picture skips the scaler. Finishing
 * needs close, which drains the codec and writes the trailer, while the destructor only frees.
 */
#include "remote_media/transcode/VideoEncoderZtVideo.h"

#include "remote_media/ffmpegutils/AvWrapper.h"

#include <cstdio>
#include <cstring>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace transcode
{

namespace video_encoder
{
constexpr AVRational milliseconds { 1, 1000 };

bool complain (const char* text)
{
    std::fputs (text, stderr);
    return false;
}
} // namespace video_encoder

VideoEncoderZtVideo::~VideoEncoderZtVideo()
{
    release();
}

void VideoEncoderZtVideo::release()
{
    auto& wrapper = *ffmpegutils::AvWrapper::getInstance();
    sws_freeContext (scaler);
    scaler = nullptr;
    av_frame_free (&picture);
    av_packet_free (&packet);
    wrapper.freeCodec (&codec);

    if (context != nullptr)
    {
        // The file handle hangs on the context, so it is closed before the context is freed;
        // AVFMT_NOFILE formats have none.
        if ((context->oformat->flags & AVFMT_NOFILE) == 0)
            avio_closep (&context->pb);

        avformat_free_context (context);
        context = nullptr;
    }

    stream = nullptr;
    converted = false;
    lastTimeMs = -1;
}

bool VideoEncoderZtVideo::open (const juce::File& file, int width, int height)
{
    using video_encoder::complain;
    release();
    const auto path = file.getFullPathName();

    if (avformat_alloc_output_context2 (&context, nullptr, nullptr, path.toRawUTF8()) < 0 || context == nullptr)
        return complain ("Could not find suitable output format\n");

    if (context->oformat->video_codec == AV_CODEC_ID_NONE || ! addStream (width, height) || ! openCodec())
    {
        release();
        return false;
    }

    AVDictionary* options = nullptr;
    // The whitelist admits only local files, and the "file:" prefix below stops a colon in the
    // path from being read as a protocol name.
    av_dict_set (&options, "protocol_whitelist", "file", 0);
    const auto opened = (context->oformat->flags & AVFMT_NOFILE) != 0
                     || avio_open2 (&context->pb, ("file:" + path).toRawUTF8(), AVIO_FLAG_WRITE, nullptr, &options) >= 0;
    av_dict_free (&options);

    if (! opened)
    {
        std::fprintf (stderr, "Could not open '%s'\n", path.toRawUTF8());
        release();
        return false;
    }

    stream->start_time = 0;

    if (avformat_write_header (context, nullptr) < 0)
    {
        release();
        return complain ("Could not write the header\n");
    }

    return true;
}

bool VideoEncoderZtVideo::addStream (int width, int height)
{
    auto& wrapper = *ffmpegutils::AvWrapper::getInstance();
    // WebM slides are VP8: the container's default (VP9) takes several times as long for still pictures.
    const auto codecId = std::strcmp (context->oformat->name, "webm") == 0 ? AV_CODEC_ID_VP8 : context->oformat->video_codec;
    const auto* encoder = wrapper.findEncoder (codecId);

    if (encoder == nullptr)
        return video_encoder::complain ("codec not found\n");

    stream = wrapper.newStream (context, 0);
    codec = avcodec_alloc_context3 (encoder);

    if (stream == nullptr || codec == nullptr)
        return video_encoder::complain ("Could not alloc stream\n");

    av_dict_set (&stream->metadata, "encoder", "Zentrova Video newStream", 0);
    av_dict_set (&context->metadata, "encoder", "Zentrova Video avFormatContext", 0);

    codec->codec_id = codecId;
    codec->codec_type = AVMEDIA_TYPE_VIDEO;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    int alignedWidth = width, alignedHeight = height;
    int lineAlignments[AV_NUM_DATA_POINTERS] = {};
    avcodec_align_dimensions2 (codec, &alignedWidth, &alignedHeight, lineAlignments);
    // 4:2:0 chroma has half the width and height, so an odd size is raised to the next even one:
    // 1081 becomes 1082.
    codec->width = alignedWidth + (alignedWidth & 1);
    codec->height = alignedHeight + (alignedHeight & 1);
    codec->time_base = video_encoder::milliseconds;
    // One thread: VP8's encoding threads wait for each other by spinning, which on a busy machine
    // costs ten times the work, and still pictures gain little from them.
    codec->thread_count = 1;
    stream->time_base = video_encoder::milliseconds;

    // Such a container wants the codec's setup data in its own header, which the codec must know
    // before it is opened.
    if ((context->oformat->flags & AVFMT_GLOBALHEADER) != 0)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    return true;
}

bool VideoEncoderZtVideo::openCodec()
{
    auto& wrapper = *ffmpegutils::AvWrapper::getInstance();
    AVDictionary* options = nullptr;
    av_dict_set (&options, "quality", "realtime", 0);
    const auto opened = wrapper.openCodec (codec, codec->codec, &options) >= 0;
    av_dict_free (&options);

    if (! opened)
        return video_encoder::complain ("could not open codec\n");

    picture = av_frame_alloc();
    packet = av_packet_alloc();

    if (picture == nullptr || packet == nullptr)
        return video_encoder::complain ("Could not allocate avPicture\n");

    picture->format = codec->pix_fmt;
    picture->width = codec->width;
    picture->height = codec->height;

    if (av_frame_get_buffer (picture, 0) < 0)
        return video_encoder::complain ("Could not allocate avPicture\n");

    // The muxer writes its header from the stream's parameters, so they are copied once the codec
    // is open and before the header is written.
    return avcodec_parameters_from_context (stream->codecpar, codec) >= 0;
}

bool VideoEncoderZtVideo::convert (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // Reuses the scaler while the sizes stay the same. BGRA means four bytes a pixel, the memory
    // order of JUCE's ARGB on a little-endian machine, so the image has to be ARGB.
    scaler = sws_getCachedContext (scaler, pixels.width, pixels.height, AV_PIX_FMT_BGRA, codec->width, codec->height,
                                   codec->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);

    // The codec may still hold the last picture: write into a buffer of our own then.
    if (scaler == nullptr || av_frame_make_writable (picture) < 0)
        return false;

    const uint8_t* const planes[] = { pixels.data };
    const int strides[] = { pixels.lineStride };
    sws_scale (scaler, planes, strides, 0, pixels.height, picture->data, picture->linesize);
    converted = true;
    return true;
}

// A null frame starts the drain, after which the codec takes no more pictures.
bool VideoEncoderZtVideo::send (const AVFrame* frame)
{
    if (avcodec_send_frame (codec, frame) < 0)
        return video_encoder::complain ("error encoding frame\n");

    // One frame may yield no packet or several: EAGAIN means the codec wants more input, EOF that
    // the drain is complete, and both end the loop as success.
    for (;;)
    {
        const auto result = avcodec_receive_packet (codec, packet);

        if (result == AVERROR (EAGAIN) || result == AVERROR_EOF)
            return true;

        if (result < 0)
            return video_encoder::complain ("error encoding frame\n");

        // Writing the header may have changed the stream's time base, so the codec's times are
        // converted rather than copied.
        av_packet_rescale_ts (packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        const auto written = av_write_frame (context, packet);
        // av_write_frame leaves the packet with the caller, so it is emptied here before the
        // result is looked at.
        av_packet_unref (packet);

        if (written < 0)
            return false;
    }
}

bool VideoEncoderZtVideo::encodeFrame (const juce::Image& image, juce::int64 timeMs, int frameNumber)
{
    // The picture is converted before the time is checked, so after a refused time the picture to
    // repeat is already the new one.
    return isOpen() && image.isValid() && convert (image) && repeatFrame (timeMs, frameNumber);
}

bool VideoEncoderZtVideo::repeatFrame (juce::int64 timeMs, int frameNumber)
{
    // Two pictures at one time, or one going back, would give the player a timeline it cannot show.
    if (! isOpen() || ! converted || timeMs <= lastTimeMs)
        return false;

    picture->pts = timeMs;
    picture->coded_picture_number = frameNumber;
    picture->display_picture_number = frameNumber;

    if (! send (picture))
        return false;

    // Moves on only after a successful send; the starting value of -1 lets the first picture lie
    // at 0.
    lastTimeMs = timeMs;
    lastFrameNumber = frameNumber;
    return true;
}

bool VideoEncoderZtVideo::close()
{
    if (! isOpen())
        return false;

    const auto drained = send (nullptr);
    stream->nb_frames = lastFrameNumber + 1;
    const auto finished = av_write_trailer (context) >= 0;
    // Closing here rather than in release lets a failed final write reach the result; avio_closep
    // nulls the pointer, so release does not close the file twice.
    const auto closed = (context->oformat->flags & AVFMT_NOFILE) != 0 || avio_closep (&context->pb) >= 0;
    release();
    return drained && finished && closed;
}

} // namespace transcode
