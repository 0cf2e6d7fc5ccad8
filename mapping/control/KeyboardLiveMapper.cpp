/*
 * Passes key events through a learning engine on their way from input to output. The engine's
 * change messages refresh the text of the window, if there is one, with the key captured so far.
 * Learning can start with a window or without.
 */
#include "mapping/control/KeyboardLiveMapper.h"

#include "control/ControlCenter.h"
#include "mapping/control/KeyboardPresetRegistry.h"

namespace control
{

KeyboardLiveMapper::KeyboardLiveMapper (KeyboardEventMappingSet& keyboardSet, const EventMapping& entry, int eventIndex, LiveMappingQuestion ask)
    : set (keyboardSet),
      presetList (std::make_unique<KeyboardPresetListModel> (keyboardSet.getControlCenter(), entry)),
      adapter (std::make_unique<KeyboardSingleEventLiveMappingEngineAdapter> (*presetList)),
      engine (std::make_unique<SingleEventLiveMappingEngine> (*adapter, keyboardSet, entry, eventIndex, std::move (ask)))
{
    addInput ("input", input, {});
    addOutput ("output", output);
    engine->addChangeListener (this);
}

KeyboardLiveMapper::~KeyboardLiveMapper()
{
    // The window was built on the engine and the preset list, the engine on the adapter and the
    // adapter on the list, so users go before what they use. Resetting them here also puts the
    // registry's clearing after all four are gone.
    window = nullptr;
    engine->removeChangeListener (this);
    engine = nullptr;
    adapter = nullptr;
    presetList = nullptr;

    if (auto* registry = KeyboardPresetRegistry::getInstance())
        registry->clearOptionEditors();
}

void KeyboardLiveMapper::process (mapping::ChipPin* changed)
{
    if (changed != input)
        return;

    const auto event = input->get();
    // The engine handles the key before anything connected to output receives it.
    engine->onEvent (event);
    output->set (event);
}

void KeyboardLiveMapper::setMappingName (const juce::String& hint)
{
    if (hint.isEmpty())
        return;

    adapter->setPreferredPreset (hint);
    engine->setName (hint);
}

juce::String KeyboardLiveMapper::getWindowMessage() const
{
    // Null for no candidate and for one that is not a keyboard event; both show the request.
    const auto* captured = dynamic_cast<const KeyboardEvent*> (engine->getCandidate());
    return captured != nullptr ? juce::translate ("Keyboard event") + juce::translate (":") + " " + captured->getDescription()
                               : juce::translate ("Please press a key combination") + "...";
}

void KeyboardLiveMapper::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (window != nullptr)
        window->setMessage (getWindowMessage());
}

juce::Component* KeyboardLiveMapper::createWindow (juce::Component* parent)
{
    auto& centre = set.getControlCenter();
    const auto& target = engine->getTarget();
    const auto title = juce::translate ("Keyboard control mapping for") + " \"" + target.getName (centre) + "\"";
    DeviceChoiceList devices;

    if (const auto* command = target.getFirstCommand())
        centre.getDeviceChoices (command->getAddress(), devices);

    window = std::make_unique<KeyboardSingleEventMappingWindow> (*engine, *presetList, title, getWindowMessage(), devices);
    showWindow (*window, parent);
    // Started last, so that the engine's first change already finds a window to update.
    engine->start();
    return window.get();
}

} // namespace control
