/*
 * Sends trigger commands, written as address text, to a mapper that holds four recording targets
 * in families 5 and 6. A target notes the device number in the address that reached it and then
 * gives a fixed answer, so a test can tell a command that was refused from one that never arrived.
 * The same addresses are also used to ask the mapper for descriptions and values, where wildcards
 * follow different rules from commands. Registration order and device order differ on purpose in
 * the fixture.
 */
#include "control/ControlCenter.h"
#include "control/Modifiers.h"
#include "engine/session/DeviceMapper.h"

#include <gtest/gtest.h>

namespace device_mapper_tests
{

using marlowfen_engine::DeviceMapper;

/** An engine object with one trigger command (1) at its family and device that counts what reaches it. */
struct Target : control::Controlled
{
    Target (int family, int device, bool accepts = true) : handles (accepts)
    {
        setFamily (control::FamilyIndex ((std::uint32_t) family), control::DeviceIndex ((std::uint32_t) device), "Target");
        addOutputTrigger (control::ControlIndex (1), "Hit", "Hit");
    }

    bool handleCommand (const control::ControlCommand& command, const control::Modifiers&) override
    {
        // The note is made before the answer, so a target that refuses still leaves a trace.
        devices.push_back (command.getAddress().getDevice());
        return handles;
    }

    // Device numbers in order of arrival. They come from the address as delivered: a command sent
    // to [*] shows up here as 1 in padA and as 3 in padB, so the wildcard is already replaced.
    std::vector<int> devices;
    bool handles;
};

struct MapperFixture : testing::Test
{
    // Completes an address to a full trigger command. The tests for values and descriptions use it
    // too and keep only the address. A text that does not parse fails the test with that text in
    // the message.
    static control::ControlCommand command (const juce::String& text)
    {
        control::ControlCommand result;
        EXPECT_TRUE (result.parse (text + " .= Trigger")) << text;
        return result;
    }

    bool handle (const juce::String& text) { return mapper.handleCommand (command (text), control::Modifiers()); }

    DeviceMapper mapper;
    // Family 6 has a gap at device 2 and a refusing target at device 3, which separates "nobody
    // there" from "somebody said no".
    Target padA { 6, 1 }, padB { 6, 3, false }, focused { 5, 1 }, focusedDrum { 5, 2 };

