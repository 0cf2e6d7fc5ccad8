/*
 * Maps the name of a built-in preset to the editors it shows and to the two conversions between
 * editor values and stored graph values. Small builder functions describe one editor each, and
 * larger ones join them into the lists for faders, wheels and jogs. MidiPresetOptions::of looks
 * the name up in a table of factories and runs the one it finds, so a caller gets its own fresh
 * description. toStored functions turn editor values into graph values and fromStored functions
 * turn them back, so where a preset has both, a change to one needs the matching change to the
 * other.
 */
#include "midi/presets/MidiPresetOptions.h"

#include "mapping/options/AutoRepeatOptionEditor.h"
#include "mapping/options/IntegerValueOptionEditor.h"
#include "mapping/options/InvertOptionEditor.h"
#include "mapping/options/LogicOptionEditor.h"
#include "mapping/options/NormalValueOptionEditor.h"
#include "mapping/options/OnTheEdgeOptionEditor.h"
#include "mapping/options/ValueOptionEditor.h"
#include "midi/editors/RangeOptionEditor.h"
#include "midi/editors/TakeOverOptionEditor.h"
#include "midi/editors/Value2OptionEditor.h"

#include <cmath>
#include <map>

namespace midi
{

namespace midi_preset_options
{
using Editor = MidiPresetOptions::Editor;
using Parameters = MidiPresetOptions::Parameters;
using mapping::Value2OptionEditor;

// The start value makes a new mapping repeat with a time of 100 until the user changes it.
Editor autoRepeat()
{
    return { "metronom", [] { return new mapping::AutoRepeatOptionEditor(); }, { { "Repeat Time", "100" } } };
}

Editor invert()
{
    return { "invert", [] { return new mapping::InvertOptionEditor(); } };
}

// The lambda keeps the key as a bare pointer and runs later, when the editor is made. Callers must
// therefore pass text that lives on, as the string literals here do.
Editor integerValue (const char* object, const char* key, int minimum, int maximum)
{
    return { object, [=] { return new mapping::IntegerValueOptionEditor ("VALUE", key, minimum, maximum); } };
}

// The title is captured by copy, so a temporary is fine there, while the key must outlive the
// returned editor as in integerValue. Without initial values the editor's own start values stand.
Editor value (const juce::String& title, const char* object, const char* key, double minimum, double maximum, double interval,
              mapping::MappingOptionEditor::Values initial = {})
{
    return { object, [=] { return new mapping::ValueOptionEditor (title, key, minimum, maximum, interval, 1.0); }, std::move (initial) };
}

Editor decimalValue (const char* object, const char* key, double minimum, double maximum)
{
    return value ("VALUE", object, key, minimum, maximum, 0.01);
}

Editor logic (const juce::String& title, const char* object, const char* key)
{
    return { object, [=] { return new mapping::LogicOptionEditor (title, key); } };
}

Editor range (const juce::String& title)
{
    return { "range", [=] { return new mapping::RangeOptionEditor (title); } };
}

// Both numbers are kept as one text under one key, such as "0 0.5", so the initial value must hold
// two numbers separated by a blank.
Editor pair (const juce::String& title, const char* object, const char* key, double minimum, double maximum, double step,
             Value2OptionEditor::Order order, const juce::String& initial)
{
    return { object, [=] { return new Value2OptionEditor (title, key, minimum, maximum, step, order); }, { { key, initial } } };
}

// Start values are written in decimal, since twoIntegers reads such texts with getIntValue: "64
// 127" means 64 to 127.
Editor hexaPair (const juce::String& title, const char* object, const char* key, int minimum, int maximum, Value2OptionEditor::Order order,
                 mapping::MappingOptionEditor::Values initial = {})
{
    return { object, [=] { return Value2OptionEditor::hexadecimal (title, key, minimum, maximum, order, false); }, std::move (initial) };
}

std::vector<Editor> directFader()
{
    auto centreValues = hexaPair ("CENTER-VALUES", "dispatch", "centerCCandPWvalueRange", 0, 16383, Value2OptionEditor::beginNotAboveEnd,
                                  { { "centerCCandPWvalueRange", "64 64" } });
    // This is the position of the CENTER editor in the list returned below, where invert() is 0
    // and logic() is 1. Putting an editor in front of it means changing this index too.
    centreValues.enabledBy = 1;
    // Must be the same key that the CENTER editor is given, because that is where its "on" is
    // looked up.
    centreValues.enablingKey = "useCenteredCCandPW";
    return { invert(), logic ("CENTER", "dispatch", "useCenteredCCandPW"), centreValues,
             { "action-0", [] { return new mapping::TakeOverOptionEditor(); } } };
}

// Both wheels split the input at 0.5 by default, one half for each direction. The pitch variant
// adds a factor and a timeout, which belong to graph objects of their own.
std::vector<Editor> wheel (bool pitch)
{
    std::vector<Editor> editors {
        pair ("- INPUT", "map", "negativeNormalRange", 0, 1, 0.01, Value2OptionEditor::beginNotAboveEnd, "0 0.5"),
        pair ("+ INPUT", "map", "positiveNormalRange", 0, 1, 0.01, Value2OptionEditor::beginNotAboveEnd, "0.5 1"),
    };

    if (pitch)
    {
        editors.push_back (value ("SENSITIVITY", "factor", "factor", 0.1, 10, 0.1));
        editors.push_back (value ("TIMEOUT (ms)", "timeout", "Repeat Time", 1, 500, 1, { { "Repeat Time", "100" } }));
    }

    return editors;
}

/** The two integers of a "begin end" text; 0 for what is missing. */
std::pair<int, int> twoIntegers (const juce::String& text)
{
    const auto tokens = juce::StringArray::fromTokens (text.trim(), " \t", {});
    // Reading a StringArray past its end gives an empty string, whose integer value is 0, so "5"
    // yields 5 and 0, and an empty text yields 0 and 0.
    return { tokens[0].getIntValue(), tokens[1].getIntValue() };
}

juce::String shortest (double value)
{
    // "%g" keeps six significant digits and drops trailing zeros: 64 / 127 becomes "0.503937" and
    // 1.0 becomes "1". Reading such a value back needs rounding.
    return juce::String::formatted ("%g", value);
}

/** The step counts the output ranges give a MIDI value range: its begin means one step, each value
    away from it one more, up to the 100 an output range allows. */
void stepRangesOfMidiRanges (Parameters& parameters)
{
    auto& map = parameters["map"];

    // The sign gives the direction of the steps. Backward "64 127" spans 64 values, so its output
    // is "-1 -64" and its input "0.503937 1"; forward "0 63" gives "1 64" and "0 0.496063".
    for (const auto& [input, output, sign] : { std::tuple { "forwardNormalRange", "forwardIntegerRange", 1 },
                                               std::tuple { "backwardNormalRange", "backwardIntegerRange", -1 } })
    {
        if (map.count (input) == 0)
            continue;

        // Expects the editors' whole MIDI numbers. Values already converted would be cut to
        // integers, "0.503937 1" to 0 and 1, so this must not run twice without
        // midiRangesOfNormalRanges in between.
        const auto [begin, end] = twoIntegers (map[input]);
        // The distance is absolute, so a reversed range such as "63 0" also gives 64 steps. The
        // full "0 127" would give 128 and is held at 100.
        const auto steps = juce::jmin (100, std::abs (end - begin) + 1);
        map[output] = juce::String (sign) + " " + juce::String (sign * steps);
        map[input] = shortest (begin / 127.0) + " " + shortest (end / 127.0);
    }
}

// Undoes the input half of stepRangesOfMidiRanges. The integer output ranges are left as they are,
// because the forward conversion works them out again from the inputs.
void midiRangesOfNormalRanges (Parameters& parameters)
{
    if (parameters.count ("map") == 0)
        return;

    for (const auto* key : { "forwardNormalRange", "backwardNormalRange" })
    {
        auto& map = parameters["map"];

        if (map.count (key) == 0)
            continue;

        const auto tokens = juce::StringArray::fromTokens (map[key].trim(), " \t", {});
        // Rounds to the nearest number because the stored text is shortened: "0.503937" times 127
        // is just under 64, and cutting it off would show 63.
        const auto toMidi = [] (const juce::String& token) { return juce::String ((int) std::nearbyint (token.getDoubleValue() * 127.0)); };
        map[key] = toMidi (tokens[0]) + " " + toMidi (tokens[1]);
    }
}

/** The integer inc./dec. fader read from settings without a STEP shows one step. */
void midiRangesAndStepOfStored (Parameters& parameters)
{
    midiRangesOfNormalRanges (parameters);
    // emplace leaves a stored factor alone and adds "1" where there is none, creating the "step"
    // object if needed.
    parameters["step"].emplace ("factor", "1");
}

// Both variants share the MIDI ranges and differ in the size of a step: fractions of the normal
// range starting at 0.01, or whole steps starting at 1. The normal one can also be inverted.
std::vector<Editor> incDecFader (bool normal)
{
    std::vector<Editor> editors {
        hexaPair ("BACKWARD", "map", "backwardNormalRange", 0, 127, Value2OptionEditor::anyOrder, { { "backwardNormalRange", "64 127" } }),
        hexaPair ("FORWARD", "map", "forwardNormalRange", 0, 127, Value2OptionEditor::anyOrder, { { "forwardNormalRange", "0 63" } }),
    };

    if (normal)
    {
        editors.push_back (value ("STEP", "step", "factor", 0.0001, 1, 0.0001, { { "factor", "0.01" } }));
        editors.push_back (invert());
    }
    else
    {
        editors.push_back (value ("STEP", "step", "factor", 1, 100, 1, { { "factor", "1" } }));
    }

    return editors;
}

// Leaves the forward output range as the one choice of the user: the forward input is pinned to
// the full "0 1" and the backward ranges to "0 0". It serves as toStored, so it replaces whatever
// those three keys held.
void integerMapFixed (Parameters& parameters)
{
    auto& map = parameters["map"];
    map["backwardNormalRange"] = "0 0";
    map["backwardIntegerRange"] = "0 0";
    map["forwardNormalRange"] = "0 1";
}

/** The SENSITIVITY of the relative preset is how little of a movement passes the gate. */
void gateOfSensitivity (Parameters& parameters)
{
    auto& gate = parameters["sensitivity-gate"];

    if (const auto found = gate.find ("value"); found != gate.end())
    {
        // A sensitivity of 0.75 gives a gate of 25, and 1 gives 0. Rounding matters here: (1.0 -
        // 0.9) * 100.0 comes out just under 10 and would be cut to 9.
        gate["gateValue"] = juce::String ((int) std::nearbyint ((1.0 - found->second.getDoubleValue()) * 100.0));
        // "value" exists for the editor alone; sensitivityOfGate builds it again from the gate.
        gate.erase ("value");
    }
}

// A stored gate of 25 shows as 0.75. Without a stored gate nothing is added, so the editor keeps
// its own start value.
void sensitivityOfGate (Parameters& parameters)
{
    const auto object = parameters.find ("sensitivity-gate");

    if (object == parameters.end() || object->second.count ("gateValue") == 0)
        return;

    object->second["value"] = shortest (1.0 - object->second["gateValue"].getIntValue() / 100.0);
}

// The sensitivity editor writes "value", a port the two conversions translate to and from
// "gateValue". STEP and the invert switch pass through them unchanged.
MidiPresetOptions relative()
{
    return { { value ("STEP", "sensitivity-gate", "flushValue", 1, 100, 1, { { "flushValue", "1" } }),
               value ("SENSITIVITY", "sensitivity-gate", "value", 0.01, 1, 0.01), invert() },
             gateOfSensitivity, sensitivityOfGate };
}

// The jog wheels' editors, by title.
Editor jogEditor (const juce::String& title)
{
    if (title == "BACKWARD")
        return hexaPair (title, "jog", "Backward Value Range", 0, 16383, Value2OptionEditor::anyOrder);
    if (title == "FORWARD")
        return hexaPair (title, "jog", "Forward Value Range", 0, 16383, Value2OptionEditor::anyOrder);
    if (title == "TICKS / TURN")
        return value (title, "jog", "Ticks Per Turn", 1, 5000, 1, { { "Ticks Per Turn", "300" } });
    if (title == "MS / TICK")
        return value (title, "jog", "Ms Per Tick", 0.001, 100, 0.001, { { "Ms Per Tick", "1" } });
    if (title == "SENSITIVITY")
        return value (title, "jog", "Sensitivity", 0.1, 10, 0.1);
    if (title == "STOP TIMER")
        return value (title, "stop timer", "Repeat Time", 1, 500, 1, { { "Repeat Time", "100" } });
    if (title == "NO TOUCH = BEND")
        return logic (title, "jog", "Pitch Bend when No Touch");

    // Reached by "FREE SPIN?" and by whatever title has no branch above, so a new title needs its
    // own branch or it gets this editor.
    return logic ("FREE SPIN?", "jog", "Move till Stop");
}

/** A jog's editors in order; STOP TIMER only counts while FREE SPIN? is on, where there is one. */
std::vector<Editor> jog (const juce::StringArray& titles)
{
    std::vector<Editor> editors;

    for (const auto& title : titles)
        editors.push_back (jogEditor (title));

    // One editor is pushed per title, so a title's position is also its editor's index. indexOf
    // gives -1 for a missing title, and without both titles STOP TIMER stays enabled.
    const auto freeSpin = titles.indexOf ("FREE SPIN?");
    const auto stopTimer = titles.indexOf ("STOP TIMER");

    if (freeSpin >= 0 && stopTimer >= 0)
    {
        // The link follows the order of the titles: "Touch" has FREE SPIN? at 6 and STOP TIMER at
        // 4, while "Bidirectional Touch" has them at 4 and 5.
        editors[(size_t) stopTimer].enabledBy = freeSpin;
        editors[(size_t) stopTimer].enablingKey = "Move till Stop";
    }

    return editors;
}

/** Mappings stored before the touch jogs could bend read that choice as off. */
void bendOffUnlessStored (Parameters& parameters)
{
    // The check comes first because the brackets would create a "jog" object in parameters that
    // have none. emplace then keeps a choice that was stored.
    if (parameters.count ("jog") != 0)
        parameters["jog"].emplace ("Pitch Bend when No Touch", "off");
}

// Holds factories instead of finished options, so editors are described when a preset is asked
// for. The map itself is built on the first call and kept.
const std::map<juce::String, std::function<MidiPresetOptions()>>& table()
{
    using Options = MidiPresetOptions;
    // These lists are locals that end with the call, so the entries using them capture by copy. A
    // reference would dangle as soon as table() returned.
    const juce::StringArray tickJog { "BACKWARD", "FORWARD", "TICKS / TURN", "SENSITIVITY", "STOP TIMER" };
    const juce::StringArray touchJog { "BACKWARD", "FORWARD", "TICKS / TURN", "SENSITIVITY", "STOP TIMER", "NO TOUCH = BEND", "FREE SPIN?" };

    // Values in an entry follow the order of the struct: editors, toStored, fromStored. The touch
    // jogs pass nullptr for toStored because they need a correction on reading alone.
    static const std::map<juce::String, std::function<Options()>> all {
        { "Trigger", [] { return Options {}; } },
        { "Trigger Note", [] { return Options {}; } },
        { "Trigger Button", [] { return Options { { autoRepeat() } }; } },
        { "Holder Button", [] { return Options { { invert() } }; } },
        { "Toggler Button", [] { return Options { { invert() } }; } },
        { "Inc.-Dec. Button", [] { return Options { { autoRepeat(), integerValue ("action-0", "integer", -100, 100) } }; } },
        { "Inc.-Dec. Modifier Button", [] { return Options { { autoRepeat(), integerValue ("action-0", "modifier", -7, 7) } }; } },
        { "Normal Inc. Button", [] { return Options { { decimalValue ("add-normal-action", "normal", 0, 1), autoRepeat() } }; } },
        { "Normal Dec. Button", [] { return Options { { decimalValue ("sub-normal-action", "normal", 0, 1), autoRepeat() } }; } },
        { "Polar Inc.-Dec. Button", [] { return Options { { decimalValue ("polar-action", "polar", -1, 1), autoRepeat() } }; } },
        { "Inc.-Dec. Integer Trigger", [] { return Options { { integerValue ("action-0", "integer", -100, 100) } }; } },
        { "Normal Inc. Trigger", [] { return Options { { decimalValue ("add-normal-action", "normal", 0, 1) } }; } },
        { "Normal Dec. Trigger", [] { return Options { { decimalValue ("sub-normal-action", "normal", 0, 1) } }; } },
        { "Polar Inc.-Dec. Trigger", [] { return Options { { decimalValue ("polar-action", "polar", -1, 1) } }; } },
        { "Direct Normal Button", [] { return Options { { { "action-0", [] { return new mapping::NormalValueOptionEditor(); } } } }; } },
        { "Direct Integer Button", [] { return Options { { integerValue ("action-0", "integer", -100, 100) } }; } },
        { "Direct Integer Trigger", [] { return Options { { integerValue ("action-0", "integer", -100, 100) } }; } },
        { "Direct Modifier Button", [] { return Options { { integerValue ("action-0", "modifier", 0, 7) } }; } },
        { "Modifier Holder Button", [] { return Options { { integerValue ("modifier-value", "incoming", 1, 7), invert() } }; } },
        { "Modifier Toggler Button", [] { return Options { { integerValue ("action-0", "modifier", 1, 7), invert() } }; } },
        { "Direct Fader/Knob", [] { return Options { directFader() }; } },
        { "Trigger Fader/Knob", [] { return Options { { invert(), range ("RANGE"), { "on-the-edge", [] { return new mapping::OnTheEdgeOptionEditor(); } } } }; } },
        { "Logic Fader/Knob", [] { return Options { { invert(), range ("ON-RANGE") } }; } },
        { "Holder Fader/Knob", [] { return Options { { invert(), range ("ON-RANGE") } }; } },
        { "Toggler Fader/Knob", [] { return Options { { invert(), range ("ON-RANGE") } }; } },
        { "Pitch Wheel", [] { return Options { wheel (true) }; } },
        { "Polar Wheel", [] { return Options { wheel (false) }; } },
        { "Relative Integer Fader/Knob", [] { return relative(); } },
        { "Inc.-Dec. Normal Fader/Knob", [] { return Options { incDecFader (true), stepRangesOfMidiRanges, midiRangesOfNormalRanges }; } },
        { "Inc.-Dec. Integer Fader/Knob", [] { return Options { incDecFader (false), stepRangesOfMidiRanges, midiRangesAndStepOfStored }; } },
        { "Integer Map Fader/Knob",
          [] { return Options { { pair ("Output", "map", "forwardIntegerRange", -100, 100, 1, Value2OptionEditor::anyOrder, "-100 100") },
                                integerMapFixed }; } },
        { "Basic", [=] { return Options { jog (tickJog) }; } },
        { "Bidirectional", [=] { return Options { jog (tickJog) }; } },
        { "Position", [] { return Options { jog ({ "MS / TICK", "SENSITIVITY", "STOP TIMER" }) }; } },
        { "Touch", [=] { return Options { jog (touchJog), nullptr, bendOffUnlessStored }; } },
        { "Touch Alt.", [=] { return Options { jog (touchJog), nullptr, bendOffUnlessStored }; } },
        { "Bidirectional Touch",
          [] { return Options { jog ({ "BACKWARD", "FORWARD", "TICKS / TURN", "SENSITIVITY", "FREE SPIN?", "STOP TIMER", "NO TOUCH = BEND" }),
                                nullptr, bendOffUnlessStored }; } },
        { "Touch Position",
          [] { return Options { jog ({ "MS / TICK", "SENSITIVITY", "FREE SPIN?", "STOP TIMER", "NO TOUCH = BEND" }), nullptr, bendOffUnlessStored }; } },
    };

    return all;
}
} // namespace midi_preset_options

MidiPresetOptions MidiPresetOptions::of (const juce::String& presetName)
{
    const auto& all = midi_preset_options::table();
    // The note variants share the editors of their base preset: "Trigger Button (as Note)" is
    // looked up as "Trigger Button". A name without the suffix comes back whole, and case matters.
    const auto base = presetName.upToLastOccurrenceOf (" (as Note)", false, false);
    const auto found = all.find (base);
    // An unknown name gives no editors and null conversions, the same result as "Trigger", so
    // callers cannot tell the two apart.
    return found != all.end() ? found->second() : MidiPresetOptions {};
}

} // namespace midi
