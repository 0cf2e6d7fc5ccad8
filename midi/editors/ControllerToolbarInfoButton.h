#pragma once

#include "mapping/control/ControllerToolbarButton.h"

namespace control
{

/** "i": edits the information (model, manufacturer, version, publisher, icon) of a user controller. */
class ControllerToolbarInfoButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarInfoButton (ControllerToolbar& owner)
        : ControllerToolbarButton ("i", owner, juce::translate ("Edit Controller Info"))
    {
    }

protected:
    void onClick (core::Ref<Controller> controller, ControllerListBase&) override
    {
        if (controller != nullptr && ! controller->isBuiltin())
            editNewInfo (*controller, this);
    }

    void updateState (const core::Ref<Controller>&, bool, bool editable) override { setEnabled (editable); }
};

} // namespace control
