#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "midi/mapping/MidiEventMappingSet.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "midi/presets/MidiPreset.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace jog_presets_test
{

using namespace control;
using juce::MidiMessage;
using midi::MidiEvent;
using Parameters = mapping::PresetSettings::Parameters;

/** A deck's platter: every scratch value it is sent, as "touch move position speed" plus " bend"
    while the pitch-bend flag is on. */
class Deck : public Controlled
{
public:
    Deck()
    {
        setFamily (FamilyIndex (2), DeviceIndex (1), "Deck");
        scratch = addControl (core::Owned<Control> (new ScratchMethodInputControl<Deck> (this, &Deck::setScratch)), ControlIndex (1), "Scratch", "Scratch", ioIn);
    }

    void setScratch (const ControlValue::ScratchData& data)
    {
        values.push_back (data);
        log.add (juce::String (data.touch ? "T" : "-") + (data.move ? "M" : "-") + " " + juce::String (data.position, 4) + " "
                 + juce::String (data.speed, 4) + (data.shouldPitchBend ? " bend" : ""));
    }

    juce::String take() { return std::exchange (log, {}).joinIntoString (", "); }

    ControlAddress scratch;
    std::vector<ControlValue::ScratchData> values;
    juce::StringArray log;
};

/** A controller message stamped at a time in milliseconds (positive: a stamp of 0 means none). */
MidiEvent cc (int value, double ms, int number = 33)
{
    auto message = MidiMessage::controllerEvent (1, number, value);
    message.setTimeStamp (ms / 1000.0);
    return MidiEvent (message);
}

MidiEvent touchNote (bool on, double ms)
{
    auto message = on ? MidiMessage::noteOn (1, 54, (std::uint8_t) 127) : MidiMessage::noteOn (1, 54, (std::uint8_t) 0);
    message.setTimeStamp (ms / 1000.0);
    return MidiEvent (message);
}

class JogPresetsTest : public ::testing::Test
{
protected:
    JogPresetsTest()
    {
        centre.addControllable (deck);
        centre.setFirstCommandTarget (&deck);
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
    }

    const midi::MidiPreset& preset (const juce::String& name) const
    {
        const auto* found = dynamic_cast<const midi::MidiPreset*> (presets.findByName (name));
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    /** Maps the events, in the preset's event order, to the deck's platter. */
    bool map (const juce::String& name, std::initializer_list<MidiEvent> events, Parameters parameters = {})
    {
        EventMapping entry;
        entry.addCommand (ControlCommand (deck.scratch));

        for (const auto& event : events)
            entry.addEvent (new MidiEvent (event));

        mapping::PresetSettings settings;
        settings.setPreset (presets.findByName (name));
        settings.setParameters (parameters);
        return set->addMapping (entry, settings, -1);
    }

    void play (std::initializer_list<MidiEvent> events)
    {
        for (const auto& event : events)
            set->processEvent (event, false);
    }

    ControlCenter centre;
    Deck deck;
    control::PresetRegistry<midi::MidiMappingPreset> presets;
    core::Ref<midi::MidiEventMappingSet> set { new midi::MidiEventMappingSet (centre) };
};

// Offset-64 encoding, 300 ticks a turn: one tick is 6 ms of material.
const Parameters offset64 { { "jog", { { "Forward Value Range", "65 127" }, { "Backward Value Range", "63 0" }, { "Ticks Per Turn", "300" } } } };

TEST_F (JogPresetsTest, EveryJogNamesItsEventsAndServesScratchControlsOnly)
{
    struct Case
    {
        const char* name;
        juce::StringArray events;
    };

    const Case cases[] = {
        { "Basic", { "Move" } },
        { "Bidirectional", { "Move Forward", "Move Backward" } },
        { "Position", { "Position" } },
        { "Touch", { "Touch", "Move" } },
        { "Bidirectional Touch", { "Touch", "Move Forward", "Move Backward" } },
        { "Touch Alt.", { "Touch", "Move", "Move alt." } },
        { "Touch Position", { "Touch", "Position" } },
    };

    for (const auto& c : cases)
    {
        const auto& jog = preset (c.name);
        EXPECT_TRUE (jog.isSequencePreset()) << c.name;
        ASSERT_EQ (jog.getNumEvents(), c.events.size()) << c.name;

        for (int i = 0; i < c.events.size(); ++i)
            EXPECT_EQ (jog.getEventName (i), c.events[i]) << c.name;

        EXPECT_EQ (jog.getEventName (c.events.size()), juce::String()) << c.name;

        for (const auto* text : { "ScratchJog", "CdJog", "ComboJog" })
            EXPECT_TRUE (jog.acceptsPresetText (text)) << c.name << " " << text;

        for (const auto* text : { "scratchjog", "CDJOG", "", "Jog", "ScratchJog " })
            EXPECT_FALSE (jog.acceptsPresetText (text)) << c.name << " '" << text << "'";

        // A jog is chosen by the control's preset text, never offered for one learned event.
        EXPECT_FALSE (jog.accepts (cc (65, 1), ControlValue::Scratch)) << c.name;
        EXPECT_TRUE (map (c.name, { touchNote (true, 1), cc (0, 1), cc (0, 1, 34) })) << c.name;
    }

    EXPECT_FALSE (preset ("Direct Fader/Knob").isSequencePreset());
    EXPECT_FALSE (preset ("Direct Fader/Knob").acceptsPresetText ("ScratchJog"));
}

// What is stored is what the editors could have written: numbers held to their ranges, the tick
// increment ranges following the value ranges whatever was stored for them, and the fixed values.
TEST_F (JogPresetsTest, StoredParametersAreHeldToTheEditorsRanges)
{
    struct Case
    {
        Parameters stored;
        const char* port;
        const char* expected; // null: the template's value stays
    };

    const auto jogPort = [] (const char* port, const char* value) { return Parameters { { "jog", { { port, value } } } }; };
    const Case cases[] = {
        { offset64, "Forward Tick Increment Range", "1 63" },
        { offset64, "Backward Tick Increment Range", "-1 -64" },
        { { { "jog", { { "Forward Value Range", "0 16383" }, { "Forward Tick Increment Range", "5 5" } } } }, "Forward Tick Increment Range", "1 127" },
        { { { "jog", { { "Backward Value Range", "127 65" } } } }, "Backward Tick Increment Range", "-1 -63" },
        { jogPort ("Forward Value Range", "-5 99999"), "Forward Value Range", "0 16383" },
        { jogPort ("Forward Value Range", "65"), "Forward Value Range", nullptr },
        { jogPort ("Forward Value Range", "65 127 3"), "Forward Value Range", nullptr },
        { jogPort ("Forward Value Range", "65 nan"), "Forward Value Range", nullptr },
        { jogPort ("Forward Tick Increment Range", "-9 500"), "Forward Tick Increment Range", "0 127" },
        { jogPort ("Ticks Per Turn", "0"), "Ticks Per Turn", "1" },
        { jogPort ("Ticks Per Turn", "0.4"), "Ticks Per Turn", "1" },
        { jogPort ("Ticks Per Turn", "1e9"), "Ticks Per Turn", "5000" },
        { jogPort ("Ticks Per Turn", "300 junk"), "Ticks Per Turn", nullptr },
        { jogPort ("Sensitivity", "0"), "Sensitivity", "0.1" },
        { { { "stop timer", { { "Repeat Time", "0" } } } }, nullptr, nullptr },
        { jogPort ("Ms Per Turn", "5"), "Ms Per Turn", "1800" },
        { {}, "Built-in Period", "0" },
        { {}, "Has Null Value", "off" },
        { {}, "Move till Stop", "on" },
    };

    const auto& basic = preset ("Basic");

    for (const auto& c : cases)
    {
        const auto limited = basic.limitParameters (c.stored);

        if (c.port == nullptr)
        {
            EXPECT_EQ (limited.at ("stop timer").at ("Repeat Time"), "1");
            continue;
        }

        const auto& jog = limited.at ("jog");
        const auto found = jog.find (c.port);

        if (c.expected == nullptr)
            EXPECT_EQ (found, jog.end()) << c.port << " = " << found->second;
        else if (found == jog.end())
            ADD_FAILURE() << c.port << " missing";
        else
            EXPECT_EQ (found->second, c.expected) << c.port;
    }

    // The jogs with a touch sensor or a free-spin choice leave "Move till Stop" to the user.
    EXPECT_EQ (preset ("Touch").limitParameters ({}).at ("jog").count ("Move till Stop"), 0u);
    EXPECT_EQ (preset ("Position").limitParameters ({}).at ("jog").count ("Ms Per Turn"), 0u);
    EXPECT_EQ (preset ("Touch Position").limitParameters (jogPort ("Ms Per Tick", "0")).at ("jog").at ("Ms Per Tick"), "0.001");
}

TEST_F (JogPresetsTest, TickJogsTurnValuesIntoMaterial)
{
    struct Case
    {
        const char* name;
        Parameters parameters;
        std::vector<MidiEvent> events; // the first stands for the mapping's events
        const char* log;
    };

    const Case cases[] = {
        // The first move touches the wheel (an update at rest), then moves it: 66 is two ticks
        // forward, 62 two back, 64 none but still an update with speed 0. The first move divides by
        // the 10 ms period, the next by the time since the previous move.
        { "Basic", offset64, { cc (66, 100), cc (62, 104), cc (64, 114) }, "T- 0.0000 0.0000, TM 12.0000 1.2000, TM 0.0000 -3.0000, TM 0.0000 0.0000" },
        // No options stored: the template's 128 ticks a turn, 14.0625 ms a tick.
        { "Basic", {}, { cc (65, 100) }, "T- 0.0000 0.0000, TM 14.0625 1.4062" },
        { "Basic", { { "jog", { { "Sensitivity", "2" }, { "Ticks Per Turn", "300" } } } }, { cc (65, 100) }, "T- 0.0000 0.0000, TM 12.0000 1.2000" },
        // Two's complement: 127 is one tick back, 65 sixty-three.
        { "Basic", { { "jog", { { "Forward Value Range", "1 63" }, { "Backward Value Range", "127 65" }, { "Ticks Per Turn", "300" } } } },
          { cc (127, 100), cc (65, 110) }, "T- 0.0000 0.0000, TM -6.0000 -0.6000, TM -384.0000 -37.8000" },
        // A value in both ranges counts as forward on the single "Midi" pin.
        { "Basic", { { "jog", { { "Forward Value Range", "1 63" }, { "Backward Value Range", "1 63" }, { "Ticks Per Turn", "300" } } } },
          { cc (2, 100) }, "T- 0.0000 0.0000, TM 12.0000 1.2000" },
    };

    for (const auto& c : cases)
    {
        set->clear();
        ASSERT_TRUE (map (c.name, { c.events.front() }, c.parameters)) << c.name;

        for (const auto& event : c.events)
            set->processEvent (event, false);

        EXPECT_EQ (deck.take(), c.log) << c.name;
    }
}

// "Move Backward" goes through the backward ranges even with a value of the forward range.
TEST_F (JogPresetsTest, BidirectionalJogsTakeTheDirectionFromTheEvent)
{
    ASSERT_TRUE (map ("Bidirectional", { cc (0, 1, 33), cc (0, 1, 34) },
                      { { "jog", { { "Forward Value Range", "1 63" }, { "Backward Value Range", "1 63" }, { "Ticks Per Turn", "300" } } } }));
    play ({ cc (3, 100, 33), cc (3, 110, 34) });
    EXPECT_EQ (deck.take(), "T- 0.0000 0.0000, TM 18.0000 1.8000, TM 0.0000 -1.8000");
}

TEST_F (JogPresetsTest, PositionJogsFollowTheWheelAcrossItsWrap)
{
    struct Case
    {
        std::vector<int> values;
        const char* positions;
    };

    // Touched, 1 ms a step: the first difference is taken against 0; a reversal of 32 or more
    // against the previous movement is the wheel wrapping round.
    const Case cases[] = {
        { { 120, 125, 2 }, "120, 125, 130" },
        { { 60, 70, 50 }, "60, 70, 50" },
    };

    for (const auto& c : cases)
    {
        set->clear();
        deck.values.clear();
        ASSERT_TRUE (map ("Touch Position", { touchNote (true, 1), cc (0, 1) }));
        play ({ touchNote (true, 50) });
        auto ms = 100.0;

        for (const auto value : c.values)
            play ({ cc (value, ms += 10) });

        juce::StringArray positions;

        for (size_t i = 1; i < deck.values.size(); ++i)
            positions.add (juce::String (deck.values[i].position, 0));

        EXPECT_EQ (positions.joinIntoString (", "), c.positions);
        deck.take();
    }
}

TEST_F (JogPresetsTest, TouchStartsAndEndsTheScratch)
{
    ASSERT_TRUE (map ("Touch", { touchNote (true, 1), cc (0, 1) }, offset64));

    // Untouched, no bend: the wheel's moves are dropped.
    play ({ cc (66, 90) });
    EXPECT_EQ (deck.take(), "");

    play ({ touchNote (true, 100), cc (66, 104), touchNote (false, 200) });
    EXPECT_EQ (deck.take(), "T- 0.0000 0.0000, TM 12.0000 3.0000, -- 12.0000 3.0000");
}

// A touch sensor sending controller messages never touches: the untouched wheel moves nothing.
TEST_F (JogPresetsTest, AControllerTouchSensorNeverTouches)
{
    ASSERT_TRUE (map ("Touch", { cc (127, 1, 40), cc (0, 1) }, offset64));
    play ({ cc (127, 100, 40), cc (66, 104), cc (0, 110, 40) });
    EXPECT_EQ (deck.take(), "");
}

TEST_F (JogPresetsTest, FreeSpinKeepsMovingUntilTheWheelIsStill)
{
    auto parameters = offset64;
    parameters["jog"]["Move till Stop"] = "on";
    parameters["stop timer"]["Repeat Time"] = "30";
    ASSERT_TRUE (map ("Touch", { touchNote (true, 1), cc (0, 1) }, parameters));
    play ({ touchNote (true, 100), cc (66, 104), touchNote (false, 105) });
    EXPECT_EQ (deck.take(), "T- 0.0000 0.0000, TM 12.0000 3.0000, -M 12.0000 3.0000");

    juce::String log;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { log += deck.take(); return log.isNotEmpty(); }));
    EXPECT_EQ (log, "-- 12.0000 3.0000");
}

