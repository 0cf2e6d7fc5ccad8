#pragma once

#include "mapping/control/ControllerToolbarButton.h"

namespace control
{

/** "i": edits the information (model, manufacturer, version, publisher, icon) of a user controller
    in the list's dialog. */
class ControllerToolbarInfoButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarInfoButton (ControllerToolbar& owner)
        : ControllerToolbarButton ("i", owner, juce::translate ("Edit Controller Info"))
    {
    }

protected:
    void perform (core::Ref<Controller> controller, ControllerListBase& list) override
    {
        if (controller != nullptr && ! controller->isBuiltin())
            list.editInfo (*controller, &getLookAndFeel());
    }

    void update (const core::Ref<Controller>&, bool, bool isUserController) override { setEnabled (isUserController); }
};

} // namespace control
