#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class LayoutDebugWindow;

/** The layout debug mode's overlay over the skin's body: the component under the mouse is painted
    over in half-transparent green, and a click shows it in the debug window's property panel
    instead of reaching the skin. Message thread. */
class DebugOverlayComponent final : public juce::Component,
                                    private LiveInstanceCount<DebugOverlayComponent>
{
public:
    static constexpr juce::uint32 highlightColour = 0x8000ff00;

    explicit DebugOverlayComponent (LayoutDebugWindow* window);

    /** Not owned; null for none. */
    void setBody (juce::Component* newBody) { body = newBody; }
    juce::Rectangle<int> getHighlight() const noexcept { return highlight; }

    /** The front-most visible component under the point (in the component's coordinates), the
        component itself when no child is there; null outside it or when it is hidden. */
    static juce::Component* findComponentAt (juce::Component& component, juce::Point<float> point);

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    LayoutDebugWindow* const window;
    juce::Component::SafePointer<juce::Component> body;
    juce::Rectangle<int> highlight;

    juce::Component* componentUnder (const juce::MouseEvent& event) const;
};

} // namespace maquillage
