#include "lube/ui/ComponentSlot.h"

namespace lube
{

ComponentSlot::ComponentSlot (const juce::String& name) : ComponentBox (0.0f)
{
    setName (name);
}

void ComponentSlot::setContent (juce::Component* component)
{
    auto* previous = getContent();

    if (component == previous)
        return;

    if (previous != nullptr)
    {
        removeChildComponent (previous);
        delete previous;
    }

    if (component != nullptr)
        addAndMakeVisible (component);
}

juce::Component* ComponentSlot::releaseContent()
{
    auto* content = getContent();

    if (content != nullptr)
        removeChildComponent (content);

    return content;
}

void ComponentSlot::paintPlaceholder (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawRect (getLocalBounds(), 1);
}

void ComponentSlot::layout()
{
    if (auto* content = getContent())
        content->setBounds (getLocalBounds());
}

void ComponentSlot::paint (juce::Graphics& g)
{
    if (getNumChildComponents() == 0)
        paintPlaceholder (g);
}

} // namespace lube
