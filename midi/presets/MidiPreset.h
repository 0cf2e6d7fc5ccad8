#pragma once

#include "control/ControlValue.h"
#include "control/midi/MidiMappingPreset.h"
#include "mapping/PresetSettings.h"
#include "mapping/midi/MidiEvent.h"

#include <optional>
#include <vector>

namespace midi
{

/** The class of learned MIDI message a preset maps. */
enum class PresetEventClass
{
    programChange = 0,
    note = 1,
    continuous = 2 ///< a controller or the pitch wheel
};

/** A built-in way to drive one control from one element of a MIDI controller: the chip graph it
    builds for each mapping (a template whose "event-0" receives the events, "action-0" the target
    command and "command" dispatches), the messages and control kinds it serves, and the ranges its
    option editors give the stored parameters. */
class MidiPreset : public MidiMappingPreset
{
public:
    /** A stored port value that the preset's editors limit to a range; zero may be allowed apart
        (a repeat time of 0 means no repeat). */
    struct ParameterRange
    {
        juce::String object, port;
        double minimum, maximum;
        bool zeroAllowed = false;
    };

    struct Description
    {
        juce::String name;
        juce::String templateFile;
        PresetEventClass eventClass;
        control::ControlValue::Kind targetKind;
        bool offersAutoMirror = false;
        std::vector<ParameterRange> ranges;
        /** Values the preset always sets, whatever was stored ("interpretCCasNote" of the
            variants that read a controller as a button). */
        mapping::PresetSettings::Parameters fixed = {};
    };

    MidiPreset (lube::Id id, Description description);

    PresetEventClass getEventClass() const noexcept { return description.eventClass; }
    control::ControlValue::Kind getTargetKind() const noexcept { return description.targetKind; }
    /** The template's text. */
    juce::String getGraphTemplate() const;
    /** Whether the preset may map this learned event to a control of this kind. */
    bool accepts (const MidiEvent& event, int controlKind) const;
    /** Only the presets driving a control that publishes its state offer to mirror it back. */
    bool offersAutoMirror (bool controlHasOutput) const noexcept { return description.offersAutoMirror && controlHasOutput; }

    /** The stored parameters as the editors would have written them: values out of an editor's
        range are clamped into it, and values that are not numbers are dropped (the template's
        default then stays). Parameters of objects or ports without range pass unchanged. The
        preset's fixed values come last. */
    mapping::PresetSettings::Parameters limitParameters (const mapping::PresetSettings::Parameters& stored) const;

private:
    const Description description;

    std::optional<juce::String> limit (const ParameterRange& range, const juce::String& text) const;
};

} // namespace midi
