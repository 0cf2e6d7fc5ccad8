/*
 * Works out whether a stream holds anything playable, and whether that is a still, a moving
 * picture or sound. The first bytes choose the path: an animated WebP goes to WebpAnimation,
 * everything else is opened through FfmpegInput and judged by its streams' parameters. Packets are
 * counted only for picture containers, where the parameters do not tell a still from an animation.
 * The FFmpeg path holds openCloseLock from opening to closing, so such probes run one at a time.
 */
#include "ombra/media/MediaProbe.h"

#include "ombra/media/FfmpegInput.h"
#include "ombra/media/WebpAnimation.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cmath>

namespace media
{

namespace media_probe
{
/** Containers of pictures: one packet is a still, more are an animation. */
bool isPictureContainer (const char* name)
{
    // FFmpeg names its single-picture demuxers after the format, as in "png_pipe", so the ending
    // covers them all.
    const juce::String text (name);
    return text.endsWith ("_pipe") || text == "image2" || text == "gif" || text == "apng";
}

// FFmpeg presents cover art as a video stream; without this test a song with a cover would count
// as a video.
bool isCoverPicture (const AVStream& stream)
{
    return (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
}

/** Frames of a picture container: their count (up to a bound) and the time they last, which
    animated pictures (APNG) often do not declare. */
struct Frames
{
    int count = 0;
    double seconds = 0.0;
};

// Reads the packets without decoding them and leaves the context at their end, so nothing may
// expect to read from the start afterwards.
Frames scanFrames (AVFormatContext& format, int streamIndex)
{
    // Far more than any animation a performer brings; a hostile file is not read for ever.
    constexpr int maxPackets = 100000;
    const auto timeBase = av_q2d (format.streams[streamIndex]->time_base);
    auto* packet = av_packet_alloc();
    Frames frames;

    for (int reads = 0; packet != nullptr && reads < maxPackets && av_read_frame (&format, packet) >= 0; ++reads)
    {
        if (packet->stream_index == streamIndex)
        {
            ++frames.count;

            // The latest end of a packet counts, not the sum of durations: with a time base of
            // 1/100, a last packet at 90 lasting 10 gives 1.0 second.
            if (packet->pts != AV_NOPTS_VALUE)
                frames.seconds = std::max (frames.seconds, (double) (packet->pts + std::max<int64_t> (packet->duration, 0)) * timeBase);
        }

        av_packet_unref (packet);
    }

    av_packet_free (&packet);
    frames.seconds = std::isfinite (frames.seconds) ? frames.seconds : 0.0;
    return frames;
}

double secondsOf (const AVFormatContext& format)
{
    // The container's duration is in units of AV_TIME_BASE, so 2500000 is 2.5 seconds. An unknown
    // duration is negative and falls out with the test for more than 0.
    double longest = format.duration > 0 ? (double) format.duration / AV_TIME_BASE : 0.0;

    for (unsigned int i = 0; i < format.nb_streams; ++i)
    {
        const auto& stream = *format.streams[i];

        // Stream durations count in the stream's own time base, and the longest one wins, so sound
        // that outlasts the picture is not cut off.
        if (stream.duration > 0 && ! isCoverPicture (stream))
            longest = std::max (longest, (double) stream.duration * av_q2d (stream.time_base));
    }

    return std::isfinite (longest) ? longest : 0.0;
}

/** An animated WebP, which FFmpeg's WebP decoder does not take: libwebp's demuxer reads its
    frame table. One frame or many, it has times of its own and plays as a clip. */
void describeAnimatedWebp (juce::InputStream& stream, MediaProbe& probe)
{
    probe.container = "webp";
    juce::MemoryBlock bytes;
    const auto length = stream.getTotalLength();

    if (length > WebpAnimation::maxFileBytes)
    {
        probe.problem = "The animation's file is larger than " + juce::String (WebpAnimation::maxFileBytes / (1024 * 1024)) + " MB";
        return;
    }

    stream.setPosition (0);
    // A stream may not know its length (-1) and so pass the test above; the extra byte makes one
    // over the limit show up as larger than it.
    stream.readIntoMemoryBlock (bytes, WebpAnimation::maxFileBytes + 1);
    const auto animation = WebpAnimation::open (std::move (bytes), probe.problem);

    if (animation == nullptr)
        return;

    probe.playable = probe.hasPicture = probe.moving = true;
    probe.pictureCodec = "webp";
    probe.width = animation->getWidth();
    probe.height = animation->getHeight();
    probe.seconds = animation->getDurationMs() / 1000.0;
}

// Takes the first usable picture and the first usable sound. Streams that cannot be used are
// remembered only to explain a probe that ends with nothing to play.
void describeStreams (AVFormatContext& format, MediaProbe& probe)
{
    int pictureStream = -1;
    juce::StringArray missing;
    juce::String tooLarge;

    for (unsigned int i = 0; i < format.nb_streams; ++i)
    {
        const auto& stream = *format.streams[i];
        const auto* parameters = stream.codecpar;
        const bool picture = parameters->codec_type == AVMEDIA_TYPE_VIDEO && ! isCoverPicture (stream);
        const bool sound = parameters->codec_type == AVMEDIA_TYPE_AUDIO;

        if (! picture && ! sound)
            continue;

        const juce::String codec (avcodec_get_name (parameters->codec_id));

        if (avcodec_find_decoder (parameters->codec_id) == nullptr)
        {
            missing.addIfNotAlreadyThere (codec);
            continue;
        }

        // Widened before multiplying, as the product of two large sides could overflow an int.
        if (picture && (juce::int64) parameters->width * parameters->height > MediaProbe::maxPictureArea)
        {
            tooLarge = juce::String (parameters->width) + " x " + juce::String (parameters->height);
            continue;
        }

        if (picture && pictureStream < 0 && parameters->width > 0 && parameters->height > 0)
        {
            pictureStream = (int) i;
            probe.hasPicture = true;
            probe.pictureCodec = codec;
            probe.width = parameters->width;
            probe.height = parameters->height;
            probe.rotation = MediaProbe::rotationOf (stream);
        }
        else if (sound && ! probe.hasSound)
        {
            probe.hasSound = true;
            probe.soundCodec = codec;
        }
    }

    probe.seconds = secondsOf (format);

    if (probe.hasPicture && isPictureContainer (format.iformat->name))
    {
        // Comes after secondsOf, so the scanned time only fills in when the container and its
        // streams declare none.
        const auto frames = scanFrames (format, pictureStream);
        probe.moving = frames.count >= 2;

        if (probe.moving && ! (probe.seconds > 0.0))
            probe.seconds = frames.seconds;
    }
    else
    {
        // In other containers a picture stream is taken as moving without counting its packets.
        probe.moving = probe.hasPicture;
    }

    // A still has no playing time, even where the container declares one for its single frame.
    if (! probe.moving && ! probe.hasSound)
        probe.seconds = 0.0;

    probe.playable = probe.hasPicture || probe.hasSound;

    // A picture that was too large is named before missing decoders, and those before the general
    // message.
    if (! probe.playable)
        probe.problem = tooLarge.isNotEmpty() ? "The picture is too large to be shown (" + tooLarge + ")"
                      : missing.isEmpty()     ? juce::String ("No picture or sound FFmpeg can play")
                                              : "No decoder for " + missing.joinIntoString (", ");
}
} // namespace media_probe

int MediaProbe::rotationOf (const AVStream& stream)
{
    const auto* matrix = reinterpret_cast<const int32_t*> (av_stream_get_side_data (&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));

    if (matrix == nullptr)
        return 0;

    // FFmpeg gives the matrix's turn in degrees counter-clockwise.
    const auto degrees = av_display_rotation_get (matrix);

    // A matrix that cannot be inverted to an angle gives NaN, which lround could not turn into a
    // usable number.
    if (! std::isfinite (degrees))
        return 0;

    // Negated to count clockwise and rounded to quarter turns. A turn of 90 degrees
    // counter-clockwise gives -1; the remainder keeps that sign, so 4 is added before the second
    // remainder: 3 quarters, or 270.
    const auto quarters = (int) std::lround (-degrees / 90.0);
    return ((quarters % 4) + 4) % 4 * 90;
}

core::MediaKind MediaProbe::getKind() const noexcept
{
    using core::MediaKind;
    // Picture goes before sound: a film with a sound track is a video, and a still with sound is a
    // picture.
    return hasPicture ? (moving ? MediaKind::video : MediaKind::picture) : hasSound ? MediaKind::sound : MediaKind::none;
}

MediaProbe MediaProbe::of (const juce::File& file)
{
    auto stream = file.createInputStream();

    if (stream == nullptr)
    {
        MediaProbe probe;
        probe.problem = "The file cannot be read";
        return probe;
    }

    return of (std::move (stream));
}

MediaProbe MediaProbe::of (std::unique_ptr<juce::InputStream> stream)
{
    MediaProbe probe;

    if (stream == nullptr)
        return probe;

    char header[24] = {};
    const auto headerLength = stream->read (header, (int) sizeof (header));
    // Back to the start, because the header bytes just read belong to the container that is opened
    // next.
    stream->setPosition (0);

    // A failed read returns a negative count, which as a size_t would become a huge length.
    if (WebpAnimation::looksAnimated (header, (size_t) std::max (0, headerLength)))
    {
        media_probe::describeAnimatedWebp (*stream, probe);
        return probe;
    }

    const std::lock_guard<std::mutex> sl (FfmpegInput::openCloseLock());
    AVIOContext* io = nullptr;
    auto* format = FfmpegInput::open (*stream, io, probe.problem);

    if (format == nullptr)
        return probe;

    probe.container = format->iformat->name;
    media_probe::describeStreams (*format, probe);
    FfmpegInput::close (format, io);
    return probe;
}

} // namespace media