    MapperFixture()
    {
        // Device 3 goes in before device 1, so a result that starts with device 1 cannot come from
        // registration order.
        mapper.addControllable (&padB, 6, 3);
        mapper.addControllable (&padA, 6, 1);
        mapper.addControllable (&focused, 5, 1);
        mapper.addControllable (&focusedDrum, 5, 2);
    }
};

TEST_F (MapperFixture, RoutesByFamilyAndDevice)
{
    EXPECT_TRUE (handle ("@ctl[0x6][0x1][][0x1]"));
    EXPECT_EQ (padA.devices, std::vector<int> { 1 });
    EXPECT_FALSE (handle ("@ctl[0x6][0x2][][0x1]")) << "unregistered device";
    EXPECT_FALSE (handle ("@ctl[0x7][0x1][][0x1]")) << "unknown family";
    EXPECT_FALSE (handle ("@ctl[0x6][0x3][][0x1]")) << "the object's own answer";
    // Adding a target links it to the mapper as its next controllable. The mapper was added to
    // nothing, so its own link is null.
    EXPECT_EQ (padA.getNextControllable(), &mapper);
    EXPECT_EQ (mapper.getNextControllable(), nullptr);
}

TEST_F (MapperFixture, EveryDeviceInAscendingOrderCountsAsHandled)
{
    EXPECT_TRUE (handle ("@ctl[0x6][*][][0x1]"));
    EXPECT_EQ (padA.devices, std::vector<int> { 1 });
    EXPECT_EQ (padB.devices, std::vector<int> { 3 }) << "refused, yet handled";
    EXPECT_TRUE (handle ("@ctl[0x5][*][][0x1]"));
    EXPECT_EQ (focused.devices, std::vector<int> { 1 });
    EXPECT_EQ (focusedDrum.devices, std::vector<int> { 2 });
}

TEST_F (MapperFixture, CurrentDeviceOnlyForTheFocusedPad)
{
    // In family 5 [@] resolves to device 1. Family 6 has a device 1 as well, yet the same form is
    // refused there and padA hears nothing.
    EXPECT_TRUE (handle ("@ctl[0x5][@][][0x1]"));
    EXPECT_EQ (focused.devices, std::vector<int> { 1 });
    EXPECT_FALSE (handle ("@ctl[0x6][@][][0x1]"));
    EXPECT_TRUE (padA.devices.empty());

    control::ControlDescription description;
    EXPECT_TRUE (mapper.describeControl (command ("@ctl[0x5][@][][0x1]").getAddress(), description));
    // The description carries the resolved device number, not the wildcard that was asked for.
    EXPECT_EQ (description.address.getDevice(), 1);
    EXPECT_FALSE (mapper.describeControl (command ("@ctl[0x6][@][][0x1]").getAddress(), description));
}

TEST_F (MapperFixture, WildcardsHaveNoValue)
{
    control::ControlValue value;
    EXPECT_TRUE (mapper.getControlValue (command ("@ctl[0x6][0x1][][0x1]").getAddress(), value));
    // One wildcard in each text, in turn: all devices, current device, all controls, all families.
    // The plain address above succeeds, so the wildcard alone makes the difference.
    for (auto text : { "@ctl[0x6][*][][0x1]", "@ctl[0x5][@][][0x1]", "@ctl[0x6][0x1][][*]", "@ctl[*][0x1][][0x1]" })
        EXPECT_FALSE (mapper.getControlValue (command (text).getAddress(), value)) << text;
}

TEST_F (MapperFixture, EveryDeviceIsDescribedByTheFirst)
{
    control::ControlDescription description;
    EXPECT_TRUE (mapper.describeControl (command ("@ctl[0x6][*][][0x1]").getAddress(), description));
    // Device 1 answers although device 3 was registered first: the first is the lowest number.
    EXPECT_EQ (description.address.getDevice(), 1);
    EXPECT_TRUE (description.enabled);
    // Here the device exists but has no control 9; in the next line the family itself is not
    // there.
    EXPECT_FALSE (mapper.describeControl (command ("@ctl[0x6][0x1][][0x9]").getAddress(), description));
    EXPECT_FALSE (mapper.describeControl (command ("@ctl[0x9][0x1][][0x1]").getAddress(), description));
}

TEST_F (MapperFixture, ASecondObjectReplacesTheFirstButBothAreCounted)
{
    Target replacement { 6, 1 };
    mapper.addControllable (&replacement, 6, 1);
    EXPECT_TRUE (handle ("@ctl[0x6][0x1][][0x1]"));
    EXPECT_TRUE (padA.devices.empty());
    EXPECT_EQ (replacement.devices, std::vector<int> { 1 });
    // Four fixture targets and the replacement, with one control apiece. padA no longer gets
    // commands but still counts.
    EXPECT_EQ (mapper.getNumControls(), 5);

    control::ControlDescription description;
    // With five controls the valid indices are 0 to 4, so 5 and -1 are the nearest ones outside.
    EXPECT_TRUE (mapper.getControlDescription (4, description));
    EXPECT_EQ (description.address.getFamily(), 6);
    EXPECT_FALSE (mapper.getControlDescription (5, description));
    EXPECT_FALSE (mapper.getControlDescription (-1, description));

    // These two removals empty family 6. A command to all its devices then fails, where before it
    // was handled.
    mapper.removeControllable (6, 1);
    mapper.removeControllable (6, 3);
    EXPECT_FALSE (handle ("@ctl[0x6][*][][0x1]")) << "a family without devices is gone";
}

} // namespace device_mapper_tests
