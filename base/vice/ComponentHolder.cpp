/*
 * Swaps a single owned child in and out and stretches it over the holder.
 */
#include "base/vice/ComponentHolder.h"

namespace vice
{

ComponentHolder::~ComponentHolder()
{
    setContent (nullptr);
}

void ComponentHolder::setContent (std::unique_ptr<juce::Component> newContent)
{
    // The old child must leave the hierarchy before the assignment below deletes it.
    if (content != nullptr)
        removeChildComponent (content.get());

    content = std::move (newContent);

    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        // The holder's own size has not changed, so the new child is laid out by hand.
        resized();
    }
}

void ComponentHolder::resized()
{
    if (content != nullptr)
        content->setBounds (getLocalBounds());
}

} // namespace vice
