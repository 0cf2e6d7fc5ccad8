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
    void perform (core::Ref<Controller> controller, ControllerListBase& list) override;
    void update (const core::Ref<Controller>&, bool, bool) override { setEnabled (true); }
};

} // namespace control
