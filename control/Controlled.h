#pragma once

#include "control/Controllable.h"
#include "control/OldControlRegistry.h"

#include <memory>

namespace control
{

/** A controllable that keeps its own table of commands, each bound to a control object of its owner.
    Owners register their family and commands while they are built, then call
    ControlCenter::addControllable. Message thread. */
class Controlled : public Controllable
{
public:
    explicit Controlled (Controllable* next = nullptr);
    ~Controlled() override;

    /** Must precede the commands: the family and device of every following address. */
    void setFamily (FamilyIndex family, DeviceIndex device, const juce::String& familyName);
    void getFamily (FamilyIndex& family, DeviceIndex& device, juce::String& familyName) const;
    void setNextControllable (Controllable* next) noexcept { nextControllable.store (next); }

    /** Registers a command @ctl[family][device][][command] bound to the control; answers its address. */
    ControlAddress addControl (core::Ref<Control> control, ControlIndex command, const juce::String& identifier,
                               const juce::String& displayName, int ioMode, bool hidden = false);

    /** A published event (io mode Out, kind Trigger) without a control: the owner posts it itself. */
    ControlAddress addOutputTrigger (ControlIndex command, const juce::String& identifier,
                                     const juce::String& displayName, bool hidden = false);

    /** Registers a JUCE application command as an Application-space command of this object. */
    void addApplicationCommand (const juce::ApplicationCommandInfo& info);

    /** Posts the state of every readable output command to the control centre. */
    void broadcastOutputStates();

    int getNumControls() override;
    bool getControlDescription (int index, ControlDescription& description) override;
    bool dispatchCommand (const ControlCommand& command, const Modifiers& modifiers) override;
    bool handleCommand (const ControlCommand& command, const Modifiers& modifiers) override;
    Controllable* getNextControllable() override { return nextControllable.load(); }
    bool describeControl (const ControlAddress& address, ControlDescription& description) override;
    bool isControlEnabled (const ControlAddress& address) override;
    /** One of this object's commands as registered, read in place (describeControl copies it, and
        answers for the object's enabled flag too), or null. */
    const ControlDescription* findDescription (const ControlAddress& address) const;
    bool getControlValue (const ControlAddress& address, ControlValue& value) override;
    /** Reads the value of one of this object's output commands that carries a value (not a trigger) from
        its table, with one lookup; false for any other address. What findDescription and getControlValue
        answer together, for callers that republish a whole table of states. */
    bool getOutputValue (const ControlAddress& address, ControlValue& value) const;
    /** Calls visit (address, value) for each command that getOutputValue answers, in the order they were
        added: a whole table republished without a lookup per command. */
    template <typename Visit>
    void visitOutputValues (Visit&& visit) const
    {
        ControlValue value;

        for (int i = 0; i < table->getNumEntries(); ++i)
            if (const auto& entry = table->getEntry (i); readOutputValue (entry, value))
                visit (entry.description.address, value);
    }

protected:
    void copyDescription (ControlDescription& description, const OldControlRegistry::Entry& entry) const;

private:
    std::unique_ptr<OldControlRegistry> table;
    FamilyIndex family;
    DeviceIndex device;
    juce::String familyName;
    std::atomic<Controllable*> nextControllable;

    void addEntry (const ControlDescription& description, core::Ref<Control> control);
    static bool readOutputValue (const OldControlRegistry::Entry& entry, ControlValue& value);
    /** A command @ctl[family][device][][command] of this object with the given description fields. */
    ControlAddress addOwnCommand (core::Ref<Control> control, ControlIndex command, const juce::String& identifier,
                                  const juce::String& displayName, int ioMode, int kind, bool hidden);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Controlled)
};

} // namespace control
