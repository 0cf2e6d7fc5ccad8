#pragma once

#include "mapping/midi/JogHandler.h"

#include <cstdint>

namespace midi
{

/** A wheel that sends its absolute position, wrapping round at 128 (16384 at 14 bits): the step is the
    change of position, read across the wrap when the wheel would otherwise seem to turn back far. */
class JogHandlerPosition : public JogHandler
{
public:
    JogHandlerPosition();

    void process (mapping::ChipPin* changed) override;

    /** The step to the value, in "Ms Per Tick" units; it becomes the wheel's current value. */
    double positionDelta (int value, bool hiRes);

    void setWheelValues (std::uint16_t currentValue, std::uint16_t previousValue) noexcept { current = currentValue; previous = previousValue; }
    std::uint16_t getCurrentValue() const noexcept { return current; }
    std::uint16_t getPreviousValue() const noexcept { return previous; }

private:
    mapping::DoublePin* const msPerTick = new mapping::DoublePin (this);
    mapping::DoublePin* const builtInPeriod = new mapping::DoublePin (this);
    std::uint16_t current = 0;
    std::uint16_t previous = 0;

    bool ignoresWheelEvent (const MidiEvent& event) const override { return event.getResolution() == MidiEvent::highByte; }
    void wheelAtRest (int value) override;
    double getBuiltInPeriod() const override { return builtInPeriod->get(); }
    double wheelStep (const mapping::ChipPin* changed, const MidiEvent& event) override;
    bool reportsPosition() const override { return true; }
};

} // namespace midi
