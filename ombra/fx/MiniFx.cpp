/*
 * Hosts one effect at a time out of a catalogue and changes effect, power and values with fades of
 * one block. Setters record a change and raise an atomic flag; processUnit takes the flags, turns
 * them into actions and picks the matching routine. A switch on a prepared unit builds the new
 * effect in the idle slot, and processUnit flips the slots. Until switching falls, later changes
 * are held back, mostly as messages that timerCallback replays in order. Quantised power and beat
 * length changes wait in quantizedAction and come back through executeQuantizedAction.
 */
#include "ombra/fx/MiniFx.h"

#include <cmath>

namespace ombra
{

namespace mini_fx
{
// Differences up to this count as no change, so the setters then return without touching the
// effect or notifying.
constexpr double sameValue = 2.2e-16;
// Notices left by the audio thread wait for this timer, so they can arrive about 50 ms late.
constexpr int timerMs = 50;
// Indexed by tweak number in getStaticTweakInfo, so the row order must follow the tweak constants.
const fx::TweakInfo infos[] = { { "Power", fx::TweakInfo::boolean, 0, 3, 0.0, 1 },
                                { "Fx", fx::TweakInfo::real, 0, 3, 0.0, 1 },
                                { "Value", fx::TweakInfo::real, 0, 3, 0.0, 1 } };

bool isMessageThread()
{
    // Without a message manager the answer is false, as on any other thread.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}
} // namespace mini_fx

MiniFx::MiniFx (MiniFxFactory* newFactory, bool set) : fx::Fx ("MiniFx"), factory (newFactory)
{
    catalogue = factory != nullptr ? &factory->getCatalogue (set) : nullptr;
    buildList (true);
    selectEffect (indexFromValue (fxSelect.getFirstValue(), getNumEffects()));
    startTimer (mini_fx::timerMs);
}

MiniFx::~MiniFx()
{
    // The timer goes first, so that no callback works on slots that are being taken apart.
    stopTimer();
    for (auto& slot : slots)
        if (slot.effect != nullptr)
            slot.effect->removeListener (this);
}

int MiniFx::indexFromValue (double x, int n) noexcept
{
    if (n <= 0 || ! std::isfinite (x))
        return 0;
    // The small addend lifts exact halves, which nearbyint by default sends to the even neighbour:
    // x = 0.5 with n = 5 gives 3, not 2. The clamp below handles x = 1, which with n = 4 rounds to
    // 4 and becomes 3.
    const auto nearest = std::nearbyint ((double) n * x + 1.5e-8);
    return (int) juce::jlimit (0.0, (double) (n - 1), nearest);
}

double MiniFx::valueFromIndex (int index, int n) noexcept
{
    // Index 3 of 4 gives 0.75, so a valid index stays below 1. The rounding in indexFromValue
    // absorbs the float error of quotients such as 1/3.
    return n > 0 ? (double) ((float) index / (float) n) : 0.0;
}

void MiniFx::buildList (bool atConstruction)
{
    names.clear();
    descriptors.clear();
    categories.clear();
    // allNames is filled once and kept when setFactory rebuilds the list, so a global number keeps
    // its meaning from one list to the next.
    if (atConstruction)
        allNames.clear();
    if (catalogue != nullptr)
        for (int list = 0; list < 2; ++list)
            for (auto category : catalogue->getCategories())
                for (int i = 0; i < catalogue->getNumEntries (category, list); ++i)
                    if (const auto& entry = catalogue->getEntry (category, list, i); entry.available)
                    {
                        // The three vectors stay parallel: one index selects the descriptor, the
                        // name and the category. Entries that are not available are left out, so
                        // the indexes have no gaps.
                        descriptors.push_back (entry);
                        names.push_back ({ entry.name, entry.available });
                        categories.push_back (category);
                        if (atConstruction)
                            allNames.push_back ({ entry.name, category });
                    }

    toGlobal.assign (names.size(), 0);
    fromGlobal.clear();
    for (size_t i = 0; i < names.size(); ++i)
    {
        for (size_t g = 0; g < allNames.size(); ++g)
            if (allNames[g].name == names[i].name)
            {
                toGlobal[i] = (int) g;
                break;
            }
        fromGlobal[toGlobal[i]] = (int) i;
    }
}

void MiniFx::setFactory (MiniFxFactory* newFactory, bool set)
{
    factory = newFactory;
    catalogue = factory != nullptr ? &factory->getCatalogue (set) : nullptr;
    buildList (false);
    selectEffect (indexFromValue (fxSelect.getFirstValue(), getNumEffects()));
}

int MiniFx::getIndexOfGlobal (int global) const
{
    const auto found = fromGlobal.find (global);
    // -1 tells the caller that the current list lacks that effect.
    return found != fromGlobal.end() ? found->second : -1;
}

void MiniFx::getEffectList (std::vector<EffectName>& list) const
{
    list.insert (list.end(), names.begin(), names.end());
}

fx::MacroFx* MiniFx::getCurrentEffect() const noexcept
{
    // During a switch this is still the old effect until processUnit flips the slots.
    return effectIn (currentSlot.load());
}

fx::MacroFx* MiniFx::selectEffect (int index)
{
    const juce::ScopedLock sl (selectLock);
    const auto n = getNumEffects();
    if (n == 0)
        return nullptr;
    index = juce::jlimit (0, n - 1, index);
    const auto selectValue = valueFromIndex (index, n);
    if (getCurrentEffect() != nullptr && std::abs (selectValue - fxSelect.getFirstValue()) <= mini_fx::sameValue)
        return getCurrentEffect();

    if (switching.load())
    {
        // The newest request wins: handleQueued runs a select message only if its index still
        // equals pendingSelectIndex.
        pendingSelectIndex = index;
        postToSelf (selectMessage, index);
        return nullptr;
    }

    fxSelect.setValue (selectValue, 0);
    selectedIndex = index;
    // Read once, so that the whole switch follows one path even if prepared changes meanwhile. A
    // prepared unit builds in the idle slot, because the audio thread may be processing the
    // current one; otherwise the current slot is replaced in place.
    const bool isPrepared = prepared.load();
    const auto target = isPrepared ? 1 - currentSlot.load() : currentSlot.load();
    auto& slot = slots[target];
    // In the idle slot this is the effect an earlier switch left behind. It is destroyed here
    // because processUnit only flips the slots and deletes nothing.
    if (slot.effect != nullptr)
    {
        if (isPrepared)
            slot.effect->release();
        slot.effect->removeListener (this);
        slot.effect.reset();
    }

    const auto& descriptor = descriptors[(size_t) index];
    slot.effect = factory != nullptr ? factory->createEffect (categories[(size_t) index]) : nullptr;
    slot.valueGatesPower = descriptor.valueGatesPower;
    // Only two values are kept, so valuesAllZero must not read past index 1.
    slot.valueCount = juce::jlimit (0, 2, descriptor.valueCount);
    if (auto* effect = slot.effect.get())
    {
        factory->configureEffect (*effect, descriptor.fxKind, descriptor.presetNumber);
        effect->addListener (this);
        if (isPrepared)
            effect->prepare (prepareSettings);
    }

    // Only in a prepared switch is the current effect still the old one; otherwise it is the one
    // just created, which must not be turned off.
    if (auto* old = getCurrentEffect(); isPrepared && old != nullptr)
    {
        fx::MultiTweak<1> off;
        old->setTweak (fx::MacroFx::powerTweak, off);
    }

    // Brings the new effect up to the stored settings before the swap request below lets the audio
    // thread reach it.
    if (auto* effect = slot.effect.get())
    {
        effect->setBeatTime (getBeatTime (false), false);
        effect->setTweak (fx::MacroFx::powerTweak, power);
        effect->setTweak (fx::MacroFx::amountTweak, value);
        if (requestedBeatLength.load() > 0.0)
            effect->setBeatLength (requestedBeatLength.load());
    }
    globalNumber = toGlobal[(size_t) index];

    // Worked out before the values are zeroed below; afterwards a slot gated by its values would
    // look silent. A powered, prepared unit blends the two effects, any other swaps silently.
    const bool audible = slot.valueGatesPower ? ! valuesAllZero (slot) : getPower();
    const auto switchActions = (audible ? actionFadeIn : actionFadeOut) | (getPower() && isPrepared ? actionBlend : actionSilentSwap);

    // While the switch waits for the audio thread the saved values are queued, and so reach the new
    // effect after it; ahead of any change queued already, which is newer than they are.
    const auto primary = value.getValue (0), secondary = value.getValue (1);
    // Has to come before switching is raised, or setValue would queue the zeros instead of
    // applying them. In a prepared switch they reach the old effect.
    setPrimaryValue (0.0);
    setSecondaryValue (0.0);
    switching.store (isPrepared);
    if (isPrepared)
    {
        pendingMessages.insert (pendingMessages.begin(), { { primaryValueMessage, primary }, { secondaryValueMessage, secondary } });
    }
    else
    {
        setPrimaryValue (primary);
        setSecondaryValue (secondary);
    }
    if (isPrepared)
    {
        // The actions go in before the release store, so processUnit, which acquires the flag,
        // sees them together with the finished slot.
        pendingSelectActions.store (switchActions);
        slotSwapRequested.store (true, std::memory_order_release);
    }
    else
    {
        pendingSwitchActions.fetch_or (switchActions);
        switchActionPending.store (true);
    }
    notifyChanged();
    return slot.effect.get();
}

void MiniFx::selectEffectByName (const juce::String& name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].name == name)
        {
            // The first match wins; an unknown name changes nothing.
            selectEffect ((int) i);
            return;
        }
}

