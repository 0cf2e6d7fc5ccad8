#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

/** Where the files of the selected skin come from. Paths are relative to the skin's root; an
    implementation refuses paths that would leave it. Message thread only. */
class SkinSource
{
public:
    virtual ~SkinSource() = default;

    /** The text of the skin's main document ("application.xml"); empty when it cannot be read. */
    virtual juce::String readMainDocument() = 0;

    /** The text of the file at the path; empty when it is missing or refused. */
    virtual juce::String readTextFile (const juce::String& path) = 0;

    /** The image at the path in the skin (skinIndex -1: the current skin); invalid when the path
        is empty, still holds a placeholder, is refused or does not load. */
    virtual juce::Image loadImage (const juce::String& path, int skinIndex) = 0;

    /** A new drawable for the path, or null. */
    virtual std::unique_ptr<juce::Drawable> loadDrawable (const juce::String& path) = 0;
};

} // namespace maquillage
