/*
 * Texts stored into the input pins of action triggers must come out as control commands. A Rig
 * connects a trigger's output to a sink that appends every command to a vector, and the tests
 * inspect how many arrived and what the last one held. The address and stamp come from a prototype
 * command, while the action type and value come from the trigger's other pins. Storing the
 * prototype already makes most triggers send, so expected counts usually include one command for
 * it. The later tests check the pins that choose an action type and the numbering of the pins.
 */
#include "mapping/CommandSink.h"
#include "mapping/NullaryActionTrigger.h"
#include "mapping/ScratchActionTrigger.h"
#include "mapping/ValueActionTrigger.h"

#include "base/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace action_trigger_test
{

using control::ActionTrigger;
using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlValue;

/** A trigger whose output feeds a sink that records every command. */
struct Rig
{
    // The sink is given the address of the member sent, so a Rig has to stay where it was built; a
    // copy would still record into the first one.
    explicit Rig (ActionTrigger* newTrigger) : trigger (newTrigger)
    {
        trigger->getOutput ("output")->connect (sink->getInput ("input"));
        sink->setCallback ([] (const ControlCommand& c, void* data) { static_cast<std::vector<ControlCommand>*> (data)->push_back (c); }, &sent);

        ControlAddress address;
        address.parse ("@ctl[0x1][0x2][0x3][0x4]");
        // The stamp 42 is there to be recognised: finding it in a sent command shows that it was
        // taken from the prototype. The prototype's own action, SetLogic true, must not come
        // through, as the case "logic refuses a bad text" shows by expecting false.
        prototype = ControlCommand (address, ControlAction (ControlAction::setLogicType, ControlValue::logic (true), 42));
    }

    // The store propagates, so for a value trigger this call alone sends a command built from the
    // pins' current contents.
    void setPrototype() { static_cast<control::ControlCommandPin*> (trigger->getInput ("prototype"))->set (prototype, true); }

    // The pin name must be one the trigger has, because the result of getInput is used without a
    // check. The pin's answer is handed back, and the table test ignores it since one of its cases
    // stores a text on purpose that is refused.
    bool setText (const char* pin, const char* text) { return trigger->getInput (pin)->setFromString (text, true); }

    core::Ref<ActionTrigger> trigger;
    core::Ref<control::CommandSink> sink { new control::CommandSink() };
    std::vector<ControlCommand> sent;
    ControlCommand prototype;
};

struct Step
{
    const char* pin;
    const char* text;
};

struct Case
{
    const char* name;
    // Yields a new trigger for each call; the Rig's reference takes it over.
    std::function<ActionTrigger*()> make;
    std::vector<Step> steps;
    // Counts the command caused by the prototype too: "integer" has one step and expects 2.
    int sentCount;
    // Compared with the last command sent; unused when sentCount is 0.
    ControlAction last;
};

ControlAction act (int type, const ControlValue& value, int stamp) { return ControlAction (type, value, stamp); }

// Each trigger gets the prototype (stamp 42), then a sequence of pin texts; the last command must
// carry the prototype's address with the expected action.
TEST (ActionTriggerTest, TriggersTurnPinSequencesIntoCommands)
{
    // Every accepted store sends once, using what the other pins hold then. In "integer add" the
    // prototype sends first, "AddInteger" second and "-3" third, so 3 commands are expected and
    // the last one adds -3. A refused text sends nothing and leaves the pin as it was, so "ON"
    // gives a count of 1 with the value still false. The nullary actions expect the stamp that a
    // ControlAction has by default, not 42.
    const std::vector<Case> cases {
        { "integer", [] { return new control::IntegerActionTrigger(); }, { { "integer", "5" } }, 2,
          act (ControlAction::setIntegerType, ControlValue::integer (5), 42) },
        { "integer add", [] { return new control::IntegerActionTrigger(); }, { { "action", "AddInteger" }, { "integer", "-3" } }, 3,
          act (ControlAction::addIntegerType, ControlValue::integer (-3), 42) },
        { "normal clamps", [] { return new control::NormalActionTrigger(); }, { { "normal", "1" }, { "action", "SubNormal" } }, 3,
          act (ControlAction::subNormalType, ControlValue::normal (1.0), 42) },
        { "logic", [] { return new control::LogicActionTrigger(); }, { { "logic", "on" } }, 2,
          act (ControlAction::setLogicType, ControlValue::logic (true), 42) },
        { "logic refuses a bad text", [] { return new control::LogicActionTrigger(); }, { { "logic", "ON" } }, 1,
          act (ControlAction::setLogicType, ControlValue::logic (false), 42) },
        { "polar", [] { return new control::PolarActionTrigger(); }, { { "polar", "-0.5" }, { "action", "AddPolar" } }, 3,
          act (ControlAction::addPolarType, ControlValue::polar (-0.5), 42) },
        { "real", [] { return new control::RealActionTrigger(); }, { { "real", "1234.5" } }, 2,
          act (ControlAction::setRealType, ControlValue::real (1234.5), 42) },
        { "modifier", [] { return new control::ModifierActionTrigger(); }, { { "action", "ToggleModifier" }, { "modifier", "3" } }, 3,
          act (ControlAction::toggleModifierType, ControlValue::modifier (3), 42) },
        { "nullary", [] { return new control::NullaryActionTrigger(); }, { { "action", "ToggleLogic" } }, 2,
          ControlAction (ControlAction::toggleLogicType) },
        { "nullary unknown name", [] { return new control::NullaryActionTrigger(); }, { { "action", "SetLogic" } }, 1,
          ControlAction (ControlAction::triggerType) },
        { "scratch waits for its input", [] { return new control::ScratchActionTrigger(); },
          { { "touch", "on" }, { "speed", "0.5" }, { "position", "2" }, { "should Pitch Bend", "on" } }, 0, {} },
    };

    for (const auto& c : cases)
    {
        Rig rig (c.make());
        rig.setPrototype();

        for (const auto& step : c.steps)
            rig.setText (step.pin, step.text);

        // The assertion ends the whole test on a wrong count, which keeps back() below from being
        // called on an empty vector.
        ASSERT_EQ (static_cast<int> (rig.sent.size()), c.sentCount) << c.name;

        if (c.sentCount == 0)
            continue;

        EXPECT_EQ (rig.sent.back().getAddress(), rig.prototype.getAddress()) << c.name;
        EXPECT_EQ (rig.sent.back().getAction(), c.last) << c.name << ": " << rig.sent.back().getAction().toString();
        // The stamp is checked separately, so the test does not depend on whether comparing two
        // actions looks at it.
        EXPECT_EQ (rig.sent.back().getAction().getStamp(), c.last.getStamp()) << c.name;
    }
}

TEST (ActionTriggerTest, NormalValuesAreClampedByTheValue)
{
    Rig rig (new control::NormalActionTrigger());
    rig.setPrototype();
    auto* normal = static_cast<mapping::NormalPin*> (rig.trigger->getInput ("normal"));
    // 1.7 is stored as a number and not as text, and the command must carry it limited to 1.0.
    normal->set (1.7);
    ASSERT_FALSE (rig.sent.empty());
    EXPECT_EQ (rig.sent.back().getAction().getValue().getNormal(), 1.0);
}

TEST (ActionTriggerTest, ScratchSendsAllSevenValuesWhenItsInputFires)
{
    Rig rig (new control::ScratchActionTrigger());
    rig.setPrototype();
    // All seven values are stored before anything is sent. They are only collected, and the store
    // into "input" further down sends them together as one command.
    for (const Step& step : std::vector<Step> { { "touch", "on" }, { "move", "on" }, { "usePosition", "on" }, { "speed", "0.5" },
                                                 { "position", "2" }, { "timeStamp", "7.25" }, { "should Pitch Bend", "on" } })
        rig.setText (step.pin, step.text);

    EXPECT_TRUE (rig.sent.empty());
    rig.setText ("input", "");
    ASSERT_EQ (rig.sent.size(), 1u);

    const auto& action = rig.sent.back().getAction();
    EXPECT_EQ (action.getType(), ControlAction::setScratchType);
    EXPECT_EQ (action.getStamp(), 42);
    const auto data = action.getValue().getScratch();
    EXPECT_TRUE (data.touch && data.move && data.usePosition && data.shouldPitchBend);
    // Exact comparison is fine here, because 0.5, 2 and 7.25 have exact binary forms.
    EXPECT_EQ (data.speed, 0.5);
    EXPECT_EQ (data.position, 2.0);
    EXPECT_EQ (data.timeStamp, 7.25);
}

TEST (ActionTriggerTest, KindPinsOfferTheirKindsTypesAndCopyByType)
{
    struct KindCase
    {
        int kind;
        juce::StringArray names;
    };

    // The position of a name is its index in the pin, so the order within each list matters as
    // well as the names. The row with -1 lists the actions that carry no value.
    for (const auto& c : std::vector<KindCase> {
             { -1, { "Trigger", "Reset", "Min", "Max", "ToggleLogic" } },
             { ControlValue::Logic, { "SetLogic" } },
             { ControlValue::Integer, { "SetInteger", "AddInteger" } },
             { ControlValue::Normal, { "SetNormal", "AddNormal", "SubNormal", "SetNormalTakeOver" } },
             { ControlValue::Polar, { "SetPolar", "AddPolar" } },
             { ControlValue::Real, { "SetReal", "AddReal" } },
             { ControlValue::Scratch, { "SetScratch" } },
             { ControlValue::Modifier, { "SetModifier", "ToggleModifier" } } })
    {
        control::ControlActionKindPin pin (nullptr, c.kind);
        juce::StringArray names;
        for (int i = 0; i < pin.getCount(); ++i)
            names.add (pin.getName (i));
        EXPECT_EQ (names, c.names) << c.kind;
        // A new pin has its first action chosen, so a trigger can send before its action pin is
        // ever set.
        EXPECT_EQ (pin.getIndex(), 0);
    }

    control::NormalActionKindPin from (nullptr), to (nullptr);
    control::PolarActionKindPin polar (nullptr);
    mapping::EnumPin plainEnum (nullptr);
    // The plain pin offers a name that the action pin knows too, so its refusal below shows that a
    // matching name is not enough.
    plainEnum.addName ("SetNormal");

    ASSERT_TRUE (from.setFromString ("AddNormal", false));
    EXPECT_TRUE (to.copyFrom (from));
    // AddNormal is second in the list SetNormal, AddNormal, SubNormal, SetNormalTakeOver, hence
    // index 1.
    EXPECT_EQ (to.getIndex(), 1);
    EXPECT_EQ (to.getActionType(), ControlAction::addNormalType);

    EXPECT_FALSE (to.copyFrom (plainEnum));
    EXPECT_FALSE (to.isCompatible (plainEnum));
    // A refused copy leaves the earlier choice in place.
    EXPECT_EQ (to.getIndex(), 1);

    // A type of another kind leaves nothing chosen, and a trigger then sends nothing.
    EXPECT_TRUE (to.copyFrom (polar));
    // The copy is accepted, yet SetPolar is not among the normal actions, so the index becomes -1
    // instead of keeping 1.
    EXPECT_EQ (to.getIndex(), -1);
    EXPECT_EQ (to.getActionType(), ControlAction::noType);
}

TEST (ActionTriggerTest, TriggerWithNothingChosenSendsNothing)
{
    Rig rig (new control::NormalActionTrigger());
    control::PolarActionKindPin polar (nullptr);
    // This has to come before setPrototype: with the initial action still chosen, storing the
    // prototype would already send a command.
    rig.trigger->getInput ("action")->copyFrom (polar);
    rig.setPrototype();
    rig.setText ("normal", "0.5");
    EXPECT_TRUE (rig.sent.empty());
}

TEST (ActionTriggerTest, PinsAreDeclaredInTheirFixedOrder)
{
    core::Ref<control::ScratchActionTrigger> trigger (new control::ScratchActionTrigger());
    const char* inputs[] = { "prototype", "input", "action", "touch", "move", "usePosition", "speed", "position", "timeStamp", "should Pitch Bend" };
    const auto& table = trigger->getInputs();
    // Asking the input table for an output pin gives 0, the answer for a pin it does not hold.
    EXPECT_EQ (table.indexOf (trigger->getOutput ("output")), 0);
    EXPECT_EQ (trigger->getOutputs().indexOf (trigger->getOutput ("output")), 2);

    int expectedIndex = 1;
    for (const char* name : inputs)
    {
        EXPECT_EQ (table.indexOf (trigger->getInput (name)), expectedIndex) << name;
        // Inputs and outputs share one numbering from 1, and the output was registered second. The
        // inputs therefore run 1, 3, 4 and so on up to 11, and the step is 2 just once, to pass
        // over the output's 2.
        expectedIndex += (expectedIndex == 1) ? 2 : 1;
    }
}

} // namespace action_trigger_test
