#pragma once

namespace mapping
{

class ChipPin;

/** Told after every propagated store into a pin it listens to. Listeners are owned elsewhere and
    remove themselves from the pin before they are destroyed. */
class ChipPinListener
{
public:
    virtual void pinChanged (ChipPin* pin) = 0;

protected:
    ~ChipPinListener() = default;
};

} // namespace mapping
