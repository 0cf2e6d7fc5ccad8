#pragma once

#include "mapping/control/ControllerToolbarButton.h"

namespace control
{

/** "-": deletes the attached custom controller's file and takes it out of the list; the mapping
    attaches the first controller left. */
class ControllerToolbarRemoveButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarRemoveButton (ControllerToolbar& owner);

protected:
    void onClick (core::Ref<Controller> controller, ControllerListBase& list) override;
    void updateState (const core::Ref<Controller>&, bool, bool editable) override { setEnabled (editable); }
};

} // namespace control
