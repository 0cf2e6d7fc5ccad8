/*
 * Keeps an object's commands in a table and carries out the commands addressed to them. The add
 * methods turn their arguments into a description and an optional control, and addEntry stores
 * both with a value of the same kind. A dispatched command walks the chain from this object;
 * handleCommand then finds the entry by address, checks that the action fits its kind, applies the
 * action to the entry's value and passes the result to the control. Reads go the other way, from
 * the output control into the caller's value, and broadcastOutputStates posts them to the control
 * centre.
 */
#include "control/Controlled.h"

#include "control/ApplicationTriggerInputControl.h"
#include "control/ControlCenter.h"
#include "control/ControlState.h"
#include "control/Modifiers.h"
#include "control/RecentControllerCommands.h"
#include "control/ValueControls.h"

#include <utility>

namespace control
{

namespace controlled
{
    /** The entry's control as the kind the getter answers, or null (an output trigger has no control). */
    template <typename Result>
    Result* controlAs (const OldControlRegistry::Entry& entry, Result* (Control::*as)() noexcept)
    {
        // Two cases end in null: the entry holds no control, or the control's own getter answers
        // that it is not of the requested kind.
        auto* control = entry.control.get();
        return control != nullptr ? (control->*as)() : nullptr;
    }
} // namespace controlled

Controlled::Controlled (Controllable* next)
    : table (std::make_unique<OldControlRegistry>()), nextControllable (next) {}

// The table goes first: its controls hold plain pointers to this owner.
Controlled::~Controlled()
{
    table.reset();
}

void Controlled::setFamily (FamilyIndex newFamily, DeviceIndex newDevice, const juce::String& newFamilyName)
{
    family = newFamily;
    device = newDevice;
    familyName = newFamilyName;
}

void Controlled::getFamily (FamilyIndex& familyOut, DeviceIndex& deviceOut, juce::String& familyNameOut) const
{
    familyOut = family;
    deviceOut = device;
    familyNameOut = familyName;
}

void Controlled::addEntry (const ControlDescription& description, core::Ref<Control> control)
{
    OldControlRegistry::Entry entry;
    entry.description = description;
    entry.control = std::move (control);
    // The stored value starts with the command's kind, so that actions applied to it later work on
    // a matching payload.
    entry.value = ControlValue (description.kind);
    table->add (entry);
}

ControlAddress Controlled::addControl (core::Ref<Control> control, ControlIndex command, const juce::String& identifier,
                                       const juce::String& displayName, int ioMode, bool hidden)
{
    // The kind is read before the next statement moves the reference away. A null control is
    // registered with kind None.
    const int kind = control.isNotNull() ? control->getKind() : (int) ControlValue::None;
    return addOwnCommand (std::move (control), command, identifier, displayName, ioMode, kind, hidden);
}

ControlAddress Controlled::addOutputTrigger (ControlIndex command, const juce::String& identifier,
                                             const juce::String& displayName, bool hidden)
{
    return addOwnCommand ({}, command, identifier, displayName, ioOut, ControlValue::Trigger, hidden);
}

ControlAddress Controlled::addOwnCommand (core::Ref<Control> control, ControlIndex command, const juce::String& identifier,
                                          const juce::String& displayName, int ioMode, int kind, bool hidden)
{
    ControlDescription description;
    // The address is fixed here from the current family and device. A later setFamily changes only
    // the commands added after it, and the same holds for the family name below.
    description.address = ControlAddress (family, device, command);
    description.identifier = identifier;
    description.displayName = displayName;
    description.ioMode = ioMode;
    description.familyName = familyName;
    description.kind = kind;
    description.hidden = hidden;

    addEntry (description, std::move (control));
    return description.address;
}

void Controlled::addApplicationCommand (const juce::ApplicationCommandInfo& info)
{
    ControlDescription description;
    description.address = ControlAddress (ApplicationIndex ((std::uint32_t) info.commandID));
    description.identifier = info.shortName;
    description.displayName = info.description;
    // Every category other than "Video" is filed under "Application", whatever its own name.
    description.familyName = info.categoryName == "Video" ? "Video" : "Application";
    description.ioMode = ioIn;
    description.kind = ControlValue::Trigger;
    description.setFromCommandFlags (info.flags);

    addEntry (description, core::Ref<Control> (new ApplicationTriggerInputControl (this, info.commandID)));
}

void Controlled::broadcastOutputStates()
{
    auto* centre = ControlCenter::getInstance();

    if (centre == nullptr)
        return;

    for (int i = 0; i < table->getNumEntries(); ++i)
    {
        // The address is a reference into the table, so no entry may be added while this iteration
        // still uses it.
        const auto& address = table->getEntry (i).description.address;
        ControlValue value;

        // An output that getControlValue cannot read is skipped and nothing is posted for it.
        if (table->getEntry (i).description.isOutput() && getControlValue (address, value))
            centre->postControlState (ControlState (address, value));
    }
}

int Controlled::getNumControls()
{
    return table->getNumEntries();
}

bool Controlled::getControlDescription (int index, ControlDescription& description)
{
    if (! juce::isPositiveAndBelow (index, table->getNumEntries()))
        return false;

    copyDescription (description, table->getEntry (index));
    return true;
}

void Controlled::copyDescription (ControlDescription& description, const OldControlRegistry::Entry& entry) const
{
    description = entry.description;
}

bool Controlled::dispatchCommand (const ControlCommand& command, const Modifiers& modifiers)
{
    return dispatchAlongChain (*this, command, modifiers);
}

bool Controlled::describeControl (const ControlAddress& address, ControlDescription& description)
{
    auto* entry = table->findByAddress (address);

    if (entry == nullptr)
        return false;

    copyDescription (description, *entry);

    // Only the caller's copy is changed. The entry keeps its own flag, so enabling the object
    // again brings back each command's registered state.
    if (! isEnabled())
        description.enabled = false;

    return true;
}

bool Controlled::isControlEnabled (const ControlAddress& address)
{
    const auto* description = findDescription (address);
    // Gives the same answer as describeControl plus its flag: an address outside the table, a
    // disabled entry and a disabled object all yield false.
    return description != nullptr && description->enabled && isEnabled();
}

const ControlDescription* Controlled::findDescription (const ControlAddress& address) const
{
    // A const unique_ptr still hands out a non-const table, so as_const is needed to select the
    // const lookup.
    const auto* entry = std::as_const (*table).findByAddress (address);
    return entry != nullptr ? &entry->description : nullptr;
}

bool Controlled::getControlValue (const ControlAddress& address, ControlValue& value)
{
    auto* entry = table->findByAddress (address);

    if (entry == nullptr)
        return false;

    // A readable output wins over the trigger case below, so a trigger command whose control is
    // also an output reports what that control says.
    if (auto* output = controlled::controlAs (*entry, &Control::asOutput))
    {
        output->getValue (value);
        return true;
    }

    // A trigger has no stored state to read, so it answers with the trigger value even without a
    // control. readOutputValue differs here: it refuses triggers.
    if (entry->description.kind == ControlValue::Trigger)
    {
        value = ControlValue::trigger();
        return true;
    }

    return false;
}

bool Controlled::getOutputValue (const ControlAddress& address, ControlValue& value) const
{
    const auto* entry = std::as_const (*table).findByAddress (address);
    return entry != nullptr && readOutputValue (*entry, value);
}

bool Controlled::readOutputValue (const OldControlRegistry::Entry& entry, ControlValue& value)
{
    // Tested before the control is looked at, so input-only commands and triggers are refused
    // whatever control they are bound to. The value is left untouched on every false return.
    if (! entry.description.isOutput() || entry.description.kind == ControlValue::Trigger)
        return false;

    auto* output = controlled::controlAs (entry, &Control::asOutput);

    if (output == nullptr)
        return false;

    output->getValue (value);
    return true;
}

bool Controlled::handleCommand (const ControlCommand& command, const Modifiers&)
{
    auto* entry = table->findByAddress (command.getAddress());

    // Checked here as well as in the chain walk, because handleCommand can also be called
    // directly. False lets the walk go on to the next object.
    if (! isEnabled() || entry == nullptr)
        return false;

    // Commands come from files, skins and the network: an action that does not fit the command's kind
    // would hand the owner a value of another kind.
    const auto& action = command.getAction();

    if (! action.acceptsTargetKind (entry->description.kind))
        return false;

    // Reached only by commands that found an entry and fit its kind, so refused ones are not
    // recorded. Commands with a non-zero echo are carried out but not recorded.
    if (command.getEcho() == 0)
        RecentControllerCommands::record (command);

    // Normal-value controls take a path of their own, because the control centre's take-over
    // handling needs the control itself and not just a finished value.
    if (auto* normalControl = controlled::controlAs (*entry, &Control::asNormalValue))
    {
        if (auto* centre = ControlCenter::getInstance())
        {
            centre->processTakeOver (command, *normalControl, entry->value);
        }
        else
        {
            // The control's live value replaces the stored one before the action is applied, since
            // the owner may have moved it meanwhile. With 0.2 stored and the control at 0.5, the
            // action starts from 0.5.
            entry->value.setNormal (normalControl->getNormal());
            action.apply (entry->value);
            normalControl->setNormal (entry->value.getNormal());
        }

        // The command counts as handled whatever processTakeOver did with it, so no later object
        // in the chain is offered it.
        return true;
    }

    // When the current value cannot be read, as for an input-only command that is no trigger, the
    // action starts from a fresh value of the command's kind. Without this it would build on what
    // the previous command left in the entry.
    if (! getControlValue (command.getAddress(), entry->value))
        entry->value = ControlValue (entry->description.kind);

    action.apply (entry->value);

    if (auto* input = controlled::controlAs (*entry, &Control::asInput))
    {
        // The action decides which entry point the control sees: setState for actions that set a
        // state, setValue for the rest. Both receive the value after the action was applied.
        if (action.setsState())
            input->setState (entry->value);
        else
            input->setValue (entry->value);
    }

    // A command without an input control still counts as handled, so the chain walk stops here.
    return true;
}

} // namespace control
