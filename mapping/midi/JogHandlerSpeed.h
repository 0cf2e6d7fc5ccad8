#pragma once

#include "mapping/midi/JogHandler.h"

namespace midi
{

/** A wheel that sends its speed, a value range per direction mapped onto a speed range, while the
    platter is touched or moving. It reports no position of its own and has no pitch-bend mode. */
class JogHandlerSpeed : public JogHandler
{
public:
    JogHandlerSpeed();

    void process (mapping::ChipPin* changed) override;

    /** 0 for the null value or a value in neither range. */
    double speedForValue (int value) const;

private:
    mapping::Double2Pin* const backwardSpeedRange = new mapping::Double2Pin (this);
    mapping::UnsignedShort2Pin* const backwardValueRange = new mapping::UnsignedShort2Pin (this);
    mapping::Double2Pin* const forwardSpeedRange = new mapping::Double2Pin (this);
    mapping::UnsignedShort2Pin* const forwardValueRange = new mapping::UnsignedShort2Pin (this);

    double getBuiltInPeriod() const override { return 0.0; }
    double wheelStep (const mapping::ChipPin*, const MidiEvent&) override { return 0.0; }
    bool reportsPosition() const override { return false; }
};

} // namespace midi
