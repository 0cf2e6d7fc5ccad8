#pragma once

#include "ombra/AlignedAudioBuffer.h"
#include "ombra/warp/ElastiqueStretcher.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace ombra
{

/** Changes the tempo of the audio it reads without changing its pitch, and shifts the pitch
    independently: each block pulls the input frames the stretcher asks for from its source.

    The owner brackets each block with beginBlock and endBlock and then takes the input frames
    consumed (takeConsumedFrames) to advance its play position; without the bracket a block
    comes out silent. */
class ElastiqueAudioSource : public juce::AudioSource
{
public:
    ElastiqueAudioSource();
    ElastiqueAudioSource (juce::AudioSource* source, bool ownsSource);
    ~ElastiqueAudioSource() override;

    /** Deletes an owned previous source; a new source resets the stretcher. Audio thread. */
    void setSource (juce::AudioSource* source, bool ownsSource);

    /** Applied at the next block. Audio thread. */
    void setPitch (float newPitch) noexcept { pitch = newPitch; }
    void setTempo (float newTempo) noexcept { tempo = newTempo; }

    void reset (ElastiqueStretcher::Reset kind = ElastiqueStretcher::Reset::start) { stretcher.reset (kind); }
    /** See ElastiqueStretcher::resetIfReady. Audio thread. */
    bool resetIfReady (ElastiqueStretcher::Reset kind) { return stretcher.resetIfReady (kind); }
    /** The next block follows a resampler that played the same input until now (a hand-over to the
        stretcher): its first handOverFadeFrames (2.7 ms at 48 kHz) fade from that input resampled at the tempo into the
        stretched output. The stretcher's first output after a reset lies a few frames off the input's
        phase, and a little louder, as its analysis starts afresh: joined as it is, the sound would step
        where the resampler left it. Audio thread. */
    void fadeInFromResampledInput() noexcept { fadePending = true; }
    static constexpr int handOverFadeFrames = 128;
    /** The input of the starts expected with this tempo and pitch; see ElastiqueStretcher::expectStarts.
        The input frames worth giving are getMaxInputFrames. Off the audio thread. */
    void expectStarts (const juce::AudioBuffer<float>& input, float startTempo, float startPitch)
    {
        stretcher.expectStarts (input, startTempo, startPitch);
    }
    int getMaxInputFrames() const noexcept { return stretcher.getMaxInputFrames(); }
    /** See ElastiqueStretcher::setInUse and sizeForUnityPitch. Off the audio thread. */
    void setInUse (bool inUse) { stretcher.setInUse (inUse); }
    void sizeForUnityPitch() noexcept { stretcher.sizeForUnityPitch(); }
    /** See ElastiqueStretcher::setKitsWanted. Any thread. */
    void setKitsWanted (bool want, bool inPlay) noexcept { stretcher.setKitsWanted (want, inPlay); }
    /** See ElastiqueStretcher::setTurn. Before prepare. */
    void setStretcherTurn (int turn) noexcept { stretcher.setTurn (turn); }
    const ElastiqueStretcher& getStretcher() const noexcept { return stretcher; }
    /** See ElastiqueStretcher::isSparePrimed; for tests. */
    bool isSparePrimed() const noexcept { return stretcher.isSparePrimed(); }
    void beginBlock() { stretcher.beginBlock(); }
    void endBlock() { stretcher.endBlock(); }
    int takeConsumedFrames() noexcept { return stretcher.takeConsumedFrames(); }
    float getAppliedPitch() const noexcept { return stretcher.getAppliedPitch(); }
    float getAppliedTempo() const noexcept { return stretcher.getAppliedTempo(); }

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    /** Audio thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    float pitch = 1.0f, tempo = 1.0f;
    bool ownsSource = false, prepared = false, fadePending = false;
    juce::AudioSource* source = nullptr;
    ElastiqueStretcher stretcher { 2 };
    AlignedAudioBuffer inputBuffer { 2, 2048 };
    LiveInstances<ElastiqueAudioSource> live;

    void renderPiece (const juce::AudioSourceChannelInfo& output, bool fade);
    /** Fades the first frames of the output from its input played at the tempo: only the first piece
        after the reset holds the input from where the stretcher starts, and a shorter piece fades
        over its own length. */
    void fadeFromInput (const juce::AudioSourceChannelInfo& input, const juce::AudioSourceChannelInfo& output) const noexcept;
};

} // namespace ombra
