/*
 * Builds the form that edits a copy of a controller's information: a column with one property
 * editor per index and, beside it, the icon editor, all handed the same copy.
 */
#include "midi/editors/ControllerInfoEditor.h"

#include "base/vice/VerticalLayoutManager.h"

namespace control
{

ControllerInfoEditor::ControllerInfoEditor (const ControllerInfo& info) : edited (info)
{
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    auto column = std::make_unique<vice::VerticalLayoutManager>();

    for (int i = 0; i < ControllerInfo::getPropertyCount (true); ++i)
    {
        // The editor gets the member and not the constructor's argument, so the caller's object
        // stays as it was until it asks for the result.
        properties.push_back (std::make_unique<ControllerPropertyEditor> (edited, i));
        addAndMakeVisible (*properties.back());
        column->addComponent (properties.back().get());
    }

    icon = std::make_unique<ControllerIconEditor> (edited);
    addAndMakeVisible (*icon);
    layout.addLayout (std::move (column), 250);
    layout.addComponent (icon.get());
}

} // namespace control
