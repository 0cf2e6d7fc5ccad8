#pragma once

#include "mapping/control/ControllerMappingBase.h"
#include "mapping/control/KeyboardEventMappingSet.h"
#include "mapping/control/KeyboardEventPool.h"
#include "mapping/control/KeyboardLiveMapper.h"

namespace control
{

/** The computer keyboard's controller mapping: its event pool, a key listener of the main window,
    feeds the keyboard mapping set. Learning a key for a control runs a keyboard learn window
    modally, the pool feeding the live mapper meanwhile. Message thread. */
class KeyboardControllerMapping : public ControllerMappingBase, public juce::KeyListener
{
public:
    explicit KeyboardControllerMapping (ControlCenter& centre, const KeyState& keys = KeyState::system());
    ~KeyboardControllerMapping() override;

    int getKind() const override { return 0; }
    KeyboardEventPool& getEventPool() const noexcept { return *pool; }
    KeyboardEventMappingSet& getKeyboardSet() const noexcept { return *set; }
    juce::Array<juce::KeyPress> getKeyPressesFor (const ControlAddress& address) const override;

    /** The keys of the window it listens to go to the event pool. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override { return pool->keyPressed (key, origin); }
    bool keyStateChanged (bool isKeyDown, juce::Component* origin) override { return pool->keyStateChanged (isKeyDown, origin); }

    /** Learns a key for the address in a modal learn window over the parent. */
    void learn (const ControlAddress& address, int eventIndex, juce::Component* parentComponent);

    /** The first half of learn: a built-in controller is copied first, the window is made and the
        pool feeds the live mapper. Answers the window (owned by the live mapper). */
    juce::Component* beginLearning (const ControlAddress& address, int eventIndex, juce::Component* parentComponent,
                                    LiveMappingQuestion ask = askInAlertWindow);
    /** Learning started by pointing at a control of the skin: a new key of the address is learnt
        while the component (the learning layer) has the keyboard; its keys go to the live mapper,
        and the mapping is named after the hint, which also names the preferred preset. No window;
        endLearning ends it. A built-in controller is copied first. */
    void beginLearningOn (const ControlAddress& address, juce::Component& component, const juce::String& hint);
    /** The second half: the pool feeds the set again and the live mapper goes. */
    void endLearning();
    KeyboardLiveMapper* getLiveMapper() const noexcept { return liveMapper.get(); }

private:
    const core::Ref<KeyboardEventMappingSet> set;
    const core::Ref<KeyboardEventPool> pool;
    core::Ref<KeyboardLiveMapper> liveMapper;
    // The component whose keys reach the pool while learning: the learn window, or the layer.
    juce::Component::SafePointer<juce::Component> keySource;
    bool learntKeyDrivesTarget = false;

    void startLiveMapper (const ControlAddress& address, int eventIndex, LiveMappingQuestion ask);
};

} // namespace control
