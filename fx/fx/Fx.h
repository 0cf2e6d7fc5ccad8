#pragma once

#include "fx/audio/Unit.h"
#include "fx/fx/AsyncTweakPoller.h"
#include "fx/fx/ParametersWrapper.h"
#include "fx/fx/TimeTweaks.h"
#include "fx/fx/Tweakable.h"

#include <atomic>
#include <memory>

namespace audio
{
class ChannelsBuffer;
}

namespace fx
{

/** The base of every audio effect: a unit that the audio thread prepares, runs and releases, and a
    tweakable that controls set. It adds a switch-on/switch-off state that the audio thread
    advances once per block, two beat times, and the effects' shared scratch space.
    Controls, activation and tempo operations: message thread; unit operations: audio thread. */
class Fx : public audio::Unit, public Tweakable
{
public:
    enum State { off = 0, starting = 1, running = 2, stopping = 3 };

    /** The wrapper (owned; may be null) describes the effect's parameters: time parameters give
        the effect tempo-synced time tweaks after its static ones. */
    explicit Fx (const juce::String& name, std::unique_ptr<ParametersWrapper> parametersWrapper = nullptr);
    ~Fx() override;

    juce::String getName() const { return name; }
    void setName (const juce::String& newName) { name = newName; }

    /** Mode 2 asks the audio thread to switch on, mode 0 to switch off; other modes ask nothing.
        activationChanged hears every mode. */
    void setActivation (int mode);
    /** What the current (or last) block was for the effect. Any thread. */
    int getActivationState() const noexcept { return state.load (std::memory_order_relaxed); }
    /** While starting or running: switches off at the next block, remembering that it was asked
        this way. */
    void requestStop() noexcept;
    /** Turns a stop asked through requestStop back: withdrawn while the audio thread has not
        taken it (the effect runs on), a switch-on once it has. */
    void cancelStopRequest() noexcept;
    bool isStopRequested() const noexcept { return stopRequested.load(); }

    /** One of two beat times in ms: the continuous one (the live tempo) or the main one. A value of
        0 or below counts as 500; a change of 0.001 ms or less is ignored. Setting the main one sets
        the continuous one too. */
    virtual void setBeatTime (double ms, bool continuous);
    virtual double getBeatTime (bool continuous) const;
    /** Recomputes tempo-synchronised parameters from the beat times (the time tweaks' recompute). */
    virtual void updateTimeTweaks (bool continuous);

    /** Hands the host's length in beats to the synchronised parameters: the position of the
        length in each parameter's table (0 when absent), then a recompute of the live times. */
    virtual void setBeatLength (double beats);
    /** The first synchronised parameter's length in beats, -1 when the effect has none. */
    virtual double getBeatLength() const;

    bool hasTimeTweaks() const noexcept { return timeTweaks != nullptr; }
    /** The effect-wide index of the division tweak that stands for static tweak index (a time
        parameter's knob selects its division), -1 when none. */
    int mapTweakIndex (int index) const noexcept { return timeTweaks != nullptr ? timeTweaks->mapTweakIndex (index) : -1; }
    ParametersWrapper* getParametersWrapper() const noexcept { return wrapper.get(); }
    /** Has listeners re-read the tweaks every periodMs of audio time while the effect runs.
        Message thread, while the effect is built. */
    void addPolledTweak (int index, double periodMs);
    /** The position (step / last step) of a length in the full tempo-sync table (1/32 .. 16 beats,
        15 steps) or the reduced one (1/16 .. 16, 10 steps), matched within 0.01; -1 when absent. */
    static double beatLengthPosition (double beats, bool reducedTable) noexcept;

    /** Bypassing lets the block through unchanged; nothing in the base. */
    virtual void setBypassed (bool bypassed) {}
    virtual bool isBypassed() const { return false; }

    // audio::Unit (audio thread)
    void declarePins (audio::PinLayout& pins) override { declareUnitPins (pins); }
    void prepare (const audio::PrepareSettings& settings) override;
    /** Takes a pending activation request, runs processUnit (every block, whatever the state,
        with denormals flushed), then moves starting on to running and stopping on to off. */
    void process (audio::ProcessBuffer<float>& buffer) override;
    void release() override;

    // Tweakable: the effect's own (static) tweaks, then its time tweaks.
    int getNumTweaks() const override;
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    /** setStaticTweak (a time parameter's knob: its division), then notifies. */
    void setTweak (int index, const Tweak& value) override;
    juce::String getTweakText (int index, int valueIndex) const override;

    /** Sizes the shared scratch to 4 channels of the block length, each rounded up to a multiple
        of 8 samples, in one 32-byte-aligned block (an audio::ChannelsBuffer). Called by the engine's main processor while it
        prepares, before it prepares its effects; freeSharedScratch when it releases. */
    static void allocateSharedScratch (const audio::PrepareSettings& settings);
    static void freeSharedScratch();
    /** Channel 0..3 of the calling thread's scratch (the shared one unless a ScopedThreadScratch
        gave the thread its own), null when not allocated. A rendering thread, one effect at a time. */
    static float* getSharedScratch (int channel) noexcept;
    static int getSharedScratchLength() noexcept;

    /** Gives the calling thread scratch of its own for the scope's life: a thread that renders
        effects at the same time as the audio thread must not share its scratch. The buffer is the
        owner's, allocated like the shared one (4 channels of the block length). */
    class ScopedThreadScratch
    {
    public:
        explicit ScopedThreadScratch (audio::ChannelsBuffer& own) noexcept;
        ~ScopedThreadScratch() noexcept;
        ScopedThreadScratch (const ScopedThreadScratch&) = delete;
        ScopedThreadScratch& operator= (const ScopedThreadScratch&) = delete;

    private:
        audio::ChannelsBuffer* previous;
    };
    /** Allocates a thread's own scratch as allocateSharedScratch does the shared one. */
    static void allocateScratch (audio::ChannelsBuffer& scratch, const audio::PrepareSettings& settings);

protected:
    virtual int getNumStaticTweaks() const = 0;
    virtual const TweakInfo& getStaticTweakInfo (int index) const = 0;
    virtual const Tweak& getStaticTweak (int index) const = 0;
    virtual void setStaticTweak (int index, const Tweak& value) = 0;
    /** The text rule of every tweakable, by default. */
    virtual juce::String getStaticTweakText (int index, int valueIndex) const { return Tweakable::getTweakText (index, valueIndex); }

    virtual void declareUnitPins (audio::PinLayout& pins) = 0;
    virtual void prepareUnit (const audio::PrepareSettings& settings) = 0;
    virtual void processUnit (audio::ProcessBuffer<float>& buffer) = 0;
    virtual void releaseUnit() = 0;
    virtual void activationChanged (int mode) {}

private:
    juce::String name;
    std::unique_ptr<ParametersWrapper> wrapper;
    std::unique_ptr<TimeTweaks> timeTweaks;
    std::unique_ptr<AsyncTweakPoller> poller;
    std::atomic<int> state { off }, pendingState { off };
    std::atomic<bool> stopRequested { false };
    std::atomic<double> beatTimeMs { 500.0 }, continuousBeatTimeMs { 500.0 };
};

} // namespace fx
