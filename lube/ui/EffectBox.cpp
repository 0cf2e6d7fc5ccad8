#include "lube/ui/EffectBox.h"

namespace lube
{

EffectBox::EffectBox()
{
    shadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 2, { 10, 10 }));
    setComponentEffect (&shadow);
}

EffectBox::~EffectBox()
{
    setComponentEffect (nullptr);
}

void EffectBox::resized()
{
    if (auto* child = getChildComponent (0))
        child->setBounds (getLocalBounds());
}

} // namespace lube
