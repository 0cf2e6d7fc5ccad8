/*
 * Renders one column of pads into a private stereo mix and adds that mix to the master. Each block
 * runs through renderColumn: the pads are summed, then gain, equaliser, filter and meter are
 * applied in turn, and the mute ramp comes last. Setters called between blocks mostly leave
 * atomics or parameters behind, which the next block picks up. Fades and mutes advance one step
 * per block, so lastGain, lastMuted and lastFilter carry the previous block's values into the
 * next. renderColumn leaves the result in mix, and addInto must follow it to make the column
 * heard.
 */
#include "engine/audio/GroupAudioProcessor.h"

#include "engine/audio/GroupFilterSheet.h"
#include "fx/fx/BiFilterFx.h"
#include "fx/fx/MacroFx.h"
#include "fx/fx/TweakSheetFiles.h"
#include "ombra/GainRamp.h"

#include <cmath>

namespace marlowfen_engine
{

namespace group_audio_processor
{
// Both tables are indexed by parameter code, so their order has to match the codes. The default
// Gain of 0.5 is 0 dB, not half level.
const char* const parameterNames[] = { "Gain", "Volume", "Mute", "EqHi", "EqMid", "EqLow", "BiFilter",
                                       "Roll", "Roll Value", "Need FFT On Past", "Need Past Audio" };
const float defaults[] = { 0.5f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f };
} // namespace group_audio_processor

GroupAudioProcessor::GroupAudioProcessor (const juce::String& name, int index, int rows, int padCount, const PadFactory& makePad)
    : OmbraAudioProcessor (name, 0, 2), groupIndex (index), isDrumming (index >= rows),
      meter (2, 0.4f, 0.8f, 2.0f), eq (2), filter (std::make_unique<fx::MacroFx> (std::make_unique<fx::BiFilterFx> (2)))
{
    const auto& sheet = getGroupFilterSheet();
    fx::loadTweakSheetFromString (sheet.getData(), sheet.getSize(), *filter);
    // The sheet leaves the knob where it was saved: a new column starts at the dry middle.
    setFilterKnob (getParameter (biFilter));

    for (int code = 0; code < numParameters; ++code)
        addParameter (group_audio_processor::parameterNames[code], group_audio_processor::defaults[code]);

    // A drumming group may come to hold every drumming pad, added on the audio thread: room for all.
    pads.reserve ((size_t) (isDrumming ? rows * rows : juce::jmax (padCount, rows) * 2));
    // Pads the factory declines to make (null) are left out, so later pads move up a row.
    for (int k = 1; k <= padCount && makePad; ++k)
        if (auto* pad = makePad (name + "Pad" + juce::String (k), ! isDrumming))
            pads.push_back (pad);
    updateActivePadCount();
}

// The group owns the pads it still holds; one taken out with removePad is no longer deleted here.
GroupAudioProcessor::~GroupAudioProcessor()
{
    for (auto* pad : pads)
        delete pad;
}

PadProcessor* GroupAudioProcessor::getPad (int row) const
{
    return juce::isPositiveAndBelow (row, (int) pads.size()) ? pads[(size_t) row] : nullptr;
}

// Swaps the pointer only: the displaced pad is not deleted and the new one is not prepared, so
// both are up to the caller. The list keeps its length, hence the active count stands.
void GroupAudioProcessor::setPad (int row, PadProcessor* pad)
{
    if (juce::isPositiveAndBelow (row, (int) pads.size()))
        pads[(size_t) row] = pad;
}

void GroupAudioProcessor::addPad (PadProcessor* pad)
{
    if (pad == nullptr || std::find (pads.begin(), pads.end(), pad) != pads.end())
        return;
    // A pad joining a running group missed prepareToPlay, so it is prepared before renderPads can
    // reach it.
    if (prepared)
        pad->prepareToPlay (sampleRate, blockSize);
    pads.push_back (pad);
    // Raises the limit to the full list, replacing any lower limit set earlier.
    setActivePadCount ((int) pads.size());
}

void GroupAudioProcessor::removePad (PadProcessor* pad)
{
    const auto found = std::find (pads.begin(), pads.end(), pad);
    if (found == pads.end())
        return;
    pads.erase (found);
    setActivePadCount ((int) pads.size());
}

// The limit is kept apart from the count in use: a limit of 6 with 4 pads gives 4 active, and a
// negative limit gives 0.
void GroupAudioProcessor::setActivePadCount (int limit)
{
    activePadLimit.store (limit);
    updateActivePadCount();
}

void GroupAudioProcessor::updateActivePadCount()
{
    activePadCount.store (juce::jmax (0, juce::jmin ((int) pads.size(), activePadLimit.load())));
}

// Takes effect from the silent state only; in any other state the exchange fails and nothing
// changes. applyGainStage completes the fade on the next block.
void GroupAudioProcessor::makeAudible()
{
    int expected = silent;
    fadeState.compare_exchange_strong (expected, fadingIn);
}

void GroupAudioProcessor::makeSilent()
{
    int expected = audible;
    fadeState.compare_exchange_strong (expected, fadingOut);
}

void GroupAudioProcessor::setClockJumped (bool jumped)
{
    // Only a jump is passed on; false does not clear a mark the pads already have.
    if (! jumped)
        return;

    for (auto* pad : pads)
        if (pad != nullptr)
            pad->setClockJumped (true);
}

void GroupAudioProcessor::setSoloed (bool isSoloed) { soloed.store (isSoloed); }
void GroupAudioProcessor::setMuteFlag (bool muted) { muteFlag.store (muted); }

void GroupAudioProcessor::setVolume (float v)
{
    if (std::isfinite (v) && v != getVolume())
        setParameterNotifyingHost (volume, juce::jlimit (0.0f, 1.0f, v));
}

// Stored gain 0.5 is 0 dB and 1.0 about +6 dB; zero gives minus infinity, which the gain stage
// turns back into a factor of 0.
double GroupAudioProcessor::gainToDb (double g) noexcept
{
    return g > 0.0 ? 20.0 * std::log10 (2.0 * g) : -std::numeric_limits<double>::infinity();
}

// Inverse of gainToDb, limited to 1.0, so nothing above about +6 dB can be stored.
float GroupAudioProcessor::dbToGain (double d) noexcept
{
    return (float) juce::jlimit (0.0, 1.0, std::pow (10.0, d / 20.0) / 2.0);
}

void GroupAudioProcessor::setGainDb (double d)
{
    if (! std::isfinite (d))
        return;
    d = juce::jlimit (minGainDb, maxGainDb, d);
    if (d != getGainDb())
        setParameterNotifyingHost (gain, dbToGain (d));
}

double GroupAudioProcessor::getGainDb() const
{
    return gainToDb (getParameter (gain));
}

void GroupAudioProcessor::setEqBand (int band, float control)
{
    if (! juce::isPositiveAndBelow (band, 3) || ! std::isfinite (control))
        return;
    eq.setControl (band, control);
    // Bands count upwards from low, while the parameters list high first, hence the mapping. The
    // equaliser holds the value that getEqBand reads; the parameter mirrors it for the host.
    const int codes[] = { eqLow, eqMid, eqHi };
    setParameterNotifyingHost (codes[band], control);
}

float GroupAudioProcessor::getEqBand (int band) const
{
    return eq.getControl (band);
}

void GroupAudioProcessor::setGroupParameter (int code, float value, bool notify)
{
    setParameter (code, value, notify);
}

int GroupAudioProcessor::getParameterCode (int index) const noexcept
{
    return isParameterIndex (index) ? index : -1;
}

double GroupAudioProcessor::getMeterLevel() const
{
    return ombra::VuMeterAudioProcessor::toMeterScale (meter.getLevel (-1));
}

void GroupAudioProcessor::prepareToPlay (double rate, int block)
{
    sampleRate = rate;
    blockSize = block;
    // A repeated call while prepared only updates the rate and block size that addPad hands to new
    // pads; the rest is set up again only after releaseResources.
    if (prepared)
        return;

    prepared = true;
    for (auto* pad : pads)
        pad->prepareToPlay (rate, block);
    mix.setSize (2, block);
    scratch.setSize (2, block);
    meter.prepareToPlay (rate, block);
    eq.prepareToPlay (rate, block);
    filter->prepare ({ rate, block });
    filter->setBypassed (false);
}

void GroupAudioProcessor::releaseResources()
{
    if (! prepared)
        return;
    prepared = false;
    for (auto* pad : pads)
        pad->releaseResources();
    meter.releaseResources();
    eq.releaseResources();
    filter->setBypassed (true);
    filter->release();
}

void GroupAudioProcessor::renderPads (int numChannels, int numSamples, juce::MidiBuffer& midi)
{
    auto& out = mix.getBuffer();
    bool rendered = false;
    const auto count = activePadCount.load();
    for (int i = 0; i < count && i < (int) pads.size(); ++i)
    {
        auto* pad = pads[(size_t) i];
        if (pad == nullptr || pad->isRecording())
            continue;

        // The first pad renders straight into mix, saving a clear and an add. Neither mix nor
        // scratch is cleared beforehand, so this relies on pads overwriting their buffer rather
        // than adding to it.
        if (! rendered)
        {
            pad->processBlock (out, midi);
            rendered = true;
            continue;
        }

        auto& extra = scratch.getBuffer();
        pad->processBlock (extra, midi);
        for (int c = 0; c < numChannels; ++c)
            out.addFrom (c, 0, extra, c, 0, numSamples);
    }
    // Without this, a column with no pad to play would repeat the samples left from its last
    // block.
    if (! rendered)
        out.clear();
}

void GroupAudioProcessor::applyGainStage()
{
    // Gain 0.5 and volume 1 give a factor of 1; gain 1 and volume 0.5 do too, as 2 times 0.5.
    auto target = (float) (getParameter (volume) * std::pow (10.0, getGainDb() / 20.0));
    if (! std::isfinite (target))
        target = 0.0f;

    switch (fadeState.load())
    {
        case fadingIn:
            fadeState.store (audible);
            // Starting the ramp from zero makes the column rise to its target within this block.
            lastGain = 0.0f;
            [[fallthrough]];   // and on as an audible column
        case audible:
        {
            // Solo overrides the mute flag. The mute parameter follows these flags and is written
            // only on a difference, so the host is not notified every block.
            const bool effectiveMute = muteFlag.load() && ! soloed.load();
            if ((getParameter (mute) >= 0.5f) != effectiveMute)
                setParameterNotifyingHost (mute, effectiveMute ? 1.0f : 0.0f);
            break;
        }
        case fadingOut:
            // This block still plays at its target level. The next one finds the state silent and
            // raises the mute parameter, and renderColumn then ramps the column down.
            fadeState.store (silent);
            break;
        default:
            if (getParameter (mute) != 1.0f)
                setParameterNotifyingHost (mute, 1.0f);
            break;
    }

    ombra::applyGainRamp (mix.getBuffer(), lastGain, target);
    lastGain = target;
}

void GroupAudioProcessor::setFilterKnob (float v)
{
    // Remembered so that applyFilter skips the tweaks until the parameter moves again.
    lastFilter = v;
    // Which filter runs is chosen only clearly away from the middle, where the knob is dry.
    const double side = std::abs (v - 0.5f) <= 0.005f ? 0.5 : (v > 0.5f ? 1.0 : 0.0);
    // A knob at 0.503 selects 0.5, at 0.51 selects 1.0 and at 0.4 selects 0.0; the amount itself
    // follows the knob exactly.
    filter->getInnerFx().setTweak (1, fx::MultiTweak<1>().setValue (side, 0));
    filter->setTweak (fx::MacroFx::amountTweak, fx::MultiTweak<2>().setValue (v, 0).setValue (v, 1));
}

void GroupAudioProcessor::applyFilter()
{
    if (const auto v = getParameter (biFilter); v != lastFilter)
        setFilterKnob (v);

    audio::ProcessBuffer<float> view;
    view.view (mix.getBuffer());
    filter->process (view);
}

void GroupAudioProcessor::renderColumn (int numChannels, int numSamples, juce::MidiBuffer& midi)
{
    // The equaliser, filter and meter are built for two channels, so wider requests are cut to
    // stereo.
    const auto channels = juce::jlimit (0, 2, numChannels);
    mix.setSize (channels, numSamples, false, false, true);
    scratch.setSize (channels, numSamples, false, false, true);

    renderPads (channels, numSamples, midi);
    applyGainStage();
    eq.processBlock (mix.getBuffer(), midi);
    applyFilter();
    // Metering comes before the mute ramp, so a muted column still feeds its meter.
    meter.processBlock (mix.getBuffer(), midi);

    // Read after applyGainStage, which may just have changed it, so a mute starts ramping in the
    // same block.
    const bool muted = getParameter (mute) >= 0.5f;
    const bool wasMuted = lastMuted;
    if (muted != wasMuted)
    {
        lastMuted = muted;
        ombra::applyGainRamp (mix.getBuffer(), muted ? 1.0f : 0.0f, muted ? 0.0f : 1.0f);
    }
    // The block that ramps down is still heard; the one after it is not. While muted, mix holds
    // samples at full level, and only this flag keeps them out of the master.
    heard = ! (wasMuted && muted);
}

void GroupAudioProcessor::addInto (juce::AudioBuffer<float>& master) const
{
    if (! heard)
        return;
    const auto& out = mix.getBuffer();
    // A master with fewer channels or samples than mix takes just the part both have.
    const auto channels = juce::jmin (master.getNumChannels(), out.getNumChannels());
    const auto n = juce::jmin (master.getNumSamples(), out.getNumSamples());
    for (int c = 0; c < channels; ++c)
        master.addFrom (c, 0, out, c, 0, n);
}

void GroupAudioProcessor::processBlock (juce::AudioBuffer<float>& master, juce::MidiBuffer& midi)
{
    renderColumn (master.getNumChannels(), master.getNumSamples(), midi);
    addInto (master);
}

} // namespace marlowfen_engine
