#pragma once

#include "mapping/control/ControllerToolbar.h"

namespace control
{

/** The "Controller" column: the list of controllers with the toolbar under it. */
class ControllersEditor : public juce::Component
{
public:
    explicit ControllersEditor (ControllerListBase& list);

    ControllerListBox& getListBox() noexcept { return listBox; }
    ControllerListBoxModel& getModel() noexcept { return model; }
    ControllerToolbar& getToolbar() noexcept { return toolbar; }

    void resized() override;

private:
    ControllerListBoxModel model;
    ControllerListBox listBox;
    ControllerToolbar toolbar;
};

} // namespace control
