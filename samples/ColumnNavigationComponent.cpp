/*
 * Builds a multi-step browser from a skin's XML element and lays its step lists out either inside
 * one sliding panel or side by side as equal columns. Whether panel exists decides the layout:
 * with it, lists become titled pages and showStep slides to one; without it, lists are direct
 * children. applySkinElement drives the setup, and resized must run again whenever the panel is
 * made.
 */
#include "samples/ColumnNavigationComponent.h"

#include "samples/BrowserSkin.h"
#include "services/features/Features.h"

#include <cmath>

namespace samples
{

ColumnNavigationComponent::~ColumnNavigationComponent()
{
    // The look and feel is a member, so the component must let go of it before it is destroyed.
    setLookAndFeel (nullptr);
}

void ColumnNavigationComponent::applySkinElement (const juce::XmlElement& element, const ElementStyle& style)
{
    prepareForSkinElement();

    if (style.backgroundColour.has_value())
    {
        // Set in both places: the component's own colour is not inherited by children, but they do
        // find the look and feel through their parent.
        setColour (juce::ListBox::backgroundColourId, *style.backgroundColour);
        lookAndFeel.setColour (juce::ListBox::backgroundColourId, *style.backgroundColour);
        setLookAndFeel (&lookAndFeel);
    }

    // Children are handled in document order, and showStepList looks at panel at the moment it is
    // called.
    for (auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("param") && child->getStringAttribute ("name") == "displayStyle")
        {
            const auto value = child->getStringAttribute ("value");
            if (value == "slider")
                makePanel (style);
            else if (value == "columns")
                displayStyle = columns;
        }
        else if (child->hasTagName ("accessoryComponent"))
        {
            applyAccessoryElement (*child);
        }
        else if (child->hasTagName ("navigationStep"))
        {
            addStepFromElement (readStep (*child));
        }
    }
}

ColumnNavigationComponent::StepElement ColumnNavigationComponent::readStep (const juce::XmlElement& step)
{
    StepElement result;

    for (auto* param : step.getChildWithTagNameIterator ("param"))
    {
        const auto feature = param->getStringAttribute ("feature");

        // A parameter of a disabled feature is skipped whole, so of several with one name the last
        // enabled one wins.
        if (feature.isNotEmpty() && ! program::Features::getGlobal().isEnabled (feature))
            continue;

        const auto name = param->getStringAttribute ("name");
        result.params.set (name, param->getStringAttribute ("value"));

        if (name == "includeWildcardEntry")
            result.wildcardText = param->getStringAttribute ("text");
    }

    if (auto* cellTemplate = step.getChildByName ("cellTemplate"))
        if (auto* root = cellTemplate->getFirstChildElement(); root != nullptr && ! root->isTextElement())
            result.cellTemplate = root->toString();

    return result;
}

void ColumnNavigationComponent::makePanel (const ElementStyle& style)
{
    displayStyle = slider;
    panel.reset();
    panel = std::make_unique<vice::SlidingPanelComponent> (vice::SlidingPanelComponent::titledHeader);
    panel->setAnimationDuration (200);
    panel->addListener (this);

    auto back = std::make_unique<juce::DrawableButton> ("Previous", juce::DrawableButton::ImageFitted);
    // The button keeps its own copies of the drawable, so this one may go at the end of the scope.
    if (auto* skin = getBrowserSkin())
        if (auto image = skin->getDrawable (style.backButtonImage))
            back->setImages (image.get());
    panel->setBackButton (std::move (back));
    panel->setTitleFont (juce::Font (20.0f, juce::Font::plain));
    configurePanel (*panel);
    addAndMakeVisible (*panel);
    // The component may already have its final size, in which case no resize would follow to place
    // the panel.
    resized();
}

void ColumnNavigationComponent::showStepList (juce::Component& list, const juce::String& title)
{
    if (panel != nullptr)
    {
        // Panels are found by name: steps of the same title would otherwise share one.
        const auto index = panel->addPanel ("step " + juce::String (getNumSteps()), &list, false);
        panel->setPanelTitle (index, title);
    }
    else
    {
        addAndMakeVisible (list);
    }
}

void ColumnNavigationComponent::setPanelTitle (int index, const juce::String& title)
{
    if (panel != nullptr)
        panel->setPanelTitle (index, title);
}

void ColumnNavigationComponent::showStep (int index)
{
    if (index == currentStep)
        return;

    // Recorded before the panel moves, so a nested call for the same index returns at once.
    currentStep = index;

    if (panel != nullptr)
        panel->showPanel (index);
}

void ColumnNavigationComponent::resized()
{
    if (panel != nullptr)
    {
        panel->setBounds (getLocalBounds());
        return;
    }

    const auto n = getNumSteps();

    if (n == 0)
        return;

    // The nearest whole width, a half going to the even one.
    const auto width = static_cast<int> (std::nearbyint (static_cast<double> (getWidth()) / n));

    // 200 pixels over 3 steps give width 67, with lists at 0, 67 and 134, the last ending at 201;
    // 100 pixels give 33 and leave one spare. A null list leaves its column empty.
    for (int i = 0; i < n; ++i)
        if (auto* list = getStepList (i))
            list->setBounds (i * width, 0, width, getHeight());
}

} // namespace samples
