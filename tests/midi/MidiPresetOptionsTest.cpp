/*
 * Checks how MIDI mapping presets turn their option editors into stored settings and back. The
 * fixture fills a registry with the built-in presets and wraps one in a fresh MidiOptionPreset per
 * request, so editor state isn't shared between wrappers. A typical test makes the editors with
 * showAll, changes one through setValues, collects the graph parameters with written, and looks
 * single values up with port. The reverse path hands a PresetSettings to loadOptions and reads the
 * editors again. Editors have to be made before they are read or set, because getOptionEditor is
 * used here on editors that already exist.
 */
#include "mapping/EventMapping.h"
#include "mapping/options/LogicOptionEditor.h"
#include "midi/mapping/MidiMapping.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "midi/presets/MidiOptionPreset.h"

#include <gtest/gtest.h>

namespace midi_preset_options_test
{

using midi::MidiOptionPreset;
using Values = mapping::MappingOptionEditor::Values;

class MidiPresetOptionsTest : public ::testing::Test
{
protected:
    MidiPresetOptionsTest()
    {
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
    }

    core::Ref<MidiOptionPreset> preset (const juce::String& name) const
    {
        // The cast gives null both for a name the registry doesn't hold and for a preset of
        // another type, so callers see one kind of failure: a null reference.
        const auto* found = dynamic_cast<const midi::MidiPreset*> (presets.findByName (name));
        return found != nullptr ? new MidiOptionPreset (*found) : nullptr;
    }

    /** Makes every editor shown, as the options view does. */
    static void showAll (MidiOptionPreset& shown)
    {
        for (int i = 0; i < shown.getNumOptions(); ++i)
            shown.getOrCreateOptionEditor (i);
    }

    static mapping::PresetSettings written (const MidiOptionPreset& shown)
    {
        mapping::PresetSettings settings;
        shown.writeSettings (settings);
        return settings;
    }

    static juce::String port (const mapping::PresetSettings& settings, const char* object, const char* key)
    {
        const auto ports = settings.getObjectParameters (object);
        const auto found = ports.find (key);
        return found != ports.end() ? found->second : "<none>";
    }

