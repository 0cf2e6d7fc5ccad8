#pragma once

#include "base/vice/SlicedImage.h"

namespace lube
{

/** An image sliced to the layer's size (its stretch row and column repeated). An opaque layer
    shows red through the image's transparent pixels. */
class SlicedImageLayer : public juce::Component
{
public:
    SlicedImageLayer (const juce::Image& image, int stretchRow, int stretchColumn);

    void setOpacityAndTint (float opacity, juce::Colour tint);

    void paint (juce::Graphics& g) override;
    void resized() override { slicedImage.setSize (getWidth(), getHeight()); }

private:
    vice::SlicedImage slicedImage;
};

} // namespace lube
