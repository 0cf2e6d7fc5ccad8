#include "midi/mapping/MidiControllerMapping.h"

#include "control/ControlCenter.h"
#include "midi/event/MidiEventKey.h"

namespace midi
{

MidiControllerMapping::MidiControllerMapping (control::ControlCenter& c, MidiInputs& i)
    : centre (c), inputs (i), inputSet (new MidiEventMappingSet (c)), queue (new MidiEventQueue (i)),
      outputSet (new MidiOutMappingSet (c)), invoker (new MidiMessageInvoker (i.getDevices()))
{
    centre.addModifiersListener (queue.get());
    connections = {
        { &queue->getOutputPin(), inputSet->getInput ("input") },
        { &queue->getPlugStatePin(), enabler->getInput ("pluggedPin") },
        { &outputSet->getEnabledPin(), enabler->getInput ("outEnablingPin") },
        { enabler->getOutput ("outEnabledPin"), &invoker->getEnablingPin() },
        { &outputSet->getOutputPin(), &invoker->getBufferPin() },
    };

    for (const auto& [from, to] : connections)
        from->connect (to);

    inputSet->addListener (this);

    for (auto* pin : { static_cast<mapping::ChipPin*> (&queue->getHiResPin()), static_cast<mapping::ChipPin*> (&queue->getPlugStatePin()),
                       static_cast<mapping::ChipPin*> (&queue->getEnablingPin()) })
        pin->addListener (this);
}

MidiControllerMapping::~MidiControllerMapping()
{
    for (auto* pin : { static_cast<mapping::ChipPin*> (&queue->getHiResPin()), static_cast<mapping::ChipPin*> (&queue->getPlugStatePin()),
                       static_cast<mapping::ChipPin*> (&queue->getEnablingPin()) })
        pin->removeListener (this);

    inputSet->removeListener (this);
    centre.removeModifiersListener (queue.get());

    for (const auto& [from, to] : connections)
        from->disconnect (to);
}

// Mirrors follow the input mappings that ask for them.
void MidiControllerMapping::mappingsChanged (control::EventMappingSet*)
{
    const auto& table = inputSet->getAutoMirrorTable();

    for (auto it = mirrored.begin(); it != mirrored.end();)
    {
        const auto found = table.find (it->first);

        if (found == table.end() || ! found->second.on || ! (found->second.target == it->second.first))
        {
            outputSet->removeMirror (it->second.first, it->second.second);
            it = mirrored.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (const auto& [key, mirror] : table)
        if (mirror.on && mirrored.count (key) == 0)
        {
            outputSet->addMirror (mirror.target, *mirror.event);
            mirrored.emplace (key, std::pair { mirror.target, *mirror.event });
        }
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