bool MiniFx::valuesAllZero (const Slot& slot) const noexcept
{
    // A slot with no values counts as all zero.
    for (int i = 0; i < slot.valueCount; ++i)
        if (value.getValue (i) != 0.0)
            return false;
    return true;
}

void MiniFx::setPrimaryValue (double x)
{
    setValue (0, x);
}

void MiniFx::setSecondaryValue (double x)
{
    setValue (1, x);
}

void MiniFx::setValue (int index, double x)
{
    if (! std::isfinite (x))
        return;
    const juce::ScopedLock sl (valueLock);
    if (std::abs (x - value.getValue (index)) <= mini_fx::sameValue)
        return;
    if (switching.load())
    {
        postToSelf (index == 0 ? primaryValueMessage : secondaryValueMessage, x);
        return;
    }

    const auto& slot = slots[currentSlot.load()];
    const bool wereZero = valuesAllZero (slot);
    value.setValue (x, index);
    if (slot.valueGatesPower)
    {
        // With one value, going from 0 to 0.4 raises a fade in, 0.4 to 0.7 raises nothing and 0.7
        // to 0 raises a fade out.
        const auto flag = valuesAllZero (slot) ? actionFadeOut : (wereZero ? actionFadeIn : 0);
        if (flag != 0 && (lastActions.load() & flag) == 0)
        {
            pendingSwitchActions.fetch_or (flag);
            switchActionPending.store (true);
        }
    }
    if (auto* effect = getCurrentEffect())
        effect->setTweak (fx::MacroFx::amountTweak, value);
    notifyChanged();
}

