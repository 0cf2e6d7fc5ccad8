#pragma once

#include "base/core/MediaKinds.h"

struct AVStream;

namespace media
{

/** What FFmpeg finds in a media file: which streams it can decode, how long it lasts, its
    picture's size and turn. The import judges a file by it, and a pad whose clip has no sound
    of its own plays silence of the clip's length. The file comes from outside: only its
    container's headers and at most a few packets are read, but for an animated WebP, whose
    frame table libwebp reads from the whole file (within WebpAnimation's bounds). Any thread. */
struct MediaProbe
{
    /** Whether something in the file can be played; else `problem` says why not. */
    bool playable = false;
    juce::String problem;

    bool hasSound = false;      ///< a sound stream FFmpeg decodes
    bool hasPicture = false;    ///< a picture stream FFmpeg decodes (cover pictures are not)
    bool moving = false;        ///< the picture has more than one frame
    double seconds = 0.0;       ///< the longest stream's duration; 0 when unknown or a still
    int width = 0, height = 0;  ///< the picture as stored, before its turn
    /** Clockwise quarter turns (0, 90, 180, 270) that stand the picture upright, from the
        display matrix the container stores. */
    int rotation = 0;
    juce::String container, pictureCodec, soundCodec;

    /** Pictures larger than this many pixels are refused: decoding one would take gigabytes.
        Smaller ones over the bounded picture decoder's limit are shown downscaled. */
    static constexpr juce::int64 maxPictureArea = 100'000'000;

    /** The kind the streams make: a moving picture is a video, one frame a picture, else sound. */
    core::MediaKind getKind() const noexcept;

    /** Clockwise quarter turns (0, 90, 180, 270) from the stream's display matrix. */
    static int rotationOf (const AVStream& stream);

    /** Opens the file and looks at its streams. */
    static MediaProbe of (const juce::File& file);
    /** Likewise, over a stream of the file's bytes (taken and read from its start). */
    static MediaProbe of (std::unique_ptr<juce::InputStream> stream);
};

} // namespace media
