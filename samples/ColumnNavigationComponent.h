#pragma once

#include "base/vice/SlidingPanelComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace samples
{

/** A drill-down browser of the skin: one list per level, either sliding one at a time under a title
    bar with a back button ("slider") or side by side ("columns"). The skin builds it from an element
    whose "param" children choose the style and whose "navigationStep" children describe the levels;
    the derived browsers know what a level lists. Message thread. */
class ColumnNavigationComponent : public juce::Component,
                                  private vice::SlidingPanelComponent::Listener
{
public:
    enum DisplayStyle
    {
        slider = 0,
        columns = 1
    };

    /** What the skin's style of the element says of the browser. */
    struct ElementStyle
    {
        std::optional<juce::Colour> backgroundColour;
        /** The skin's image file of the back button ("button-normal"). */
        juce::String backButtonImage;
    };

    /** The parameters of one "navigationStep": its "param" values by name and its row template. */
    struct StepElement
    {
        juce::StringPairArray params { false };
        /** The "text" of the "includeWildcardEntry" param: the text of the row that stands for all. */
        juce::String wildcardText;
        juce::String cellTemplate;
    };

    ~ColumnNavigationComponent() override;

    /** The tag of the skin element it is made from. */
    virtual juce::String getTagName() const = 0;
    /** Initialises it from its skin element, once, right after it was made. */
    void applySkinElement (const juce::XmlElement& element, const ElementStyle& style);

    int getDisplayStyle() const noexcept { return displayStyle; }
    int getCurrentStep() const noexcept { return currentStep; }
    vice::SlidingPanelComponent* getPanel() const noexcept { return panel.get(); }

    /** Shows the step's list (slides to it in the slider style). */
    virtual void showStep (int index);

    void resized() override;

protected:
    ColumnNavigationComponent() = default;

    virtual void prepareForSkinElement() {}
    virtual void addStepFromElement (const StepElement& step) = 0;
    virtual void applyAccessoryElement (const juce::XmlElement&) {}
    virtual void configurePanel (vice::SlidingPanelComponent&) {}
    virtual int getNumSteps() const = 0;
    virtual juce::Component* getStepList (int index) const = 0;

    /** Adds a step's list: as a titled panel in the slider style, else as a column. */
    void showStepList (juce::Component& list, const juce::String& title);
    /** A panel's title, in the slider style. */
    void setPanelTitle (int index, const juce::String& title);
    /** The derived browser's destructor deletes the panel before its steps. */
    void deletePanel() { panel.reset(); }

    int currentStep = 0;

private:
    void slidingPanelChanged (int index) override { currentStep = index; }
    void makePanel (const ElementStyle& style);
    static StepElement readStep (const juce::XmlElement& step);

    /** The skin's colours for this browser's lists alone: the program's default look stays as it is. */
    juce::LookAndFeel_V4 lookAndFeel;
    std::unique_ptr<vice::SlidingPanelComponent> panel;
    int displayStyle = columns;

    JUCE_DECLARE_NON_COPYABLE (ColumnNavigationComponent)
};

} // namespace samples
