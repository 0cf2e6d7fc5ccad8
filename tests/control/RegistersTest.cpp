/*
 * Sends commands to a bank of registers, and in the last test to a bank of modifiers, and checks
 * the returned bool, the stored value and the calls a listener received. The fixture joins one
 * Registers to one Heard for the length of a test, and send() is the path a command takes into
 * either bank. Since a set both defines a register and is heard, tests that count calls clear the
 * recorded ones after their setup.
 */
#include "control/Modifiers.h"
#include "control/Registers.h"

#include <gtest/gtest.h>

namespace registers_test
{

using namespace control;

// Listens to both kinds of bank, so the same recorder serves the fixture and the modifier test.
// The calls keep their order, and the number is widened to int so that it compares with plain
// literals.
struct Heard : public RegistersListener, public Modifiable
{
    void registerChanged (std::uint8_t n, const ControlValue& v) override { calls.emplace_back (n, v); }
    void modifierChanged (std::uint8_t n, const ControlValue& v) override { calls.emplace_back (n, v); }
    std::vector<std::pair<int, ControlValue>> calls;
};

// Returns what dispatchCommand answers. The tests read false in two ways: the address was refused,
// or the action left the value as it was.
bool send (Controllable& target, const ControlAddress& address, const ControlAction& action)
{
    // The command carries its own address and action; this empty set only fills the second
    // parameter.
    const Modifiers none;
    return target.dispatchCommand (ControlCommand (address, action), none);
}

ControlAction setInteger (int n) { return ControlAction (ControlAction::setIntegerType, ControlValue::integer (n)); }

class RegistersTest : public ::testing::Test
{
protected:
    RegistersTest()  { registers.addListener (&heard); }
    // Members are destroyed in reverse order, so heard goes before registers. Removing it here
    // keeps the bank from holding a pointer to a dead listener.
    ~RegistersTest() override { registers.removeListener (&heard); }

    static ControlAddress reg (int n) { return ControlAddress (RegisterIndex ((std::uint32_t) n)); }

