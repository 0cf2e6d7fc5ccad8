#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** A picture (any format JUCE's drawables read) stretched over the whole layer. */
class ScaledImageLayer : public juce::Component
{
public:
    /** Nothing is painted when the data is no picture. */
    ScaledImageLayer (const void* data, size_t size);

    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<juce::Drawable> drawable;
};

} // namespace lube
