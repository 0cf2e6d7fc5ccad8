/*
 * Checks how the routing chips pass, hold back or redirect values. The first test drives chips
 * through tables of steps, each naming an input, the text stored there and the output changes
 * expected from it, where an empty list means silence. A chip keeps its state along its row, so
 * the order of steps matters. The second test sends a whole command object through a gate and a
 * synced switch into free-standing pins.
 */
#include "mapping/ControlCommandPin.h"
#include "mapping/chips/Gate.h"
#include "mapping/chips/Switch.h"
#include "mapping/chips/SwitchInv.h"
#include "mapping/chips/SyncedInputsSwitch.h"
#include "mapping/chips/ToTrigger.h"
#include "mapping/midi/MidiEventPin.h"
#include "tests/mapping/ChipSequence.h"

#include <gtest/gtest.h>

namespace routing_chip_test
{

using namespace mapping;
using mapping_test::make;

TEST (RoutingChipTest, GatesSwitchesAndTriggerConvertersRouteTheirInputs)
{
    // A closed gate remembers its input: 5 comes out through "clone" or when "forward" turns on,
    // and again on a repeated "on". Opening through "forwardNoTraverse" emits nothing until the
    // next input. The synced switch emits once both a selection and an input have arrived since
    // its last output, in either order. After output=2, selecting "on" stays silent, and the new
    // inputOff of 4 then releases 3, the value held by the selected side.
    mapping_test::runSequences ({
        { "closed gate", make<Gate<IntPin>>(),
          { { "incoming", "5", {} }, { "clone", "", { "outgoing=5" } }, { "forward", "off", {} }, { "forward", "on", { "outgoing=5" } },
            { "forward", "on", { "outgoing=5" } }, { "incoming", "6", { "outgoing=6" } } } },
        { "gate opened silently", make<Gate<DoublePin>>(),
          { { "incoming", "1.5", {} }, { "forwardNoTraverse", "on", {} }, { "incoming", "2.5", { "outgoing=2.5" } },
            { "forwardNoTraverse", "off", {} }, { "incoming", "3", {} } } },
        { "logic gate", make<Gate<LogicPin>>(), { { "forward", "on", { "outgoing=off" } }, { "incoming", "on", { "outgoing=on" } } } },
        { "switch", make<Switch<IntPin>>(),
          { { "inputOff", "3", {} }, { "inputOn", "4", { "output=4" } }, { "on", "off", {} }, { "inputOn", "5", {} },
            { "inputOff", "6", { "output=6" } } } },
        { "trigger switch", make<Switch<TriggerPin>>(), { { "inputOn", "", { "output=" } }, { "inputOff", "", {} } } },
        { "logic switch", make<Switch<LogicPin>>(), { { "inputOn", "on", { "output=on" } } } },
        { "inverted switch", make<SwitchInv<LogicPin>>(),
          { { "input", "on", { "outputOn=on" } }, { "on", "off", {} }, { "input", "off", { "outputOff=off" } } } },
        { "inverted trigger switch", make<SwitchInv<TriggerPin>>(), { { "on", "off", {} }, { "input", "", { "outputOff=" } } } },
        { "synced: inputs, then a selection", make<SyncedInputsSwitch<IntPin>>(),
          { { "inputOn", "1", {} }, { "inputOff", "2", {} }, { "inputOn", "3", {} }, { "on", "off", { "output=2" } }, { "on", "on", {} },
            { "inputOff", "4", { "output=3" } } } },
        { "synced: selections, then an input", make<SyncedInputsSwitch<IntPin>>(),
          { { "on", "on", {} }, { "on", "on", {} }, { "inputOn", "7", { "output=7" } }, { "inputOn", "8", {} } } },
        { "normal to trigger", make<ToTrigger<NormalPin>>(), { { "input", "0.5", { "output=" } }, { "input", "0.5", { "output=" } } } },
        { "MIDI event to trigger", make<ToTrigger<midi::MidiEventPin>>(), { { "input", "", { "output=" } } } },
    });
}

TEST (RoutingChipTest, CommandsPassGatesAndSwitchesWhole)
{
    core::Ref<Gate<control::ControlCommandPin>> gate (new Gate<control::ControlCommandPin>());
    core::Ref<SyncedInputsSwitch<control::ControlCommandPin>> synced (new SyncedInputsSwitch<control::ControlCommandPin>());
    control::ControlCommandPin seen (nullptr), chosen (nullptr);
    // The connections must be asserted, because an unconnected pin would keep its default command
    // and pass the "nothing came through" checks below.
    ASSERT_TRUE (gate->getOutput ("outgoing")->connect (&seen));
    ASSERT_TRUE (synced->getOutput ("output")->connect (&chosen));

    control::ControlCommand command;
    ASSERT_TRUE (command.parse ("@ctl[0x1][0x2][][0x3] .= Trigger()"));
    command.setEcho (0);
    // The command is stored through the typed pin rather than as text, so the echo set separately
    // above travels with it.
    static_cast<control::ControlCommandPin*> (gate->getInput ("incoming"))->set (command, true);
    EXPECT_EQ (seen.getCommand(), control::ControlCommand());
    gate->getInput ("clone")->setFromString ({}, true);
    EXPECT_EQ (seen.getCommand(), command);
    EXPECT_EQ (seen.getCommand().getEcho(), 0);

    // An input alone does not release the command; the selection that follows does.
    static_cast<control::ControlCommandPin*> (synced->getInput ("inputOn"))->set (command, true);
    EXPECT_EQ (chosen.getCommand(), control::ControlCommand());
    synced->getInput ("on")->setFromString ("on", true);
    EXPECT_EQ (chosen.getCommand(), command);
}

} // namespace routing_chip_test
