#pragma once

#include "mapping/learning/ControlLearning.h"

namespace midi
{

class MidiSetup;

/** Lets control learning learn on the MIDI devices of a set-up while it lives: the devices are
    handed over, and each change of the set-up's devices makes learning count them again. Made after
    both and deleted before either. Message thread. */
class MidiLearningLink
{
public:
    MidiLearningLink (mapping::ControlLearning& learning, MidiSetup& setup);
    ~MidiLearningLink();

private:
    mapping::ControlLearning& learning;
    MidiSetup& setup;

    JUCE_DECLARE_NON_COPYABLE (MidiLearningLink)
};

} // namespace midi
