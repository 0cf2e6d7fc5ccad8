/*
 * Greys the component's rendered image in place, then draws it at the given opacity.
 */
#include "maquillage/layout/DesaturateEffect.h"

namespace maquillage
{

void DesaturateEffect::applyEffect (juce::Image& image, juce::Graphics& g, float, float alpha)
{
    image.desaturate();
    g.setOpacity (alpha);
    g.drawImageAt (image, 0, 0);
}

} // namespace maquillage
