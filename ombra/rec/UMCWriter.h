#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>
#include <optional>

namespace media
{

/** Writes compressed audio through FFmpeg: AAC in an MPEG-4 file, or MPEG-1 Layer III frames as a
    plain MPEG audio stream (through libmp3lame). Takes planar float blocks of any length, encodes
    them in the encoder's frames and muxes every packet into the output stream given to it; the
    stream must be able to seek for the container's closing fields. finish (or, failing that, the
    destructor) encodes the partial last frame, drains the encoder and finishes the file; only
    finish tells whether that worked. Used by one thread at a time. */
class UMCWriter : public juce::AudioFormatWriter
{
public:
    static constexpr const char* aacName = "UMC AAC Writer";
    static constexpr const char* mp3Name = "UMC MP3 Writer";

    /** A writer named mp3Name encodes MP3, any other name AAC. Null when the encoder or the muxer
        refuses the settings; then the stream still belongs to the caller. Otherwise the writer owns it. */
    static std::unique_ptr<UMCWriter> create (const juce::String& formatName, juce::OutputStream* stream, double sampleRate,
                                              int numChannels, int bitsPerSample, int bitRate);
    ~UMCWriter() override;

    /** The channels are floats (usesFloatingPointData). False when encoding or muxing failed. */
    bool write (const int** samplesToWrite, int numSamples) override;

    /** Ends the file; false when encoding, muxing or writing its end failed, which leaves a file
        that players may refuse. Later calls return the first answer. */
    bool finish();

    juce::int64 getSamplesEncoded() const noexcept { return samplesEncoded; }
    int getBitRate() const noexcept;
    bool isMP3() const noexcept;

    static inline std::atomic<int> liveInstances { 0 };

private:
    class Codec;

    UMCWriter (const juce::String& formatName, juce::OutputStream* stream, double sampleRate, int numChannels,
               int bitsPerSample, std::unique_ptr<Codec> codec);

    std::unique_ptr<Codec> codec;
    juce::int64 samplesEncoded = 0;
    std::optional<bool> finished;
};

} // namespace media
