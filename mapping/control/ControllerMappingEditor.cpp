/*
 * Keeps the list selection and the mapping's controller equal in both directions. A choice in the
 * list box goes to the mapping through changeListenerCallback, and a controller attached elsewhere
 * comes back through controllerChanged, which selects it and hands the mapping to the entry editor
 * again. The round ends because the mapping ignores a controller it already has.
 */
#include "mapping/control/ControllerMappingEditor.h"

namespace control
{

ControllerMappingEditor::ControllerMappingEditor (ControllerListBase& list) : controllersEditor (list)
{
    // The frames are added first and so lie behind the editors placed inside them.
    for (auto* child : std::initializer_list<juce::Component*> { &controllerFrame, &mappingsFrame, &controllersEditor, &entryEditor })
        addAndMakeVisible (child);

    controllersEditor.getListBox().addChangeListener (this);
}

ControllerMappingEditor::~ControllerMappingEditor()
{
    controllersEditor.getListBox().removeChangeListener (this);
    clearObject();
}

bool ControllerMappingEditor::setObject (core::Ref<ControllerMappingBase> newMapping)
{
    if (mapping != nullptr)
        mapping->removeListener (this);

    mapping = std::move (newMapping);

    if (mapping != nullptr)
    {
        controllersEditor.getListBox().selectController (mapping->getController().get());
        mapping->addListener (this);
    }

    entryEditor.setMapping (mapping);
    controllersEditor.getToolbar().setControllerMapping (mapping);
    return true;
}

void ControllerMappingEditor::controllerChanged (ControllerMappingBase*, core::Ref<Controller> controller)
{
    controllersEditor.getListBox().selectController (controller.get());
    entryEditor.setMapping (mapping);
}

void ControllerMappingEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (mapping == nullptr)
        return;

    // The tag is set first, so that listeners told by setController already find the new one.
    mapping->setTag (controllersEditor.getModel().getTagValue());
    mapping->setController (controllersEditor.getListBox().getSelectedController());
}

void ControllerMappingEditor::resized()
{
    // At 800 by 600 the left frame is 280 wide and its editor 264 by 568; the right frame gets 520
    // and its editor 504 by 568.
    auto area = getLocalBounds();
    controllerFrame.setBounds (area.removeFromLeft (280));
    mappingsFrame.setBounds (area);
    controllersEditor.setBounds (controllerFrame.getBounds().reduced (8, 16));
    entryEditor.setBounds (mappingsFrame.getBounds().reduced (8, 16));
}

} // namespace control
