/*
 * Wires one device's event queue, input set, output set and message invoker together and keeps
 * them in step. Events run from the queue into the input set, or through a learner on the way
 * while one is active; control states come in by feedState and leave through the output set and
 * the invoker. A change in the mappings rebuilds the modifier events and the mirrors, and a change
 * on a listened pin pushes the 14-bit table or asks for an output refresh. The echoes are shared
 * between the set's output and feedState, so a lock guards them. startLearner and endLearning
 * belong together, as the second restores the wiring the first changed.
 */
#include "midi/mapping/MidiControllerMapping.h"

#include "control/ControlCenter.h"
#include "midi/event/MidiEventKey.h"

namespace midi
{

MidiControllerMapping::MidiControllerMapping (control::ControlCenter& c, MidiInputs& i)
    : ControllerMappingBase (new MidiEventMappingSet (c), new MidiOutMappingSet (c)), centre (c), inputs (i),
      inputSet (static_cast<MidiEventMappingSet*> (&ControllerMappingBase::getEventMappingSet())), queue (new MidiEventQueue (i)),
      outputSet (static_cast<MidiOutMappingSet*> (ControllerMappingBase::getOutputMappingSet())), invoker (new MidiMessageInvoker ([&devices = i.getDevices()] (const juce::String& name) { return devices.openOutput (name); }))
{
    centre.addModifiersListener (queue.get());
    // Kept as a list so that the destructor undoes exactly the pairs connected here. It is filled
    // in the body because the enabler and the other chips must exist before their pins are taken.
    connections = {
        { &queue->getOutputPin(), inputSet->getInput ("input") },
        { &queue->getPlugStatePin(), enabler->getInput ("pluggedPin") },
        { &outputSet->getEnabledPin(), enabler->getInput ("outEnablingPin") },
        { enabler->getOutput ("outEnabledPin"), invoker->getEnablingPin() },
        { &outputSet->getOutputPin(), invoker->getMidiBufferPin() },
    };

    for (const auto& [from, to] : connections)
        from->connect (to);

    inputSet->getOutput ("output")->addListener (this);

    for (auto* pin : listenedPins())
        pin->addListener (this);
}

MidiControllerMapping::~MidiControllerMapping()
{
    // Learning ends first: it puts the queue's output back on the set, so the wiring matches the
    // list of connections again before that list is undone.
    endLearning();

    for (auto* pin : listenedPins())
        pin->removeListener (this);

    inputSet->getOutput ("output")->removeListener (this);
    centre.removeModifiersListener (queue.get());

    for (const auto& [from, to] : connections)
        from->disconnect (to);
}

void MidiControllerMapping::mappingsChanged (control::EventMappingSet* set)
{
    rebuildModifierEvents();
    ControllerMappingBase::mappingsChanged (set);
    followMirrors();
}

// A controller's document is read while the set is not listened to. The controller says whether
// the device pairs 14-bit controllers; the device's lamps and displays are brought up to date.
void MidiControllerMapping::controllerAttached()
{
    rebuildModifierEvents();
    followMirrors();

    if (const auto controller = getController())
    {
        const auto hiRes = controller->getDocument().getInfo().getProperty (control::ControllerInfo::hiRes);

        // A controller without the property, or with a text the pin cannot read, counts as
        // switched off, so the setting of the controller attached before does not linger.
        if (hiRes.isEmpty() || ! getHiResPin().setFromString (hiRes, true))
            getHiResPin().set (false);
    }

    pushFourteenBitTable();
    centre.broadcastAllStates();
}

// The events of this device that drive a modifier carry no modifier condition themselves; a
// modifier no mapping of this device drives is reset.
void MidiControllerMapping::rebuildModifierEvents()
{
    std::vector<std::unique_ptr<control::Event>> events;

    for (const auto& address : centre.getModifierAddresses())
    {
        const auto entry = inputSet->makeMapping (address);
        const auto count = inputSet->countMappings (entry);

        // getMapping overwrites the entry it is given, so each turn works on a copy and the
        // original stays good for the next look-up. The first event of a mapping is the one taken
        // as its modifier event.
        for (int i = 0; i < count; ++i)
            if (control::EventMapping found = entry; inputSet->getMapping (found, i) && found.getEventCount() > 0)
                events.push_back (std::unique_ptr<control::Event> (found.getEvent (0)->clone()));

        if (count == 0)
            centre.resetModifier ((int) address.getModifier());
    }

    queue->getModifierDecorator().setModifierEvents (events);
}

// The 14-bit switch is the controller's: it is kept in its information.
void MidiControllerMapping::storeHiResSwitch()
{
    const auto controller = getController();

    if (controller == nullptr)
        return;

    auto& document = controller->getDocument();
    auto info = document.getInfo();
    const juce::String text = getHiResPin().get() ? "on" : "off";

    // An unchanged switch leaves the document alone, for instance when the pin was just set from
    // this very property.
    if (info.getProperty (control::ControllerInfo::hiRes) == text)
        return;

    info.setProperty (control::ControllerInfo::hiRes, text);
    document.setInfo (info);
}

// Mirrors follow the input mappings that ask for them.
void MidiControllerMapping::followMirrors()
{
    const auto& table = inputSet->getAutoMirrorTable();

    for (auto it = mirrored.begin(); it != mirrored.end();)
    {
        const auto found = table.find (it->first);

        // A mirror goes when its event left the table, was switched off or now drives another
        // control. If an event's target changes from A to B, A's mirror is removed here and, the
        // key now being absent from mirrored, the loop below adds B's.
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

    // The refresh list includes the mirrors' targets, so it is made again after they have changed.
    updateRefreshAddresses();
}

// Beside the input's switches, the output's name and its switch as the invoker sees it: on only
// while the output set wants it and the device is plugged.
std::vector<mapping::ChipPin*> MidiControllerMapping::listenedPins() const
{
    return { &queue->getHiResPin(), &queue->getPlugStatePin(), &queue->getEnablingPin(), invoker->getMidiOutputPin(), invoker->getEnablingPin() };
}

void MidiControllerMapping::pinChanged (mapping::ChipPin* pin)
{
    // A command leaving the set is noted as a possible echo. The output's name and switch ask for
    // a deferred refresh, and the remaining pins, which decide whether and how the input runs,
    // send the 14-bit table again.
    if (pin == inputSet->getOutput ("output"))
        recordEcho (static_cast<control::ControlCommandPin*> (pin)->getCommand());
    else if (pin == invoker->getMidiOutputPin() || pin == invoker->getEnablingPin())
        outputRefresh.triggerAsyncUpdate();
    else
        pushFourteenBitTable();

    if (pin == &getHiResPin())
        storeHiResSwitch();
}

void MidiControllerMapping::OutputRefresh::handleAsyncUpdate()
{
    mapping.updateRefreshAddresses();

    // Without a receiver the states would go nowhere, so none are asked for; the next change of
    // the output's name or switch triggers another try.
    if (mapping.invoker->hasOutput() || mapping.invoker->isSendingToCompanion())
        mapping.centre.broadcastAllStates();
}

void MidiControllerMapping::updateRefreshAddresses()
{
    auto addresses = outputSet->getMappedAddresses();

    for (const auto& [key, mirror] : mirrored)
        addresses.insert (mirror.first);

    invoker->setRefreshAddresses (addresses);
}

void MidiControllerMapping::recordEcho (const control::ControlCommand& command)
{
    const auto type = command.getAction().getType();

    // Other kinds of action leave no echo, so the states they bring about reach the device's
    // output as usual.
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

        // If the fader set 0.5, a state of 0.5 for that address is dropped, and so is a repeat of
        // it, since the entry stays. A state of 0.7 then comes from elsewhere: the entry is erased
        // and 0.7 goes out, and a later 0.5 goes out too unless the fader sets it again.
        if (const auto echo = echoes.find (state.address); echo != echoes.end())
        {
            if (echo->second == state.value)
                return;

            echoes.erase (echo);
        }
    }

    // Sent after the lock is released, so that recordEcho never waits for the output graphs.
    outputSet->getInputPin().set (state);
}

void MidiControllerMapping::pushFourteenBitTable()
{
    const auto& name = getInputDeviceNamePin().get();

    // The table is for a named, plugged and enabled input. Nothing is lost by returning, as a
    // change of the plug state or the enabling pin comes back here.
    if (name.isEmpty() || ! isPlugged() || ! getEnablingInputPin().get())
        return;

    if (const auto device = inputs.getInput (name))
        inputSet->applyFourteenBitTable (*device);
}

void MidiControllerMapping::startLearner (const control::EventMapping& entry, int index, control::LiveMappingQuestion ask)
{
    // There is one learner at a time: one still running is finished, and the wiring restored,
    // before the next takes its place.
    endLearning();
    keepChanges();

    const auto* registry = inputSet->getPresetRegistry();

    if (entry.hasPresetText (centre))
    {
        sequenceLearner = new MidiEventSequenceLiveMapper (*inputSet, entry, index, std::move (ask), registry);
        learner = sequenceLearner.get();
    }
    else
    {
        singleLearner = new MidiSingleEventLiveMapper (*inputSet, entry, index, std::move (ask), registry);
        learner = singleLearner.get();
    }

    // The events of a modifier being learnt must come as the device sends them, whatever modifier is held.
    modifierLearning = entry.isModifierMapping();

    if (modifierLearning)
        queue->getModifierDecorator().disable();

    learnerTarget = inputSet->getInput (entry.getTargetFlag (centre) ? "input" : "inputModifiersOnly");
    // The learner passes events on to the set itself. Were the direct connection kept, the set
    // would get each event twice, and a learner limited to the modifiers would not hold back the
    // other mappings.
    queue->getOutputPin().disconnect (inputSet->getInput ("input"));
    queue->getOutputPin().connect (learner->getInputPin());
    learner->getOutputPin()->connect (learnerTarget);
}

juce::Component* MidiControllerMapping::beginLearning (const control::ControlAddress& address, int index, juce::Component* parent,
                                                       control::LiveMappingQuestion ask)
{
    startLearner (inputSet->makeMapping (address), index, std::move (ask));
    return learner->createWindow (parent);
}

void MidiControllerMapping::beginLearningOn (const control::ControlAddress& address, const juce::String& hint)
{
    const auto entry = inputSet->makeMapping (address);

    // A group command is only learnt in its window.
    if (entry.hasPresetText (centre))
        return;

    startLearner (entry, -1, control::askInAlertWindow);
    learningFromSkin = true;
    // The name must be known before the engine starts, as the preset is looked for by it once an
    // event is learnt.
    singleLearner->setMappingName (hint);
    singleLearner->startLearning();
}

void MidiControllerMapping::endLearning()
{
    if (learner == nullptr)
        return;

    // Done while the learner is still whole, since reassign reads the learnt event and the target
    // from its engine.
    if (learningFromSkin && singleLearner != nullptr)
        singleLearner->reassign();

    if (modifierLearning)
        queue->getModifierDecorator().enable();

    learner->getOutputPin()->disconnect (learnerTarget);
    queue->getOutputPin().disconnect (learner->getInputPin());
    queue->getOutputPin().connect (inputSet->getInput ("input"));
    // The window goes while its learner lives, and the plain pointer is cleared before the
    // references that keep the learner are let go.
    learner->deleteWindow();
    learner = nullptr;
    learnerTarget = nullptr;
    learningFromSkin = modifierLearning = false;
    singleLearner = nullptr;
    sequenceLearner = nullptr;
}

void MidiControllerMapping::learn (const control::ControlAddress& address, int index, juce::Component* parent)
{
    auto* window = beginLearning (address, index, parent);
    window->setVisible (true);
    window->toFront (true);
    // Blocks until the window is dismissed, while messages still run and events can be learnt. The
    // window belongs to the learner, so it must not be used after endLearning.
    window->runModalLoop();
    endLearning();
}

} // namespace midi
