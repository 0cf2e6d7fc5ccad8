#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** Puts the sound recorded beside a video recording into it. */
class RecordMuxer
{
public:
    virtual ~RecordMuxer() = default;

    /** Combines the video-only file at outputPath with the WAV at audioPath; the result replaces
        the file at outputPath only once it is complete. */
    virtual void mux (juce::String audioPath, juce::String outputPath) = 0;
    bool succeeded() const noexcept { return ok; }
    /** After a failed mux, the complete file that could not replace the output (the recording
        lives there); none when the mux itself failed. */
    const juce::File& getUnmovedFile() const noexcept { return unmoved; }
    /** After a failed mux, what went wrong, in a few words; empty when it succeeded. */
    const juce::String& getFailure() const noexcept { return failure; }

protected:
    bool ok = false;
    juce::File unmoved;
    juce::String failure;
};

} // namespace video
