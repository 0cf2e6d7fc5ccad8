#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace maquillage
{

/** The mouse cursor over an element: a standard cursor by name ("PointingHandCursor"), an image
    path, or "FromParent". */
class LayoutCursor : public LayoutSettableProperty, private LiveInstanceCount<LayoutCursor>
{
public:
    /** Loads the image at a path relative to the skin; an invalid image when it cannot. */
    using ImageLoader = std::function<juce::Image (const juce::String& path)>;

    explicit LayoutCursor (int initialStandardType = juce::MouseCursor::NormalCursor) noexcept
        : standardType (initialStandardType)
    {
    }

    /** Empties the image path, then reads a standard name, "FromParent" or an image path. Never
        clears the from-parent flag. */
    LayoutCursor& operator= (const juce::String& styleText);

    int getValue() const noexcept { return standardType; }
    void setValue (int newStandardType) noexcept;

    const juce::String& getImagePath() const noexcept { return imagePath; }
    bool isFromParent() const noexcept { return fromParent; }

    /** The image path when there is one, else the standard cursor's name. */
    juce::String toString() const;

    /** The image at the path as a cursor with its hot spot at (0, 0) when there is a path, a loader
        and the image loads; the standard cursor otherwise. */
    juce::MouseCursor getMouseCursor (const ImageLoader& loadImage) const;

    /** Any text but an empty one. */
    static bool understands (const juce::String& styleText) { return styleText.isNotEmpty(); }

    /** Compares the standard type only. */
    bool operator== (const LayoutCursor& other) const noexcept { return standardType == other.standardType; }
    bool operator!= (const LayoutCursor& other) const noexcept { return ! operator== (other); }

private:
    int standardType;
    juce::String imagePath;
    bool fromParent = false;
};

} // namespace maquillage
