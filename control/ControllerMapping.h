#pragma once

#include "base/core/Ref.h"
#include "control/ControlAddress.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** What the control centre needs of a controller mapping: its kind (0 keyboard, 1 MIDI) and, for menu
    items, the key presses of its event mappings that target an address. The controller-mapping layer
    above implements it. Held through core::Ref. */
class ControllerMapping : public core::RefCounted
{
public:
    ~ControllerMapping() override = default;

    virtual int getKind() const = 0;

    /** The key press of the first event of each event mapping whose command targets the address. */
    virtual juce::Array<juce::KeyPress> getKeyPressesFor (const ControlAddress& address) const = 0;
};

} // namespace control
