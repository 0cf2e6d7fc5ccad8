#pragma once

#include "base/core/Notifier.h"
#include "control/ControllerMapping.h"
#include "mapping/EventMappingSet.h"
#include "mapping/OutputMappingSet.h"
#include "mapping/control/Controller.h"
#include "mapping/control/ControllerListBase.h"
#include "mapping/control/ControllerMappingListener.h"

#include <memory>

namespace control
{

/** Binds one input device to the engine: its input set turns the device's events into commands and
    its output set (none for the keyboard) turns states into device output. Attaching a controller
    reads the controller's mapping sets; every later change of the input set is written back to the
    controller's document, which saves itself. Message thread. */
class ControllerMappingBase : public ControllerMapping, public EventMappingSetListener, private juce::AsyncUpdater
{
public:
    /** Takes both sets (the output set may be null). */
    ControllerMappingBase (core::Ref<EventMappingSet> inputSet, core::Ref<OutputMappingSet> outputSet);
    ~ControllerMappingBase() override;

    core::Ref<Controller> getController() const { return controller; }
    void setController (core::Ref<Controller> newController);

    EventMappingSet& getEventMappingSet() const noexcept { return *input; }
    OutputMappingSet* getOutputMappingSet() const noexcept { return output.get(); }

    /** Reads the entries whose controls were not known when they were read. */
    void resolvePendingMappings();

    int getTag() const noexcept { return tag; }
    void setTag (int value) noexcept { tag = value; }

    /** The list a built-in controller's copy joins when a change must be kept (see keepChanges). */
    void setControllerList (ControllerListBase* list) noexcept { controllerList = list; }
    /** The list the mapping's controllers come from; null when none was given. */
    ControllerListBase* getControllerList() const noexcept { return controllerList; }

    void addListener (ControllerMappingListener* listener, bool atFront = false) { listeners.addListener (listener, atFront); }
    void removeListener (ControllerMappingListener* listener) { listeners.removeListener (listener); }

    juce::Array<juce::KeyPress> getKeyPressesFor (const ControlAddress& address) const override;

    void mappingsChanged (EventMappingSet* set) override;
    /** Writes the sets back into the controller's document now rather than on the next message. */
    void writeBackNow();

    /** Before the user changes the mappings of a built-in (read-only) controller: a custom copy is
        made, listed and attached, so that the change is saved and found after a restart. */
    void keepChanges();

    /** Before learning: a mapping without a controller gets a new custom one, and a built-in
        controller is replaced by its custom copy, so that what is learnt is saved. */
    void makeEditable();

protected:
    /** Run before the listeners hear of a new controller. */
    virtual void controllerAttached() {}

private:
    using Changed = core::UnaryNotification<ControllerMappingBase, ControllerMappingListener, core::Ref<Controller>,
                                            &ControllerMappingListener::controllerChanged>;

    core::Ref<Controller> controller;
    const core::Ref<EventMappingSet> input;
    const core::Ref<OutputMappingSet> output;
    ControllerListBase* controllerList = nullptr;
    int tag = 0;
    core::Notifier<ControllerMappingBase, ControllerMappingListener> listeners;

    void handleAsyncUpdate() override { writeBackNow(); }
    void notifyControllerChanged();
    void listAndAttach (const core::Ref<Controller>& newController);
};

} // namespace control
