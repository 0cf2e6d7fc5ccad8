/*
 * Runs a desktop pop-up whose place derives from an anchor's screen bounds. show puts it on the
 * desktop and starts listening to the mouse everywhere in the program; hide undoes both. Enter and
 * exit events stop and start the hide timer, whose callback is hide. Component listeners on the
 * anchor and its top-level window lead back to updatePosition when either moves, and clear both
 * pointers when either is deleted.
 */
#include "base/vice/PopupComponent.h"

namespace vice
{

PopupComponent::~PopupComponent()
{
    stopTimer();

    if (shown)
        hide();

    // The anchor may outlive the pop-up and would otherwise keep calling a deleted listener.
    watchAnchor (false);
}

void PopupComponent::setContent (juce::Component* newContent)
{
    if (content != nullptr)
        removeChildComponent (content);

    content = newContent;

    if (content != nullptr)
    {
        addAndMakeVisible (content);
        // One pixel is left on each side for the frame that paint draws, since children are
        // painted over their parent.
        content->setBounds (getLocalBounds().reduced (1));
    }
}

void PopupComponent::watchAnchor (bool watch)
{
    // An anchor that is itself top-level is handled once, not twice.
    for (auto* c : { anchor, anchorTopLevel == anchor ? nullptr : anchorTopLevel })
    {
        if (c == nullptr)
            continue;

        if (watch)
            c->addComponentListener (this);
        else
            c->removeComponentListener (this);
    }
}

void PopupComponent::setAnchor (int newPositionMode, juce::Component* newAnchor, int newSizeMode)
{
    if (newPositionMode == positionMode && newAnchor == anchor && newSizeMode == sizeMode)
        return;

    // watchAnchor works on the stored pointers, so the old ones must be released before they are
    // overwritten and the new ones hooked up after.
    watchAnchor (false);
    anchor = newAnchor;
    anchorTopLevel = anchor != nullptr ? anchor->getTopLevelComponent() : nullptr;
    watchAnchor (true);
    positionMode = newPositionMode;
    sizeMode = newSizeMode;

    if (shown)
        updatePosition();
}

void PopupComponent::componentBeingDeleted (juce::Component& component)
{
    // Losing either one drops both. The pop-up then stays where it is, because updatePosition does
    // nothing without an anchor.
    if (&component == anchor || &component == anchorTopLevel)
    {
        watchAnchor (false);
        anchor = anchorTopLevel = nullptr;
    }
}

void PopupComponent::show()
{
    addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasDropShadow);
    // Placed before it becomes visible, so it does not appear at its old position first.
    updatePosition();
    setVisible (true);
    // With the global listener, mouseEnter and mouseExit also hear events of the anchor and of the
    // content, not just of the pop-up's own surface.
    juce::Desktop::getInstance().addGlobalMouseListener (this);

    // The countdown begins with the showing itself and runs until an enter event over the pop-up
    // or anchor stops it.
    if (hideDelay > 0)
        startTimer (hideDelay);

    shown = true;
}

void PopupComponent::hide()
{
    // Makes repeated calls harmless, such as one from the owner after the timer has already hidden
    // the pop-up.
    if (! shown)
        return;

    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    removeFromDesktop();

    if (hideDelay > 0)
        stopTimer();

    shown = false;
}

void PopupComponent::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (getLocalBounds(), 1);
}

void PopupComponent::resized()
{
    if (content != nullptr)
        content->setBounds (getLocalBounds().reduced (1));
}

bool PopupComponent::isOverPopupOrAnchor (juce::Point<int> screenPosition) const
{
    // Screen rectangles hold their left and top edges, not their right and bottom ones.
    const auto inside = [&] (const juce::Component* c) { return c != nullptr && c->getScreenBounds().contains (screenPosition); };
    return inside (this) || inside (anchor);
}

void PopupComponent::mouseEnter (const juce::MouseEvent& e)
{
    if (hideDelay > 0 && isOverPopupOrAnchor (e.getScreenPosition()))
        stopTimer();
}

void PopupComponent::mouseExit (const juce::MouseEvent& e)
{
    // Moving between child components also sends exit events. While the position is still inside
    // the pop-up or anchor they must not start the countdown.
    if (hideDelay > 0 && ! isOverPopupOrAnchor (e.getScreenPosition()))
        startTimer (hideDelay);
}

void PopupComponent::updatePosition()
{
    if ((positionMode == unchanged && sizeMode == keepSize) || anchor == nullptr)
        return;

    const auto a = anchor->getScreenBounds();
    auto bounds = getBounds();

    // anchorSize passes both this test and the next, so it takes width and height.
    if (sizeMode == anchorWidth || sizeMode == anchorSize)
        bounds.setWidth (a.getWidth());

    if (sizeMode == anchorHeight || sizeMode == anchorSize)
        bounds.setHeight (a.getHeight());

    switch (positionMode)
    {
        case over:  bounds.setPosition (a.getX(), a.getY()); break;
        case above: bounds.setPosition (a.getX(), a.getY() - a.getHeight()); break;
        // For an anchor at (100, 50) sized 80 by 20, below gives (100, 70) and right gives (180,
        // 50).
        case below: bounds.setPosition (a.getX(), a.getBottom()); break;
        case left:  bounds.setPosition (a.getX() - a.getWidth(), a.getY()); break;
        case right: bounds.setPosition (a.getRight(), a.getY()); break;
        // Reached for unchanged, where the size may still follow the anchor but the position is
        // kept.
        default:    break;
    }

    setBounds (bounds);
}

} // namespace vice
