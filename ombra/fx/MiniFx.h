#pragma once

#include "base/core/Flags.h"
#include "fx/audio/RingBuffer.h"
#include "ombra/QuantizedAction.h"
#include "ombra/fx/FxTransitionMixer.h"
#include "ombra/fx/MiniFxFactory.h"

#include <juce_events/juce_events.h>

#include <map>

namespace ombra
{

/** A one-knob effect slot for the master or a column: hosts one effect of the mini-FX catalogue at
    a time, switches it on and off and changes it with a fade over one block, and hands it its one
    or two values and the beat timing. Power and beat-length changes may wait for the next
    quantise point of the beat clock. Changes made while a switch between effects waits for the
    audio thread are queued and applied after it. A 12.8 s history of the input lets an effect
    that works on past audio start with it.

    Controls run on the message thread; process, updateTempo and the quantised firing on the
    audio thread. What the audio thread changes for listeners is told from the message thread. */
class MiniFx : public fx::Fx,
               public QuantizedActionTarget,
               public juce::MessageListener,
               private fx::TweakableListener,
               private juce::Timer
{
public:
    enum TweakIndex { powerTweak = 0, fxTweak = 1, valueTweak = 2, numMiniFxTweaks };
    enum MessageKind { selectMessage = 0, primaryValueMessage = 1, secondaryValueMessage = 2,
                       beatTimeMessage = 3, beatLengthMessage = 4 };
    /** Kind of the status message sent to the status listener. */
    static constexpr int statusMessage = 3;
    static constexpr double historyMs = 12800.0;

    /** A queued change, and the status message (kind 3, value 0 idle, +1 power waits, +2 beat
        length waits). */
    struct Message : juce::Message
    {
        Message (int k, double v) : kind (k), value (v) {}
        const int kind;
        const double value;
    };

    struct EffectName
    {
        juce::String name;
        bool available = true;
    };

    /** Lists the available effects of the factory's catalogue for the set, and selects the one
        the "Fx" tweak gives. The factory is not owned. */
    MiniFx (MiniFxFactory* factory, bool set);
    ~MiniFx() override;

    void setFactory (MiniFxFactory* factory, bool set);
    void getEffectList (std::vector<EffectName>& list) const;
    int getNumEffects() const { return (int) names.size(); }
    int getSelectedIndex() const { return selectedIndex; }
    /** The selected effect's position in the list built at construction, which stays stable when
        another factory lists other effects; and back (-1 when that effect is not listed now). */
    int getGlobalNumber() const { return globalNumber; }
    int getIndexOfGlobal (int global) const;
    fx::MacroFx* getCurrentEffect() const noexcept;
    double getValue (int index) const { return value.getValue (juce::jlimit (0, 1, index)); }
    bool getPower() const noexcept { return power.getBool (0); }

    /** The list index for an "Fx" value with n effects: nearest (halves to even) to n x + 1.5e-8,
        limited to 0..n-1 (the value 1 would give n); 0 for a value that is not a number. */
    static int indexFromValue (double value, int n) noexcept;
    /** i / n in single precision; 0 when there is no effect. */
    static double valueFromIndex (int index, int n) noexcept;

    /** Returns the effect now selected, or null when the change was queued (or nothing is listed). */
    fx::MacroFx* selectEffect (int index);
    void selectEffectByName (const juce::String& name);
    void setPrimaryValue (double x);
    void setSecondaryValue (double x);
    void setPower (bool on, bool immediate);
    void setBeatLength (double beats, bool immediate, bool force);
    void setBeatLength (double beats) override { setBeatLength (beats, false, false); }
    double getBeatLength() const override;
    void setBeatTime (double ms, bool continuous) override;

    /** The clock is not owned; null switches quantising off. */
    void setBeatClock (const QuantizeClock* clock) noexcept { beatClock.store (clock); }
    /** 0..8 quantise lengths, 9 never. */
    void setQuantize (int index) noexcept { quantize.store (juce::jlimit (0, QuantizedAction::none, index)); }
    void setQuantizeEnabled (bool on) noexcept { quantizeEnabled.store (on); }
    /** Gets the status at once and after each change. Null for none. */
    void setStatusListener (juce::MessageListener* listener);

    /** Once per audio block, at its end: after process, once the clock has advanced over the block,
        so that the countdown it starts is measured from the next block's start. Run before process
        (with the clock already past the block) a quantised action would fire one block early.
        Hands the clock's tempo to the effect and decides the waiting quantised action. Audio thread. */
    void updateTempo();
    /** Applies what waited for the beat point. Audio thread. */
    bool executeQuantizedAction (int sampleOffset) override;

    void handleMessage (const juce::Message& message) override;

protected:
    int getNumStaticTweaks() const override { return numMiniFxTweaks; }
    const fx::TweakInfo& getStaticTweakInfo (int index) const override;
    const fx::Tweak& getStaticTweak (int index) const override;
    void setStaticTweak (int index, const fx::Tweak& tweak) override;

    void declareUnitPins (audio::PinLayout& pins) override;
    void prepareUnit (const audio::PrepareSettings& settings) override;
    void processUnit (audio::ProcessBuffer<float>& buffer) override;
    void releaseUnit() override;

private:
    /** Per-block action bits. */
    enum Action
    {
        actionOff = 1, actionOn = 2, actionSwitchOn = 4, actionSwitchOff = 8, actionBlend = 16,
        actionSilentSwap = 32, actionFadeOut = 256, actionFadeIn = 512
    };

    struct Slot
    {
        std::unique_ptr<fx::MacroFx> effect;
        bool valueGatesPower = false;
        int valueCount = 0;
    };

    struct ListedEffect
    {
        juce::String name;
        int category = 0;
    };

    fx::MultiTweak<2> value;
    fx::MultiTweak<1> power, fxSelect;

    Slot slots[2];
    std::atomic<int> currentSlot { 0 };
    // A switch between the slots, asked by the message thread, with the actions of its block.
    std::atomic<bool> slotSwapRequested { false };
    std::atomic<int> pendingSelectActions { 0 };

    std::vector<EffectName> names;
    std::vector<ListedEffect> allNames;
    std::vector<int> categories;
    std::vector<MiniFxCatalogueEntry> descriptors;
    std::vector<int> toGlobal;
    std::map<int, int> fromGlobal;
    const MiniFxCatalogue* catalogue = nullptr;
    MiniFxFactory* factory = nullptr;

    std::atomic<bool> prepared { false }, switching { false };
    int globalNumber = 0, selectedIndex = 0, pendingSelectIndex = -1;
    std::atomic<int> pendingPower { -1 };
    std::atomic<double> pendingBeatLength { -1.0 }, beatLength { 0.5 }, requestedBeatLength { -1.0 };

    core::Flags actions { actionOff };   // audio thread
    std::atomic<int> lastActions { actionOff };   // actions after the last block, for the message thread
    std::atomic<int> pendingPowerActions { 0 }, pendingSwitchActions { 0 };
    std::atomic<bool> powerActionPending { false }, switchActionPending { false };

    std::atomic<const QuantizeClock*> beatClock { nullptr };
    QuantizedAction quantizedAction { *this };
    QuantizedActionDelay quantizedDelay;   // audio thread
    std::atomic<int> quantizeRequested { 0 }, quantize { 3 };
    std::atomic<bool> quantizeEnabled { true }, waiting { false }, countdownClearRequested { false };
    std::atomic<juce::MessageListener*> statusListener { nullptr };
    // Set on the audio thread, told on the message thread by the timer.
    std::atomic<bool> notifyPending { false }, statusPending { false };
    std::atomic<double> deferredBeatLength { -1.0 };

    double sampleRate = -1.0;
    audio::PrepareSettings prepareSettings;
    FxTransitionMixer mixer;
    audio::RingBuffer<float> history;
    juce::AudioBuffer<float> historyBuffer;
    audio::ProcessBuffer<float> historyView;
    juce::CriticalSection selectLock, valueLock;
    std::vector<std::pair<int, double>> pendingMessages;

    void buildList (bool atConstruction);
    fx::MacroFx* effectIn (int slot) const noexcept { return slots[slot].effect.get(); }
    bool valuesAllZero (const Slot& slot) const noexcept;
    void setValue (int index, double x);
    void applyPower (bool on);
    void applyBeatLength (double beats);
    void scheduleQuantized();
    void cancelQuantized();
    void postStatus();
    void postToSelf (int kind, double x);
    void handleQueued (int kind, double x);
    void finishSwitchWithoutAudio();
    void notifyFromAnyThread();

    // Audio thread.
    void processOff (audio::ProcessBuffer<float>& buffer);
    void processOn (audio::ProcessBuffer<float>& buffer);
    void switchOn (audio::ProcessBuffer<float>& buffer);
    void switchOff (audio::ProcessBuffer<float>& buffer);
    void blendEffects (audio::ProcessBuffer<float>& buffer);
    void mix (audio::ProcessBuffer<float>& buffer, fx::Fx* first, FxTransitionMixer::State firstState,
              fx::Fx* second = nullptr, FxTransitionMixer::State secondState = FxTransitionMixer::nothing) noexcept;
    void prime (fx::MacroFx& effect, int blockSize);
    void takeCountdownClear() noexcept;

    void tweakableChanged (fx::Tweakable*) override;
    void timerCallback() override;
};

} // namespace ombra
