#include "midi/mapping/MidiControllerMapping.h"

#include "control/ControlCenter.h"
#include "midi/event/MidiEventKey.h"

namespace midi
{

MidiControllerMapping::MidiControllerMapping (control::ControlCenter& c, MidiInputs& i)
    : centre (c), inputs (i), inputSet (new MidiEventMappingSet (c)), queue (new MidiEventQueue (i)),
      outputSet (new MidiOutMappingSet (c)), invoker (new DeviceMidiInvoker (i.getDevices()))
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
    inputSet->getOutput ("output")->addListener (this);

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
    inputSet->getOutput ("output")->removeListener (this);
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

void MidiControllerMapping::pinChanged (mapping::ChipPin* pin)
{
    if (pin == inputSet->getOutput ("output"))
        recordEcho (static_cast<control::ControlCommandPin*> (pin)->getCommand());
    else
        pushFourteenBitTable();
}

void MidiControllerMapping::recordEcho (const control::ControlCommand& command)
{
    const auto type = command.getAction().getType();

    if (type == control::ControlAction::setNormalType || type == control::ControlAction::setNormalTakeOverType || type == control::ControlAction::setPolarType)
    {
        const std::scoped_lock scoped (echoLock);
        echoes.insert_or_assign (command.getAddress(), command.getAction().getValue());
    }
}

void MidiControllerMapping::feedState (const control::ControlState& state)
{
    {
        const std::scoped_lock scoped (echoLock);

        if (const auto echo = echoes.find (state.address); echo != echoes.end())
        {
            if (echo->second == state.value)
                return;

            echoes.erase (echo);
        }
    }

    outputSet->getInputPin().set (state);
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
