#pragma once

#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"
#include "mapping/ValuePins.h"
#include "mapping/midi/MidiEventPin.h"

#include <juce_events/juce_events.h>

namespace midi
{

/** Turns a jog wheel's messages and its platter's touch sensor into a scratch movement: position,
    velocity, time, touch and move states, and a commit trigger after each change. The subclasses read
    the wheel's encoding: an absolute position, a speed, or relative ticks. Message thread. */
class JogHandler : public mapping::Chip, private juce::Timer
{
public:
    JogHandler();
    ~JogHandler() override;

    /** The interval to the previous event, which it records; the period when there is none or the
        stamps are equal. */
    double elapsedMs (double stampMs);

protected:
    MidiEventPin* const midi = new MidiEventPin (this);
    MidiEventPin* const midi2 = new MidiEventPin (this);
    MidiEventPin* const midiForward = new MidiEventPin (this);
    MidiEventPin* const midiBackward = new MidiEventPin (this);
    mapping::DoublePin* const touchOnTimeStamp = new mapping::DoublePin (this);
    mapping::TriggerPin* const touchOff = new mapping::TriggerPin (this);
    mapping::TriggerPin* const stop = new mapping::TriggerPin (this);
    mapping::DoublePin* const sensitivityPin = new mapping::DoublePin (this);
    mapping::LogicPin* const moveTillStop = new mapping::LogicPin (this);
    mapping::UnsignedShortPin* const nullValue = new mapping::UnsignedShortPin (this);
    mapping::LogicPin* const hasNullValue = new mapping::LogicPin (this);
    mapping::LogicPin* const shouldUsePosition = new mapping::LogicPin (this);
    mapping::LogicPin* const pitchBendWhenNoTouch = new mapping::LogicPin (this);
    mapping::DoublePin* const velocity = new mapping::DoublePin (this);
    mapping::DoublePin* const position = new mapping::DoublePin (this);
    mapping::LogicPin* const usePosition = new mapping::LogicPin (this);
    mapping::LogicPin* const touch = new mapping::LogicPin (this);
    mapping::LogicPin* const move = new mapping::LogicPin (this);
    mapping::DoublePin* const timeStamp = new mapping::DoublePin (this);
    mapping::TriggerPin* const commit = new mapping::TriggerPin (this);
    mapping::LogicPin* const shouldPitchBend = new mapping::LogicPin (this);

    double period = 10.0;

    bool isMidiPin (const mapping::ChipPin* pin) const noexcept;
    /** Handles the touch, touch-off and stop inputs; false for any other pin. */
    bool processTouch (mapping::ChipPin* changed);
    /** A wheel message of the position and tick encodings: the pitch-bend decision, then the step. */
    void processWheelEvent (mapping::ChipPin* changed);
    /** The null value, when one is set, means no movement. */
    bool isNullValue (int value) const noexcept;
    double getSensitivity() const noexcept;
    /** Position, velocity, time, move on and commit. */
    void storeMovement (double step, double velocityValue, bool usesPosition, double stampMs);

    /** A velocity, a note's; a controller's 14- or 7-bit value; otherwise 0. */
    static int valueOf (const MidiEvent& event);
    static double stampOf (const MidiEvent& event) noexcept { return event.getTimeStamp() * 1000.0; }
    /** Whether the value lies between the range's two bounds, whichever is larger. */
    static bool inRange (int value, int first, int second) noexcept;

private:
    double lastStamp = -1.0;
    bool touched = false;
    bool bendLatch = false;

    virtual bool ignoresWheelEvent (const MidiEvent&) const { return false; }
    /** The wheel turned while nothing moves: the position encoding follows the wheel. */
    virtual void wheelAtRest (int) {}
    virtual double getBuiltInPeriod() const = 0;
    virtual double wheelStep (const mapping::ChipPin* changed, const MidiEvent& event) = 0;
    virtual bool reportsPosition() const = 0;

    /** The bend flag for this event, and whether the event moves anything. */
    bool decidePitchBend (double stampMs, bool& moves);
    void timerCallback() override;
};

} // namespace midi
