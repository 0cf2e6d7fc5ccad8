#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** Anything shown as a small named item (an anchor) in a list or menu: a name, a description, and
    a picture of itself in one of four states (see anchorState). */
class Anchorable
{
public:
    virtual ~Anchorable() = default;

    virtual juce::String getName() = 0;
    virtual juce::String getDescription() = 0;

    /** Paints the anchor into the area in the given state, 0 to 3. */
    virtual void paintAnchor (juce::Graphics& g, const juce::Rectangle<int>& area, int state) = 0;

    /** 0 plain, 1 on, 2 highlighted, 3 highlighted and on. */
    static int anchorState (bool highlighted, bool alsoHighlighted, bool on) noexcept
    {
        return ((highlighted || alsoHighlighted) ? 2 : 0) + (on ? 1 : 0);
    }
};

} // namespace lube
