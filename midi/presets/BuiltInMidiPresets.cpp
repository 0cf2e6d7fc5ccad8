#include "midi/presets/BuiltInMidiPresets.h"

#include "midi/presets/MidiPreset.h"

#include <cstdlib>
#include <optional>

namespace midi
{

namespace
{
    using Kind = control::ControlValue::Kind;

    // The AUTO-REPEAT editor: repeat and first-repeat times of 1 to 5000 ms (a repeat time of 0 is
    // its switched-off state), acceleration 0 to 2. The template starts where the editor starts.
    const std::vector<MidiPreset::ParameterRange> autoRepeat {
        { "metronom", "Repeat Time", 1, 5000, true },
        { "metronom", "Start Time", 1, 5000, false },
        { "metronom", "Repeat Acceleration", 0, 2, false },
    };

    // The RANGE and ON-RANGE editors: both ends between 0 and 1.
    const std::vector<MidiPreset::ParameterRange> onRange {
        { "range", "range begin", 0, 1, false },
        { "range", "range end", 0, 1, false },
    };

    // The SENSITIVITY and TIMEOUT editors. The wheel springs back a timeout after its last message.
    const std::vector<MidiPreset::ParameterRange> wheel {
        { "factor", "factor", 0.1, 10, false },
        { "timeout", "Repeat Time", 1, 500, false },
        { "timeout", "Start Time", 1, 500, false },
    };

    // The STEP and SENSITIVITY editors of the relative preset.
    const std::vector<MidiPreset::ParameterRange> relative {
        { "sensitivity-gate", "flushValue", 1, 100, false },
        { "sensitivity-gate", "gateValue", 0, 99, false },
    };

    // The VALUE editors of the direct and modifier buttons.
    std::vector<MidiPreset::ParameterRange> valueIn (const char* object, const char* port, double minimum, double maximum)
    {
        return { { object, port, minimum, maximum, false } };
    }

    // The variants that read a controller or wheel as a button, and those that read notes.
    mapping::PresetSettings::Parameters controllerAsNote (bool on) { return { { "dispatch", { { "interpretCCasNote", on ? "on" : "off" } } } }; }

    /** A button preset for notes and its "(as Note)" variant for controllers. */
    void addButtonPair (std::vector<MidiPreset::Description>& all, const juce::String& name, const juce::String& file, Kind kind,
                        const std::vector<MidiPreset::ParameterRange>& ranges)
    {
        all.push_back ({ name, file, PresetEventClass::note, kind, false, ranges, controllerAsNote (false) });
        all.push_back ({ name + " (as Note)", file, PresetEventClass::continuous, kind, false, ranges, controllerAsNote (true) });
    }

    /** The step and direction of the normal and polar step presets. */
    mapping::PresetSettings::Parameters stepping (bool subtract, bool polar)
    {
        return { { "sub-normal", { { "on", subtract ? "on" : "off" } } }, { "use-polar", { { "on", polar ? "on" : "off" } } } };
    }

    // The jog wheels' editors: value ranges of up to 14 bits per direction, ticks per turn, the
    // milliseconds of material per position step, the sensitivity and the stop timer's delay. The
    // tick increment ranges are never edited: they follow the value ranges (deriveTickRanges).
    const MidiPreset::ParameterRange jogSensitivity { "jog", "Sensitivity", 0.1, 10 };
    const MidiPreset::ParameterRange jogStopTimer { "stop timer", "Repeat Time", 1, 500, false, 1, true };

    const std::vector<MidiPreset::ParameterRange> tickJog {
        { "jog", "Backward Value Range", 0, 16383, false, 2, true },
        { "jog", "Forward Value Range", 0, 16383, false, 2, true },
        { "jog", "Backward Tick Increment Range", -127, 0, false, 2, true },
        { "jog", "Forward Tick Increment Range", 0, 127, false, 2, true },
        { "jog", "Ticks Per Turn", 1, 5000, false, 1, true },
        jogSensitivity,
        jogStopTimer,
    };

    const std::vector<MidiPreset::ParameterRange> positionJog {
        { "jog", "Ms Per Tick", 0.001, 100 },
        jogSensitivity,
        jogStopTimer,
    };

    const juce::StringArray scratchTexts { "ScratchJog", "CdJog", "ComboJog" };

