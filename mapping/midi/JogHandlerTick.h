#pragma once

#include "mapping/midi/JogHandler.h"

namespace midi
{

/** A wheel that sends relative ticks: a value range per direction on "Midi" and "Midi 2", or one
    message per direction on "Midi Forward" and "Midi Backward". Ticks become milliseconds of a turn. */
class JogHandlerTick : public JogHandler
{
public:
    JogHandlerTick();

    void process (mapping::ChipPin* changed) override;

    /** The ticks of a value in the direction's ranges, as milliseconds of a turn. */
    double ticksFor (int value, bool forward) const;
    /** By the range the value lies in; 0 in neither or for the null value. */
    double rangedTicks (int value) const;
    double forwardTicks (int value) const  { return isNullValue (value) ? 0.0 : ticksFor (value, true); }
    double backwardTicks (int value) const { return isNullValue (value) ? 0.0 : ticksFor (value, false); }

private:
    mapping::Int2Pin* const backwardTickRange = new mapping::Int2Pin (this);
    mapping::UnsignedShort2Pin* const backwardValueRange = new mapping::UnsignedShort2Pin (this);
    mapping::Int2Pin* const forwardTickRange = new mapping::Int2Pin (this);
    mapping::UnsignedShort2Pin* const forwardValueRange = new mapping::UnsignedShort2Pin (this);
    mapping::IntPin* const ticksPerTurn = new mapping::IntPin (this);
    mapping::DoublePin* const msPerTurn = new mapping::DoublePin (this);
    mapping::DoublePin* const builtInPeriod = new mapping::DoublePin (this);

    double getBuiltInPeriod() const override { return builtInPeriod->get(); }
    double wheelStep (const mapping::ChipPin* changed, const MidiEvent& event) override;
    bool reportsPosition() const override { return false; }
};

} // namespace midi