void MiniFx::setPower (bool on, bool immediate)
{
    // Without a prepared unit, a quantise length or a clock there is no point to wait for, so the
    // change is applied at once.
    if (! prepared.load() || quantize.load() == QuantizedAction::none || immediate || ! quantizeEnabled.load()
        || beatClock.load() == nullptr)
    {
        applyPower (on);
        return;
    }
    // Asking for the power it has, or asking again while a power change waits, drops the wait.
    if (on == getPower() || pendingPower.load() != -1)
    {
        pendingPower.store (-1);
        cancelQuantized();
        return;
    }
    // Stored before the action is scheduled, so that executeQuantizedAction finds it. If a beat
    // length already waits, the power change joins it and no second schedule is made.
    pendingPower.store (on ? 1 : 0);
    if (quantizeRequested.exchange (1) == 0)
        scheduleQuantized();
}

void MiniFx::applyPower (bool on)
{
    if (getPower() == on)
        return;
    auto* effect = getCurrentEffect();
    if (effect != nullptr && mini_fx::isMessageThread())
        effect->setTweak (fx::MacroFx::amountTweak, value);
    power.setBool (on, 0);
    const auto& slot = slots[currentSlot.load()];
    const auto gate = slot.valueGatesPower ? (valuesAllZero (slot) ? actionFadeOut : actionFadeIn) : 0;
    // A store rather than an or: of several power changes before the next block, the last one
    // wins. The actions precede the flag that announces them.
    pendingPowerActions.store (gate | (on ? actionSwitchOn : actionSwitchOff));
    powerActionPending.store (true);
}

