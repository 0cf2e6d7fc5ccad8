/*
 * Creates a controller of the edited mapping's kind with default information and no mappings of
 * its own to copy.
 */
#include "mapping/control/ControllerToolbarAddButton.h"

#include "mapping/control/ControllerFactory.h"
#include "mapping/control/ControllerToolbar.h"

namespace control
{

ControllerToolbarAddButton::ControllerToolbarAddButton (ControllerToolbar& owner) : ControllerToolbarButton ("+", owner, "Add Controller Mappings")
{
}

void ControllerToolbarAddButton::perform (core::Ref<Controller>, ControllerListBase& list)
{
    if (mapping == nullptr)
        return;

    ControllerInfo info;
    info.setDefaults();
    const auto controller = ControllerFactory::getInstance()->createController (mapping->getKind(), info, nullptr);

    if (controller == nullptr)
        return;

    // It is listed and attached before the window opens, so cancelling the window keeps it with
    // the default information.
    addAndAttach (controller, list);
    editNewInfo (*controller, toolbar.getParentComponent());
}

} // namespace control
