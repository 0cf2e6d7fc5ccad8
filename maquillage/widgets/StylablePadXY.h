#pragma once

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/layout/StylableGenericComponent.h"
#include "maquillage/widgets/StylableImageButtonComponent.h"

namespace maquillage
{

/** The widget of "pad" elements: a block with a draggable pin whose position is two normal
    values, X from the left and Y from the bottom. The values go out through two invisible
    sliders that the GUI action manager treats as skin sliders (each in a holder carrying one
    output and one input address), only while the user holds the mouse button; incoming states on
    the input addresses move the pin. Values are always finite and within 0..1. Message thread
    only. */
class StylablePadXY : public StylableGenericComponent,
                      public juce::ComponentListener,
                      private LiveInstanceCount<StylablePadXY>
{
public:
    /** The pin: an image button dragged within the pad, keeping a proportion of itself inside. */
    class PadButton : public StylableImageButtonComponent, private LiveInstanceCount<PadButton>
    {
    public:
        PadButton();

        juce::String getTagName() const override { return "pad-pin"; }

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        void resized() override;

        double onScreenMinimumProportion = 0.0;
        StylablePadXY* ownerPad = nullptr;

    private:
        juce::ComponentDragger dragger;
        juce::ComponentBoundsConstrainer constrainer;
    };

    /** An invisible slider of one of the pad's values, as the action manager reads sliders. */
    class ValueSlider : public juce::Slider, public ComponentAdditionalBehaviour
    {
    public:
        ValueSlider();

        juce::String getTagName() const override { return "padValueSlider"; }
        control::ControlValue getControlValue (const control::ControlAddress&) const override;
        void setControlValue (const control::ControlAddress&, const control::ControlValue& value) override;
    };

    StylablePadXY();
    ~StylablePadXY() override;

    juce::String getTagName() const override { return "pad"; }
    bool interceptsMouseClicks() const override { return true; }
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress& address) const override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    void resized() override;

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** Moves the pin to a value (0..1) without sending it; non-finite values are ignored. */
    void placePinX (double proportion);
    void placePinY (double proportion);

    PadButton& getPin() noexcept { return button; }
    /** The pin's layout holder, whose addresses and scripts a press of the pin reports. */
    LayoutComponent& getPinHolder() noexcept { return buttonHolder; }
    const ValueSlider& getXSlider() const noexcept { return xSlider; }
    const ValueSlider& getYSlider() const noexcept { return ySlider; }
    bool hasPin() const noexcept { return button.getParentComponent() != nullptr; }

private:
    struct Span
    {
        int inside, outside; ///< the pin's part kept in, and left out, at either end
    };

    Span spanOf (int pinSize) const;
    void readParams (const juce::XmlElement& element);
    void buildPin (const juce::XmlElement& element, const juce::XmlElement& pinElement, SkinSource* skinSource,
                   GuiActionManager* actionManager);
    void wireSliders (const juce::XmlElement& element, GuiActionManager* actionManager);
    void centrePinOn (juce::Point<int> centre);

    PadButton button;
    LayoutComponentStyle buttonStyle;
    double xProportion = 0.5, yProportion = 0.5;
    double onScreenMinimumProportion = 0.0;
    bool isPlacingButton = false;
    LayoutComponent buttonHolder { nullptr, nullptr, nullptr, false };
    LayoutComponent xHolder { nullptr, nullptr, nullptr, false };
    ValueSlider xSlider;
    LayoutComponent yHolder { nullptr, nullptr, nullptr, false };
    ValueSlider ySlider;
    double defaultX = -1.0, defaultY = -1.0;
};

} // namespace maquillage
