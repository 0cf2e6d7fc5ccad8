#pragma once

#include "ombra/media/MediaProbe.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace marlowfen_engine
{

/** Tells what one media file is before it becomes a track of the library: its kind, length, tempo and
    beats, whether it has sound of its own, and a still picture with its size. The file comes from
    outside: every reader it opens bounds what it decodes. One per file, on the import's thread. */
class ImportAnalyser
{
public:
    /** Media kinds, as the library's tracks store them. */
    enum Kind { none = 0, audio, video, live, still, generator, sequence };

    /** A picture of the media file, or a null image when none can be made. Any thread. */
    using StillFrame = std::function<juce::Image (const juce::File&)>;

    struct Setup
    {
        bool videoProduct = true;
        /** The loaded pack's tempo, for clips too long to be taken as loops (0 when none is loaded). */
        double packBpm = 0.0;
        /** Null: pictures only, through the project's bounded picture decoder. */
        StillFrame stillFrame;
    };

    ImportAnalyser (const juce::File& file, Setup setup);

    /** Picks the kind: in the video product from the streams FFmpeg finds in the file (a
        generator by its extension), in the audio product from the extension. */
    void detectKind();
    /** Opens the file for its sound and fills duration, tempo and beats; false when nothing usable
        was found for the kind. */
    bool measure();
    /** detectKind, then measure; its result. */
    bool analyse();

    /** A picture of a local picture file, decoded only when its declared size is bounded. */
    static juce::Image loadPicture (const juce::File& file);

    const juce::File& getFile() const noexcept { return file; }
    bool isAnalysed() const noexcept { return analysed; }
    bool isSilent() const noexcept { return silent; }
    double getDuration() const noexcept { return duration; }
    double getBpm() const noexcept { return bpm; }
    int getBeats() const noexcept { return beats; }
    int getKind() const noexcept { return kind; }
    const juce::Image& getPicture() const noexcept { return picture; }
    /** What FFmpeg found in the file (the video product only); its problem says why a file
        that is no media was refused. */
    const media::MediaProbe& getProbe() const noexcept { return probe; }
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

private:
    bool measureSound();
    bool measureWithoutSound();
    bool measureSequence();
    bool measureSilentClip();
    void takeStill (double seconds, double tempo, bool noTempo);

    juce::File file;
    Setup setup;
    bool analysed = false, silent = false;
    double duration = 0.0, bpm = 0.0;
    int beats = 0, kind = none;
    juce::Image picture;
    media::MediaProbe probe;
    int width = 0, height = 0;
};

} // namespace marlowfen_engine
