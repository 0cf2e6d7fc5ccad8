#include "maquillage/widgets/ComponentCheckProperty.h"

namespace maquillage
{

ComponentCheckProperty::ComponentCheckProperty (std::unique_ptr<juce::Value> valueToOwn, const juce::String& name,
                                                const juce::String& buttonText)
    : juce::BooleanPropertyComponent (*valueToOwn, name, buttonText), value (std::move (valueToOwn)), rowName (name)
{
    value->addListener (this);
}

ComponentCheckProperty::~ComponentCheckProperty()
{
    value->removeListener (this);
}

void ComponentCheckProperty::setState (bool newState)
{
    // The value tells the listener itself: a second message here would be one too many.
    if (newState != getState())
        *value = newState;
}

bool ComponentCheckProperty::getState() const
{
    return (bool) value->getValue();
}

} // namespace maquillage
