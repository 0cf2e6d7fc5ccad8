#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A component shown on the desktop as a temporary window, placed (and optionally sized) after an
    anchor component, which it follows when the anchor or its window moves. With a hide delay it
    hides itself that long after the mouse has left both the pop-up and the anchor.
    Message thread only. */
class PopupComponent : public juce::Component,
                       private juce::ComponentListener,
                       private juce::Timer
{
public:
    enum PositionMode { unchanged = 0, over = 1, above = 2, below = 3, left = 4, right = 5 };
    enum SizeMode { keepSize = 0, anchorWidth = 1, anchorHeight = 2, anchorSize = 3 };

    PopupComponent() = default;
    ~PopupComponent() override;

    /** Shows the component (not owned) inside a one-pixel frame; the previous one is removed. */
    void setContent (juce::Component* content);

    /** Follows the anchor (not owned; null for none) with the modes. */
    void setAnchor (int positionMode, juce::Component* anchor, int sizeMode);

    /** Milliseconds; 0 or less never hides by itself. */
    void setHideDelay (int milliseconds) noexcept { hideDelay = milliseconds; }

    void show();
    void hide();
    bool isShown() const noexcept { return shown; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    bool shown = false;
    int hideDelay = 0;
    int positionMode = 0;
    int sizeMode = 0;
    juce::Component* anchor = nullptr;
    juce::Component* anchorTopLevel = nullptr;
    juce::Component* content = nullptr;

    void updatePosition();
    void watchAnchor (bool watch);
    bool isOverPopupOrAnchor (juce::Point<int> screenPosition) const;

    void componentMovedOrResized (juce::Component&, bool, bool) override { updatePosition(); }
    void componentBeingDeleted (juce::Component& component) override;
    void timerCallback() override { hide(); }

    JUCE_LEAK_DETECTOR (PopupComponent)
};

} // namespace vice
