#include "midi/mapping/MidiControllerMapping.h"

#include "control/ControlCenter.h"

namespace midi
{

MidiControllerMapping::MidiControllerMapping (control::ControlCenter& c, MidiInputs& i)
    : centre (c), inputs (i), inputSet (new MidiEventMappingSet (c)), queue (new MidiEventQueue (i))
{
    centre.addModifiersListener (queue.get());
    queue->getOutputPin().connect (inputSet->getInput ("input"));

    for (auto* pin : { static_cast<mapping::ChipPin*> (&queue->getHiResPin()), static_cast<mapping::ChipPin*> (&queue->getPlugStatePin()),
                       static_cast<mapping::ChipPin*> (&queue->getEnablingPin()) })
        pin->addListener (this);
}

MidiControllerMapping::~MidiControllerMapping()
{
    for (auto* pin : { static_cast<mapping::ChipPin*> (&queue->getHiResPin()), static_cast<mapping::ChipPin*> (&queue->getPlugStatePin()),
                       static_cast<mapping::ChipPin*> (&queue->getEnablingPin()) })
        pin->removeListener (this);

    centre.removeModifiersListener (queue.get());
    queue->getOutputPin().disconnect (inputSet->getInput ("input"));
}

void MidiControllerMapping::pinChanged (mapping::ChipPin*)
{
    pushFourteenBitTable();
}

void MidiControllerMapping::pushFourteenBitTable()
{
    const auto& name = getInputDeviceNamePin().get();

    if (name.isEmpty() || ! isPlugged() || ! getEnablingInputPin().get())
        return;

    if (const auto device = inputs.getInput (name))
        inputSet->applyFourteenBitTable (*device);
}

} // namespace midi
