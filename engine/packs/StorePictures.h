#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

/** The store's own pictures, drawn from paths. */
struct StorePictures
{
    /** A header picture of 1136 x 176; video packs get another colour. */
    static std::unique_ptr<juce::Drawable> header (bool video);
    static std::unique_ptr<juce::Drawable> play();
    static std::unique_ptr<juce::Drawable> stop();
    static std::unique_ptr<juce::Drawable> bpm();
    static std::unique_ptr<juce::Drawable> key();
};

} // namespace marlowfen_engine
