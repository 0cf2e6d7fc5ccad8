#pragma once

#include "control/ControlCommand.h"
#include "control/ControlDescription.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace control
{

class Modifiers;

/** Base of every object that exposes commands. Controllables form a chain along which the control centre
    dispatches commands; they are also JUCE command targets, so that key and menu commands and control
    commands are one system. Message thread unless said otherwise.

    No other thread calls into a controllable: of an object added to the control centre, its state-out
    thread reads only this base's enabled flag (never an override of isEnabled), and this base's destructor
    takes the object out of the centre. So derived classes need no unregistering, and their getters and
    setters stay on the message thread. */
class Controllable : public juce::ApplicationCommandTarget
{
public:
    Controllable() = default;
    ~Controllable() override;

    // JUCE command-target bridge: the application-space commands this object describes.
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& invocation) override;

    virtual int getNumControls() = 0;
    virtual bool getControlDescription (int index, ControlDescription& description) = 0;
    /** Offers the command along the chain; answers whether an object handled it. */
    virtual bool dispatchCommand (const ControlCommand& command, const Modifiers& modifiers) = 0;
    /** Applies a command to one of this object's own commands. */
    virtual bool handleCommand (const ControlCommand& command, const Modifiers& modifiers) = 0;
    virtual Controllable* getNextControllable() = 0;
    virtual bool describeControl (const ControlAddress& address, ControlDescription& description) = 0;
    /** Whether the object describes the address with an enabled description: describeControl's answer
        and flag, which objects that can read them in place answer without copying the description
        (every command dispatched asks it of each object along the chain). */
    virtual bool isControlEnabled (const ControlAddress& address);
    /** Reads a command's current value. */
    virtual bool getControlValue (const ControlAddress& address, ControlValue& value) = 0;
    virtual void adjustCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& info);

    /** Any thread. */
    virtual bool isEnabled() const { return enabled.load(); }
    void setEnabled (bool shouldBeEnabled) { enabled.store (shouldBeEnabled); }

    /** The chain walk shared by every controllable: from `start`, each object that is enabled and describes
        the address with an enabled description (isControlEnabled) is offered the command (handleCommand); stops at the first
        that handles it, after 100 hops, or when the chain comes back to `start`. */
    static bool dispatchAlongChain (Controllable& start, const ControlCommand& command, const Modifiers& modifiers);

    static constexpr int maxHops = 100;

    /** Held for reading while the state-out thread reads the catalogue and its owners, and for writing
        while the message thread adds to the catalogue or an owner goes away. */
    static juce::ReadWriteLock& getStructureLock();

private:
    friend class ControlCenter;

    // Read by the state-out thread while the message thread may change it.
    std::atomic<bool> enabled { true };
    bool addedToControlCenter = false;   // message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Controllable)
};

} // namespace control
