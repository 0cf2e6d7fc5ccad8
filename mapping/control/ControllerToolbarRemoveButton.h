#pragma once

#include "mapping/control/ControllerToolbarButton.h"

namespace control
{

/** "-": once the user agrees, deletes the attached user controller's file and takes it out of the
    list; the mapping attaches the controller that took its place (or the last one). */
class ControllerToolbarRemoveButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarRemoveButton (ControllerToolbar& owner);

protected:
    void perform (core::Ref<Controller> controller, ControllerListBase& list) override;
    void update (const core::Ref<Controller>&, bool, bool isUserController) override { setEnabled (isUserController); }

private:
    void remove (const core::Ref<Controller>& controller, ControllerListBase& list);
};

} // namespace control