    /** The jog values always stored: no null value, the chip's own period, and for the wheels that
        send ticks one turn standing for 1800 ms of material. The jogs without a touch sensor or a
        FREE SPIN? choice move until the wheel is still. */
    MidiPreset::Parameters jogFixed (bool ticks, bool moveTillStop)
    {
        MidiPreset::Parameters fixed { { "jog", { { "Has Null Value", "off" }, { "Built-in Period", "0" } } } };

        if (ticks)
            fixed["jog"]["Ms Per Turn"] = "1800";

        if (moveTillStop)
            fixed["jog"]["Move till Stop"] = "on";

        return fixed;
    }

    /** The tick count of a value range: its begin means one tick, each step away one more, held to
        the 127 ticks the increment ranges allow. */
    std::optional<int> ticksOfValueRange (const MidiPreset::Parameters& parameters, const char* port)
    {
        const auto jog = parameters.find ("jog");

        if (jog == parameters.end() || jog->second.count (port) == 0)
            return std::nullopt;

        const auto tokens = juce::StringArray::fromTokens (jog->second.at (port), " \t", {});

        if (tokens.size() != 2)
            return std::nullopt;

        return juce::jmin (127, std::abs (tokens[1].getIntValue() - tokens[0].getIntValue()) + 1);
    }

    void deriveTickRanges (MidiPreset::Parameters& parameters)
    {
        if (const auto forward = ticksOfValueRange (parameters, "Forward Value Range"))
            parameters["jog"]["Forward Tick Increment Range"] = "1 " + juce::String (*forward);

        if (const auto backward = ticksOfValueRange (parameters, "Backward Value Range"))
            parameters["jog"]["Backward Tick Increment Range"] = "-1 " + juce::String (-*backward);
    }

    MidiPreset::Description jog (const char* name, const char* file, juce::StringArray events, bool ticks, bool moveTillStop)
    {
        return { name, file, PresetEventClass::continuous, Kind::Scratch, false, ticks ? tickJog : positionJog,
                 jogFixed (ticks, moveTillStop), std::move (events), scratchTexts, ticks ? deriveTickRanges : nullptr };
    }

    std::vector<MidiPreset::ParameterRange> withAutoRepeat (std::vector<MidiPreset::ParameterRange> ranges)
    {
        ranges.insert (ranges.end(), autoRepeat.begin(), autoRepeat.end());
        return ranges;
    }

