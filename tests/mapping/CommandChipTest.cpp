/*
 * Commands travel between a source chip, a sink chip and the pins that carry them, and these tests
 * check when they are delivered. A source sends its prototype through its output, and a sink hands
 * what its input holds to a callback, which here appends it to a vector. The last test uses pins
 * without a chip to check which kinds may be connected or copied.
 */
#include "mapping/CommandSink.h"
#include "mapping/CommandSource.h"
#include "mapping/ControlEventPin.h"
#include "mapping/ControlStatePin.h"
#include "mapping/ValuePins.h"

#include "base/core/Ref.h"

#include <gtest/gtest.h>

#include <vector>

namespace command_chip_test
{

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlValue;

ControlCommand commandTo (const juce::String& address, const ControlAction& action)
{
    ControlAddress target;
    // An EXPECT is used because an ASSERT returns without a value and cannot stand in a function
    // that returns a command.
    EXPECT_TRUE (target.parse (address)) << address;
    return ControlCommand (target, action);
}

// userData must point to a vector of commands that lives as long as the callback is set.
void record (const ControlCommand& command, void* userData)
{
    static_cast<std::vector<ControlCommand>*> (userData)->push_back (command);
}

TEST (CommandChipTest, SinkHandsTheInputCommandToItsCallbackOnEveryChange)
{
    core::Ref<control::CommandSink> sink (new control::CommandSink());
    auto* input = static_cast<control::ControlCommandPin*> (sink->getInput ("input"));
    const auto first = commandTo ("@ctl[0x1][0x2][0x3][0x4]", ControlAction::triggerAction());
    const auto second = commandTo ("@ctl[0x1][0x2][0x3][0x5]", ControlAction::toggleAction());

    input->set (first, true); // no callback: dropped silently

    std::vector<ControlCommand> received;
    sink->setCallback (&record, &received);
    input->set (first, true);
    input->set (first, true);
    // Setting the prototype also runs the callback, but what it hands over is the input's command.
    // That is why the third entry is first again, while getPrototype gives second.
    sink->setPrototype (second);
    EXPECT_EQ (received, (std::vector<ControlCommand> { first, first, first }));
    EXPECT_EQ (sink->getPrototype(), second);

    sink->clearCallback();
    input->set (second, true);
    // The count stays at 3, so the store after clearCallback did not reach the vector.
    EXPECT_EQ (received.size(), 3u);
}

TEST (CommandChipTest, SourceEmitsItsPrototypeIntoConnectedSinks)
{
    core::Ref<control::CommandSource> source (new control::CommandSource());
    core::Ref<control::CommandSink> sink (new control::CommandSink());
    ASSERT_TRUE (source->getOutput ("output")->connect (sink->getInput ("input")));
    std::vector<ControlCommand> received;
    sink->setCallback (&record, &received);

    const auto command = commandTo ("@ctl[0x1][0x2][0x3][0x4]", ControlAction::resetAction());
    // With false the command is only stored in the source; the sink hears of it when the same call
    // is made with true.
    source->setPrototype (command, false);
    EXPECT_TRUE (received.empty());
    source->setPrototype (command, true);
    EXPECT_EQ (received, (std::vector<ControlCommand> { command }));
    EXPECT_EQ (received.front().getEcho(), 1);
}

TEST (CommandChipTest, CommandAndStatePinsHaveNoTextAndFeedOnlyTheirOwnKind)
{
    control::ControlCommandPin command (nullptr), otherCommand (nullptr);
    control::ControlStatePin state (nullptr);
    mapping::StringPin text (nullptr);
    juce::String printed;

    EXPECT_EQ (command.getCommand(), ControlCommand());
    EXPECT_EQ (command.getCommand().getEcho(), 1);

    for (mapping::ChipPin* pin : std::initializer_list<mapping::ChipPin*> { &command, &state })
    {
        EXPECT_FALSE (pin->setFromString ("@ctl[0x1][0x2][0x3][0x4] .= Trigger", true));
        EXPECT_FALSE (pin->toString (printed));
        EXPECT_EQ (pin->defaultString(), "");
        // Text is refused in both directions, as the target of a connection and as the receiver of
        // a copy.
        EXPECT_FALSE (pin->connect (&text));
        EXPECT_FALSE (text.copyFrom (*pin));
    }

    EXPECT_FALSE (command.connect (&state));
    EXPECT_FALSE (state.copyFrom (command));
    EXPECT_TRUE (command.connect (&otherCommand));

    const auto sent = commandTo ("@ctl[0x9][0x8][0x7][0x6]", ControlAction (ControlAction::setIntegerType, ControlValue::integer (3)));
    control::ControlCommandPin holder (nullptr);
    // Stored without propagation, since the holder only serves as the source of the copy that
    // follows.
    holder.set (sent, false);
    EXPECT_TRUE (otherCommand.copyFrom (holder));
    EXPECT_EQ (otherCommand.getCommand(), sent);

    control::ControlStatePin copy (nullptr);
    state.set (control::ControlState (sent.getAddress(), ControlValue::integer (3)));
    EXPECT_TRUE (copy.copyFrom (state));
    EXPECT_EQ (copy.getState().address, sent.getAddress());
}

} // namespace command_chip_test
