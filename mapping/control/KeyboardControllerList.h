#pragma once

#include "mapping/control/ControllerList.h"

namespace control
{

/** The keyboard's controllers: those of the keyboard folder, then the built-in ones the program adds. */
class KeyboardControllerList : public ControllerList, public juce::DeletedAtShutdown
{
public:
    /** Loads the keyboard folder through the factory. */
    KeyboardControllerList();
};

} // namespace control
