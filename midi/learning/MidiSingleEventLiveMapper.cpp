/*
 * Gives an incoming event first to the learning engine and then to the output pin. An event on the
 * message thread goes straight through pass; one from another thread waits in handedOver until
 * handleAsyncUpdate passes it on. Changes in the engine refresh the window's message, and a newly
 * chosen preset gets its option editors made here. createWindow starts the engine itself, whereas
 * learning without a window takes setMappingName, then startLearning, and at the end reassign
 * while the engine still holds the learnt event.
 */
#include "midi/learning/MidiSingleEventLiveMapper.h"

#include "control/ControlCenter.h"
#include "control/DeviceChoiceList.h"
#include "midi/event/MidiEventText.h"

namespace midi
{

MidiSingleEventLiveMapper::MidiSingleEventLiveMapper (MidiEventMappingSet& inputSet, const control::EventMapping& entry, int index,
                                                      control::LiveMappingQuestion ask,
                                                      const control::PresetRegistry<MidiMappingPreset>* registry)
    : set (inputSet),
      presetList (std::make_unique<MidiPresetListModel> (inputSet.getControlCenter(), entry, registry)),
      adapter (std::make_unique<MidiSingleEventLiveMappingEngineAdapter> (*presetList)),
      engine (std::make_unique<control::SingleEventLiveMappingEngine> (*adapter, inputSet, entry, index, std::move (ask)))
{
    addInput ("input", input, {});
    addOutput ("output", output);
    presetList->addListener (this);
    engine->addChangeListener (this);
}

MidiSingleEventLiveMapper::~MidiSingleEventLiveMapper()
{
    // A hand-over still waiting would run pass on an engine that is gone, so it is cancelled
    // first. The rest goes in reverse of its making: the window refers to the engine and the list,
    // the engine to the adapter, the adapter to the list.
    cancelPendingUpdate();
    window = nullptr;
    presetList->removeListener (this);
    engine->removeChangeListener (this);
    engine = nullptr;
    adapter = nullptr;
    presetList = nullptr;
}

void MidiSingleEventLiveMapper::process (mapping::ChipPin* changed)
{
    if (changed != input)
        return;

    if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // The set the events go on to belongs to the message thread too: they all go over, in order.
        const juce::ScopedLock lock (handOverLock);
        handedOver.push_back (input->get());
        // Several triggers before the message thread gets round to it end in one call, which is
        // why the events are kept in a list: three quick events give one handleAsyncUpdate that
        // passes on all three.
        triggerAsyncUpdate();
        return;
    }

    pass (input->get());
}

void MidiSingleEventLiveMapper::pass (const MidiEvent& event)
{
    // The engine comes first, so that a mapping it makes for this event is in place when the same
    // event goes on through the output.
    engine->onEvent (event);
    output->set (event);
}

void MidiSingleEventLiveMapper::handleAsyncUpdate()
{
    std::vector<MidiEvent> events;

    {
        const juce::ScopedLock lock (handOverLock);
        // Swapping keeps the lock short: the events run without it, and one handed over meanwhile
        // waits in the emptied list for the next call.
        events.swap (handedOver);
    }

    for (const auto& event : events)
        pass (event);
}

juce::String MidiSingleEventLiveMapper::getWindowMessage() const
{
    const auto* learnt = dynamic_cast<const MidiEvent*> (engine->getCandidate());
    return learnt != nullptr ? juce::translate ("MIDI event") + juce::translate (":") + " " + describeEvent (*learnt, true)
                             : juce::translate ("Please move a MIDI control") + "...";
}

void MidiSingleEventLiveMapper::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (window != nullptr)
        window->setMessage (getWindowMessage());
}

void MidiSingleEventLiveMapper::presetChanged (mapping::MappingPreset* preset)
{
    // The options of the chosen preset are made before anyone reads them, so that the mapping
    // takes the editors' values; the window, when there is one, shows them.
    for (int i = 0; preset != nullptr && i < preset->getNumOptions(); ++i)
        preset->getOrCreateOptionEditor (i);

    if (window == nullptr)
        engine->optionsChanged();
}

void MidiSingleEventLiveMapper::setMappingName (const juce::String& hint)
{
    // An empty hint leaves the adapter without a preset name, so hasPreferredPreset answers false.
    if (hint.isEmpty())
        return;

    adapter->setPresetName (hint);
    engine->setName (hint);
}

void MidiSingleEventLiveMapper::reassign()
{
    // Only an event the set kept for the target is taken from the other commands.
    const auto* learnt = engine->getLearnt();

    if (learnt == nullptr)
        return;

    std::vector<std::pair<control::EventMapping, int>> found;
    set.findMappingsOfEvent (*learnt, found);
    const auto& target = engine->getTarget();

    // Removed from the highest index down, so that the indexes left stay right.
    std::sort (found.begin(), found.end(), [] (const auto& a, const auto& b) { return a.second > b.second; });

    // Neither entry sorting before the other means the same commands, so the mappings of the
    // target itself are kept.
    for (const auto& [entry, index] : found)
        if (control::EventMapping::lessByCommands (entry, target) || control::EventMapping::lessByCommands (target, entry))
            set.removeMapping (entry, index);
}

juce::Component* MidiSingleEventLiveMapper::createWindow (juce::Component* parent)
{
    auto& centre = set.getControlCenter();
    const auto& target = engine->getTarget();
    const auto title = juce::translate ("MIDI control mapping for") + " \"" + target.getName (centre) + "\"";
    control::DeviceChoiceList devices;

    if (const auto* command = target.getFirstCommand())
        centre.getDeviceChoices (command->getAddress(), devices);

    window = std::make_unique<MidiLiveSingleEventMappingWindow> (*engine, *presetList, title, getWindowMessage(), devices);
    showWindow (*window, parent);
    // Started last, so that the window is there to show the message of the first event learnt.
    engine->start();
    return window.get();
}

} // namespace midi
