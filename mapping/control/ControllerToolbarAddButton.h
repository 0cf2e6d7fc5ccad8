#pragma once

#include "mapping/control/ControllerToolbarButton.h"

namespace control
{

/** "+": a new controller with default information, attached and offered for editing. */
class ControllerToolbarAddButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarAddButton (ControllerToolbar& owner);

protected:
    void onClick (core::Ref<Controller> controller, ControllerListBase& list) override;
};

} // namespace control