// The jogs without a touch sensor count the wheel as touched from its first move until it has been
// still for the stop timer's delay, when the movement ends too.
TEST_F (JogPresetsTest, ATouchlessJogStopsWhenTheWheelIsStill)
{
    auto parameters = offset64;
    parameters["stop timer"]["Repeat Time"] = "20";
    ASSERT_TRUE (map ("Basic", { cc (0, 1) }, parameters));
    play ({ cc (66, 100) });
    EXPECT_EQ (deck.take(), "T- 0.0000 0.0000, TM 12.0000 1.2000");

    juce::String log;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { log += deck.take(); return log.contains ("--"); }));
    EXPECT_TRUE (log.endsWith ("-- 12.0000 1.2000")) << log;
}

TEST_F (JogPresetsTest, AnUntouchedWheelBendsWhenAsked)
{
    auto parameters = offset64;
    parameters["jog"]["Pitch Bend when No Touch"] = "on";
    ASSERT_TRUE (map ("Touch", { touchNote (true, 1), cc (0, 1) }, parameters));
    play ({ cc (66, 100) });
    EXPECT_EQ (deck.take(), "TM 12.0000 1.2000 bend");

    // 20 ms after the last bending move one more update clears the flag and reports no touch.
    juce::String log;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { log += deck.take(); return log.isNotEmpty(); }));
    EXPECT_EQ (log, "-M 12.0000 1.2000");
}

} // namespace jog_presets_test
