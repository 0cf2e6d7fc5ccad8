#pragma once

#include "mapping/control/ControllerMappingBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

class ControllerToolbar;

/** A button of the controller toolbar: it follows the edited mapping's controller and acts on it
    and the toolbar's list. Starts disabled. Message thread. */
class ControllerToolbarButton : public ControllerMappingListener, public juce::TextButton
{
public:
    ControllerToolbarButton (const juce::String& text, ControllerToolbar& owner, const juce::String& tooltip);
    ~ControllerToolbarButton() override;

    void setMapping (core::Ref<ControllerMappingBase> newMapping);
    void controllerChanged (ControllerMappingBase*, core::Ref<Controller>) override { refresh(); }

protected:
    virtual void perform (core::Ref<Controller> controller, ControllerListBase& list) = 0;
    /** The enabled state for the mapping's controller: a user controller is one present and not built in. */
    virtual void update (const core::Ref<Controller>& controller, bool controllerPresent, bool isUserController) = 0;

    ControllerToolbar& toolbar;
    core::Ref<ControllerMappingBase> mapping;

    /** Offers the new controller's information for editing and takes it when confirmed. */
    void editNewInfo (Controller& controller, juce::Component* owner);
    /** The list takes the new controller and the mapping attaches it. */
    void addAndAttach (const core::Ref<Controller>& controller, ControllerListBase& list);

private:
    void clicked() override;
    void refresh();
};

} // namespace control
