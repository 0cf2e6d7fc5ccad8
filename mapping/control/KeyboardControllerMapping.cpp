/*
 * Switches the route of key events between playing and learning. Normally the pool's output pin
 * feeds the mapping set; startLiveMapper connects the pool to a live mapper instead, and
 * endLearning restores the direct route. Both ways to begin learning share that start and differ
 * in the component whose keys they listen to, which keySource remembers.
 */
#include "mapping/control/KeyboardControllerMapping.h"

#include "control/ControlCenter.h"

namespace control
{

KeyboardControllerMapping::KeyboardControllerMapping (ControlCenter& centre, const KeyState& keys)
    : ControllerMappingBase (core::Ref<EventMappingSet> (new KeyboardEventMappingSet (centre)), {}),
      set (static_cast<KeyboardEventMappingSet*> (&getEventMappingSet())),
      pool (new KeyboardEventPool (keys))
{
    pool->getOutputPin()->connect (set->getInputPin());
}

KeyboardControllerMapping::~KeyboardControllerMapping()
{
    // Ending a running learning reconnects the pool to the set, so the disconnection below applies
    // in either state.
    endLearning();
    pool->getOutputPin()->disconnect (set->getInputPin());
}

juce::Array<juce::KeyPress> KeyboardControllerMapping::getKeyPressesFor (const ControlAddress& address) const
{
    return set->getCircuit().getKeyPressesFor (address);
}

juce::Component* KeyboardControllerMapping::beginLearning (const ControlAddress& address, int eventIndex, juce::Component* parentComponent,
                                                           LiveMappingQuestion ask)
{
    startLiveMapper (address, eventIndex, std::move (ask));
    keySource = liveMapper->createWindow (parentComponent);
    keySource->addKeyListener (pool.get());
    return keySource;
}

void KeyboardControllerMapping::beginLearningOn (const ControlAddress& address, juce::Component& component, const juce::String& hint)
{
    startLiveMapper (address, -1, askInAlertWindow);
    liveMapper->setMappingName (hint);
    liveMapper->startLearning();
    keySource = &component;
    component.addKeyListener (pool.get());
}

void KeyboardControllerMapping::startLiveMapper (const ControlAddress& address, int eventIndex, LiveMappingQuestion ask)
{
    // An earlier learning must end first, or its mapper would stay connected to the pool when the
    // new one replaces it.
    endLearning();
    keepChanges();

    const auto entry = set->makeMapping (address);
    liveMapper = new KeyboardLiveMapper (*set, entry, eventIndex, std::move (ask));
    pool->getOutputPin()->disconnect (set->getInputPin());
    pool->getOutputPin()->connect (liveMapper->getInputPin());
    // With the flag set, the mapper's output also reaches the set. The flag is kept so that
    // endLearning undoes just the connections made here.
    learntKeyDrivesTarget = entry.getTargetFlag (set->getControlCenter());

    if (learntKeyDrivesTarget)
        liveMapper->getOutputPin()->connect (set->getInputPin());
}

void KeyboardControllerMapping::endLearning()
{
    if (liveMapper == nullptr)
        return;

    if (learntKeyDrivesTarget)
        liveMapper->getOutputPin()->disconnect (set->getInputPin());

    pool->getOutputPin()->disconnect (liveMapper->getInputPin());
    pool->getOutputPin()->connect (set->getInputPin());

    // The component may have been deleted meanwhile, which leaves the pointer null. Otherwise the
    // listener comes off before deleteWindow runs.
    if (keySource != nullptr)
        keySource->removeKeyListener (pool.get());

    keySource = nullptr;
    liveMapper->deleteWindow();
    liveMapper = nullptr;
}

void KeyboardControllerMapping::learn (const ControlAddress& address, int eventIndex, juce::Component* parentComponent)
{
    auto* window = beginLearning (address, eventIndex, parentComponent);
    window->setVisible (true);
    window->toFront (true);
    window->grabKeyboardFocus();
    // Blocks until the window's modal state ends; only then is the window taken down.
    window->runModalLoop();
    endLearning();
}

} // namespace control
