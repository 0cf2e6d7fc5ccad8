/*
 * Decodes one video stream through libav and delivers scaled, upright pictures with their times to
 * an image cache. Opening picks the streams, sets up the decoder, works out length, rate and size,
 * then decodes one picture to learn the start time and rewinds. decodeFrames alternates between
 * taking pictures from the decoder and feeding it packets, and renderFrame converts and publishes
 * each picture. A seek may leave a packet or a decoded picture behind, marked by holdingPacket and
 * holdingPicture, which must be used before anything new is read. serverLock covers this shared
 * state; an error flag ends decoding until the next reset.
 */
#include "video/media/SourceVideoServerZtVideo.h"

#include "base/vice/StoppableObject.h"
#include "base/vice/TextUtilities.h"
#include "ombra/media/MediaProbe.h"
#include "video/media/AvWrapper.h"
#include "video/media/SourceVideoClientImageCache.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h> // SWS_FAST_BILINEAR
}

#include <cmath>

namespace video
{

namespace source_video_server
{
// Larger pictures than this are refused: a hostile header must not make us allocate gigabytes.
constexpr int largestSide = 16384;
// Checked after scaling and turning, on the width of the delivered picture.
constexpr int largestOutputWidth = 8192;

// Case counts, so the caller lists both spellings. The size test comes first because a text
// shorter than the ending would make the start position wrap round.
bool endsWithAny (const std::string& text, std::initializer_list<const char*> endings)
{
    for (const std::string ending : endings)
        if (text.size() >= ending.size() && text.compare (text.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    return false;
}

bool usesTwoThreads (AVCodecID id)
{
    return id == AV_CODEC_ID_MPEG4 || id == AV_CODEC_ID_H264 || id == AV_CODEC_ID_CAVS || id == AV_CODEC_ID_VP8;
}
} // namespace source_video_server

SourceVideoServerZtVideo::SourceVideoServerZtVideo (int outputFormat, vice::StoppableObject* stop, int lines)
    : av (AvWrapper::getInstance()), outputPixelFormat (outputFormat), maxLines (lines), stopObject (stop)
{
    reset();
}

SourceVideoServerZtVideo::~SourceVideoServerZtVideo()
{
    cancelSeeks (-1); // a seek still running would use this object: wait for it, it stops at its next packet
    close();
}

// Releases nothing, so freeAll has to run before it. The -2 in firstPicture means that no picture
// has been timed yet; renderFrame looks for exactly that value before it sets the start time.
void SourceVideoServerZtVideo::reset()
{
    errorFlag = false;
    damaged = false;
    damageReported = false;
    duration = 0.0;
    startTime = 0.0;
    firstPicture = -2.0;
    width = height = 0.0;
    aspectRatio = 1.0;
    sourcePixelFormat = -1;
    frameRate = 25.0;
    seekTarget = -1.0;
    pictureSize = 0;
    videoStream = audioStream = -1;
    timestampOffset = 0;
    holdingPicture = false;
    holdingPacket = false;
    const juce::ScopedLock sl (uriLock);
    uri.clear();
}

std::string SourceVideoServerZtVideo::getUri() const
{
    const juce::ScopedLock sl (uriLock);
    return uri;
}

bool SourceVideoServerZtVideo::stopRequested() const
{
    return stopObject != nullptr && stopObject->shouldStop();
}

// The flag stays set until reset and ends the loops of decodeFrames and seekToNear. A requested
// stop returns false without it, as the file itself is not at fault.
bool SourceVideoServerZtVideo::fail()
{
    errorFlag = true;
    return false;
}

// openFile may give up halfway and leave its objects allocated; freeing them is left to this
// method.
bool SourceVideoServerZtVideo::open (const std::string& newUri)
{
    const juce::ScopedLock sl (serverLock);
    freeAll();
    reset();
    if (openFile (newUri))
        return true;
    freeAll();
    return false;
}

bool SourceVideoServerZtVideo::openWithJob (const std::string& newUri)
{
    const auto opened = open (newUri);
    if (opened)
        startPendingSeek();
    return opened;
}

bool SourceVideoServerZtVideo::openFile (const std::string& newUri)
{
    if (stopRequested())
        return false;
    if (av.openInput (&format, newUri, stopObject) != 0)
        return fail();
    AvWrapper::reportDamageTo (format, nullptr, damaged); // reading the stream's start may meet the damage
    if (stopRequested())
        return false;
    if (av.findStreamInfo (format) < 0)
        return fail();
    if (! openStreams())
        return false;
    if (videoStream < 0)
    {
        // A file whose only stream is sound opens without a picture in the containers that carry either.
        if (source_video_server::endsWithAny (newUri, { ".m4a", ".M4A", ".aac", ".AAC", ".mp4", ".MP4" }))
        {
            const juce::ScopedLock ul (uriLock);
            uri = newUri;
            return true;
        }
        return fail();
    }
    if (! openDecoder())
        return false;
    AvWrapper::reportDamageTo (nullptr, codec, damaged);
    {
        const juce::ScopedLock ul (uriLock);
        uri = newUri;
    }
    seek (0.0);
    // Without a cache renderFrame notes the time and converts nothing. The second seek then
    // rewinds, so that playback begins with this same picture, and lastPictureTime is cleared
    // because nothing has been delivered yet.
    decodeFrames (nullptr, 1, 0, nullptr); // the first picture gives the start time
    holdingPicture = false;
    seek (0.0);
    lastPictureTime = -1.0;
    return ! errorFlag.load();
}

// Every stream is discarded at first; openDecoder turns the chosen video stream on again. The
// first audio stream is noted for its times alone, which readGeometry uses. A video stream without
// a decoder counts as no video, so openFile may still accept the file as sound.
bool SourceVideoServerZtVideo::openStreams()
{
    bool anyVideo = false;
    for (unsigned int i = 0; i < format->nb_streams; ++i)
    {
        if (stopRequested())
            return false;
        auto* stream = format->streams[i];
        stream->discard = AVDISCARD_ALL;
        const auto type = stream->codecpar->codec_type;
        anyVideo = anyVideo || type == AVMEDIA_TYPE_VIDEO;
        if (type == AVMEDIA_TYPE_AUDIO && audioStream < 0)
            audioStream = (int) i;
    }
    if (anyVideo)
    {
        const auto best = av.findBestStream (format, AVMEDIA_TYPE_VIDEO);
        videoStream = best >= 0 && best < (int) format->nb_streams ? best : -1;
    }
    if (videoStream >= 0 && avcodec_find_decoder (format->streams[videoStream]->codecpar->codec_id) == nullptr)
        videoStream = -1;
    return true;
}

bool SourceVideoServerZtVideo::openDecoder()
{
    auto* stream = format->streams[videoStream];
    const auto* parameters = stream->codecpar;
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > source_video_server::largestSide
        || parameters->height > source_video_server::largestSide)
        return fail();

    stream->discard = AVDISCARD_DEFAULT;
    const auto* decoder = avcodec_find_decoder (parameters->codec_id);
    codec = avcodec_alloc_context3 (decoder);
    if (codec == nullptr || avcodec_parameters_to_context (codec, parameters) < 0)
        return fail();
    codec->workaround_bugs = FF_BUG_AUTODETECT;
    codec->error_concealment = 3;
    if (source_video_server::usesTwoThreads (parameters->codec_id))
        codec->thread_count = 2;
    if (stopRequested())
        return false;
    if (av.openCodec (codec, decoder) < 0)
        return fail();

    // Needs the opened codec for its size, and may read through the file to find the length. The
    // delivered width and height are known after it, so the width check and the buffer size have
    // to follow.
    readGeometry();
    if (width.load() > source_video_server::largestOutputWidth)
        return fail();
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    passedFrame = av_frame_alloc();
    // An alignment of 1 packs the rows without padding, which the pixel indexes in convertTurned
    // rely on.
    const auto size = av_image_get_buffer_size ((AVPixelFormat) outputPixelFormat, (int) width.load(), (int) height.load(), 1);
    if (packet == nullptr || frame == nullptr || passedFrame == nullptr || size <= 0)
        return fail();
    pictureSize = size;
    sourcePixelFormat = codec->pix_fmt;
    return ! stopRequested();
}

// Sets the times first, then the shape. Its scans move the read position, which is harmless
// because openFile seeks before it decodes.
void SourceVideoServerZtVideo::readGeometry()
{
    auto* stream = format->streams[videoStream];
    if (audioStream >= 0)
    {
        const auto* audio = format->streams[audioStream];
        // Sound that starts later than the picture shifts the picture's timestamps in such files.
        if (audio->start_time != AV_NOPTS_VALUE && stream->start_time != AV_NOPTS_VALUE)
        {
            const auto later = av_rescale_q (audio->start_time, audio->time_base, stream->time_base) - stream->start_time;
            // The threshold counts ticks, not milliseconds, and both streams must share a time
            // base. At 1/1000, sound starting 500 ticks after the picture gives an offset of 500,
            // while 200 ticks give 0.
            timestampOffset = later >= 300 && audio->time_base.num == stream->time_base.num
                                      && audio->time_base.den == stream->time_base.den
                                  ? later
                                  : 0;
        }
    }

    auto rate = av_q2d (stream->r_frame_rate);
    if (stream->codecpar->codec_id == AV_CODEC_ID_CDGRAPHICS)
        rate = av_q2d (stream->avg_frame_rate);
    // libav gives the container's length in microseconds; times here are in milliseconds.
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        duration = (double) format->duration / 1000.0;
    else if (stream->codecpar->codec_id == AV_CODEC_ID_GIF || stream->codecpar->codec_id == AV_CODEC_ID_APNG)
        duration = scanLastPacketEnd (0.0); // an animation declares no length, nor can its demuxer seek by bytes
    else
    {
        // Without a declared length, reading the last tenth of the file is enough to find where it
        // ends.
        duration = scanLastPacketEnd (0.9);
        rate = 25.0;
    }
    if (audioStream >= 0)
    {
        const auto* audio = format->streams[audioStream];
        if (audio->duration != AV_NOPTS_VALUE && audio->duration > 0)
        {
            const auto audioMs = (double) audio->duration * av_q2d (audio->time_base) * 1000.0;
            // Small differences are left alone: against 60000 ms, a sound length of 60800 changes
            // nothing, but 61500 replaces it.
            if (audioMs > 0.0 && std::abs (audioMs - duration.load()) > 1000.0)
                duration = audioMs;
        }
    }
    // A stream with no known rate has 0/0, which divides to NaN, so the test for a finite value is
    // needed beside the one for zero.
    if (! std::isfinite (rate) || rate <= 0.0)
        rate = 25.0;
    // The rate decides the period seekToNear works with: 1000 would make it 1 ms, 20 makes it 50
    // ms.
    frameRate = rate == 300.0 ? 3.0 : rate == 1000.0 ? 20.0 : rate;

    double w = codec->width, h = codec->height;
    const auto sampleAspect = stream->sample_aspect_ratio.num > 0 ? stream->sample_aspect_ratio : codec->sample_aspect_ratio;
    // Pixels need not be square: 720 x 576 with a sample aspect of 16:15 shows as 768 / 576, about
    // 1.33. The buffer keeps the stored proportions, and this ratio carries the difference.
    aspectRatio = sampleAspect.num > 0 && sampleAspect.den > 0 ? w * av_q2d (sampleAspect) / h : w / h;
    // The limit applies to the stored height, before any turn: 3840 x 2160 with 1200 lines becomes
    // 2133 x 1200.
    if (h > maxLines)
    {
        w = std::floor (w / h * maxLines);
        h = maxLines;
    }
    // A phone's clip is stored sideways with a display matrix that stands it upright.
    rotation = media::MediaProbe::rotationOf (*stream);
    // The scaled sides are what the scaler writes; width and height are what is delivered. A clip
    // scaled to 1920 x 1080 and turned by 90 is delivered as 1080 x 1920, with its aspect ratio
    // inverted.
    scaledWidth = (int) std::max (1.0, w);
    scaledHeight = (int) h;
    const bool sideways = rotation % 180 != 0;
    width = sideways ? scaledHeight : scaledWidth;
    height = sideways ? scaledWidth : scaledHeight;
    if (sideways)
        aspectRatio = 1.0 / aspectRatio.load();
}

// A turned picture needs a second buffer, since pixels cannot be moved in place this way; it is
// kept between calls. Its size is the same either way, as a turn swaps the sides and keeps the
// number of pixels.
bool SourceVideoServerZtVideo::convertTurned (std::uint8_t* picture)
{
    const auto bytes = (std::size_t) pictureSize.load();
    if (rotation == 0)
        return scaler.convert (*frame, picture, bytes);
    unturned.resize (bytes);
    if (! scaler.convert (*frame, unturned.data(), bytes))
        return false;
    // Four bytes a pixel (the servers' output is BGRA): each lands where the turn takes it.
    const auto* in = reinterpret_cast<const std::uint32_t*> (unturned.data());
    auto* out = reinterpret_cast<std::uint32_t*> (picture);
    const int w = scaledWidth, h = scaledHeight;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto pixel = in[(std::size_t) y * (std::size_t) w + (std::size_t) x];
            // In a picture 3 wide and 2 high, the first pixel goes to index 1 at 90, the right end
            // of a row of 2, and to index 5 at 180. The last branch takes any other value as 270
            // and puts it at index 4, the start of the last row.
            if (rotation == 90)
                out[(std::size_t) x * (std::size_t) h + (std::size_t) (h - 1 - y)] = pixel;
            else if (rotation == 180)
                out[(std::size_t) (h - 1 - y) * (std::size_t) w + (std::size_t) (w - 1 - x)] = pixel;
            else
                out[(std::size_t) (w - 1 - x) * (std::size_t) h + (std::size_t) y] = pixel;
        }
    return true;
}

// Gives the end of the last packet read, in ms, or 0 when nothing could be read. A fraction above
// 0 first jumps to that share of the file's bytes; 0 reads on from the current position. Sound is
// preferred to video when there is any. With a time base of 1/90000, a dts of 89000 and a duration
// of 1000 end at 1000 ms.
double SourceVideoServerZtVideo::scanLastPacketEnd (double fraction)
{
    const auto scanned = audioStream >= 0 ? audioStream : videoStream;
    if (fraction > 0.0)
    {
        const auto size = format->pb != nullptr ? avio_size (format->pb) : 0;
        if (size <= 0 || av.seekFrame (format, -1, (long long) (fraction * (double) size), AVSEEK_FLAG_BYTE) < 0)
            return 0.0;
    }
    for (unsigned int i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = (int) i == scanned ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    // Has its own packet because the member is not allocated until readGeometry has returned.
    auto* scanPacket = av_packet_alloc();
    double end = 0.0;
    while (scanPacket != nullptr && ! stopRequested() && av.readFrame (format, scanPacket) >= 0)
    {
        if (scanPacket->stream_index == scanned && scanPacket->dts != AV_NOPTS_VALUE)
        {
            const auto* stream = format->streams[scanned];
            end = (double) (scanPacket->dts + scanPacket->duration) * av_q2d (stream->time_base) * 1000.0;
        }
        av_packet_unref (scanPacket);
    }
    av_packet_free (&scanPacket);
    // Puts back what the decoder needs: without this a scan of the sound would leave the video
    // stream discarded.
    for (unsigned int i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = (int) i == videoStream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return end;
}

void SourceVideoServerZtVideo::close()
{
    juce::Thread::yield();
    const juce::ScopedLock sl (serverLock);
    freeAll();
    reset();
}

// Also works on a half-opened file: the av_*_free calls accept null and leave null behind, so a
// second call does nothing. The caller holds serverLock.
void SourceVideoServerZtVideo::freeAll()
{
    if (codec != nullptr)
        av.freeCodec (&codec);
    av_frame_free (&frame);
    av_frame_free (&passedFrame);
    av_packet_free (&packet);
    if (format != nullptr)
        av.closeInput (&format);
    holdingPicture = false;
    holdingPacket = false;
}

double SourceVideoServerZtVideo::toMs (long long timestamp) const
{
    // In double precision: an integer rescale to ms (or µs) rounds 1001/30000 steps off the frame grid.
    const auto base = format->streams[videoStream]->time_base;
    return (double) (timestamp - timestampOffset) * base.num * 1000.0 / base.den;
}

long long SourceVideoServerZtVideo::toTimestamp (double ms) const
{
    if (ms < 0.0 || format == nullptr)
        return 0;
    if (videoStream < 0)
        return -1;
    const auto base = format->streams[videoStream]->time_base;
    // The detour through microseconds is fine enough to return to the same tick: 1001 ticks of
    // 1/30000 are 33.3667 ms, so 33367 µs, which rescales to 1001.01 and rounds to 1001.
    return av_rescale_q ((long long) std::llround (ms * 1000.0), AVRational { 1, 1000000 }, base) + timestampOffset;
}

// seekToNear starts this much earlier, so an MPEG-1 stream is decoded from a second before the
// target.
double SourceVideoServerZtVideo::getSeekPreroll() const
{
    if (codec == nullptr)
        return -1.0;
    return codec->codec_id == AV_CODEC_ID_MPEG1VIDEO ? 1000.0 : 0.0;
}

double SourceVideoServerZtVideo::getKeyFrameTimeBefore (double time)
{
    const juce::ScopedLock sl (serverLock);
    if (format == nullptr || videoStream < 0)
        return -1.0;
    auto* stream = format->streams[videoStream];
    const auto index = av_index_search_timestamp (stream, toTimestamp (time - startTime.load()), AVSEEK_FLAG_BACKWARD);
    // Searches the index the demuxer already has, without reading the file. Both a failed search
    // and the very first entry give -1.
    const auto* entry = index >= 1 ? avformat_index_get_entry (stream, index) : nullptr;
    return entry != nullptr ? toMs (entry->timestamp) : -1.0;
}

double SourceVideoServerZtVideo::getCurrentTime() const
{
    const auto target = seekTarget.load();
    return target >= 0.0 ? target : lastPictureTime.load();
}

// EAGAIN is no error here: the decoder wants a packet before it can give another picture. The end
// of the stream and a real failure are kept apart, as the latter alone sets the error flag.
SourceVideoServerZtVideo::Next SourceVideoServerZtVideo::receivePicture()
{
    const auto result = av.receiveFrame (codec, frame);
    if (result == 0)
        return Next::picture;
    if (result == AVERROR (EAGAIN))
        return Next::needInput;
    if (result == AVERROR_EOF)
        return Next::finished;
    fail();
    return Next::failed;
}

// Sends one packet of the video stream, dropping those of other streams on the way. It returns
// false once draining has begun, which ends the caller's loop when the decoder is empty.
bool SourceVideoServerZtVideo::feedDecoder (bool& draining)
{
    if (draining)
        return false;
    // A packet kept by readToKeyFrameBy goes first, without a read: it is the keyframe that the
    // following pictures depend on.
    while (holdingPacket || av.readFrame (format, packet) >= 0)
    {
        holdingPacket = false;
        if (packet->stream_index != videoStream)
        {
            av_packet_unref (packet);
            continue;
        }
        const auto result = av.sendPacket (codec, packet);
        av_packet_unref (packet);
        // A damaged packet is skipped: the pictures around it still show.
        if (result < 0 && result != AVERROR_INVALIDDATA && result != AVERROR (EAGAIN))
            return fail();
        return true;
    }
    // The end of the file (or a read error, as in a truncated file): drain what the decoder holds.
    av.sendPacket (codec, nullptr);
    draining = true;
    return true;
}

double SourceVideoServerZtVideo::decodeFrames (SourceVideoClientImageCache* cache, int count, int listIndex,
                                               vice::StoppableObject* stop)
{
    const juce::ScopedLock sl (serverLock);
    if (format == nullptr || codec == nullptr)
        return -1.0;
    auto* previousStop = stopObject;
    // The caller's stop object replaces the member for this call, so that stopRequested sees it
    // further down. Both ways out of the loop have to put the old one back.
    if (stop != nullptr)
        stopObject = stop;
    const auto restore = [this, previousStop] { stopObject = previousStop; };

    int counter = 0;
    bool draining = false;
    while (! errorFlag.load())
    {
        if (stopRequested())
            break;
        // A picture found by a seek is already in frame; receiving now would overwrite it.
        const auto next = holdingPicture ? Next::picture : receivePicture();
        holdingPicture = false;
        if (next == Next::picture)
        {
            // False means that the batch is full, but also that the picture had no usable time or
            // could not be converted. The end of the file, a stop and a decoder error return -1
            // below.
            if (! renderFrame (cache, counter, count, listIndex))
            {
                restore();
                reportDamage();
                return lastPictureTime.load();
            }
            continue;
        }
        if (next != Next::needInput || ! feedDecoder (draining))
            break;
    }
    restore();
    reportDamage();
    return -1.0;
}

void SourceVideoServerZtVideo::reportDamage()
{
    if (! damaged.load() || damageReported)
        return;
    damageReported = true;
    logDamage ("a video file");
}

bool SourceVideoServerZtVideo::renderFrame (SourceVideoClientImageCache* cache, int& counter, int maxCount, int listIndex)
{
    const auto timestamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pkt_dts;
    if (timestamp == AV_NOPTS_VALUE)
        return false;
    const auto time = toMs (timestamp);
    // Stored before the target is cleared: getCurrentTime reads both without the lock, and the
    // other order could show it an older time for a moment.
    lastPictureTime = time;
    seekTarget = -1.0;
    if (firstPicture.load() == -2.0)
    {
        startTime = time;
        firstPicture = time;
    }
    if (cache == nullptr || time < 0.0)
        return false;

    // The picture's own size: a damaged stream may change it without notice.
    if (! scaler.prepare ({ frame->width, frame->height, frame->format }, { scaledWidth, scaledHeight, outputPixelFormat },
                          SWS_FAST_BILINEAR))
        return fail();

    if (auto* image = cache->acquireImage (listIndex, time, (int) frame->coded_picture_number, (std::uint32_t) pictureSize.load(),
                                           frameRate.load()))
    {
        if (! convertTurned (static_cast<std::uint8_t*> (image->getBuffer())))
            return false;
        cache->lockAll();
        image->publish();
        cache->unlockAll();
    }
    // With a maxCount of 3 this gives true, true, false. A picture for which the cache had no
    // image is counted too.
    return ++counter < maxCount;
}

// Drops what an earlier seek left behind before moving, or old data would be decoded at the new
// place. The time is on the stream's own scale; adding the start time is up to the caller.
int SourceVideoServerZtVideo::seek (double time)
{
    const juce::ScopedLock sl (serverLock);
    seekTarget = -1.0;
    holdingPicture = false;
    if (holdingPacket)
        av_packet_unref (packet);
    holdingPacket = false;
    if (format == nullptr || videoStream < 0 || packet == nullptr)
        return -1;
    if (! seekToKeyFrame (time))
        return -1;
    // Clears pictures and references from the old position. The packet held by seekToKeyFrame has
    // not been sent yet, so it survives.
    if (codec != nullptr)
        av.flushBuffers (codec);
    return 0;
}

bool SourceVideoServerZtVideo::seekToKeyFrame (double ms)
{
    // Some demuxers (MPEG transport streams) find a time by any packet, a keyframe or not, and the
    // decoder shows nothing from a picture that is no keyframe until the next keyframe, seconds
    // later or never: the seek steps back until the first keyframe after it starts by the time.
    const auto timestamp = toTimestamp (ms);
    // The distance goes 0, 1000, 2000, 4000 and so on. For 5000 ms the tries start at 5000, 4000,
    // 3000, 1000 and then the beginning, where a failure ends the loop.
    for (double back = 0.0;; back = std::max (1000.0, 2.0 * back))
    {
        const auto from = ms - back;
        if (av.seekFrame (format, videoStream, toTimestamp (from), AVSEEK_FLAG_BACKWARD) < 0)
            break;
        if (readToKeyFrameBy (timestamp))
            return true;
        if (from <= 0.0 || stopRequested())
            break;
    }
    // A stream cut between two keyframes, or a container that marks none: read from where the
    // demuxer finds the time, as it is.
    return av.seekFrame (format, videoStream, timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
}

// On success the keyframe stays in packet for feedDecoder; on every other path the packet is
// released. A keyframe without any timestamp is accepted.
bool SourceVideoServerZtVideo::readToKeyFrameBy (long long timestamp)
{
    while (! stopRequested() && av.readFrame (format, packet) >= 0)
    {
        if (packet->stream_index == videoStream)
        {
            const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
            const auto start = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (key && (start == AV_NOPTS_VALUE || start <= timestamp))
            {
                holdingPacket = true;
                return true;
            }
            // Packets come in order of dts, so past the wanted time no keyframe can still start
            // early enough. For 1000, a plain packet at 700 is skipped, a keyframe at 900 is taken
            // and one at 1100 ends the search.
            if (key || (packet->dts != AV_NOPTS_VALUE && packet->dts > timestamp))
            {
                av_packet_unref (packet);
                return false;
            }
        }
        av_packet_unref (packet);
    }
    return false;
}

bool SourceVideoServerZtVideo::seekTo (double time, bool, vice::StoppableObject* stop)
{
    return seekToNear (time, 0.0, stop);
}

bool SourceVideoServerZtVideo::seekToNear (double time, double slack, vice::StoppableObject* stop)
{
    const juce::ScopedLock sl (serverLock);
    if ((stop != nullptr && stop->shouldStop()) || codec == nullptr)
        return false;
    const auto target = time + startTime.load();
    mark = -1.0;
    // Emptied so that a picture kept by an earlier seek cannot pass for one of this seek.
    av_frame_unref (passedFrame);
    if (seek (std::max (0.0, target - getSeekPreroll())) != 0)
        return false;
    const auto period = frameRate.load() > 0.0 ? 1000.0 / frameRate.load() : 0.0;
    // Within the first period the picture is the first one, which the seek above has already lined
    // up. At 25 pictures a second from 0, a target of 30 returns here without decoding.
    if (period > 0.0 && startTime.load() + period > target)
    {
        seekTarget = target;
        return true;
    }

    bool draining = false;
    while (! errorFlag.load() && ! (stop != nullptr && stop->shouldStop()))
    {
        const auto next = receivePicture();
        if (next == Next::picture)
        {
            const auto timestamp = frame->best_effort_timestamp;
            // Takes the first picture less than a period before the target. With a period of 40
            // and a target of 100 the limit is 60, so 40 is passed over and 80 is held. The
            // epsilon keeps rounding from letting in a picture exactly one period early.
            if (timestamp != AV_NOPTS_VALUE && toMs (timestamp) > target - period + video::timeEpsilonMs)
            {
                // The picture shown at the target: the next decodeFrames delivers it first.
                holdingPicture = true;
                seekTarget = target;
                return true;
            }
            if (timestamp != AV_NOPTS_VALUE)
                lastPictureTime = toMs (timestamp);
            // av_frame_move_ref overwrites its destination without releasing it, so the older
            // picture has to go first.
            av_frame_unref (passedFrame);
            av_frame_move_ref (passedFrame, frame);
            continue;
        }
        if (next != Next::needInput || ! feedDecoder (draining))
            break;
    }
    const auto last = lastPictureTime.load();
    // The target was not reached: the last picture passed may serve instead. With 9960 for a
    // target of 10000, a slack of 0.05 allows it, as 40 < 500. The data check makes sure that this
    // seek decoded a picture at all.
    if (slack > 0.0 && ! errorFlag.load() && last >= 0.0 && target - last < slack * target && passedFrame->data[0] != nullptr)
    {
        av_frame_unref (frame);
        av_frame_move_ref (frame, passedFrame);
        holdingPicture = true;
        seekTarget = last;
        return true;
    }
    return false;
}

void SourceVideoServerZtVideo::seekToAsync (double time, bool flag)
{
    // Until the job sets a new target, getCurrentTime falls back to the last delivered picture.
    seekTarget = -1.0;
    seeks.seekToAsync (time, flag, ! getUri().empty());
}

void SourceVideoServerZtVideo::startPendingSeek()
{
    seeks.startPending();
}

} // namespace video