void MiniFx::setBeatLength (double beats, bool immediate, bool force)
{
    if (! std::isfinite (beats))
        return;
    auto* effect = getCurrentEffect();
    const auto current = effect != nullptr ? effect->getBeatLength() : -1.0;
    // A unit whose power is off also takes the new length at once.
    if (! prepared.load() || quantize.load() == QuantizedAction::none || immediate || ! getPower()
        || ! quantizeEnabled.load() || beatClock.load() == nullptr)
    {
        applyBeatLength (beats);
    }
    else if (current == beats && ! force)
    {
        // Asking for the length already in use withdraws the waiting one; cancelQuantized keeps
        // the action if a power change still needs it.
        pendingBeatLength.store (-1.0);
        cancelQuantized();
    }
    else
    {
        const bool fresh = quantizeRequested.exchange (1) == 0;
        if (fresh || beats != pendingBeatLength.load())
        {
            pendingBeatLength.store (beats);
            scheduleQuantized();
        }
    }
    // Kept on each path, so that selectEffect can hand it to the next effect.
    requestedBeatLength.store (beats);
}

double MiniFx::getBeatLength() const
{
    const auto pending = pendingBeatLength.load();
    // A waiting length is reported as if it were already in force.
    if (quantizeRequested.load() != 0 && pending > 0.0)
        return pending;
    auto* effect = getCurrentEffect();
    return effect != nullptr ? effect->getBeatLength() : -1.0;
}

void MiniFx::applyBeatLength (double beats)
{
    const bool onMessageThread = mini_fx::isMessageThread();
    if (switching.load())
    {
        // Requests from the message thread queue in order; from other threads just the latest
        // length is kept, and timerCallback applies it after the switch.
        if (onMessageThread)
            postToSelf (beatLengthMessage, beats);
        else
            deferredBeatLength.store (beats);
        return;
    }
    beatLength.store (beats);
    if (auto* effect = getCurrentEffect())
    {
        // The macro effect tells its listeners; the audio thread leaves that to the timer.
        if (onMessageThread)
            effect->setBeatLength (beats);
        else
            effect->getInnerFx().setBeatLength (beats);
    }
    fx::Fx::setBeatLength (beats);
    notifyFromAnyThread();
}

void MiniFx::setBeatTime (double ms, bool continuous)
{
    if (switching.load())
    {
        postToSelf (beatTimeMessage, ms);
        return;
    }
    if (auto* effect = getCurrentEffect())
        effect->setBeatTime (ms, continuous);
    fx::Fx::setBeatTime (ms, continuous);
}

void MiniFx::scheduleQuantized()
{
    // Waiting for the next point is forced, so a point passed 4 ms ago does not count. If schedule
    // reports a change, a running countdown belongs to the previous schedule and must go.
    if (quantizedAction.schedule (quantize.load(), 0.0, true))
        countdownClearRequested.store (true);
}

void MiniFx::cancelQuantized()
{
    // Power and beat length share one action, so it survives while either still waits.
    if (pendingPower.load() != -1 || pendingBeatLength.load() > 0.0)
        return;
    if (quantizeRequested.exchange (0) != 0)
    {
        // quantizedDelay belongs to the audio thread, so it is cleared through a flag that
        // takeCountdownClear reads there.
        countdownClearRequested.store (true);
        quantizedAction.clear();
        waiting.store (false);
        postStatus();
    }
}

