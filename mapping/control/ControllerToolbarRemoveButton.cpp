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
    if (controller == nullptr || controller->isBuiltin() || ! ControllerFactory::getInstance()->deleteControllerFile (*controller))
        return;

    list.remove (controller.get());

    if (mapping != nullptr)
        mapping->setController (list.getController (0));
}

} // namespace control
