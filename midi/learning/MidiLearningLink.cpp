/*
 * Connects a set-up's devices to control learning for the lifetime of one object, with a function
 * that lists the devices anew at each call.
 */
#include "midi/learning/MidiLearningLink.h"

#include "midi/learning/MidiLearnableController.h"
#include "midi/setup/MidiSetup.h"

namespace midi
{

MidiLearningLink::MidiLearningLink (mapping::ControlLearning& controlLearning, MidiSetup& midiSetup) : learning (controlLearning), setup (midiSetup)
{
    setup.getChangeTrigger().connect (&learning.getChangePin());
    learning.setMidiControllers ([&devices = setup] { return MidiLearnableController::listAll (devices); });
}

MidiLearningLink::~MidiLearningLink()
{
    // The function refers to the set-up, so learning must let go of it.
    learning.setMidiControllers ({});
    setup.getChangeTrigger().disconnect (&learning.getChangePin());
}

} // namespace midi
