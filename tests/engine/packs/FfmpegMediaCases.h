#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

/** The media performers bring, each kind made with the ffmpeg command line at test time, and what a
    pad must do with it. */
namespace ffmpeg_media
{

/** What a pad must do with the file once the performer gave it to the pad. */
enum class Outcome
{
    sound,          ///< loads and is heard
    silentPicture,  ///< a clip of pictures with no sound: loads, plays as long as its pictures, silent
    still,          ///< a picture: loads and plays silently
    refused         ///< the import refuses it with a notice naming the file
};

struct Case
{
    const char* file;
    /** What ffmpeg makes the file from, and how (the file name is added last); or "text:" and the
        bytes of a file that only pretends to be media. */
    const char* arguments;
    Outcome outcome;
    /** What happens to the file once made, as to a download that broke off or a careless copy. */
    enum class Damage { none, cutInHalf, junkAfterTheEnd } damage = Damage::none;
    /** Options of a second ffmpeg pass that copies the streams and changes only what the container
        says of them, as a phone or an editor tags the way its picture is to be turned (ffmpeg
        writes no display matrix from the options of an encoding pass); null for none. */
    const char* retag = nullptr;
};

// Two seconds of a test picture, two seconds of a tone.
#define PICTURE "-f lavfi -i testsrc=s=160x90:r=25:d=2 "
#define TONE "-f lavfi -i sine=f=440:d=2 "

inline const Case cases[] = {
    // Clips with their sound.
    { "h264-aac.mp4", PICTURE TONE "-c:v libx264 -preset ultrafast -c:a aac", Outcome::sound },
    { "h264-aac.mov", PICTURE TONE "-c:v libx264 -preset ultrafast -c:a aac", Outcome::sound },
    { "h264-vorbis.mkv", PICTURE TONE "-c:v libx264 -preset ultrafast -c:a libvorbis", Outcome::sound },
    { "mpeg4-flac.mkv", PICTURE TONE "-c:v mpeg4 -c:a flac", Outcome::sound },
    { "vp8-vorbis.webm", PICTURE TONE "-c:v libvpx -c:a libvorbis", Outcome::sound },
    { "vp9-opus.webm", PICTURE TONE "-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus", Outcome::sound },
    { "xvid-mp3.avi", PICTURE TONE "-c:v libxvid -c:a libmp3lame", Outcome::sound },
    { "mjpeg-pcm.avi", PICTURE TONE "-c:v mjpeg -c:a pcm_s16le", Outcome::sound },
    { "h264-aac.flv", PICTURE TONE "-c:v libx264 -preset ultrafast -c:a aac", Outcome::sound },
    { "theora-vorbis.ogv", PICTURE TONE "-c:v libtheora -c:a libvorbis", Outcome::sound },
    { "mpeg2-mp2.mpg", PICTURE TONE "-c:v mpeg2video -c:a mp2", Outcome::sound },
    { "h264-aac.ts", PICTURE TONE "-c:v libx264 -preset ultrafast -c:a aac", Outcome::sound },
    { "mpeg2-ac3.m2ts", PICTURE TONE "-c:v mpeg2video -c:a ac3 -f mpegts", Outcome::sound },
    { "h264-ac3-surround.mkv", PICTURE TONE "-c:v libx264 -preset ultrafast -c:a ac3 -ac 6", Outcome::sound },
    { "h264-flac-surround.mkv", PICTURE TONE "-c:v libx264 -preset ultrafast -c:a flac -ac 6 -channel_layout 6.0", Outcome::sound },
    { "h263-aac.3gp", "-f lavfi -i testsrc=s=176x144:r=25:d=2 " TONE "-c:v h263 -c:a aac -ar 16000", Outcome::sound },
    { "wmv2-wmav2.wmv", PICTURE TONE "-c:v wmv2 -c:a wmav2", Outcome::sound },
    { "mono-48k.mp4", PICTURE "-f lavfi -i sine=f=440:d=2:sample_rate=48000 -c:v libx264 -preset ultrafast -c:a aac -ac 1",
      Outcome::sound },

    // Clips without sound: the most common visual loops.
    { "h264.mp4", PICTURE "-c:v libx264 -preset ultrafast", Outcome::silentPicture },
    { "h264.mkv", PICTURE "-c:v libx264 -preset ultrafast", Outcome::silentPicture },
    { "h264-444.mp4", PICTURE "-c:v libx264 -preset ultrafast -pix_fmt yuv444p", Outcome::silentPicture },
    { "h264-60fps.mp4", "-f lavfi -i testsrc=s=160x90:r=60:d=2 -c:v libx264 -preset ultrafast", Outcome::silentPicture },
    { "h264-full-range.mp4", PICTURE "-c:v libx264 -preset ultrafast -pix_fmt yuvj420p", Outcome::silentPicture },
    { "h264-odd-size.mp4", "-f lavfi -i testsrc=s=1921x1081:r=25:d=2 -c:v libx264 -preset ultrafast -pix_fmt yuv444p",
      Outcome::silentPicture },
    { "h264-4k.mp4", "-f lavfi -i testsrc=s=3840x2160:r=25:d=2 -c:v libx264 -preset ultrafast", Outcome::silentPicture },
    { "h264-vfr.mp4", "-f lavfi -i testsrc=s=160x90:r=25:d=2 -vf select='not(mod(n\\,3))' -vsync vfr -c:v libx264 -preset ultrafast",
      Outcome::silentPicture },
    { "h264-turned.mp4", PICTURE "-c:v libx264 -preset ultrafast", Outcome::silentPicture, Case::Damage::none,
      "-metadata:s:v:0 rotate=90" },
    { "h264-upside-down.mov", PICTURE "-c:v libx264 -preset ultrafast", Outcome::silentPicture, Case::Damage::none,
      "-metadata:s:v:0 rotate=180" },
    { "vp9.webm", PICTURE "-c:v libvpx-vp9 -deadline realtime -cpu-used 8", Outcome::silentPicture },
    { "mjpeg.avi", PICTURE "-c:v mjpeg", Outcome::silentPicture },
    { "xvid.avi", PICTURE "-c:v libxvid", Outcome::silentPicture },
    { "hap.mov", "-f lavfi -i testsrc=s=160x96:r=25:d=2 -c:v hap", Outcome::silentPicture },
    { "hap-q.mov", "-f lavfi -i testsrc=s=160x96:r=25:d=2 -c:v hap -format hap_q", Outcome::silentPicture },
    { "prores-4444.mov", PICTURE "-c:v prores_ks -profile:v 4 -pix_fmt yuva444p10le", Outcome::silentPicture },
    { "theora.ogv", PICTURE "-c:v libtheora", Outcome::silentPicture },
    { "theora.ogg", PICTURE "-c:v libtheora", Outcome::silentPicture },
    { "mpeg2.mpg", PICTURE "-c:v mpeg2video", Outcome::silentPicture },
    { "dv.dv", "-f lavfi -i testsrc=s=720x576:r=25:d=2 -c:v dvvideo -pix_fmt yuv420p", Outcome::silentPicture },
    { "animated.gif", "-f lavfi -i testsrc=s=64x48:r=10:d=2", Outcome::silentPicture },
    { "animated.apng", "-f lavfi -i testsrc=s=64x48:r=10:d=2 -f apng", Outcome::silentPicture },
    { "animated-apng.png", "-f lavfi -i testsrc=s=64x48:r=10:d=2 -f apng", Outcome::silentPicture },
    { "animated.webp", "-f lavfi -i testsrc=s=64x48:r=10:d=2 -c:v libwebp_anim -loop 0", Outcome::silentPicture },
    { "animated-lossless.webp", "-f lavfi -i testsrc=s=64x48:r=25:d=2 -c:v libwebp_anim -lossless 1", Outcome::silentPicture },

    // Pictures.
    { "still.png", "-f lavfi -i testsrc=s=160x90 -frames:v 1", Outcome::still },
    { "still.jpg", "-f lavfi -i testsrc=s=160x90 -frames:v 1", Outcome::still },
    { "still.bmp", "-f lavfi -i testsrc=s=160x90 -frames:v 1", Outcome::still },
    { "still.gif", "-f lavfi -i testsrc=s=160x90 -frames:v 1", Outcome::still },
    { "still.webp", "-f lavfi -i testsrc=s=160x90 -frames:v 1", Outcome::still },
    { "still.tiff", "-f lavfi -i testsrc=s=160x90 -frames:v 1", Outcome::still },
    { "huge.jpg", "-f lavfi -i color=c=orange:s=8000x8000 -frames:v 1", Outcome::still },

    // Sounds.
    { "tone.wav", TONE, Outcome::sound },
    { "tone.aiff", TONE, Outcome::sound },
    { "tone.flac", TONE, Outcome::sound },
    { "tone.mp3", TONE "-c:a libmp3lame", Outcome::sound },
    { "tone.m4a", TONE "-c:a aac", Outcome::sound },
    { "tone.aac", TONE "-c:a aac", Outcome::sound },
    { "tone.ogg", TONE "-c:a libvorbis", Outcome::sound },
    { "tone.opus", TONE "-c:a libopus", Outcome::sound },
    { "tone.ac3", TONE "-c:a ac3", Outcome::sound },
    { "surround.ac3", TONE "-c:a ac3 -ac 6", Outcome::sound }, // the tone in the centre channel only
    { "tone.wma", TONE "-c:a wmav2", Outcome::sound },
    { "tone.mka", TONE "-c:a libopus", Outcome::sound },
    { "tone.wv", TONE "-c:a wavpack", Outcome::sound },
    { "sound-only.mp4", TONE "-c:a aac", Outcome::sound },

    // Files nothing can be played from.
    { "cut-animated.webp", "-f lavfi -i testsrc=s=64x48:r=10:d=2 -c:v libwebp_anim", Outcome::refused, Case::Damage::cutInHalf },
    { "junk-after-animated.webp", "-f lavfi -i testsrc=s=64x48:r=10:d=2 -c:v libwebp_anim", Outcome::refused,
      Case::Damage::junkAfterTheEnd },
    { "animated-over-4k.webp", "-f lavfi -i testsrc=s=3856x2176:r=2:d=1 -c:v libwebp_anim -compression_level 0", Outcome::refused },
    { "notes.mp4", "text:{ \"a\": 1 } no media in here \xc0\xaf", Outcome::refused },
    { "tone-of-nothing.wav", "text:RIFF\x10\x00\x00\x00WAVEjunk", Outcome::refused },
};

#undef PICTURE
#undef TONE

/** Runs ffmpeg with the options (split on spaces) and the file last; empty, or the reason it failed. */
inline juce::String runFfmpeg (const juce::StringArray& options, const juce::File& file)
{
    juce::StringArray arguments { "ffmpeg", "-v", "error", "-y", "-nostdin" };
    arguments.addArray (options);
    arguments.add (file.getFullPathName());
    juce::ChildProcess process;

    if (! process.start (arguments, juce::ChildProcess::wantStdErr | juce::ChildProcess::wantStdOut))
        return "ffmpeg is missing: install Debian's ffmpeg package to make the test's media";

    const auto output = process.readAllProcessOutput();

    if (! process.waitForProcessToFinish (120000) || process.getExitCode() != 0 || ! file.existsAsFile())
        return "ffmpeg could not make " + file.getFileName() + ": " + output;

    return {};
}

/** Makes a file with the ffmpeg command line; empty with the reason when it could not. */
inline juce::String makeWithFfmpeg (const Case& c, const juce::File& file)
{
    if (juce::String (c.arguments).startsWith ("text:"))
        return file.replaceWithData (c.arguments + 5, std::strlen (c.arguments + 5)) ? juce::String() : "cannot write";

    juce::StringArray options;
    options.addTokens (c.arguments, " ", "");
    options.removeEmptyStrings();

    if (const auto made = runFfmpeg (options, file); made.isNotEmpty())
        return made;

    if (c.retag != nullptr)
    {
        const auto encoded = file.getSiblingFile ("encoded-" + file.getFileName());

        if (! file.moveFileTo (encoded))
            return "cannot move " + file.getFileName();

        options = { "-i", encoded.getFullPathName(), "-c", "copy" };
        options.addTokens (c.retag, " ", "");

        if (const auto retagged = runFfmpeg (options, file); retagged.isNotEmpty())
            return retagged;

        encoded.deleteFile();
    }

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);

    if (c.damage == Case::Damage::cutInHalf)
        bytes.setSize (bytes.getSize() / 2);
    else if (c.damage == Case::Damage::junkAfterTheEnd)
        bytes.append ("\0 junk \xff", 7);

    return c.damage == Case::Damage::none || file.replaceWithData (bytes.getData(), bytes.getSize()) ? juce::String()
                                                                                                     : "cannot damage " + file.getFileName();
}

inline std::string testNameOf (const Case& c)
{
    return juce::String (c.file).replaceCharacters (".-", "__").toStdString();
}

} // namespace ffmpeg_media
