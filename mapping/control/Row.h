#pragma once

#include "mapping/control/Controller.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** One row of the controller list: the controller's icon and badge with its model, manufacturer
    and version. Clicks go through to the list, which selects the row. Message thread. */
class Row : public juce::Component
{
public:
    Row();

    void setController (core::Ref<Controller> newController);
    void setSelected (bool shouldBeSelected);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    core::Ref<Controller> controller;
    bool selected = false;
    juce::Label model { "ControllerModel" }, manufacturer { "ControllerManufacturer" }, version { "ControllerVersion" };
};

} // namespace control
