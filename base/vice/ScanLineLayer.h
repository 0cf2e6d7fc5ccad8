#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** An overlay of one-pixel lines on every second row (or column): a scan-line effect over video-like content.
    The pattern is drawn once, at the first size the layer gets, and kept from then on. */
class ScanLineLayer : public juce::Component
{
public:
    ScanLineLayer (const juce::String& componentName, bool horizontal, float alpha, juce::Colour colour);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void drawPattern (int width, int height);

    const bool horizontal;
    const float alpha;
    const juce::Colour colour;
    juce::Image pattern;

    JUCE_LEAK_DETECTOR (ScanLineLayer)
};

} // namespace vice
