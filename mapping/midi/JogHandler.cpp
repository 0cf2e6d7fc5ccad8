/*
 * Holds what the jog wheel encodings share: the pins, the touch state and the timing between
 * events. A subclass passes a changed pin to processTouch first, and wheel messages then go
 * through processWheelEvent, or straight to elapsedMs and storeMovement. The touch stamp and the
 * wheel stamps meet in lastStamp, so both must be milliseconds on the same clock. The commit
 * trigger fires after the other outputs of a change are set, so whoever reacts to it reads a
 * consistent set.
 */
#include "mapping/midi/JogHandler.h"

namespace midi
{

JogHandler::JogHandler()
{
    addInput ("Midi", midi, {});
    addInput ("Midi 2", midi2, {});
    addInput ("Midi Forward", midiForward, {});
    addInput ("Midi Backward", midiBackward, {});
    addInput ("Touch On TimeStamp", touchOnTimeStamp, "0");
    addInput ("Touch Off", touchOff, {});
    addInput ("Stop", stop, {});
    addInput ("Sensitivity", sensitivityPin, "1");
    addInput ("Move till Stop", moveTillStop, "off");
    addInput ("Null Value", nullValue, "64");
    addInput ("Has Null Value", hasNullValue, "off");
    addInput ("Should Use Position", shouldUsePosition, "on");
    addInput ("Pitch Bend when No Touch", pitchBendWhenNoTouch, "off");
    addOutput ("Velocity", velocity);
    addOutput ("Position", position);
    addOutput ("Use Position", usePosition);
    addOutput ("Touch", touch);
    addOutput ("Move", move);
    addOutput ("TimeStamp", timeStamp);
    addOutput ("Commit", commit);
    addOutput ("Should PitchBend", shouldPitchBend);
}

JogHandler::~JogHandler()
{
    stopTimer();
}

// With the initial period of 10, a first event gives 10, stamps 100 then 108 give 8, and a
// repeated 108 gives 10 again. Replacing zero matters because processWheelEvent divides by the
// result.
double JogHandler::elapsedMs (double stampMs)
{
    const auto dt = lastStamp < 0.0 ? period : stampMs - lastStamp;
    lastStamp = stampMs;
    return dt == 0.0 ? period : dt;
}

bool JogHandler::isMidiPin (const mapping::ChipPin* pin) const noexcept
{
    return pin == midi || pin == midi2 || pin == midiForward || pin == midiBackward;
}

bool JogHandler::isNullValue (int value) const noexcept
{
    return hasNullValue->get() && value == (int) nullValue->get();
}

// A sensitivity of zero or below counts as 1, so it can neither stop nor reverse the wheel.
double JogHandler::getSensitivity() const noexcept
{
    return sensitivityPin->get() > 0.0 ? sensitivityPin->get() : 1.0;
}

int JogHandler::valueOf (const MidiEvent& event)
{
    const auto& message = event.getMessage();

    if (message.isNoteOnOrOff())
        return message.getVelocity();

    if (message.isController())
        return event.isHiRes() ? event.getHiResValue() : message.getControllerValue();

    return 0;
}

bool JogHandler::inRange (int value, int first, int second) noexcept
{
    return juce::jmin (first, second) <= value && value <= juce::jmax (first, second);
}

bool JogHandler::processTouch (mapping::ChipPin* changed)
{
    if (changed == touchOnTimeStamp)
    {
        const auto stamp = touchOnTimeStamp->get();

        // A repeated touch is dropped, and so is the pin's default of 0, which means no touch.
        if (touched || ! (stamp > 0.0))
            return true;

        lastStamp = stamp;

        // A touch on a wheel at rest starts a new movement from 0; one during a movement keeps the
        // accumulated position.
        if (! move->get())
        {
            position->set (0.0);
            velocity->set (0.0);
        }

        touched = true;
        touch->set (true);
        timeStamp->set (stamp);
        commit->fire();
    }
    else if (changed == touchOff)
    {
        if (! touched)
            return true;

        touched = false;
        touch->set (false);

        // With "Move till Stop" on, the movement outlives the release, and the stop input ends it.
        if (! moveTillStop->get())
            move->set (false);

        timeStamp->set (juce::Time::getMillisecondCounterHiRes());
        commit->fire();
    }
    else if (changed == stop)
    {
        if (! moveTillStop->get())
            return true;

        move->set (false);
        timeStamp->set (juce::Time::getMillisecondCounterHiRes());
        commit->fire();
    }
    else
    {
        return false;
    }

    return true;
}

bool JogHandler::decidePitchBend (double stampMs, bool& moves)
{
    if (! pitchBendWhenNoTouch->get())
    {
        moves = touched || move->get();
        return false;
    }

    auto bend = false;

    // A touch sets the latch, which holds off bending until the platter is released and the
    // movement has ended. The event that clears the latch does not bend yet; the next one without
    // touch does.
    if (bendLatch)
    {
        if (! touched && ! move->get())
            bendLatch = false;
    }
    else if (touched)
    {
        bendLatch = true;
    }
    else
    {
        bend = true;
    }

    shouldPitchBend->set (bend);

    // Each bending event restarts the countdown, so the bend ends once the wheel has been quiet
    // for about 20 ms.
    if (bend)
        startTimer (20);

    // Makes the first event of a bend measure no interval, so elapsedMs falls back to the period.
    // After a pause from 1000 to 5000 ms the velocity is then divided by 10 rather than 4000. This
    // reads the touch output as the previous event left it, so it must run before
    // processWheelEvent sets it.
    if (! touch->get() && (bend || touched))
        lastStamp = stampMs;

    moves = true;
    return bend;
}

void JogHandler::processWheelEvent (mapping::ChipPin* changed)
{
    const auto& event = static_cast<MidiEventPin*> (changed)->get();

    // An ignored event returns before the stamp, the latch or any output changes.
    if (ignoresWheelEvent (event))
        return;

    const auto stamp = stampOf (event);
    auto moves = false;
    const auto bend = decidePitchBend (stamp, moves);

    if (! moves)
    {
        wheelAtRest (valueOf (event));
        return;
    }

    // The touch output also reads on during a bend, although the platter is not touched;
    // timerCallback sets it back to the real state.
    touch->set (bend || touched);

    // Must precede elapsedMs, which may return the period. A built-in period of 0 keeps the
    // earlier one.
    if (getBuiltInPeriod() > 0.0)
        period = getBuiltInPeriod();

    const auto dt = elapsedMs (stamp);
    const auto step = wheelStep (changed, event);
    storeMovement (step, step / dt, reportsPosition() || shouldUsePosition->get(), stamp);
}

void JogHandler::storeMovement (double step, double velocityValue, bool usesPosition, double stampMs)
{
    position->set (position->get() + step);
    velocity->set (velocityValue);
    usePosition->set (usesPosition);
    timeStamp->set (stampMs);
    move->set (true);
    commit->fire();
}

void JogHandler::timerCallback()
{
    // The timer is not stopped here, so later callbacks end at this check until another bend
    // begins.
    if (! shouldPitchBend->get())
        return;

    shouldPitchBend->set (false);
    touch->set (touched);
    commit->fire();
}

} // namespace midi
