/*
 * Stands in for whichever effect slot has the focus. Commands numbered below the focus command are
 * readdressed to that slot and run there, while the focus command and those above it go to the
 * base class. Moving the focus looks the slot up in the session, republishes the output states and
 * tells the list of names what is selected.
 */
#include "engine/session/FocusedFx.h"

#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "engine/session/Session.h"

namespace marlowfen_engine
{

FocusedFx::FocusedFx (DeviceMapper& mapper) : Fx (mapper, -1, focusedFamily, 1, "FocusedFx")
{
    registerControls();
    // The controls are registered first, since taking the focus already publishes states.
    setFocusedFx (0);
}

void FocusedFx::registerOwnCommands()
{
    addEngineControl (*this, new control::IntegerMethodValueControl<FocusedFx> (this, &FocusedFx::setFocusedFx, &FocusedFx::getFocusedIndex),
                      focusCommand, "Focus", "Focused Fx", control::ioInOut);
}

void FocusedFx::setFocusedFx (int index)
{
    if (index < 0 || index > maxSlot)
        return;
    const juce::ScopedLock sl (lock);
    // The index is kept even when the session has no such slot; the null slot pointer is what
    // makes forwarding fail.
    focusedIndex = index;
    auto* session = Session::getInstance();
    focusedSlot = session != nullptr ? session->getFxSlot (index) : nullptr;
    if (focusedSlot != nullptr)
        broadcastOutputStates();
    updateNamesSelection();
}

void FocusedFx::clear() noexcept
{
    focusedSlot = nullptr;
    focusedIndex = -1;
}

void FocusedFx::updateNamesSelection()
{
    if (focusedSlot != nullptr && selectionHandler)
        selectionHandler (focusedSlot->getSelectedFx());
}

// A pick equal to the current selection is ignored, so a list that reports back the selection just
// shown in it does not select the effect again.
void FocusedFx::pickFromList (int index)
{
    if (focusedSlot != nullptr && index >= 0 && index != focusedSlot->getSelectedFx())
        focusedSlot->selectFx (index);
}

// Only family and device are exchanged; the control number means the same command on both sides.
// Callers hold the lock, so the slot cannot change between this and the call that uses the
// address.
bool FocusedFx::forwardedAddress (const control::ControlAddress& address, control::ControlAddress& forwarded) const
{
    if (focusedSlot == nullptr)
        return false;
    control::FamilyIndex family;
    control::DeviceIndex device;
    juce::String name;
    focusedSlot->getFamily (family, device, name);
    forwarded = address;
    forwarded.setFamily (family);
    forwarded.setDevice (device);
    return true;
}

template <typename Forward>
bool FocusedFx::forward (const control::ControlCommand& command, Forward&& call)
{
    // Held until the slot has finished, so a focus change from another thread waits for the
    // command. The lock is re-entrant, so the same thread may come back in.
    const juce::ScopedLock sl (lock);
    control::ControlAddress forwarded;
    if (! forwardedAddress (command.getAddress(), forwarded))
        return false;
    auto routed = command;
    routed.setAddress (forwarded);
    return call (*focusedSlot, routed);
}

bool FocusedFx::dispatchCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    if ((int) command.getAddress().getControl().get() >= focusCommand)
        return Fx::dispatchCommand (command, modifiers);
    return forward (command, [&modifiers] (Fx& slot, const control::ControlCommand& routed) { return slot.dispatchCommand (routed, modifiers); });
}

bool FocusedFx::handleCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    if ((int) command.getAddress().getControl().get() >= focusCommand)
        return Fx::handleCommand (command, modifiers);
    return forward (command, [&modifiers] (Fx& slot, const control::ControlCommand& routed) { return slot.handleCommand (routed, modifiers); });
}

bool FocusedFx::getControlValue (const control::ControlAddress& address, control::ControlValue& value)
{
    if ((int) address.getControl().get() >= focusCommand)
        return Fx::getControlValue (address, value);
    const juce::ScopedLock sl (lock);
    control::ControlAddress forwarded;
    return forwardedAddress (address, forwarded) && focusedSlot->getControlValue (forwarded, value);
}

} // namespace marlowfen_engine
