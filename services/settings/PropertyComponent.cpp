#include "services/settings/PropertyComponent.h"

namespace settings
{

PropertyComponent::PropertyComponent (PropertyValue& v, juce::Component& w) : value (v), widget (w)
{
    value.addListener (this);
}

PropertyComponent::~PropertyComponent()
{
    value.removeListener (this);
}

} // namespace settings
