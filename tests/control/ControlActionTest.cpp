/*
 * Checks how control actions change values, which kinds they accept, how take-over moves are
 * judged, and how actions and commands are written, read and ordered. The larger tests walk a
 * table of cases, building fresh state for each row so that no row depends on the one before.
 * Applying is checked twice over, by the returned flag and by the value left in the target.
 * Parsing is checked as a round trip on success and as an untouched object on failure. The command
 * test joins an action to an address and relies on both text forms at once.
 */
#include "control/ControlAction.h"
#include "control/ControlCommand.h"

#include <gtest/gtest.h>

#include <limits>

namespace control_action_test
{

using control::ControlAction;
using control::ControlValue;

// One row: the action is applied to a copy of target, which must end up equal to expected while
// apply returns changed.
struct ApplyCase
{
    ControlAction action;
    ControlValue target;
    ControlValue expected;
    // In this table it is true exactly where target and expected differ, so a new row should keep
    // the two in step.
    bool changed;
};

TEST (ControlAction, AppliesEveryTypeToItsKind)
{
    // The scratch row starts from a bare Scratch value, so these fields must be set for that row
    // to count as a change.
    ControlValue::ScratchData scratch;
    scratch.move = true;
    scratch.speed = 0.5;

    // Integers wrap and fractions clamp: incrementing the largest int gives the smallest, while
    // Normal 0.9 + 0.3 stops at 1.0 and Polar 0.8 + 0.5 at 1.0. A clamp that ends where it began
    // is no change: Normal 0.0 - 0.3 stays 0.0 and returns false. Toggling a modifier sets the
    // operand only from 0; another non-zero value is cleared, so 5 toggled with 3 gives 0, not 3.
    // A take-over type put through plain apply jumps at once, here from 0.1 to 0.9.
    const ApplyCase cases[] = {
        { ControlAction (ControlAction::resetType), ControlValue::integer (9), ControlValue::integer (0), true },
        { ControlAction (ControlAction::resetType), ControlValue::normal (0.3), ControlValue::normal (0), true },
        { ControlAction (ControlAction::resetType), ControlValue::string ("x"), ControlValue (ControlValue::String), true },
        { ControlAction (ControlAction::minType), ControlValue::logic (true), ControlValue::logic (false), true },
        { ControlAction (ControlAction::maxType), ControlValue::logic (false), ControlValue::logic (true), true },
        { ControlAction (ControlAction::maxType), ControlValue::polar (0), ControlValue::polar (1), true },
        { ControlAction (ControlAction::minType), ControlValue::modifier (4), ControlValue::modifier (std::numeric_limits<int>::min()), true },
        { ControlAction (ControlAction::setLogicType, ControlValue::logic (true)), ControlValue::logic (true), ControlValue::logic (true), false },
        { ControlAction (ControlAction::toggleLogicType), ControlValue::logic (false), ControlValue::logic (true), true },
        { ControlAction (ControlAction::setIntegerType, ControlValue::integer (5)), ControlValue::integer (1), ControlValue::integer (5), true },
        { ControlAction::incrementAction(), ControlValue::integer (std::numeric_limits<int>::max()), ControlValue::integer (std::numeric_limits<int>::min()), true },
        { ControlAction::decrementAction(), ControlValue::integer (std::numeric_limits<int>::min()), ControlValue::integer (std::numeric_limits<int>::max()), true },
        { ControlAction (ControlAction::setNormalType, ControlValue::normal (0.4)), ControlValue::normal (0.1), ControlValue::normal (0.4), true },
        { ControlAction (ControlAction::addNormalType, ControlValue::normal (0.3)), ControlValue::normal (0.9), ControlValue::normal (1.0), true },
        { ControlAction (ControlAction::subNormalType, ControlValue::normal (0.3)), ControlValue::normal (0.1), ControlValue::normal (0.0), true },
        { ControlAction (ControlAction::subNormalType, ControlValue::normal (0.3)), ControlValue::normal (0.0), ControlValue::normal (0.0), false },
        { ControlAction (ControlAction::setNormalTakeOverType, ControlValue::normal (0.9)), ControlValue::normal (0.1), ControlValue::normal (0.9), true },
        { ControlAction (ControlAction::setPolarType, ControlValue::polar (-0.5)), ControlValue::polar (0), ControlValue::polar (-0.5), true },
        { ControlAction (ControlAction::addPolarType, ControlValue::polar (0.5)), ControlValue::polar (0.8), ControlValue::polar (1.0), true },
        { ControlAction (ControlAction::setRealType, ControlValue::real (-7.5)), ControlValue::real (0), ControlValue::real (-7.5), true },
        { ControlAction (ControlAction::addRealType, ControlValue::real (1e300)), ControlValue::real (1e300), ControlValue::real (2e300), true },
        { ControlAction (ControlAction::setScratchType, ControlValue::scratch (scratch)), ControlValue (ControlValue::Scratch), ControlValue::scratch (scratch), true },
        { ControlAction (ControlAction::setStringType, ControlValue::string ("b")), ControlValue::string ("a"), ControlValue::string ("b"), true },
        { ControlAction (ControlAction::setStringType, ControlValue (ControlValue::String)), ControlValue::string ("a"), ControlValue (ControlValue::String), true },
        { ControlAction (ControlAction::setModifierType, ControlValue::modifier (2)), ControlValue::modifier (0), ControlValue::modifier (2), true },
        { ControlAction (ControlAction::toggleModifierType, ControlValue::modifier (3)), ControlValue::modifier (0), ControlValue::modifier (3), true },
        { ControlAction (ControlAction::toggleModifierType, ControlValue::modifier (3)), ControlValue::modifier (3), ControlValue::modifier (0), true },
        { ControlAction (ControlAction::toggleModifierType, ControlValue::modifier (3)), ControlValue::modifier (5), ControlValue::modifier (0), true },
        // A Set on a value of another kind gives the type's kind; an Add reads it as the kind's reset value.
        { ControlAction (ControlAction::setLogicType, ControlValue::logic (true)), ControlValue(), ControlValue::logic (true), true },
        { ControlAction::incrementAction(), ControlValue::normal (0.5), ControlValue::integer (1), true },
        // An operand of the wrong kind (an action built by hand) changes nothing.
        { ControlAction (ControlAction::setNormalType, ControlValue::integer (3)), ControlValue::normal (0.5), ControlValue::normal (0.5), false },
        { ControlAction(), ControlValue::integer (1), ControlValue::integer (1), false },
    };

    for (const auto& c : cases)
    {
        // apply writes into its argument, so the row is copied; c.target keeps the starting value
        // for the failure message.
        auto target = c.target;
        // This call both reports and performs the change, so it must come before the check of the
        // target below and run once per row.
        EXPECT_EQ (c.action.apply (target), c.changed) << c.action.toString() << " on " << c.target.toString();
        EXPECT_EQ (target, c.expected) << c.action.toString() << " on " << c.target.toString();
    }

    // A trigger cannot be a table row, because the equality check on the result would fail even
    // after a correct apply.
    auto trigger = ControlValue::trigger();
    EXPECT_TRUE (ControlAction::triggerAction().apply (trigger));   // triggers are never equal: always a change
    EXPECT_TRUE (trigger.isTrigger());
}

// Two lists are told apart here: one goes by the kind of the operand, the other by the kind of the
// value acted on. The literal numbers pin the numbering of the types, and since vectors compare in
// sequence, they pin the ascending order too.
TEST (ControlAction, KindsEachTypeAccepts)
{
    using Types = std::vector<int>;
    // None stands for types that take no operand. Type 4 is absent here but present for a Logic
    // target below, as it needs an operand; type 5 needs none and is in both lists.
    EXPECT_EQ (ControlAction::listTypesForKind (ControlValue::None), (Types { 0, 1, 2, 3, 5 }));
    EXPECT_EQ (ControlAction::listTypesForKind (ControlValue::Normal), (Types { 8, 9, 10, 11 }));
    EXPECT_EQ (ControlAction::listTypesForKind (ControlValue::Modifier), (Types { 18, 19 }));
    EXPECT_EQ (ControlAction::listTypesForTargetKind (ControlValue::Trigger), (Types { 0 }));
    EXPECT_EQ (ControlAction::listTypesForTargetKind (ControlValue::Logic), (Types { 1, 2, 3, 4, 5 }));
    EXPECT_EQ (ControlAction::listTypesForTargetKind (ControlValue::String), (Types { 1, 17 }));
    // An empty list does not mean that apply refuses: in the table above SetLogic(true) turns a
    // default-built value into a Logic one.
    EXPECT_TRUE (ControlAction::listTypesForTargetKind (ControlValue::None).empty());

    // These follow from the lists: a Trigger target takes type 0 alone, and a String target takes
    // 1 and 17, which leaves out the minimum.
    EXPECT_FALSE (ControlAction::resetAction().acceptsTargetKind (ControlValue::Trigger));
    EXPECT_FALSE (ControlAction (ControlAction::minType).acceptsTargetKind (ControlValue::String));
    EXPECT_TRUE (ControlAction (ControlAction::setNormalTakeOverType).isTakeOver());
    EXPECT_FALSE (ControlAction (ControlAction::setNormalType).isTakeOver());
    // A number outside the known types becomes noType instead of being kept.
    EXPECT_EQ (ControlAction (42).getType(), ControlAction::noType);
}

// One move of a control: current is what the target holds, previous the operand of the move
// before, requested the new operand. The move takes effect only if it meets the current value,
// which prevents a jump.
struct TakeOverCase
{
    double current, previous, requested;
    // sameStamp tells whether the previous operand came from the same source; applied whether the
    // target must take the requested value.
    bool sameStamp, applied;
};

TEST (ControlAction, TakeOverRule)
{
    // With the same stamp, going from 0.2 to 0.7 crosses 0.5 and applies, while 0.2 to 0.3 falls
    // short. The tolerance is 1/128, about 0.0078: 0.504 is 0.004 away and counts as reached, and
    // a previous 0.502 lets even a move away to 0.9 apply. With another stamp the previous operand
    // says nothing about the path, so the request itself must be at the value.
    const TakeOverCase cases[] = {
        { 0.5, 0.2, 0.7, true, true },       // passed over upwards
        { 0.5, 0.8, 0.3, true, true },       // passed over downwards
        { 0.5, 0.2, 0.3, true, false },      // not reached yet
        { 0.5, 0.2, 0.504, true, true },     // within 1/128
        { 0.5, 0.502, 0.9, true, true },     // the previous move was at the value
        { 0.5, 0.2, 0.9, false, false },     // another source far away
        { 0.5, 0.2, 0.5, false, true },      // another source at the value
        { 0.5, 0.2, 0.7, false, false },     // another source does not pass over
    };

    for (const auto& c : cases)
    {
        const ControlAction action (ControlAction::setNormalTakeOverType, ControlValue::normal (c.requested), 7);
        auto target = ControlValue::normal (c.current);
        // previous and stamp are state that the call may update, so they are rebuilt for each row.
        auto previous = ControlValue::normal (c.previous);
        // The action carries stamp 7, so 7 means the same source and 3 a different one.
        int stamp = c.sameStamp ? 7 : 3;
        action.applyWithState (target, previous, stamp);
        // A refused move must leave the target at current, not part of the way.
        EXPECT_EQ (target, ControlValue::normal (c.applied ? c.requested : c.current))
            << c.current << " " << c.previous << " " << c.requested << " " << c.sameStamp;
    }

    // Without a previous operand the action applies plainly and becomes the previous operand.
    const ControlAction action (ControlAction::setNormalTakeOverType, ControlValue::normal (0.9), 1);
    auto target = ControlValue::normal (0.1);
    // A default-built value means that there is no previous operand yet. The distance of 0.8 and
    // the differing stamps, 0 against 1, would otherwise get this move refused.
    ControlValue previous;
    int stamp = 0;
    EXPECT_TRUE (action.applyWithState (target, previous, stamp));
    // The operand is stored because the next move is measured from it.
    EXPECT_EQ (previous, ControlValue::normal (0.9));
}

TEST (ControlAction, TextFormsReadBack)
{
    // printed is the canonical text, which may differ from the input: "nil" prints as "null" and
    // "Reset ( )" loses its brackets. It is not looked at when ok is false.
    struct Case { const char* text; bool ok; const char* printed; };

    const Case cases[] = {
        { "null", true, "null" },
        { "nil", true, "null" },
        { "Trigger", true, "Trigger" },
        { "Trigger()", true, "Trigger" },
        { "Reset ( )", true, "Reset" },
        { "SetLogic(true)", true, "SetLogic(true)" },
        { "AddInteger(-1)", true, "AddInteger(-1)" },
        { "SetNormal(.[0.5])", true, "SetNormal(.[0.5])" },
        { "SetNormal(.[1])", true, "SetNormal(.[1])" },
        { "SetNormalTakeOver(.[0.25])", true, "SetNormalTakeOver(.[0.25])" },
        { "AddPolar(.{-0.5})", true, "AddPolar(.{-0.5})" },
        { "SetReal(2)", true, "SetReal(2)" },               // a whole Real prints without a dot
        { "SetModifier(3)", true, "SetModifier(3)" },       // and so does a Modifier
        { "SetString(abc)", true, "SetString(abc)" },
        { "SetLogic(5)", false, "" },                       // operand of the wrong kind
        { "SetLogic()", false, "" },
        { "SetLogic(nil)", false, "" },
        { "Trigger(true)", false, "" },
        { "SetLogic(true", false, "" },
        { "Frobnicate(true)", false, "" },
        { "Trigger Trigger", false, "" },
        { "", false, "" },
        { "setlogic(true)", false, "" },                    // names are case-sensitive
        { "SetString(.[abc)", false, "" },                  // a failed Normal leaves no half-read operand
    };

    for (const auto& c : cases)
    {
        // No readable row gives this action, so a failed parse that wrote anything, or reset the
        // action to its default, shows up in the else branch.
        ControlAction action (ControlAction::toggleLogicType);
        ASSERT_EQ (action.parse (c.text), c.ok) << c.text;

        if (c.ok)
        {
            EXPECT_EQ (action.toString(), c.printed) << c.text;
            // Reading the printed text back must give an equal action, operand kind included.
            // SetReal(2) depends on this: its text looks like an integer, so the type name has to
            // decide the kind.
            ControlAction again;
            ASSERT_TRUE (again.parse (action.toString())) << c.text;
            EXPECT_EQ (again, action) << c.text;
        }
        else
        {
            EXPECT_EQ (action, ControlAction (ControlAction::toggleLogicType)) << c.text;
        }
    }
}

// Order goes by type first, with noType ahead of the trigger and the trigger ahead of reset, then
// by operand, so 0.5 sorts before 0.6 under one type.
TEST (ControlAction, EqualityAndOrder)
{
    const ControlAction setHalf (ControlAction::setNormalType, ControlValue::normal (0.5), 1);
    EXPECT_EQ (setHalf, ControlAction (ControlAction::setNormalType, ControlValue::normal (0.5), 9));   // stamps are not compared
    EXPECT_NE (setHalf, ControlAction (ControlAction::setNormalType, ControlValue::normal (0.6)));
    EXPECT_EQ (ControlAction(), ControlAction());
    EXPECT_LT (ControlAction(), ControlAction::triggerAction());
    EXPECT_LT (ControlAction::triggerAction(), ControlAction::resetAction());
    EXPECT_LT (setHalf, ControlAction (ControlAction::setNormalType, ControlValue::normal (0.6)));
    EXPECT_EQ (ControlAction::triggerAction(), ControlAction (ControlAction::triggerType));
}

// The text is the address, then ".=", then the action. The address is built without a group, which
// therefore prints as an empty pair of brackets.
TEST (ControlCommand, TextFormAndOrder)
{
    using namespace control;

    const ControlCommand command (ControlAddress (FamilyIndex (1), DeviceIndex (2), ControlIndex (5)),
                                  ControlAction (ControlAction::setNormalType, ControlValue::normal (0.5)));
    EXPECT_EQ (command.toString(), "@ctl[0x1][0x2][][0x5] .= SetNormal(.[0.5])");
    EXPECT_EQ (command.getEcho(), 1);

    // One object goes through the good parse and then the four bad ones, so the last comparison
    // proves that none of the failures altered it, whether the address, the separator or the tail
    // was wrong.
    ControlCommand read;
    ASSERT_TRUE (read.parse (command.toString()));
    EXPECT_EQ (read, command);
    EXPECT_FALSE (read.parse ("@ctl[0x1][0x2][][0x5] SetNormal(.[0.5])"));
    EXPECT_FALSE (read.parse ("@ctl[0x1][0x2][][0x5] .= SetNormal(.[0.5]) extra"));
    EXPECT_FALSE (read.parse ("@app[[1][2][][5] .= Trigger"));
    EXPECT_FALSE (read.parse ("@mod[[0x1][0x2][][0x5] .= SetNormal(.[0.5])"));
    EXPECT_EQ (read, command);

    const ControlCommand defaultCommand;
    EXPECT_FALSE (defaultCommand.getAddress().isValid());
    EXPECT_EQ (defaultCommand.getAction().getType(), ControlAction::noType);
    EXPECT_EQ (defaultCommand.getEcho(), 1);
    // The address outranks the action: an application address sorts before a Control one. In the
    // next line the addresses tie, so the rest of the command decides.
    EXPECT_LT (ControlCommand (ControlAddress (ApplicationIndex (9))), command);
    EXPECT_LT (ControlCommand (command.getAddress()), command);
}

} // namespace control_action_test