bool MiniFx::executeQuantizedAction (int)
{
    // Exchanging with -1 takes each value once. The beat length is applied first, so outside a
    // switch the effect already has it when a power change starts its fade.
    const auto newPower = pendingPower.exchange (-1);
    const auto newBeatLength = pendingBeatLength.exchange (-1.0);
    quantizeRequested.store (0);
    if (newBeatLength > 0.0)
        applyBeatLength (newBeatLength);
    if (newPower == 0 || newPower == 1)
        applyPower (newPower == 1);
    notifyFromAnyThread();
    // True lets fire clear the record.
    return true;
}

void MiniFx::setStatusListener (juce::MessageListener* listener)
{
    statusListener.store (listener);
    if (listener != nullptr)
        postStatus();
}

void MiniFx::postStatus()
{
    if (! mini_fx::isMessageThread())
    {
        statusPending.store (true);
        return;
    }
    auto* listener = statusListener.load();
    if (listener == nullptr)
        return;
    // 1 means that power waits, 2 the beat length, 3 both, and 0 that no countdown runs.
    const auto status = waiting.load() ? (pendingPower.load() != -1 ? 1 : 0) + (pendingBeatLength.load() > 0.0 ? 2 : 0) : 0;
    listener->postMessage (new Message (statusMessage, status));
}

void MiniFx::notifyFromAnyThread()
{
    if (mini_fx::isMessageThread())
        notifyChanged();
    else
        notifyPending.store (true);
}

void MiniFx::postToSelf (int kind, double x)
{
    postMessage (new Message (kind, x));
}

void MiniFx::tweakableChanged (fx::Tweakable*)
{
    notifyFromAnyThread();
}

void MiniFx::updateTempo()
{
    // A cancelled countdown must go first; otherwise isPending below would hold back the check of
    // a newer action.
    takeCountdownClear();
    const auto* clock = beatClock.load();
    if (clock == nullptr)
        return;
    const auto bpm = clock->getBpm();
    // 120 bpm gives 500 ms; a clock without a tempo gives 0.
    const auto ms = bpm > 0.0 ? 60000.0 / bpm : 0.0;
    auto* effect = getCurrentEffect();
    if (effect != nullptr)
        effect->setBeatTime (ms, true);
    fx::Fx::setBeatTime (ms, true);
    if (ms > 0.0 && effect != nullptr)
    {
        auto& inner = effect->getInnerFx();
        // The second beat time is refreshed just when it is off by more than 0.001 ms, which
        // spares updateTimeTweaks and a notice on each call at a steady tempo.
        if (inner.getBeatTime (true) > 0.0 && std::abs (inner.getBeatTime (false) - ms) > 0.001)
        {
            effect->setBeatTime (ms, false);
            inner.updateTimeTweaks (false);
            notifyPending.store (true);
        }
    }
    // Another check would restart a countdown that is already running; processUnit counts it down.
    // With the clock stopped, check fires straight away and no countdown starts.
    if (! quantizedDelay.isPending())
        quantizedAction.check (*clock, quantizedDelay);
    const bool running = quantizedDelay.isPending();
    if (running != waiting.load())
    {
        waiting.store (running);
        statusPending.store (true);
    }
}

void MiniFx::takeCountdownClear() noexcept
{
    if (countdownClearRequested.exchange (false))
        quantizedDelay.clear();
}

const fx::TweakInfo& MiniFx::getStaticTweakInfo (int index) const
{
    return juce::isPositiveAndBelow (index, (int) numMiniFxTweaks) ? mini_fx::infos[index] : getInvalidInfo();
}

const fx::Tweak& MiniFx::getStaticTweak (int index) const
{
    if (index == powerTweak)
        return power;
    if (index == fxTweak)
        return fxSelect;
    if (index == valueTweak)
        return value;
    return getInvalidTweak();
}

