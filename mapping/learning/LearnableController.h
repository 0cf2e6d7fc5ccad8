#pragma once

#include "base/core/RefCounted.h"
#include "control/ControlAddress.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapping
{

/** A device that control learning can learn on: the computer keyboard, or a MIDI device through
    the adapter that the MIDI layer provides. A learning run binds the device's next event to one
    control while the learning layer is modal; the run's trial mapping is already live, and undo
    takes it back. Message thread. */
class LearnableController : public core::RefCounted
{
public:
    /** The name the controller menu shows. */
    virtual juce::String getDeviceName() const = 0;
    virtual bool isPlugged() const = 0;

    /** Attaches a custom controller (a new one, or the copy of a built-in one) so that what is
        learnt is saved with it. */
    virtual void makeEditable() = 0;

    /** Starts a run for the target: the device's events go to a live mapper for it, and the
        layer, which holds the keyboard meanwhile, may carry the device's keys. The mapping is named
        after the hint when there is one. */
    virtual void beginLearning (const control::ControlAddress& target, juce::Component& layer, const juce::String& hint) = 0;
    /** Ends the run, keeping what it learnt. Nothing without a run. */
    virtual void endLearning() = 0;

    /** The event the run has learnt for the target, as the performer reads it; empty while the
        mapping keeps none (an event that cannot drive the target is not learnt). */
    virtual juce::String describeCapture() const = 0;
    /** The commands the captured event drove before, by display name. */
    virtual juce::StringArray getConflicts() const = 0;
    /** Takes back what the run learnt (the commands the event was taken from get it back) and
        goes on listening. */
    virtual void undo() = 0;
};

} // namespace mapping
