#pragma once

#include "video/core/CommandCompletion.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

namespace video
{

/** One render command: an operation number, the index of what it addresses (-1: the render tree
    as a whole) and up to four arguments. A value: copies share argument objects and the
    completion, nothing else. */
class ControlMessage
{
public:
    ControlMessage (int target, int id);
    ControlMessage (int target, int id, const juce::var& arg0);
    ControlMessage (int target, int id, const juce::var& arg0, const juce::var& arg1);
    ControlMessage (int target, int id, const juce::var& arg0, const juce::var& arg1, const juce::var& arg2);
    ControlMessage (int target, int id, const juce::var& arg0, const juce::var& arg1, const juce::var& arg2,
                    const juce::var& arg3);

    ControlMessage (const ControlMessage& other);
    ControlMessage& operator= (const ControlMessage& other);
    ~ControlMessage();

    int getTarget() const noexcept   { return target; }
    int getId() const noexcept       { return id; }
    int getArgCount() const noexcept { return argCount; }

    /** A void var for an index at or beyond the argument count. */
    juce::var getArg (int index) const;
    juce::var getArg0() const { return getArg (0); }
    juce::var getArg1() const { return getArg (1); }
    juce::var getArg2() const { return getArg (2); }
    juce::var getArg3() const { return getArg (3); }

    void setCompletion (std::shared_ptr<CommandCompletion> newCompletion) { completion = std::move (newCompletion); }
    bool hasCompletion() const noexcept { return completion != nullptr; }
    const std::shared_ptr<CommandCompletion>& getCompletion() const noexcept { return completion; }

    /** Handler: stores the command's answer for a waiting poster; nothing when none waits. */
    void reply (const juce::var& value) const;

    bool sameTargetAndId (const ControlMessage& other) const noexcept;
    bool lessThan (const ControlMessage& other) const noexcept;

    /** Live messages in the process (diagnostics). */
    static int getLiveCount() noexcept;

    /** The queue's link while the message waits in it. */
    ControlMessage* next = nullptr;

private:
    ControlMessage (int target, int id, int argCount, std::array<juce::var, 4> args);

    int target;
    int id;
    int argCount;
    std::array<juce::var, 4> args;
    std::shared_ptr<CommandCompletion> completion;
};

} // namespace video
