#pragma once

#include "control/StateChangeListener.h"
#include "midi/mapping/MidiControllerMapping.h"

namespace midi_test
{

/** Passes every published state to a controller's feedback, as the MIDI set-up does. Added to the
    centre before the controller's output is named, as the set-up listens from its start. */
struct StateFeedback : control::StateChangeListener
{
    explicit StateFeedback (midi::MidiControllerMapping& c) : controller (c) {}
    void stateChanged (const control::ControlState& state) override { controller.feedState (state); }
    midi::MidiControllerMapping& controller;
};

} // namespace midi_test
