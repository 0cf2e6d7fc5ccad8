/*
 * Joins a video-only file and a WAV into one MP4 without encoding the picture again. mux() makes
 * the new file beside the output, lets one MuxJob fill it, and renames it over the output when the
 * job has succeeded. The job opens the inputs first, since the output's streams and the encoder
 * are set up from them, then alternates between copying a video packet and encoding sound,
 * whichever is behind in time. Sound goes from the WAV's packets through decoder, resampler, FIFO
 * and AAC encoder to the same interleaved writer. A refused packet sets a flag that ends the loop.
 */
#include "video/media/RecordMuxerFfmpeg.h"

#include "video/media/AvWrapper.h"
#include "video/media/ExclusiveFile.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <cstdio>

namespace video
{

namespace record_muxer
{
constexpr int audioBitRate = 192000;

/** One mux: the two inputs, the output, and the sound's way from WAV samples to AAC packets. */
class MuxJob
{
public:
    ~MuxJob();

    // Meant for one call per object: nothing here resets the contexts, and the destructor frees a
    // single set of them.
    bool run (const std::string& videoPath, const std::string& audioPath, const std::string& muxPath);
    /** After a failed run, the step that failed, with FFmpeg's word for it where it gave one. */
    const std::string& getFailure() const noexcept { return failure; }

private:
    bool openInputs (const std::string& videoPath, const std::string& audioPath);
    bool openOutput (const std::string& muxPath);
    bool openAudioEncoder();
    /** Copies the next video packet; false when there is none. */
    bool copyVideoPacket();
    /** Decodes, converts and encodes sound until one more AAC frame was written or the WAV ended. */
    bool encodeAudio();
    bool writeAudioPackets (bool flush);
    /** Interleaves a packet into the output; the first refusal is kept as the failure. */
    void writePacket();
    bool fail (const std::string& step, int result = 0);
    double videoTimeMs() const;
    double audioTimeMs() const;