void MiniFx::setStaticTweak (int index, const fx::Tweak& tweak)
{
    if (index == powerTweak)
        setPower (tweak.getBool (0), false);
    else if (index == fxTweak)
        selectEffect (indexFromValue (tweak.getFirstValue(), getNumEffects()));
    else if (index == valueTweak)
    {
        const auto primary = tweak.getValue (0);
        // A tweak with one value leaves the second as it was.
        const auto secondary = tweak.getNumValues() > 1 ? tweak.getValue (1) : value.getValue (1);
        setPrimaryValue (primary);
        setSecondaryValue (secondary);
    }
}

void MiniFx::declareUnitPins (audio::PinLayout& pins)
{
    pins.inputs = { "LeftInput", "RightInput" };
    pins.outputs = { "LeftOutput", "RightOutput" };
}

void MiniFx::prepareUnit (const audio::PrepareSettings& settings)
{
    prepareSettings = settings;
    sampleRate = settings.sampleRate;
    quantizedDelay.setSampleRate (sampleRate);
    mixer.prepare (2, settings.maximumBlockSize);
    // Both slots are prepared, because the idle one may hold a new effect that still waits for its
    // swap.
    for (auto& slot : slots)
        if (slot.effect != nullptr)
            slot.effect->prepare (settings);
    if (auto* effect = getCurrentEffect())
    {
        effect->setBeatTime (getBeatTime (false), false);
        if (mini_fx::isMessageThread())
        {
            effect->setTweak (fx::MacroFx::powerTweak, power);
            effect->setTweak (fx::MacroFx::amountTweak, value);
        }
        else
        {
            effect->applyPower (getPower());
        }
    }
    const auto frames = sampleRate > 0.0 ? (int) (sampleRate * historyMs / 1000.0) : 0;
    history.setSize (2, frames);
    historyBuffer.setSize (2, frames);
    historyView.setChannelCount (2);
    // Stored last: from here on changes are left to the audio thread, which needs the buffers
    // above. A rate of 0 keeps the unit unprepared.
    prepared.store (sampleRate > 0.0);
}

void MiniFx::releaseUnit()
{
    // Lowered first so that new requests take the direct path; a switch still waiting is ended by
    // finishSwitchWithoutAudio.
    prepared.store (false);
    for (auto& slot : slots)
        if (slot.effect != nullptr)
            slot.effect->release();
    history.release();
    historyBuffer.setSize (0, 0);
}

void MiniFx::processUnit (audio::ProcessBuffer<float>& buffer)
{
    takeCountdownClear();
    const auto frames = buffer.getNumSamples();
    if (quantizedDelay.isPending() && sampleRate > 0.0)
    {
        // 512 frames at 48 kHz take off 10.67 ms. A power change fired here raises its flag in
        // time for this same block.
        auto elapsedMs = frames * 1000.0 / sampleRate;
        if (quantizedDelay.countDown (elapsedMs))
        {
            quantizedAction.fire();
            if (waiting.exchange (false))
                statusPending.store (true);
        }
    }

    // A switch between the slots flips them and takes its actions in one block, together with a
    // power change that waits; the old effect stays untouched until that block is over.
    const bool swap = slotSwapRequested.exchange (false, std::memory_order_acquire);
    if (swap)
        currentSlot.store (1 - currentSlot.load());
    const bool tookPower = powerActionPending.exchange (false);
    // Power actions replace what the last block left, whereas a switch adds its own to them. A
    // value action that waits beside a power change without a switch stays flagged for the next
    // block.
    if (tookPower)
        actions = pendingPowerActions.load();
    if (swap)
    {
        // Value changes made before the switch concerned the old effect.
        switchActionPending.store (false);
        pendingSwitchActions.store (0);
        actions.set (pendingSelectActions.load());
    }
    else if (! tookPower && switchActionPending.exchange (false))
        actions.set (pendingSwitchActions.exchange (0));

    const auto state = getActivationState();
    if (state == starting && ! getPower())
        setPower (true, false);
    else if (state == stopping && getPower())
        setPower (false, false);

    // Written before any processing, so it holds the raw input with the current block last, as
    // prime expects.
    history.write (buffer, frames);

    auto* effect = getCurrentEffect();
    // A silent swap needs neither fade nor priming: the unit goes straight to its off state.
    if (swap && actions.testAny (actionSilentSwap))
        actions = actionOff;
    else if (actions.testAny (actionBlend) && effect != nullptr && effect->getHistoryMs() > 0)
        prime (*effect, frames);

    // A switch outranks the steady state it is added to.
    if (actions.testAny (actionSwitchOn))
        switchOn (buffer);
    else if (actions.testAny (actionSwitchOff))
        switchOff (buffer);
    else if (actions.testAny (actionBlend))
        blendEffects (buffer);
    else if (actions.testAny (actionOff))
        processOff (buffer);
    else
        processOn (buffer);

    lastActions.store (actions.get());
    // Until this falls, selectEffect cannot destroy the old effect, which a blend in this block
    // still used.
    if (swap)
        switching.store (false, std::memory_order_release);
}

