#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** Draws a component in grey. */
class DesaturateEffect : public juce::ImageEffectFilter
{
public:
    void applyEffect (juce::Image& image, juce::Graphics& g, float scaleFactor, float alpha) override;
};

} // namespace maquillage