    std::vector<MidiPreset::Description> descriptions()
    {
        auto all = std::vector<MidiPreset::Description> {
            { "Trigger", "Trigger.xml", PresetEventClass::programChange, Kind::Trigger, false, {} },
            { "Trigger Button", "Trigger Button.xml", PresetEventClass::note, Kind::Trigger, false, autoRepeat },
            { "Holder Button", "Holder Button.xml", PresetEventClass::note, Kind::Logic, true, {} },
            { "Toggler Button", "Toggler Button.xml", PresetEventClass::note, Kind::Logic, true, {} },
            { "Direct Fader/Knob", "Direct Fader.xml", PresetEventClass::continuous, Kind::Normal, true, {} },
            { "Trigger Fader/Knob", "Trigger Fader.xml", PresetEventClass::continuous, Kind::Trigger, false, onRange },
            { "Logic Fader/Knob", "Logic Fader.xml", PresetEventClass::continuous, Kind::Logic, false, onRange },
            { "Holder Fader/Knob", "Holder Fader.xml", PresetEventClass::continuous, Kind::Logic, false, onRange },
            { "Toggler Fader/Knob", "Toggler Fader.xml", PresetEventClass::continuous, Kind::Logic, false, onRange },
            { "Trigger Note", "Trigger Note.xml", PresetEventClass::note, Kind::Trigger, false, {} },
            { "Pitch Wheel", "Pitch Wheel.xml", PresetEventClass::continuous, Kind::Polar, false, wheel },
            { "Polar Wheel", "Polar Wheel.xml", PresetEventClass::continuous, Kind::Polar, false, {} },
            { "Relative Integer Fader/Knob", "Relative Integer Fader.xml", PresetEventClass::continuous, Kind::Integer, false, relative },
            { "Direct Normal Button", "Direct Normal Button.xml", PresetEventClass::note, Kind::Normal, false, valueIn ("action-0", "normal", 0, 1) },
            { "Direct Integer Trigger", "Direct Integer Trigger.xml", PresetEventClass::note, Kind::Integer, false, valueIn ("action-0", "integer", -100, 100) },
        };

        addButtonPair (all, "Direct Integer Button", "Direct Integer Button.xml", Kind::Integer, valueIn ("action-0", "integer", -100, 100));
        addButtonPair (all, "Direct Modifier Button", "Direct Modifier Button.xml", Kind::Modifier, valueIn ("action-0", "modifier", 0, 7));
        addButtonPair (all, "Modifier Holder Button", "Modifier Holder Button.xml", Kind::Modifier, valueIn ("modifier-value", "incoming", 1, 7));
        addButtonPair (all, "Modifier Toggler Button", "Modifier Toggler Button.xml", Kind::Modifier, valueIn ("action-0", "modifier", 1, 7));
        addButtonPair (all, "Inc.-Dec. Button", "Integer Step Button.xml", Kind::Integer, withAutoRepeat (valueIn ("action-0", "integer", -100, 100)));
        addButtonPair (all, "Inc.-Dec. Modifier Button", "Modifier Step Button.xml", Kind::Modifier, withAutoRepeat (valueIn ("action-0", "modifier", -7, 7)));

        const std::vector<MidiPreset::Description> steps {
            { "Normal Inc. Button", "Normal Step Button.xml", PresetEventClass::note, Kind::Normal, false,
              withAutoRepeat (valueIn ("add-normal-action", "normal", 0, 1)), stepping (false, false) },
            { "Normal Dec. Button", "Normal Step Button.xml", PresetEventClass::note, Kind::Normal, false,
              withAutoRepeat (valueIn ("sub-normal-action", "normal", 0, 1)), stepping (true, false) },
            { "Polar Inc.-Dec. Button", "Normal Step Button.xml", PresetEventClass::note, Kind::Polar, false,
              withAutoRepeat (valueIn ("polar-action", "polar", -1, 1)), stepping (false, true) },
            { "Inc.-Dec. Integer Trigger", "Integer Step Trigger.xml", PresetEventClass::note, Kind::Integer, false, valueIn ("action-0", "integer", -100, 100) },
            { "Normal Inc. Trigger", "Normal Step Trigger.xml", PresetEventClass::note, Kind::Normal, false, valueIn ("add-normal-action", "normal", 0, 1), stepping (false, false) },
            { "Normal Dec. Trigger", "Normal Step Trigger.xml", PresetEventClass::note, Kind::Normal, false, valueIn ("sub-normal-action", "normal", 0, 1), stepping (true, false) },
            { "Polar Inc.-Dec. Trigger", "Normal Step Trigger.xml", PresetEventClass::note, Kind::Polar, false, valueIn ("polar-action", "polar", -1, 1), stepping (false, true) },
        };
        all.insert (all.end(), steps.begin(), steps.end());

        const std::vector<MidiPreset::Description> integerFaders {
            { "Inc.-Dec. Normal Fader/Knob", "Inc-Dec Normal Fader.xml", PresetEventClass::continuous, Kind::Normal, false, valueIn ("step", "factor", 0.0001, 1) },
            { "Inc.-Dec. Integer Fader/Knob", "Inc-Dec Integer Fader.xml", PresetEventClass::continuous, Kind::Integer, false, valueIn ("step", "factor", 1, 100) },
            { "Integer Map Fader/Knob", "Integer Map Fader.xml", PresetEventClass::continuous, Kind::Integer, false, {} },
        };
        all.insert (all.end(), integerFaders.begin(), integerFaders.end());

        const std::vector<MidiPreset::Description> jogs {
            jog ("Basic", "Jog Basic.xml", { "Move" }, true, true),
            jog ("Bidirectional", "Jog Bidirectional.xml", { "Move Forward", "Move Backward" }, true, true),
            jog ("Position", "Jog Position.xml", { "Position" }, false, true),
            jog ("Touch", "Jog Touch.xml", { "Touch", "Move" }, true, false),
            jog ("Bidirectional Touch", "Jog Bidirectional Touch.xml", { "Touch", "Move Forward", "Move Backward" }, true, false),
            jog ("Touch Alt.", "Jog Touch Alt.xml", { "Touch", "Move", "Move alt." }, true, false),
            jog ("Touch Position", "Jog Touch Position.xml", { "Touch", "Position" }, false, false),
        };
        all.insert (all.end(), jogs.begin(), jogs.end());
        return all;
    }
} // namespace

void addBuiltInMidiPresets (control::PresetRegistry<MidiMappingPreset>& registry, std::uint64_t& nextId)
{
    for (auto& description : descriptions())
        registry.add (std::make_unique<MidiPreset> (lube::Id (nextId++), std::move (description)));
}

} // namespace midi