    AvWrapper& av = AvWrapper::getInstance();
    AVFormatContext* videoIn = nullptr;
    AVFormatContext* audioIn = nullptr;
    AVFormatContext* output = nullptr;
    AVCodecContext* audioDecoder = nullptr;
    AVCodecContext* audioEncoder = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    // Shared by the video copy, the reading of the WAV and the encoder's output, so each step must
    // leave it without a reference before the next one fills it.
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    // The encoder's input, filled from the FIFO again and again.
    AVFrame* chunk = nullptr;
    AVStream* videoOut = nullptr;
    AVStream* audioOut = nullptr;
    int videoStream = -1, audioStream = -1;
    // In the time base of the input's video stream, not the output's.
    std::int64_t lastVideoDts = AV_NOPTS_VALUE;
    // Samples per channel handed to the encoder so far: both the next frame's pts and the sound's
    // clock.
    std::int64_t samplesWritten = 0;
    // audioDrained means the decoder has no more to give; audioDone, that the end of the sound is
    // being flushed and run() need not ask for more.
    bool videoDone = false, audioDone = false, audioDrained = false;
    bool failed = false;
    std::string failure;
};

// Also runs after a setup that stopped halfway, so any pointer may still be null: FFmpeg's own
// free functions accept that, the other calls are guarded. The output's file is closed before its
// context is freed, because freeing the context does not close it; after a full run() pb is
// already null and the close does nothing.
MuxJob::~MuxJob()
{
    av_frame_free (&chunk);
    av_frame_free (&decoded);
    av_packet_free (&packet);
    av_audio_fifo_free (fifo);
    swr_free (&resampler);
    if (audioEncoder != nullptr)
        av.freeCodec (&audioEncoder);
    if (audioDecoder != nullptr)
        av.freeCodec (&audioDecoder);
    if (output != nullptr)
    {
        avio_closep (&output->pb);
        avformat_free_context (output);
    }
    if (videoIn != nullptr)
        av.closeInput (&videoIn);
    if (audioIn != nullptr)
        av.closeInput (&audioIn);
}

bool MuxJob::openInputs (const std::string& videoPath, const std::string& audioPath)
{
    if (av.openInput (&videoIn, videoPath, nullptr, "mov") != 0 || av.findStreamInfo (videoIn) < 0
        || av.openInput (&audioIn, audioPath, nullptr, "wav") != 0 || av.findStreamInfo (audioIn) < 0)
        return false;
    videoStream = av.findBestStream (videoIn, AVMEDIA_TYPE_VIDEO);
    audioStream = av.findBestStream (audioIn, AVMEDIA_TYPE_AUDIO);
    if (videoStream < 0 || audioStream < 0)
        return false;
    // The rate and channel count must be positive because the encoder takes both over and
    // audioTimeMs() divides by the rate.
    const auto* parameters = audioIn->streams[audioStream]->codecpar;
    const auto* decoder = avcodec_find_decoder (parameters->codec_id);
    audioDecoder = decoder != nullptr ? avcodec_alloc_context3 (decoder) : nullptr;
    return audioDecoder != nullptr && avcodec_parameters_to_context (audioDecoder, parameters) >= 0
           && av.openCodec (audioDecoder, decoder) >= 0 && audioDecoder->sample_rate > 0
           && audioDecoder->ch_layout.nb_channels > 0;
}

// Needs the decoder open and the output context allocated: it reads the sound's rate and layout
// from the one and the container's flags from the other.
bool MuxJob::openAudioEncoder()
{
    const auto* encoder = avcodec_find_encoder (AV_CODEC_ID_AAC);
    audioEncoder = encoder != nullptr ? avcodec_alloc_context3 (encoder) : nullptr;
    if (audioEncoder == nullptr)
        return false;
    audioEncoder->sample_rate = audioDecoder->sample_rate;
    // A WAV may leave its channels' meaning open; the AAC encoder wants it named.
    if (audioDecoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default (&audioEncoder->ch_layout, audioDecoder->ch_layout.nb_channels);
    else if (av_channel_layout_copy (&audioEncoder->ch_layout, &audioDecoder->ch_layout) < 0)
        return false;
    // Planar float is what FFmpeg's AAC encoder takes; the resampler below brings the WAV's
    // samples into it.
    audioEncoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audioEncoder->bit_rate = audioBitRate;
    // One tick per sample, so a pts is simply a count of samples: at 48000 Hz, pts 48000 is one
    // second.
    audioEncoder->time_base = { 1, audioEncoder->sample_rate };
    // MP4 keeps the codec's setup in the file's header rather than in the packets. The encoder
    // must know this before it is opened.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        audioEncoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (av.openCodec (audioEncoder, encoder) < 0)
        return false;
    // The rate is the same on both sides, so the conversion changes the sample format and not the
    // number of samples.
    if (swr_alloc_set_opts2 (&resampler, &audioEncoder->ch_layout, audioEncoder->sample_fmt, audioEncoder->sample_rate,
                             &audioDecoder->ch_layout, audioDecoder->sample_fmt, audioDecoder->sample_rate, 0, nullptr) < 0
        || swr_init (resampler) < 0)
        return false;
    // frame_size is known only once the encoder is open, which is why the FIFO and the chunk come
    // after it. The four frames are a starting size: the FIFO grows when more is written.
    fifo = av_audio_fifo_alloc (audioEncoder->sample_fmt, audioEncoder->ch_layout.nb_channels, audioEncoder->frame_size * 4);
    chunk = av_frame_alloc();
    if (fifo == nullptr || chunk == nullptr)
        return false;
    // av_frame_get_buffer() works out the size of the buffer from these fields and the layout, so
    // they are set first.
    chunk->nb_samples = audioEncoder->frame_size;
    chunk->format = audioEncoder->sample_fmt;
    chunk->sample_rate = audioEncoder->sample_rate;
    return av_channel_layout_copy (&chunk->ch_layout, &audioEncoder->ch_layout) >= 0 && av_frame_get_buffer (chunk, 0) >= 0;
}

// The order matters: the encoder needs the output context, the sound's stream needs the opened
// encoder's parameters, and the header can be written only when both streams exist.
bool MuxJob::openOutput (const std::string& muxPath)
{
    if (avformat_alloc_output_context2 (&output, nullptr, "mp4", nullptr) < 0)
        return false;
    videoOut = avformat_new_stream (output, nullptr);
    if (videoOut == nullptr || avcodec_parameters_copy (videoOut->codecpar, videoIn->streams[videoStream]->codecpar) < 0)
        return false;
    // A tag belongs to the container it was read from; zero lets the MP4 muxer choose its own.
    videoOut->codecpar->codec_tag = 0;
    // Only a wish: writing the header may settle on another time base, so packets are rescaled to
    // whatever the stream holds by then.
    videoOut->time_base = videoIn->streams[videoStream]->time_base;
    if (! openAudioEncoder())
        return false;
    audioOut = avformat_new_stream (output, nullptr);
    if (audioOut == nullptr || avcodec_parameters_from_context (audioOut->codecpar, audioEncoder) < 0)
        return false;
    audioOut->time_base = audioEncoder->time_base;
    // The prefix keeps FFmpeg from reading a name with a colon in it as a protocol.
    const auto url = "file:" + muxPath;
    // The file's edit lists (where each stream starts and how long it lasts; the sound's leaves
    // out the encoder's priming) count in the file's own time scale, by default milliseconds: the
    // sound would end up to half a millisecond early or late. In the sound's own rate every
    // sample of the take is kept, no more.
    AVDictionary* options = nullptr;
    av_dict_set_int (&options, "movie_timescale", audioEncoder->sample_rate, 0);
    const bool written = avio_open (&output->pb, url.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header (output, &options) >= 0;
    // Writing the header leaves behind the options it did not use, so the dictionary is freed on
    // success and failure alike.
    av_dict_free (&options);
    return written;
}

// Counts as 0 until a timestamp is known; the "no value" mark is a huge negative number and would
// make the video look behind for ever. Example: dts 512 in a time base of 1/12800 is 40 ms.
double MuxJob::videoTimeMs() const
{
    return lastVideoDts == AV_NOPTS_VALUE ? 0.0 : (double) lastVideoDts * av_q2d (videoIn->streams[videoStream]->time_base) * 1000.0;
}

// 1024 samples at 48000 Hz are 21.3 ms.
double MuxJob::audioTimeMs() const
{
    return (double) samplesWritten * 1000.0 / audioEncoder->sample_rate;
}

// Only the first step is kept, since later failures tend to follow from it: a trailer that fails
// after a refused packet does not hide the refusal. Returns false so that a caller can return the
// call itself.
bool MuxJob::fail (const std::string& step, int result)
{
    if (failure.empty())
    {
        failure = step;
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        if (result < 0 && av_strerror (result, text, sizeof (text)) == 0)
            failure += std::string (": ") + text;
    }
    failed = true;
    return false;
}

// The interleaving writer takes over the packet's data and leaves the packet blank, so callers do
// not unref it. A refusal is not returned: run() sees it in the failed flag.
void MuxJob::writePacket()
{
    if (const auto result = av_interleaved_write_frame (output, packet); result < 0)
        fail ("a packet was refused", result);
}

bool MuxJob::copyVideoPacket()
{
    while (av.readFrame (videoIn, packet) >= 0)
    {
        if (packet->stream_index != videoStream)
        {
            av_packet_unref (packet);
            continue;
        }
        // Taken before the rescaling, because videoTimeMs() reckons in the input's time base.
        lastVideoDts = packet->dts;
        packet->stream_index = videoOut->index;
        av_packet_rescale_ts (packet, videoIn->streams[videoStream]->time_base, videoOut->time_base);
        // The byte position was one in the input file and means nothing in the output.
        packet->pos = -1;
        writePacket();
        return true;
    }
    return false;
}

// Sends whole frames and leaves the rest in the FIFO; flush sends the rest too and empties the
// encoder. With 2500 samples waiting and a frame size of 1024, two frames go out and 452 samples
// stay, or follow as a short third frame when flushing. A short frame may only be the last one, so
// flush belongs at the very end.
bool MuxJob::writeAudioPackets (bool flush)
{
    while (av_audio_fifo_size (fifo) >= audioEncoder->frame_size || (flush && av_audio_fifo_size (fifo) > 0))
    {
        const auto count = std::min (av_audio_fifo_size (fifo), audioEncoder->frame_size);
        // The encoder may still hold the chunk's buffers from the last round; writing into them
        // would change sound it has yet to encode.
        if (av_frame_make_writable (chunk) < 0 || av_audio_fifo_read (fifo, (void**) chunk->data, count) < count)
            return false;
        chunk->nb_samples = count;
        chunk->pts = samplesWritten;
        samplesWritten += count;
        if (avcodec_send_frame (audioEncoder, chunk) < 0)
            return false;
        // One frame in does not mean one packet out: the encoder may give none at first. Taking
        // all it has keeps it ready for the next frame.
        while (avcodec_receive_packet (audioEncoder, packet) >= 0)
        {
            packet->stream_index = audioOut->index;
            av_packet_rescale_ts (packet, audioEncoder->time_base, audioOut->time_base);
            writePacket();
        }
    }
    if (flush)
    {
        // A null frame tells the encoder that the sound has ended, and it gives out what it held
        // back. It accepts no frames after this.
        avcodec_send_frame (audioEncoder, nullptr);
        while (avcodec_receive_packet (audioEncoder, packet) >= 0)
        {
            packet->stream_index = audioOut->index;
            av_packet_rescale_ts (packet, audioEncoder->time_base, audioOut->time_base);
            writePacket();
        }
    }
    return true;
}

// One decoded frame may be too short to fill an AAC frame, so the loop goes on until
// samplesWritten has moved or the decoder has run dry.
bool MuxJob::encodeAudio()
{
    const auto before = samplesWritten;
    while (samplesWritten == before && ! audioDrained)
    {
        int result = av.receiveFrame (audioDecoder, decoded);
        // The decoder wants input before it can give more. At the WAV's end it gets a null packet
        // instead, after which it hands out its last frames and then reports the end, which is
        // handled below.
        if (result == AVERROR (EAGAIN))
        {
            if (av.readFrame (audioIn, packet) >= 0)
            {
                if (packet->stream_index == audioStream)
                    av.sendPacket (audioDecoder, packet);
                av_packet_unref (packet);
            }
            else
                av.sendPacket (audioDecoder, nullptr);
            continue;
        }
        if (result < 0)
        {
            audioDrained = true;
            break;
        }
        // An upper bound for the buffer; only the samples really made are stored.
        const auto room = swr_get_out_samples (resampler, decoded->nb_samples);
        uint8_t** converted = nullptr;
        if (av_samples_alloc_array_and_samples (&converted, nullptr, audioEncoder->ch_layout.nb_channels, room,
                                                audioEncoder->sample_fmt, 0) < 0)
            return false;
        const auto made = swr_convert (resampler, converted, room, (const uint8_t**) decoded->extended_data, decoded->nb_samples);
        const auto stored = made >= 0 ? av_audio_fifo_write (fifo, (void**) converted, made) : -1;
        // The first pointer owns the block that holds all the planes, the second the array of
        // pointers. Both are freed before the results are looked at, so a failure leaks nothing.
        av_freep (&converted[0]);
        av_freep (&converted);
        if (stored < made || made < 0 || ! writeAudioPackets (false))
            return false;
    }
    if (audioDrained)
    {
        audioDone = true;
        return writeAudioPackets (true);
    }
    return true;
}

bool MuxJob::run (const std::string& videoPath, const std::string& audioPath, const std::string& muxPath)
{
    packet = av_packet_alloc();
    decoded = av_frame_alloc();
    if (packet == nullptr || decoded == nullptr)
        return fail ("out of memory");
    if (! openInputs (videoPath, audioPath))
        return fail ("the video-only file or the sound file could not be read");
    if (! openOutput (muxPath))
        return fail ("the combined file could not be begun");
    // Whichever stream is behind goes next, so the muxer never holds much of either.
    while (! failed && (! videoDone || ! audioDone))
    {
        // Both clocks start at 0, so video goes first. Once it stands at 40 ms, sound follows
        // until it has passed that: at 48000 Hz two frames of 1024 samples reach 42.7 ms. When one
        // stream has ended, the other goes on alone.
        if (! videoDone && (audioDone || videoTimeMs() <= audioTimeMs()))
            videoDone = ! copyVideoPacket();
        else if (! encodeAudio())
            return fail ("the sound could not be encoded");
    }
    if (const auto result = av_write_trailer (output); result < 0)
        fail ("the combined file could not be ended", result);
    // Closed here and not left to the destructor: the last buffered bytes are written now, and an
    // error in that must count as a failed run before the file replaces the output.
    if (const auto result = avio_closep (&output->pb); result < 0)
        fail ("the combined file could not be closed", result);
    return ! failed;
}
} // namespace record_muxer

// "take.1.mp4" gives "take.1_mux.mp4".
juce::File RecordMuxerFfmpeg::muxFileFor (const juce::File& output)
{
    return output.getParentDirectory().getChildFile (output.getFileNameWithoutExtension() + "_mux" + output.getFileExtension());
}

void RecordMuxerFfmpeg::mux (juce::String audioPath, juce::String outputPath)
{
    ok = false;
    unmoved = juce::File();
    const juce::File output (outputPath), audio (audioPath);
    const auto muxFile = exclusive_file::createBeside (muxFileFor (output).withFileExtension (output.getFileExtension()), {});
    failure = {};
    if (muxFile == juce::File())
    {
        failure = "no file could be made beside it";
        return;
    }
    {
        // The block ends the job, and with it its hold on both input files, before the rename.
        record_muxer::MuxJob job;
        if (! job.run (output.getFullPathName().toStdString(), audio.getFullPathName().toStdString(),
                       muxFile.getFullPathName().toStdString()))
        {
            failure = juce::String (job.getFailure());
            return; // the video-only file and the WAV stay; the incomplete mux file is evidence of the failure
        }
    }
    // The complete file replaces the video-only one in a single step.
    if (std::rename (muxFile.getFullPathName().toRawUTF8(), output.getFullPathName().toRawUTF8()) != 0)
    {
        unmoved = muxFile; // the whole recording: kept, with the video-only file and the WAV
        return;
    }
    // Only now may the WAV go: until the rename has worked, the file at the output path is still
    // without sound.
    if (! keepAudio)
        audio.deleteFile();
    ok = true;
}

} // namespace video