    control::PresetRegistry<midi::MidiMappingPreset> presets;
};

// Each preset offers its own editors, makes each once and nothing past them; the settings written
// with the editors as they start name the MIDI preset and build a working graph.
TEST_F (MidiPresetOptionsTest, EveryPresetOffersItsEditorsAndTheirValuesBuildItsGraph)
{
    const std::map<juce::String, int> counts {
        { "Trigger", 0 }, { "Trigger Note", 0 }, { "Trigger Button", 1 }, { "Holder Button", 1 }, { "Toggler Button", 1 },
        { "Inc.-Dec. Button", 2 }, { "Inc.-Dec. Button (as Note)", 2 }, { "Normal Inc. Button", 2 }, { "Polar Inc.-Dec. Trigger", 1 },
        { "Direct Normal Button", 1 }, { "Modifier Holder Button (as Note)", 2 }, { "Direct Fader/Knob", 4 }, { "Trigger Fader/Knob", 3 },
        { "Logic Fader/Knob", 2 }, { "Pitch Wheel", 4 }, { "Polar Wheel", 2 }, { "Relative Integer Fader/Knob", 3 },
        { "Inc.-Dec. Normal Fader/Knob", 4 }, { "Inc.-Dec. Integer Fader/Knob", 3 }, { "Integer Map Fader/Knob", 1 }, { "Basic", 5 },
        { "Bidirectional", 5 }, { "Position", 3 }, { "Touch", 7 }, { "Bidirectional Touch", 7 }, { "Touch Alt.", 7 }, { "Touch Position", 5 },
    };

    for (int i = 0; i < presets.getNumPresets(); ++i)
    {
        const auto name = presets.getPreset (i)->getName();
        const auto shown = preset (name);
        ASSERT_NE (shown, nullptr) << name;

        // A preset that is missing from the table skips just the count check; the editor, settings
        // and graph checks below still run for it.
        if (const auto count = counts.find (name); count != counts.end())
            EXPECT_EQ (shown->getNumOptions(), count->second) << name;

        showAll (*shown);

        for (int e = 0; e < shown->getNumOptions(); ++e)
        {
            EXPECT_NE (shown->getOptionEditor (e), nullptr) << name << " " << e;
            // Pointer equality shows that asking again hands back the existing editor instead of
            // replacing it, which would lose the values entered so far.
            EXPECT_EQ (shown->getOrCreateOptionEditor (e), shown->getOptionEditor (e)) << name << " made once";
        }

        EXPECT_EQ (shown->createOptionEditor (shown->getNumOptions() + 1), nullptr) << name;
        EXPECT_EQ (shown->createOptionEditor (-1), nullptr) << name;

        const auto settings = written (*shown);
        EXPECT_EQ (settings.getPreset(), presets.getPreset (i)) << name;
        // Objects are stored exactly when the preset has editors: "Trigger", with 0 editors, has
        // to leave the settings empty, while "Touch", with 7, has to fill them.
        EXPECT_EQ (settings.getObjectCount() > 0, shown->getNumOptions() > 0) << name;

        control::EventMapping entry;
        entry.addCommand (control::ControlCommand (control::ControlAddress (control::FamilyIndex (5), control::DeviceIndex (1),
                                                                            control::ControlIndex (1))));

        // A preset that reports no event count still gets one event, as the mapping is built from
        // an entry with at least one. Controller numbers count up from 20, so a preset with two
        // events gets 20 and 21 and no two of them coincide.
        for (int e = 0; e < juce::jmax (1, shown->getNumEvents()); ++e)
            entry.addEvent (new midi::MidiEvent (juce::MidiMessage::controllerEvent (1, 20 + e, 1)));

        EXPECT_NE (midi::MidiMapping::build (entry, settings, [] (const control::ControlCommand&, void*) {}, nullptr), nullptr) << name;
    }
}

// A preset whose editors were never made stores nothing: its graph keeps the template's values.
// Settings without parameters leave the editors as they are.
TEST_F (MidiPresetOptionsTest, EditorsNeverMadeStoreNothingAndEmptySettingsLoadNothing)
{
    const auto holder = preset ("Holder Button");
    // No editor has been made on this wrapper yet, so there is nothing to write. The showAll call
    // below changes that, which is why this check has to come first.
    EXPECT_EQ (written (*holder).getObjectCount(), 0);

    showAll (*holder);
    holder->getOptionEditor (0)->setValues ({ { "on", "on" } });
    // These settings name the right preset but hold no parameters, so the "on" set just before has
    // to survive the load.
    mapping::PresetSettings empty;
    empty.setPreset (&holder->getMidiPreset());
    holder->loadOptions (empty);
    EXPECT_EQ (port (written (*holder), "invert", "on"), "on");
}

// What the editors show and what the graph takes differ for the MIDI ranges of the inc./dec.
// faders, the relative preset's sensitivity and the jogs' tick ranges: both ways, and held to range.
TEST_F (MidiPresetOptionsTest, EditorValuesBecomeGraphValuesAndBack)
{
    const auto incDec = preset ("Inc.-Dec. Normal Fader/Knob");
    showAll (*incDec);
    auto settings = written (*incDec);
    // Normal values are controller values divided by 127: 63 / 127 = 0.496063 and 64 / 127 =
    // 0.503937. The lower half, 0 to 63, thus becomes steps 1 to 64, and the upper half, 64 to
    // 127, becomes steps -1 to -64.
    EXPECT_EQ (port (settings, "map", "forwardNormalRange"), "0 0.496063");
    EXPECT_EQ (port (settings, "map", "forwardIntegerRange"), "1 64");
    EXPECT_EQ (port (settings, "map", "backwardNormalRange"), "0.503937 1");
    EXPECT_EQ (port (settings, "map", "backwardIntegerRange"), "-1 -64");
    EXPECT_EQ (port (settings, "step", "factor"), "0.01");

    incDec->getOptionEditor (1)->setValues ({ { "forwardNormalRange", "1 200" } });
    settings = written (*incDec);
    EXPECT_EQ (port (settings, "map", "forwardIntegerRange"), "1 100") << "a span beyond the output range is held to it";
    // Overwrites the editor with a range that is in neither the stored settings nor the expected
    // result, so the check after loading can't pass on a leftover value. The 200 entered earlier
    // comes back as 127.
    incDec->getOptionEditor (1)->setValues ({ { "forwardNormalRange", "5 9" } });
    incDec->loadOptions (settings);
    EXPECT_EQ (incDec->getOptionEditor (1)->getValues().at ("forwardNormalRange"), "1 127");

    const auto integerSteps = preset ("Inc.-Dec. Integer Fader/Knob");
    showAll (*integerSteps);
    // A 9 is put in first so that the fall back to 1 shows. Settings that hold some parameters but
    // no "step" object reset this editor, unlike settings without parameters, which leave editors
    // alone.
    integerSteps->getOptionEditor (2)->setValues ({ { "factor", "9" } });
    mapping::PresetSettings withoutStep;
    withoutStep.setPreset (&integerSteps->getMidiPreset());
    withoutStep.setParameters ({ { "map", { { "forwardNormalRange", "0 0.496063" } } } });
    integerSteps->loadOptions (withoutStep);
    EXPECT_EQ (integerSteps->getOptionEditor (2)->getValues().at ("factor"), "1") << "a mapping stored without a step takes one";

    const auto relative = preset ("Relative Integer Fader/Knob");
    showAll (*relative);
    relative->getOptionEditor (1)->setValues ({ { "value", "0.25" } });
    settings = written (*relative);
    // The editor's 0.25 is stored as 75 under another key, and the editor's own key "value" must
    // not reach the graph object. Loading then has to turn 75 back into 0.25, after the editor was
    // moved to 1.
    EXPECT_EQ (port (settings, "sensitivity-gate", "gateValue"), "75");
    EXPECT_EQ (port (settings, "sensitivity-gate", "value"), "<none>");
    relative->getOptionEditor (1)->setValues ({ { "value", "1" } });
    relative->loadOptions (settings);
    EXPECT_EQ (relative->getOptionEditor (1)->getValues().at ("value").getDoubleValue(), 0.25);

    const auto touch = preset ("Touch");
    showAll (*touch);
    // Jog ranges are entered as raw controller values and stored as ticks around the centre 64: 65
    // - 64 = 1 and 127 - 64 = 63 forward, 63 - 64 = -1 and 0 - 64 = -64 backward.
    touch->getOptionEditor (1)->setValues ({ { "Forward Value Range", "65 127" } });
    touch->getOptionEditor (0)->setValues ({ { "Backward Value Range", "63 0" } });
    settings = written (*touch);
    EXPECT_EQ (port (settings, "jog", "Forward Tick Increment Range"), "1 63");
    EXPECT_EQ (port (settings, "jog", "Backward Tick Increment Range"), "-1 -64");
    // Neither this value nor the next was set by the test; they are what the untouched editors
    // start with.
    EXPECT_EQ (port (settings, "jog", "Ms Per Turn"), "1800");
    EXPECT_EQ (port (settings, "stop timer", "Repeat Time"), "100");

    // A hand-edited mapping file: texts that are no numbers, or huge ones, never leave the ranges.
    for (const auto* text : { "nan", "1e999", "-1e999", "12abc", "" })
    {
        mapping::PresetSettings hostile;
        hostile.setPreset (&touch->getMidiPreset());
        hostile.setParameters ({ { "jog", { { "Ticks Per Turn", text }, { "Sensitivity", text } } } });
        touch->loadOptions (hostile);
        const auto stored = written (*touch);
        const auto ticks = port (stored, "jog", "Ticks Per Turn").getDoubleValue();
        const auto sensitivity = port (stored, "jog", "Sensitivity").getDoubleValue();
        // A NaN fails both comparisons, so this also catches a "nan" that got through. The limits
        // differ per parameter: 12 would be valid as ticks but lies above the 10 allowed for the
        // sensitivity.
        EXPECT_TRUE (ticks >= 1 && ticks <= 5000) << text << " " << ticks;
        EXPECT_TRUE (sensitivity >= 0.1 && sensitivity <= 10) << text << " " << sensitivity;
    }
}

// Editors that only count while another is on follow it: CENTER-VALUES follows CENTER, and the jogs'
// STOP TIMER follows FREE SPIN?, whichever of the two is made first.
TEST_F (MidiPresetOptionsTest, DependentEditorsFollowTheirSwitch)
{
    const struct
    {
        const char* preset;
        // Both numbers are editor indices within the preset, so reordering a preset's editors
        // means changing this table.
        int dependent, switchIndex;
        const char* key;
    } cases[] = { { "Direct Fader/Knob", 2, 1, "useCenteredCCandPW" }, { "Touch", 4, 6, "Move till Stop" },
                  { "Bidirectional Touch", 5, 4, "Move till Stop" }, { "Touch Position", 3, 2, "Move till Stop" } };

    for (const auto& c : cases)
    {
        const auto shown = preset (c.preset);
        showAll (*shown);
        auto* dependent = shown->getOptionEditor (c.dependent);
        EXPECT_FALSE (dependent->isEnabled()) << c.preset;

        shown->getOptionEditor (c.switchIndex)->setValues ({ { c.key, "on" } });
        // Setting a value directly doesn't count on the dependent editor being updated, so the
        // refresh is asked for here. The loadOptions call below gets no such refresh and has to
        // update the editor itself.
        shown->refreshEnabling();
        EXPECT_TRUE (dependent->isEnabled()) << c.preset;

        mapping::PresetSettings off;
        off.setPreset (&shown->getMidiPreset());
        // The same key names the switch in its editor and in the graph, but the object holding it
        // differs. Index 2 occurs only in the "Direct Fader/Knob" row, so it picks "dispatch"; the
        // jog presets have 3, 4 or 5.
        off.setParameters ({ { c.dependent == 2 ? "dispatch" : "jog", { { c.key, "off" } } } });
        shown->loadOptions (off);
        EXPECT_FALSE (dependent->isEnabled()) << c.preset;
    }

    // The switch made after the editor it drives.
    const auto touch = preset ("Touch");
    touch->getOrCreateOptionEditor (4);
    // With no switch made yet there is nothing to follow, so the editor is enabled. Making the
    // switch, which starts off, has to disable it afterwards.
    EXPECT_TRUE (touch->getOptionEditor (4)->isEnabled());
    touch->getOrCreateOptionEditor (6);
    EXPECT_FALSE (touch->getOptionEditor (4)->isEnabled());
}

// "Auto MIDI OUT" comes last, only for the three presets that may mirror, and only for a control
// that publishes its state; it starts as the list's default and is written into the settings.
TEST_F (MidiPresetOptionsTest, AutoMirrorIsOfferedOnlyWhereItMeansSomething)
{
    for (int i = 0; i < presets.getNumPresets(); ++i)
    {
        const auto shown = preset (presets.getPreset (i)->getName());
        // The count is taken before the context is set, so it doubles as the index of the extra
        // editor, which is appended after the others.
        const auto without = shown->getNumOptions();
        shown->setAutoMirrorContext (true, true);
        const auto mirrors = shown->getNumOptions() == without + 1;
        const auto name = shown->getName();
        EXPECT_EQ (mirrors, name == "Holder Button" || name == "Toggler Button" || name == "Direct Fader/Knob") << name;

        if (! mirrors)
        {
            EXPECT_FALSE (written (*shown).hasAutoMirrorMidiOut()) << name;
            continue;
        }

        auto* editor = dynamic_cast<mapping::LogicOptionEditor*> (shown->getOrCreateOptionEditor (without));
        ASSERT_NE (editor, nullptr) << name;
        EXPECT_EQ (editor->getTitle(), "Auto MIDI OUT");
        EXPECT_EQ (editor->getValues().at ("AutoMirrorMidiOut"), "on");

        auto settings = written (*shown);
        EXPECT_TRUE (settings.hasAutoMirrorMidiOut() && settings.getAutoMirrorMidiOut()) << name;
        EXPECT_EQ (settings.getObjectParameters ("AutoMirrorMidiOut").size(), 0u) << "the choice is no graph parameter";

        // The first argument decides whether the option is offered, the second which value it
        // starts with. Calling it again has to take effect although the editor was already made
        // with "on".
        shown->setAutoMirrorContext (true, false);
        EXPECT_FALSE (written (*shown).getAutoMirrorMidiOut()) << name;

        shown->setAutoMirrorContext (false, true);
        EXPECT_EQ (shown->getNumOptions(), without) << name;
        EXPECT_FALSE (written (*shown).hasAutoMirrorMidiOut()) << name;
    }
}

} // namespace midi_preset_options_test