void MiniFx::processOff (audio::ProcessBuffer<float>& buffer)
{
    auto* effect = getCurrentEffect();
    // An effect with a history is not run while off; switchOn catches it up through prime.
    if (effect != nullptr && effect->getHistoryMs() <= 0)
        effect->process (buffer);
    actions = actionOff;
}

void MiniFx::processOn (audio::ProcessBuffer<float>& buffer)
{
    auto* effect = getCurrentEffect();
    // On the way in, entry 0 mixes dry into an equally dry block, which changes nothing, so entry
    // 1 alone shapes the fade. On the way out both entries weigh: halfway, the block is 0.75 dry
    // and 0.25 effect.
    if (actions.testAny (actionFadeIn))
        mix (buffer, nullptr, FxTransitionMixer::fadeFromDry, effect, FxTransitionMixer::fadeInEffect);
    else if (actions.testAny (actionFadeOut))
        mix (buffer, effect, FxTransitionMixer::fadeOutEffect, nullptr, FxTransitionMixer::fadeToDry);
    else if (effect != nullptr)
    {
        effect->process (buffer);
    }
    // A fade lasts one block; the next one runs in the steady state.
    actions = actionOn;
}

void MiniFx::switchOn (audio::ProcessBuffer<float>& buffer)
{
    auto* effect = getCurrentEffect();
    if (effect != nullptr)
    {
        // Power must be on before priming, or the history would run through an effect that is
        // switched off.
        effect->applyPower (getPower());
        if (effect->getHistoryMs() > 0)
            prime (*effect, buffer.getNumSamples());
    }
    mix (buffer, effect, FxTransitionMixer::fadeInEffect);
    actions = actionOn;
}

void MiniFx::switchOff (audio::ProcessBuffer<float>& buffer)
{
    auto* effect = getCurrentEffect();
    mix (buffer, effect, FxTransitionMixer::fadeOutEffect);
    // The effect keeps its power until its fade out has been rendered.
    if (effect != nullptr)
        effect->applyPower (getPower());
    actions = actionOff;
}

void MiniFx::blendEffects (audio::ProcessBuffer<float>& buffer)
{
    // The slots have been flipped already, so the other one holds the old effect.
    auto* old = effectIn (1 - currentSlot.load());
    auto* effect = getCurrentEffect();
    // In a fade in, the block is halfway a quarter dry, a quarter old and half new, because entry
    // 1 fades what entry 0 mixed.
    if (actions.testAny (actionFadeIn))
        mix (buffer, old, FxTransitionMixer::fadeOutEffect, effect, FxTransitionMixer::fadeInEffect);
    else
        mix (buffer, old, FxTransitionMixer::runUnheard, effect, FxTransitionMixer::replaceByEffect);
    actions = actionOn;
}

void MiniFx::mix (audio::ProcessBuffer<float>& buffer, fx::Fx* first, FxTransitionMixer::State firstState,
                  fx::Fx* second, FxTransitionMixer::State secondState) noexcept
{
    mixer.reset();
    mixer.setEntry (0, first, firstState);
    mixer.setEntry (1, second, secondState);
    mixer.run (buffer);
}

