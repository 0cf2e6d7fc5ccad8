#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** The colour ids of one widget library by name ("ComboBox::backgroundColourId"), for the skin's
    look-and-feel files, which name colours rather than numbers. */
class ColorIdProvider
{
public:
    using ColourIds = juce::HashMap<juce::String, int>;

    virtual ~ColorIdProvider() = default;

    /** Fills the provider's own map and returns it. */
    virtual ColourIds& getColourIds() = 0;
};

} // namespace maquillage
