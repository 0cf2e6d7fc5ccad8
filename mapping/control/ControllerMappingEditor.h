#pragma once

#include "mapping/control/ControllersEditor.h"
#include "mapping/control/EventMappingEditor.h"

namespace control
{

/** The controller editor: the controllers of the mapping's kind with their toolbar, beside the
    mapping's entries. Choosing a controller in the list attaches it to the mapping. Message thread. */
class ControllerMappingEditor : public juce::Component, public ControllerMappingListener, private juce::ChangeListener
{
public:
    explicit ControllerMappingEditor (ControllerListBase& list);
    ~ControllerMappingEditor() override;

    bool setObject (core::Ref<ControllerMappingBase> mapping);
    void clearObject() { setObject ({}); }

    void controllerChanged (ControllerMappingBase*, core::Ref<Controller> controller) override;
    void resized() override;

    ControllersEditor& getControllersEditor() noexcept { return controllersEditor; }
    EventMappingEditor& getEntryEditor() noexcept { return entryEditor; }

private:
    core::Ref<ControllerMappingBase> mapping;
    EventMappingEditor entryEditor;
    juce::GroupComponent mappingsFrame { "Mappings", juce::translate ("Mappings") };
    ControllersEditor controllersEditor;
    juce::GroupComponent controllerFrame { "Controller", juce::translate ("Controller") };

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
};

} // namespace control
