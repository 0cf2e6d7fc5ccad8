// The pad's plain settings reached through its command table: sound (kept in the pad row and given
// to the processor's parameters), media fields (kept in the media's track row), the record switches
// and the texts derived from them. The picture and the generator have their own file.
#include "engine/session/Pad.h"

#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/Session.h"
#include "samples/Collection.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace marlowfen_engine
{

namespace pad_settings
{

using P = PadAudioProcessor;

/** A setting's default, the range a written value is held to and the processor parameter it drives. */
struct Setting
{
    int command;
    double defaultValue, minimum, maximum;
    int parameter;
};

constexpr int noParameter = -1;

constexpr Setting settingTable[] = {
    { 6, 0, 0, 1024, noParameter }, { 7, 0, 0, P::maxMediaBpm, noParameter },
    { Pad::instrumentIdCommand, -1, -1, 1.0e9, noParameter }, { Pad::videoCategoryIdCommand, -1, -1, 1.0e9, noParameter },
    { Pad::sampleTypeIdCommand, -1, -1, 1.0e9, noParameter },
    { Pad::muteCommand, 0, 0, 1, P::muteId }, { Pad::tempoFollowCommand, 1, 0, 1, P::tempoFollowId },
    { Pad::speedFactorCommand, 0.5, 0, 1, P::speedFactorId }, { Pad::timeStretchCommand, 1, 0, 1, P::timeStretchId },
    { Pad::startCommand, 0, 0, 1, P::startOffsetId }, { Pad::endCommand, 1, 0, 1, P::endOffsetId },
    { Pad::attackCommand, 0, 0, 1, P::attackId }, { Pad::decayCommand, 0.5, 0, 1, P::decayId },
    { Pad::sustainCommand, 1, 0, 1, P::sustainId }, { Pad::releaseCommand, 0, 0, 1, P::releaseId },
    { Pad::gainCommand, 0.5, 0, 1, P::gainId }, { Pad::reverseCommand, 0, 0, 1, P::reverseId },
    { Pad::panCommand, 0.5, 0, 1, P::panId }, { Pad::repeatCommand, 0, 0, 9, P::repeatFreqId },
    { Pad::transposeCommand, 0, -24, 24, P::transposeKeyId },
    { Pad::recordCommand, 0, 0, 1, noParameter }, { Pad::recordDrumsCommand, 0, 0, 1, noParameter },
    { Pad::overdubCommand, 0, 0, 1, noParameter }, { Pad::recordLengthCommand, 7, 5, 9, noParameter },
    { Pad::recordProgressCommand, 0, 0, 1, noParameter }, { Pad::recordCountDownCommand, -1, -1, 64, noParameter },
    { Pad::replayQuantizeCommand, -1, -1, 32, noParameter }, { Pad::mixerChannelCommand, -1, -1, 255, noParameter },
};

constexpr int largestCommand()
{
    int largest = 0;

    for (const auto& s : settingTable)
        largest = std::max (largest, s.command);

    return largest;
}

static_assert (largestCommand() < Pad::commandSlots, "every setting has a place in the pad's table");

const Setting* find (int command)
{
    // Every setting read, written and published asks: indexed by command rather than searched.
    static const auto byCommand = [] {
        std::array<const Setting*, (size_t) largestCommand() + 1> index {};

        for (const auto& s : settingTable)
            if (index[(size_t) s.command] == nullptr)
                index[(size_t) s.command] = &s;

        return index;
    }();

    return juce::isPositiveAndBelow (command, (int) byCommand.size()) ? byCommand[(size_t) command] : nullptr;
}

/** Commands whose value lives in the media's track row. */
bool isTrackSetting (int command)
{
    return command == Pad::instrumentIdCommand || command == Pad::videoCategoryIdCommand || command == Pad::sampleTypeIdCommand
        || (command >= Pad::startCommand && command <= Pad::releaseCommand);
}

// "ADSR edit snap" by its index: a hundredth of the clip, then parts of a beat.
constexpr double fineEditStep = 0.01;
constexpr double snapBeats[] { fineEditStep, 0.0625, 0.125, 0.25, 0.5 };

const char* const noteNames[] { "-", "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1", "2", "4" };
// The repeat lengths: a recording takes indexes 5 .. 9, one to sixteen beats.
const double recordLengthBeats[] { 0, 0.0625, 0.125, 0.25, 0.5, 1, 2, 4, 8, 16 };

juce::String gainText (double gain)
{
    // The parameter's 0.5 is unity gain, 1 is +6 dB.
    const double linear = gain * 2.0;
    return linear <= 0.0 ? juce::String (juce::CharPointer_UTF8 ("-\xe2\x88\x9e"))
                         : juce::String (20.0 * std::log10 (linear), 1) + "dB";
}

} // namespace pad_settings

using namespace pad_settings;

//==============================================================================
void PadSetting::setNormal (double value) { pad.setSettingFromControl (command, value); }
double PadSetting::getNormal() { return pad.getSetting (command); }
void PadSetting::setString (const juce::String& text) { pad.setSettingText (command, text); }
juce::String PadSetting::getString() { return pad.getSettingText (command); }
void PadSetting::trigger() { pad.performTrigger (command); }

//==============================================================================
void Pad::setSetting (int command, double value)
{
    if (! std::isfinite (value))
        return;

    if (isVideoCommand (command))
    {
        setVideoSetting (command, value);
        return;
    }

    switch (command)
    {
        case mediaBeatsCommand: setMediaBpmAndBeats (bpm, (int) value); return;
        case mediaBpmCommand: setMediaBpmAndBeats (value, beats); return;
        case sendToDrumPadCommand: sendToDrumPad ((int) value); return;
        case recordCommand: setRecordSample (value >= 0.5); return;
        case recordDrumsCommand: setRecordDrumPads (value >= 0.5); return;
        case recordLengthCommand: setRecordLength ((int) value); return;
        case overdubCommand: setOverdub (value >= 0.5); return;
        case mixerChannelCommand:
            if (kind != drummingPad)
                return;
            break;
        case timeStretchCommand:
            applySetting (tempoFollowCommand, value >= 0.5 ? 1.0 : 0.0);
            break;
        case startCommand:
        case endCommand:
            if (regionMode)
            {
                command == startCommand ? setRegionStart (value) : setRegionEnd (value);
                return;
            }
            // A new start or end gives the loop another length: its beats are counted again once
            // it rests, or a loop shortened from its start would keep the beats of the longer one.
            loopEdited = loopEdited || juce::jlimit (0.0, 1.0, value) != getSetting (command);
            break;
        default:
            break;
    }

    if (auto* s = find (command))
        applySetting (command, juce::jlimit (s->minimum, s->maximum, value));
}

void Pad::setSettingFromControl (int command, double value)
{
    if (command == endCommand && ! regionMode)
        value = endFromControl (value);
    else if (isSteppedByControl (command))
        value = stepFrom (getSetting (command), value);

    setSetting (command, value);
}

bool Pad::isSteppedByControl (int command) const noexcept
{
    // A point of the loop or a time of the envelope moves a step at a time, so that a knob or a
    // key lands it on the beat grid; the sustain is a level and is taken as sent. In region mode
    // the start is the region's, which is placed over the whole file.
    return command == attackCommand || command == decayCommand || command == releaseCommand
        || (command == startCommand && ! regionMode);
}

double Pad::getEditStep() const
{
    // Worked out at each step: the processor takes a loaded clip only at its next block, so a step
    // kept from the moment the tempo arrived could still be the one of a clip of no length.
    auto* session = Session::getInstance();
    const int snap = session != nullptr ? session->getEditSnap() : 1;
    auto* processor = playProcessor.load();
    const double clipMs = processor != nullptr ? processor->getTotalLengthMs() : 0.0;

    if (snap <= 0 || bpm <= 0.0 || clipMs <= 0.0)
        return fineEditStep;

    // The clip in whole beats, a half to the even number.
    const double clipBeats = std::nearbyint (clipMs / (60000.0 / bpm));
    const double step = snapBeats[snap];
    return clipBeats > 0.0 && step < clipBeats ? step / clipBeats : fineEditStep;
}

double Pad::stepFrom (double current, double requested) const
{
    if (! std::isfinite (requested) || requested == current)
        return current;

    // One step the way the value points, from the current value snapped to the step's grid.
    const double step = getEditStep();
    return juce::jlimit (0.0, 1.0, (std::nearbyint (current / step) + (requested > current ? 1.0 : -1.0)) * step);
}

void Pad::applySetting (int command, double value)
{
    settings[(size_t) command] = value;

    if (auto* processor = playProcessor.load())
    {
        if ((command == startCommand || command == endCommand) && processor->getTotalLengthMs() > 0.0)
            scheduleEnvelope();
        else if (command == transposeCommand)
            processor->setTransposeFactor (std::pow (2.0, value / 12.0));
        else if (command == repeatCommand)
            processor->setParameterById (P::repeatFreqId, (float) (value / 10.0), false);
        else if (auto* s = find (command); s != nullptr && s->parameter != noParameter)
            processor->setParameterById (s->parameter, (float) value, false);
    }

    if (command == replayQuantizeCommand)
        applyReplayQuantize (value);

    if (! applyingRows)
        storeSettingInRows (command, value);

    publishSetting (command, value);
}

double Pad::getSetting (int command)
{
    switch (command)
    {
        case mediaBeatsCommand: return beats;
        case mediaBpmCommand: return bpm;
        case mediaTypeCommand: return mediaTrack != nullptr ? mediaTrack->getMediaType() : 0;
        case mediaEditableCommand: return mediaTrack != nullptr && mediaTrack->getMediaType() == samples::SampleTrack::generator;
        case hasSubstituteCommand: return audioSubstituteTrack != nullptr;
        case doubleBpmEnabledCommand: return canDoubleBpm();
        case halveBpmEnabledCommand: return canHalveBpm();
        case startCommand:
            if (regionMode)
                return regionStart;
            break;
        case endCommand:
            if (regionMode)
                return regionStart + regionLength;
            break;
        case replayQuantizeCommand: return getReplayQuantize();
        default: break;
    }

    if (isVideoCommand (command))
        return getVideoSetting (command);

    if (juce::isPositiveAndBelow (command, commandSlots) && settings[(size_t) command].has_value())
        return *settings[(size_t) command];

    if (command == mixerChannelCommand)
        return getRowMixerChannel();

    auto* s = find (command);
    return s != nullptr ? s->defaultValue : 0.0;
}

void Pad::publishSetting (int command, double value)
{
    auto* s = find (command);
    const bool logic = s != nullptr && s->maximum == 1.0 && s->minimum == 0.0
                       && (command == muteCommand || command == tempoFollowCommand || command == timeStretchCommand
                           || command == reverseCommand || command == recordCommand || command == recordDrumsCommand
                           || command == overdubCommand);
    const bool integer = command == repeatCommand || command == transposeCommand || command == recordLengthCommand
                         || command == recordCountDownCommand || command == mixerChannelCommand
                         || command == instrumentIdCommand || command == videoCategoryIdCommand || command == sampleTypeIdCommand;

    if (logic)
        publishState (command, control::ControlValue::logic (value >= 0.5));
    else if (integer)
        publishState (command, control::ControlValue::integer ((int) std::lround (value)));
    else if (command == replayQuantizeCommand)
        publishState (command, control::ControlValue::real (getReplayQuantize()));
    else
        publishState (command, control::ControlValue::normal (value));

    if (! applyingRows)
        publishSettingTexts (command);
}

void Pad::publishSettingTexts (int command)
{
    // Only the text that follows the changed setting: each text costs a number's formatting.
    const bool all = command < 0;

    if (all || command == gainCommand)
        publishString (gainTextCommand, gainText (getSetting (gainCommand)));

    if (all || command == repeatCommand)
        publishString (repeatTextCommand, noteNames[juce::jlimit (0, 9, (int) getSetting (repeatCommand))]);

    if (all || command == speedFactorCommand)
        publishString (speedFactorTextCommand,
                       "x" + juce::String (PadAudioProcessor::speedFromParameter (getSetting (speedFactorCommand)), 2));

    if (all || command == recordLengthCommand)
        publishString (recordLengthTextCommand,
                       juce::String (recordLengthBeats[juce::jlimit (5, 9, (int) getSetting (recordLengthCommand))]));
}

//==============================================================================
void Pad::storeSettingInRows (int command, double value)
{
    const bool later = saveToDatabase;

    if (isTrackSetting (command))
    {
        if (mediaTrack == nullptr)
            return;

        auto& t = *mediaTrack;

        switch (command)
        {
            case instrumentIdCommand: t.setInstrumentId ((juce::int64) value, later); break;
            case videoCategoryIdCommand: t.setVideoCategoryId ((juce::int64) value, later); break;
            case sampleTypeIdCommand: t.setTypeId ((juce::int64) value, later); break;
            case startCommand: t.setStart (value, later); break;
            case endCommand: t.setEnd (value, later); break;
            case attackCommand: t.setAttack (value, later); break;
            case decayCommand: t.setDecay (value, later); break;
            case sustainCommand: t.setSustain (value, later); break;
            default: t.setRelease (value, later); break;
        }
        return;
    }

    if (padRow == nullptr)
        return;

    auto& p = *padRow;

    switch (command)
    {
        case muteCommand: p.setMuteAudio (value >= 0.5 ? 1 : 0, later); break;
        case tempoFollowCommand: p.setTempoFollow (value >= 0.5 ? 1 : 0, later); break;
        case speedFactorCommand: p.setSpeedFactor (PadAudioProcessor::speedFromParameter (value), later); break;
        case timeStretchCommand: p.setTimeStretch (value >= 0.5 ? 1 : 0, later); break;
        case gainCommand: p.setGain (value * 2.0, later); break;   // the row keeps the linear gain
        case reverseCommand: p.setReverse (value >= 0.5 ? 1 : 0, later); break;
        case panCommand: p.setPan (value, later); break;
        case repeatCommand: p.setRepeat ((float) value, later); break;
        case transposeCommand: p.setPitch (value, later); break;
        case replayQuantizeCommand: p.setReplaySequenceQuantize (value, later); break;
        case mixerChannelCommand: p.setMixerChannel ((int) value, later); break;
        default: break;
    }
}

bool Pad::readSettingFromRows (int command, double& value) const
{
    if (isTrackSetting (command))
    {
        if (mediaTrack == nullptr)
            return false;

        const auto& t = *mediaTrack;

        switch (command)
        {
            case instrumentIdCommand: value = (double) t.getInstrumentId(); return true;
            case videoCategoryIdCommand: value = (double) t.getVideoCategoryId(); return true;
            case sampleTypeIdCommand: value = (double) t.getTypeId(); return true;
            case startCommand: value = t.getStart(); return true;
            case endCommand: value = t.getEnd(); return true;
            case attackCommand: value = t.getAttack(); return true;
            case decayCommand: value = t.getDecay(); return true;
            case sustainCommand: value = t.getSustain(); return true;
            default: value = t.getRelease(); return true;
        }
    }

    if (padRow == nullptr)
        return false;

    const auto& p = *padRow;

    switch (command)
    {
        case muteCommand: value = p.getMuteAudio() != 0; return true;
        case tempoFollowCommand: value = p.getTempoFollow() != 0; return true;
        case speedFactorCommand: value = PadAudioProcessor::parameterFromSpeed (p.getSpeedFactor()); return true;
        case timeStretchCommand: value = p.getTimeStretch() != 0; return true;
        case gainCommand: value = p.getGain() / 2.0; return true;
        case reverseCommand: value = p.getReverse() != 0; return true;
        case panCommand: value = p.getPan(); return true;
        case repeatCommand: value = p.getRepeat(); return true;
        case transposeCommand: value = p.getPitch(); return true;
        case replayQuantizeCommand: value = p.getReplaySequenceQuantize(); return true;
        case mixerChannelCommand: value = p.getMixerChannel(); return kind == drummingPad;
        default: return false;
    }
}

void Pad::loadSettingsFromRows()
{
    const juce::ScopedValueSetter<bool> guard (applyingRows, true);

    for (const auto& s : settingTable)
    {
        // How the performer records into the pad (length, overdub) is theirs, not the media's:
        // it outlasts a take becoming the pad's clip, and any other media.
        if (s.command == mediaBeatsCommand || s.command == mediaBpmCommand || s.command == recordLengthCommand
            || s.command == overdubCommand)
            continue;

        double value = s.defaultValue;
        if (readSettingFromRows (s.command, value))
            applySetting (s.command, juce::jlimit (s.minimum, s.maximum, value));
        else
            settings[(size_t) s.command].reset();
    }

    publishSettingTexts (-1);
}

void Pad::takeRepeatFromProcessor()
{
    auto* processor = playProcessor.load();
    const float parameter = processor != nullptr ? processor->getParameterById (P::repeatFreqId) : 0.0f;

    if (! std::isfinite (parameter))
        return;

    const double index = juce::jlimit (0, 9, (int) (parameter * 10.0f + 1.0e-4f));

    if (index != getSetting (repeatCommand))
        setSetting (repeatCommand, index);
}

//==============================================================================
int Pad::getRecordLengthBeats()
{
    return (int) recordLengthBeats[juce::jlimit (5, 9, (int) getSetting (recordLengthCommand))];
}

void Pad::resetEnvelope()
{
    for (const auto& [command, value] : { std::pair { startCommand, 0.0 }, { endCommand, 1.0 }, { attackCommand, 0.0 },
                                          { decayCommand, 0.5 }, { sustainCommand, 1.0 }, { releaseCommand, 0.0 } })
    {
        // A pad playing a region of its media resets only the region.
        if (regionMode && command != startCommand && command != endCommand)
            continue;

        setSetting (command, value);
    }
}

} // namespace marlowfen_engine
