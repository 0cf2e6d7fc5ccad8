/*
 * Creates the camera chooser for the value, with that component's default device folder.
 */
#include "services/settings/CameraPropertyEditor.h"

#include "services/settings/CameraPreviewEditorComponent.h"

namespace settings
{

std::unique_ptr<juce::Component> CameraPropertyEditor::createComponent (PropertyValue& value) const
{
    return std::make_unique<CameraPreviewEditorComponent> (value);
}

} // namespace settings
