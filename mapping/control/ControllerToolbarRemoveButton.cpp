#include "mapping/control/ControllerToolbarRemoveButton.h"

#include "mapping/control/ControllerFactory.h"

namespace control
{

ControllerToolbarRemoveButton::ControllerToolbarRemoveButton (ControllerToolbar& owner)
    : ControllerToolbarButton ("-", owner, juce::translate ("Remove Controller Mappings"))
{
}

void ControllerToolbarRemoveButton::onClick (core::Ref<Controller> controller, ControllerListBase& list)
{
    if (controller == nullptr || controller->isBuiltin())
        return;

    // A file that stays is said, and the controller still leaves the list.
    if (! ControllerFactory::getInstance()->deleteControllerFile (*controller))
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, juce::translate ("Remove Controller"),
                                                juce::translate ("The mapping file could not be deleted:") + "\n"
                                                    + controller->getDocument().getFile().getFullPathName());

    list.remove (controller.get());

    if (mapping != nullptr)
        mapping->setController (list.getController (0));
}

} // namespace control
