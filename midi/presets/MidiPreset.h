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
        /** How many blank-separated numbers the value holds (a range of two), each held to the range. */
        int numbers = 1;
        /** Whether the editor takes whole numbers only. */
        bool whole = false;
    };

    using Parameters = mapping::PresetSettings::Parameters;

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
        Parameters fixed = {};
        /** The events of a preset that maps several of them (a jog wheel and its touch sensor), by
            name; empty for a preset of one event. */
        juce::StringArray eventNames = {};
        /** The catalogue preset texts of the controls such a preset serves. */
        juce::StringArray presetTexts = {};
        /** Works out stored values that follow from others, after the ranges applied. */
        void (*derive) (Parameters&) = nullptr;
    };

    MidiPreset (lube::Id id, Description description);

    PresetEventClass getEventClass() const noexcept { return description.eventClass; }
    control::ControlValue::Kind getTargetKind() const noexcept { return description.targetKind; }
    /** The template's text. */
    juce::String getGraphTemplate() const;
    /** Whether the preset may map this learned event to a control of this kind; a preset of several
        events is chosen by the control's preset text instead and accepts no single event. */
    bool accepts (const MidiEvent& event, int controlKind) const;
    bool isSequencePreset() const noexcept { return ! description.eventNames.isEmpty(); }
    int getNumEvents() const noexcept { return description.eventNames.size(); }
    /** Empty past the last event. */
    juce::String getEventName (int index) const { return description.eventNames[index]; }
    /** Whether the preset serves a control with this catalogue preset text (exact, case-sensitive). */
    bool acceptsPresetText (const juce::String& text) const { return text.isNotEmpty() && description.presetTexts.contains (text); }
    /** Only the presets driving a control that publishes its state offer to mirror it back. */
    bool offersAutoMirror (bool controlHasOutput) const noexcept { return description.offersAutoMirror && controlHasOutput; }

    /** The stored parameters as the editors would have written them: values out of an editor's
        range are clamped into it, and values that are not numbers are dropped (the template's
        default then stays). Parameters of objects or ports without range pass unchanged. The
        preset's fixed values come next, then the values derived from the others. */
    Parameters limitParameters (const Parameters& stored) const;

private:
    const Description description;

    static std::optional<juce::String> limit (const ParameterRange& range, const juce::String& text);
    static std::optional<double> limitNumber (const ParameterRange& range, const juce::String& text);
};

} // namespace midi
