#pragma once

#include "maquillage/widgets/StylableImageButtonComponent.h"

namespace maquillage
{

/** The roads from an image button's values to the control centre that the action manager, which
    knows buttons only as toolkit buttons, leaves to the widget: a click on an Integer, Normal, Real
    or String control sends the button's value or step, and a new selection runs the element's
    value scripts and sends the selected value. Trigger and Logic clicks stay the manager's.
    Message thread only. */
class ImageButtonActions : public juce::Button::Listener, public StylableImageButtonComponent::Listener
{
public:
    /** The one instance; it acts through the process-wide action manager of the moment. */
    static ImageButtonActions& getInstance();

    void buttonClicked (juce::Button* button) override;
    void buttonValueChanged (StylableImageButtonComponent* button) override;
};

} // namespace maquillage
