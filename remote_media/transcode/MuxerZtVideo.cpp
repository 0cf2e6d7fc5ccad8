/*
 * Joins one picture track and one sound track by copying their encoded packets through FFmpeg. mux
 * opens both inputs, creates the output beside the video file and copies until the end rule stops
 * it. Each turn reads from the track that lags, so the two stay interleaved in time. close
 * releases everything before the new file takes the old one's place. The track and ended fields
 * are never reset, so an object serves for one mux.
 */
#include "remote_media/transcode/MuxerZtVideo.h"

#include "remote_media/ffmpegutils/AvWrapper.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace transcode
{

// No end rule is passed, so the base's default holds: copying stops when either track ends, and
// the longer one is cut there.
MuxerZtVideo::MuxerZtVideo (juce::File audioPath, juce::File videoPath, MuxerOwner* muxerOwner)
    : Muxer (muxerOwner), audioFile (std::move (audioPath)), videoFile (std::move (videoPath))
{
}

MuxerZtVideo::~MuxerZtVideo()
{
    close();
}

juce::int64 MuxerZtVideo::getAudioDurationMs() const
{
    auto& wrapper = *ffmpegutils::AvWrapper::getInstance();
    AVFormatContext* context = nullptr;

    if (wrapper.openOwnFile (&context, audioFile) < 0)
        return 0;

    juce::int64 duration = 0;

    // Multiplying before dividing keeps the part below a second: 2500000 units of AV_TIME_BASE, a
    // million to the second, give 2500 ms.
    if (wrapper.findStreamInfo (context) >= 0 && context->nb_streams > 0
        && context->streams[0]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && context->duration > 0)
        duration = context->duration * 1000 / AV_TIME_BASE;

    wrapper.closeInput (&context);
    return duration;
}

bool MuxerZtVideo::openInput (Input& input, const juce::File& file, int mediaType)
{
    auto& wrapper = *ffmpegutils::AvWrapper::getInstance();

    if (wrapper.openOwnFile (&input.context, file) < 0 || wrapper.findStreamInfo (input.context) < 0)
        return false;

    for (unsigned int i = 0; i < input.context->nb_streams && input.track < 0; ++i)
        if (input.context->streams[i]->codecpar->codec_type == mediaType)
            input.track = (int) i;

    return input.track >= 0;
}

bool MuxerZtVideo::addOutputStream (Input& input)
{
    const auto* source = input.context->streams[input.track];
    input.output = ffmpegutils::AvWrapper::getInstance()->newStream (output, (int) output->nb_streams);

    if (input.output == nullptr || avcodec_parameters_copy (input.output->codecpar, source->codecpar) < 0)
        return false;

    // The source container's tag may mean nothing in the output's; zero lets the output format
    // pick its own.
    input.output->codecpar->codec_tag = 0;
    // Only a proposal: avformat_write_header may replace it, so copyNextPacket rescales to the
    // value the stream holds by then.
    input.output->time_base = source->time_base;
    return true;
}

bool MuxerZtVideo::openOutput (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (avformat_alloc_output_context2 (&output, nullptr, nullptr, path.toRawUTF8()) < 0 || output == nullptr)
        return false;

    if (! addOutputStream (video) || ! addOutputStream (audio))
        return false;

    if ((output->oformat->flags & AVFMT_NOFILE) == 0)
    {
        AVDictionary* options = nullptr;
        av_dict_set (&options, "protocol_whitelist", "file", 0);
        // The "file:" prefix keeps a colon in the path from being read as the end of a protocol
        // name.
        const auto opened = avio_open2 (&output->pb, ("file:" + path).toRawUTF8(), AVIO_FLAG_WRITE, nullptr, &options);
        av_dict_free (&options);

        if (opened < 0)
            return false;
    }

    return avformat_write_header (output, nullptr) >= 0;
}

bool MuxerZtVideo::audioGoesNext() const
{
    if (audio.ended)
        return false;

    // Both tracks start at 0 and a tie goes to the picture, so its packet is written first.
    return video.ended || av_compare_ts (audio.lastTimestamp, audio.output->time_base, video.lastTimestamp, video.output->time_base) < 0;
}

bool MuxerZtVideo::copyNextPacket (Input& input)
{
    if (ffmpegutils::AvWrapper::getInstance()->readFrame (input.context, packet) < 0)
    {
        input.ended = true;
        return true;
    }

    if (packet->stream_index != input.track)
    {
        av_packet_unref (packet);
        return true;
    }

    // A packet without a time follows the one before it (an Ogg page's first packets have none).
    if (packet->pts == AV_NOPTS_VALUE)
        packet->pts = input.nextTimestamp;

    if (packet->dts == AV_NOPTS_VALUE)
        packet->dts = packet->pts;

    const auto inputBase = input.context->streams[input.track]->time_base;
    // Kept in the input's time base, so it is taken before the rescale; lastTimestamp is in the
    // output's. After a packet with pts 960 and duration 960, one without a time gets 1920.
    input.nextTimestamp = packet->pts + juce::jmax<juce::int64> (0, packet->duration);
    av_packet_rescale_ts (packet, inputBase, input.output->time_base);
    packet->stream_index = input.output->index;
    input.lastTimestamp = packet->pts;

    if (&input == &audio && audioSeconds > 0.0)
        reportProgress (juce::jmin (1.0, (double) packet->pts * av_q2d (input.output->time_base) / audioSeconds));

    // Takes over the packet's data and leaves the packet blank, ready for the next read.
    return av_interleaved_write_frame (output, packet) >= 0;
}

bool MuxerZtVideo::copy()
{
    while (! shouldStop (audio.ended, video.ended))
        if (! copyNextPacket (audioGoesNext() ? audio : video))
            return false;

    reportCompletion();
    return av_write_trailer (output) >= 0;
}

void MuxerZtVideo::close()
{
    auto& wrapper = *ffmpegutils::AvWrapper::getInstance();
    av_packet_free (&packet);
    wrapper.closeInput (&video.context);
    wrapper.closeInput (&audio.context);

    if (output != nullptr)
    {
        if ((output->oformat->flags & AVFMT_NOFILE) == 0)
            avio_closep (&output->pb);

        avformat_free_context (output);
        output = nullptr;
    }
}

bool MuxerZtVideo::mux()
{
    // The sibling keeps the extension, from which openOutput picks the container, and the original
    // stays whole during the copy: "mix.webm" is built as "mix_mux.webm".
    const auto muxed = videoFile.getSiblingFile (videoFile.getFileNameWithoutExtension() + "_mux" + videoFile.getFileExtension());
    packet = av_packet_alloc();
    auto done = packet != nullptr && openInput (video, videoFile, AVMEDIA_TYPE_VIDEO) && openInput (audio, audioFile, AVMEDIA_TYPE_AUDIO);

    if (done)
    {
        audioSeconds = audio.context->duration > 0 ? (double) audio.context->duration / AV_TIME_BASE : 0.0;
        done = openOutput (muxed) && copy();
    }

    close();

    if (! done)
    {
        muxed.deleteFile();
        return false;
    }

    if (! keepsAudioInput())
        audioFile.deleteFile();

    return muxed.moveFileTo (videoFile);
}

} // namespace transcode
