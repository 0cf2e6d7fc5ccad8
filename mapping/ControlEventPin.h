#pragma once

#include "mapping/ChipPin.h"

namespace control
{

/** Base of the pins that carry an input event (a key press, a MIDI message); each event kind gives
    every pin operation. */
class ControlEventPin : public mapping::ChipPin
{
public:
    using ChipPin::ChipPin;
};

} // namespace control
