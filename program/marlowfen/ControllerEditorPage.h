#pragma once

#include "mapping/control/ControllersEditor.h"
#include "midi/editors/EventMappingTreeEditor.h"

namespace marlowfen_program
{

/** A controller mapping as the preferences edit it: on the left the controllers of its kind with
    their search field and toolbar, on the right the tree of the commands the attached controller
    maps, where each command's mappings are learnt, changed and removed. Choosing a controller in the
    list attaches it to the mapping at once.

    The mapping layer's own editor shows the entries as a plain list: the tree and the information
    dialog come from the editors above it, so the program puts them together here. Message thread. */
class ControllerEditorPage : public juce::Component, private control::ControllerMappingListener, private juce::ChangeListener
{
public:
    using LiveMappingStarter = control::EventMappingTreeEditor::LiveMappingStarter;

    /** The list outlives the page. */
    explicit ControllerEditorPage (control::ControllerListBase& list);
    ~ControllerEditorPage() override;

    /** Shows the mapping (null: none); learning a command runs the starter. */
    void edit (core::Ref<control::ControllerMappingBase> mapping, LiveMappingStarter learn);

    control::ControllersEditor& getControllersEditor() noexcept { return controllers; }
    control::EventMappingTreeEditor& getMappingsEditor() noexcept { return mappings; }

    void resized() override;

private:
    core::Ref<control::ControllerMappingBase> mapping;
    juce::GroupComponent controllerFrame { "Controller", juce::translate ("Controller") };
    juce::GroupComponent mappingsFrame { "Mappings", juce::translate ("Mappings") };
    control::ControllersEditor controllers;
    control::EventMappingTreeEditor mappings;

    void controllerChanged (control::ControllerMappingBase*, core::Ref<control::Controller> controller) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
};

} // namespace marlowfen_program