    Registers registers;
    Heard heard;
};

TEST_F (RegistersTest, ASetDefinesARegister)
{
    ControlDescription d;
    EXPECT_EQ (registers.getNumControls(), 0);
    EXPECT_FALSE (registers.getControlDescription (0, d));

    // No defineRegister comes first: the set itself creates register 3 and takes the kind Integer
    // from its value.
    EXPECT_TRUE (send (registers, reg (3), setInteger (5)));
    EXPECT_EQ (registers.getNumControls(), 1);
    ASSERT_EQ (heard.calls.size(), 1u);
    EXPECT_EQ (heard.calls[0].first, 3);
    EXPECT_EQ (heard.calls[0].second, ControlValue::integer (5));

    // The argument is a position among the defined registers, not a register number: register 3 is
    // the only one, so it sits at 0.
    ASSERT_TRUE (registers.getControlDescription (0, d));
    EXPECT_EQ (d.address, reg (3));
    EXPECT_EQ (d.familyName, "Registers");
    EXPECT_EQ (d.ioMode, ioInOut);
    EXPECT_EQ (d.kind, ControlValue::Integer);
}

// The stored integer is the value modulo 8, taken so that negatives land in range too: 9 gives 1,
// and -9 gives -9 + 16 = 7, where C++'s own remainder would give -1.
TEST_F (RegistersTest, IntegersWrapIntoZeroToSeven)
{
    struct Case { ControlAction action; int before; int after; bool heard; };
    const Case cases[] = {
        { ControlAction::incrementAction(), 7, 0, true },
        { ControlAction::decrementAction(), 0, 7, true },
        { setInteger (9), 0, 1, true },
        { setInteger (8), 0, 0, true },      // 0 -> 8 is a change; the listeners hear the wrapped 0
        { setInteger (-9), 3, 7, true },
        { setInteger (4), 4, 4, false },
        { ControlAction (ControlAction::maxType), 1, 7, true },   // 2147483647 wraps to 7
        { ControlAction (ControlAction::minType), 1, 0, true },   // -2147483648 wraps to 0
    };

    for (const auto& c : cases)
    {
        // All the cases share register 1, so each round defines it again and then sets its
        // starting value.
        registers.defineRegister (1, "R1", "Register 1", ControlValue::Integer);
        send (registers, reg (1), setInteger (c.before));
        // Setting the starting value may itself be heard. Clearing here leaves just the call made
        // by the action under test.
        heard.calls.clear();

        // The returned bool and the listener call must agree: setting 4 on 4 returns false and is
        // not heard.
        EXPECT_EQ (send (registers, reg (1), c.action), c.heard) << c.action.toString() << " on " << c.before;
        EXPECT_EQ (registers.getValue (1), ControlValue::integer (c.after)) << c.action.toString() << " on " << c.before;
        EXPECT_EQ (heard.calls.size(), c.heard ? 1u : 0u);
    }
}

TEST_F (RegistersTest, OtherKindsAreNotWrapped)
{
    EXPECT_TRUE (send (registers, reg (2), ControlAction (ControlAction::setNormalType, ControlValue::normal (0.75))));
    EXPECT_EQ (registers.getValue (2), ControlValue::normal (0.75));

    send (registers, reg (4), ControlAction (ControlAction::setLogicType, ControlValue::logic (true)));
    // The first set defined register 4 and changed it; the repeat below must add no call of its
    // own.
    heard.calls.clear();
    EXPECT_FALSE (send (registers, reg (4), ControlAction (ControlAction::setLogicType, ControlValue::logic (true))));
    EXPECT_TRUE (heard.calls.empty());
}

TEST_F (RegistersTest, AddressesOutsideOneToFifteenAreRefused)
{
    // Starts as 9 so that isNone() below proves the call overwrote it, rather than left it alone.
    ControlValue v = ControlValue::integer (9);
    EXPECT_TRUE (registers.getControlValue (reg (5), v));
    EXPECT_TRUE (v.isNone());   // an undefined register answers without a kind
    EXPECT_TRUE (registers.getControlValue (reg (15), v));

    ControlDescription d;
    // Register 0, a modifier, a family control and an address with nothing set: each must be
    // refused by dispatch, by reading and by describing alike.
    const ControlAddress outside[] = { reg (0), ControlAddress (ModifierIndex (1)),
                                       ControlAddress (FamilyIndex (1), DeviceIndex (1), ControlIndex (1)), ControlAddress() };

    for (const auto& address : outside)
    {
        EXPECT_FALSE (send (registers, address, setInteger (1))) << address.toString();
        EXPECT_FALSE (registers.getControlValue (address, v)) << address.toString();
        EXPECT_FALSE (registers.describeControl (address, d)) << address.toString();
    }

    EXPECT_FALSE (registers.defineRegister (0, "x", "x", ControlValue::Integer));
    EXPECT_FALSE (registers.defineRegister (16, "x", "x", ControlValue::Integer));
    // None of the refused commands and definitions above, nor the reads, may reach the listener.
    EXPECT_TRUE (heard.calls.empty());
}

TEST_F (RegistersTest, DescribesEachRegisterByItsOwnNumber)
{
    // The gap between 2 and 5 tells number from position: describeControl looks for register 5,
    // while getControlDescription (1) takes the second defined one, which is also 5.
    registers.defineRegister (2, "Two", "Register Two", ControlValue::Logic);
    registers.defineRegister (5, "Five", "Register Five", ControlValue::Integer);

    ControlDescription d;
    ASSERT_TRUE (registers.describeControl (reg (5), d));
    EXPECT_EQ (d.address, reg (5));
    EXPECT_EQ (d.identifier, "Five");
    EXPECT_FALSE (registers.describeControl (reg (1), d));   // undefined, although two are defined
    ASSERT_TRUE (registers.getControlDescription (1, d));
    EXPECT_EQ (d.identifier, "Five");
}

TEST (Modifiers, ModifierChannelsCycleThroughZeroToSeven)
{
    Modifiers modifiers;
    Heard heard;
    modifiers.addListener (&heard);
    modifiers.defineModifier (1, "ShiftLogic", "Shift Logic ", ControlValue::Logic);
    modifiers.defineModifier (2, "Bank", "Bank", ControlValue::Modifier);

    const ControlAddress bank (ModifierIndex (2));
    // 8 wraps to 0, yet the command still returns true and is heard.
    EXPECT_TRUE (send (modifiers, bank, ControlAction (ControlAction::setModifierType, ControlValue::modifier (8))));
    EXPECT_EQ (modifiers.getValue (2), ControlValue::modifier (0));
    // Toggling a modifier channel adds the value it carries: 0 + -1 = -1, which wraps to 7.
    EXPECT_TRUE (send (modifiers, bank, ControlAction (ControlAction::toggleModifierType, ControlValue::modifier (-1))));
    EXPECT_EQ (modifiers.getValue (2), ControlValue::modifier (7));

    EXPECT_TRUE (send (modifiers, ControlAddress (ModifierIndex (1)), ControlAction::toggleAction()));
    // One call for each of the three accepted commands, so the logic toggle is at index 2.
    ASSERT_EQ (heard.calls.size(), 3u);
    EXPECT_EQ (heard.calls[2].first, 1);
    EXPECT_EQ (heard.calls[2].second, ControlValue::logic (true));

    EXPECT_EQ (modifiers.getNumControls(), 2);
    EXPECT_EQ (modifiers.getName (1), "ShiftLogic");
    // Modifiers count from 1, so 0 is refused, and so is a register's address.
    EXPECT_FALSE (send (modifiers, ControlAddress (ModifierIndex (0)), ControlAction::toggleAction()));
    EXPECT_FALSE (send (modifiers, ControlAddress (RegisterIndex (1)), ControlAction::toggleAction()));
    // heard was declared after modifiers and is destroyed first, so it has to leave the bank by
    // here.
    modifiers.removeListener (&heard);
}

} // namespace registers_test