void MiniFx::prime (fx::MacroFx& effect, int blockSize)
{
    if (blockSize <= 0 || sampleRate <= 0.0)
        return;
    // A bypassed effect is opened for the run and closed again afterwards, so the caller finds it
    // as it was.
    const bool bracket = effect.isBypassed();
    if (bracket)
        effect.setBypassed (false);
    const auto setAside = actions.get() & (actionFadeOut | actionFadeIn);
    actions.clear (setAside);

    const auto held = history.getNumFrames();
    const auto wanted = juce::jmin ((int) (std::abs (effect.getHistoryMs()) * sampleRate / 1000.0), held);
    const auto length = historyBuffer.getNumSamples();
    // Whole blocks plus the current one: 2000 frames wanted with blocks of 512 give 1536 + 512 =
    // 2048, so three blocks are run. The frames held and the whole blocks that fit the buffer set
    // the limits.
    const auto frames = juce::jmin (wanted - wanted % blockSize + blockSize, held, length - length % blockSize);
    if (frames > blockSize)
    {
        history.readLatest (historyBuffer, frames);
        // The last block of the history is the current one, which the caller processes.
        for (int start = 0; start < frames - blockSize; start += blockSize)
        {
            historyView.view (historyBuffer, start);
            // The last run is shorter when the held frames are not a multiple of the block.
            historyView.setNumSamples (juce::jmin (blockSize, frames - blockSize - start));
            effect.process (historyView);
        }
    }

    if (bracket)
        effect.setBypassed (true);
    actions.set (setAside);
}

void MiniFx::handleMessage (const juce::Message& message)
{
    const auto* queued = dynamic_cast<const Message*> (&message);
    if (queued == nullptr)
        return;
    // Comes first, so that a switch no block will finish does not hold this message up.
    finishSwitchWithoutAudio();
    // Behind changes that still wait, a change waits too, so that they keep their order.
    if (switching.load() || ! pendingMessages.empty())
        pendingMessages.emplace_back (queued->kind, queued->value);
    else
        handleQueued (queued->kind, queued->value);
}

void MiniFx::finishSwitchWithoutAudio()
{
    // Released before the audio thread took the switch: no block will, so it ends here.
    if (prepared.load() || ! switching.load())
        return;
    // If the flag is still up, the audio thread did not flip the slots, so it happens here and the
    // actions wait for the next processed block. Otherwise only switching is left to lower.
    if (slotSwapRequested.exchange (false))
    {
        currentSlot.store (1 - currentSlot.load());
        pendingSwitchActions.fetch_or (pendingSelectActions.load());
        switchActionPending.store (true);
    }
    switching.store (false);
}

void MiniFx::handleQueued (int kind, double x)
{
    switch (kind)
    {
        case selectMessage:
            // With 2 and then 5 requested during a switch, the message for 2 is dropped and 5
            // runs.
            if ((int) x == pendingSelectIndex)
                selectEffect ((int) x);
            break;
        case primaryValueMessage:   setPrimaryValue (x); break;
        case secondaryValueMessage: setSecondaryValue (x); break;
        case beatTimeMessage:       setBeatTime (x, true); break;
        case beatLengthMessage:     applyBeatLength (x); break;
        default: break;
    }
}

void MiniFx::timerCallback()
{
    if (notifyPending.exchange (false))
        notifyChanged();
    if (statusPending.exchange (false))
        postStatus();
    finishSwitchWithoutAudio();
    if (switching.load())
        return;
    if (const auto beats = deferredBeatLength.exchange (-1.0); beats > 0.0)
        applyBeatLength (beats);
    // A queued selection starts another switch: what follows it waits for that one.
    while (! switching.load() && ! pendingMessages.empty())
    {
        const auto [kind, x] = pendingMessages.front();
        // Removed before it is handled, because a select message can insert the saved values at
        // the front of the queue.
        pendingMessages.erase (pendingMessages.begin());
        handleQueued (kind, x);
    }
}

} // namespace ombra
