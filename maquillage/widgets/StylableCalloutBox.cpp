/*
 * Shows content in a box beside a target, with an arrow pointing at it, and closes it when the
 * user turns elsewhere. Placing the box picks its bounds and the arrow tip together; the new
 * bounds then run updateShape, which builds the outline that painting, hit tests and click checks
 * share. A new content size gives a new box size and a new placement. Ending the modal state leads
 * to dismiss through a callback, which hides the box and drops its listeners on the target and the
 * focus.
 */
#include "maquillage/widgets/StylableCalloutBox.h"

#include "maquillage/layout/TimedRepainter.h"

namespace maquillage
{

namespace
{

constexpr float pi = 3.1415927f;

/** The display whose whole area holds the point; null when none does. */
const juce::Displays::Display* displayHolding (juce::Point<int> point)
{
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        if (display.totalArea.contains (point))
            return &display;

    return nullptr;
}

/** The box fitted to the display under its centre, inside the margins of menus and panels. */
juce::Rectangle<int> fittedToDisplay (juce::Rectangle<int> box)
{
    const auto* display = displayHolding (box.getCentre());

    // Without a display to fit to, the box comes back as it was; updatePosition checks for that
    // afterwards.
    if (display == nullptr || display->totalArea.isEmpty())
        return box;

    const auto d = display->totalArea;
    const auto usableWidth = juce::jmax (0, d.getWidth() - 4), usableHeight = juce::jmax (0, d.getHeight() - 60);
    // Size first, since the limits for x and y depend on it. On a 1920 by 1080 display at 0, 0 a
    // box of 300 by 200 at x = 1800 moves to 2 + 1916 - 300 = 1618, and its y stays between 30 and
    // 850.
    box.setSize (juce::jmin (box.getWidth(), usableWidth), juce::jmin (box.getHeight(), usableHeight));
    box.setX (juce::jlimit (d.getX() + 2, d.getX() + 2 + usableWidth - box.getWidth(), box.getX()));
    box.setY (juce::jlimit (d.getY() + 30, d.getY() + 30 + usableHeight - box.getHeight(), box.getY()));
    return box;
}

bool allDisplaysHold (juce::Rectangle<int> box)
{
    juce::RectangleList<int> screens;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        screens.add (display.totalArea);

    // The displays count as one joined area, so a box across two adjoining screens is held.
    return screens.containsRectangle (box);
}

} // namespace

StylableCalloutBox::StylableCalloutBox (juce::Component& newContent, const LayoutComponentStyle& style) : content (&newContent)
{
    setOpaque (false);
    textPainter.setOwner (this);
    backgroundPainter.applyStyle (style, nullptr, false);
    borderPainter.applyStyle (style);
    addAndMakeVisible (newContent);
    newContent.addComponentListener (this);
}

StylableCalloutBox::~StylableCalloutBox()
{
    if (isCurrentlyModal (false))
        exitModalState (0);

    // The modal callback arrives later, when this object is gone and its safe pointer is null, so
    // dismiss is called here directly.
    dismiss();

    if (content != nullptr)
        content->removeComponentListener (this);
}

void StylableCalloutBox::applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow)
{
    backgroundPainter.applyStyle (style, skinSource, false);
    borderPainter.applyStyle (style);

    const auto read = [] (const LayoutInt& property, int& field)
    {
        if (property.isSet())
            field = property.getValue();
    };

    if (style.width.isSet())
        boxWidth = style.width.getValue();

    if (style.height.isSet())
        boxHeight = style.height.getValue();

    // Unset properties keep their earlier values. 0 in both placements means automatic;
    // placedBounds shows which side the other values choose.
    if (style.xPositionning.isSet())
        horizontalPlacement = style.xPositionning.getValue();

    if (style.yPositionning.isSet())
        verticalPlacement = style.yPositionning.getValue();

    read (style.borderRadiusTopLeft, radiusTopLeft);
    read (style.borderRadiusBottomLeft, radiusBottomLeft);
    read (style.borderRadiusTopRight, radiusTopRight);
    read (style.borderRadiusBottomRight, radiusBottomRight);
    read (style.paddingTop, paddingTop);
    read (style.paddingBottom, paddingBottom);
    read (style.paddingLeft, paddingLeft);
    read (style.paddingRight, paddingRight);
    updateShape();

    if (repaintNow)
        repaint();
}

//==================================================================================================
// Placement

juce::Rectangle<int> StylableCalloutBox::placedBounds (juce::Rectangle<int> t)
{
    // Places the box against one side of the target and puts the arrow tip in the middle of that
    // side. For a target at 100, 100 of 80 by 20 and a box of 200 by 100, horizontal 4 gives the
    // tip 180, 110 and the corner 180, 60; vertical 1 gives the tip 140, 100 and the corner 40, 0.
    const auto centre = t.getCentre();

    if (horizontalPlacement == 3 || horizontalPlacement == 4)
    {
        const auto left = horizontalPlacement == 3;
        arrowTip = { (float) (left ? t.getX() : t.getRight()), (float) centre.y };
        return { left ? t.getX() - boxWidth : t.getRight(), centre.y - boxHeight / 2, boxWidth, boxHeight };
    }

    if (horizontalPlacement == 0 && (verticalPlacement == 1 || verticalPlacement == 2))
    {
        const auto top = verticalPlacement == 1;
        arrowTip = { (float) centre.x, (float) (top ? t.getY() : t.getBottom()) };
        return { centre.x - boxWidth / 2, top ? t.getY() - boxHeight : t.getBottom(), boxWidth, boxHeight };
    }

    return {};
}

// Tries the four sides of the target and keeps the corner position nearest the middle of the
// available area. In an area of 800 by 600 at 0, 0, with a box of 200 by 100 and a target at 380,
// 100 of 40 by 20, the distances are about 181 below, 211 on the right, 304 on the left and 251
// above, doubled to 502. Below wins: corner 380, 120 and tip 400, 120.
juce::Rectangle<int> StylableCalloutBox::automaticBounds (juce::Rectangle<int> t, juce::Rectangle<int> a)
{
    const auto w = boxWidth != 0 ? boxWidth : t.getWidth(), h = boxHeight != 0 ? boxHeight : t.getHeight();
    const auto hw = w / 2, hh = h / 2;
    const auto centre = t.getCentre().toFloat();

    struct Candidate
    {
        juce::Point<float> tip, from, to;
    };

    const auto right = (float) t.getRight(), bottom = (float) t.getBottom(), x = (float) t.getX(), y = (float) t.getY();
    // Each row is the tip and the two ends of the line the box's corner may slide along, from
    // centred on the target to 20 pixels before its middle. The order is below, right, left,
    // above, and on a tie the earlier one stays.
    const Candidate candidates[] = {
        { { centre.x, bottom }, { centre.x - hw, bottom }, { centre.x - 20, bottom } },
        { { right, centre.y }, { right, centre.y - hh }, { right, centre.y - 20 } },
        { { x, centre.y }, { x - boxWidth, centre.y - hh }, { x - boxWidth, centre.y - 20 } },
        { { centre.x, y }, { centre.x - hw, y - boxHeight }, { centre.x - 20, y - boxHeight } },
    };

    // The area less half a box on each side; jmax keeps it from turning negative when the box is
    // larger.
    const juce::Rectangle<float> c ((float) (a.getX() + hw), (float) (a.getY() + hh), (float) juce::jmax (0, a.getWidth() - 2 * hw),
                                    (float) juce::jmax (0, a.getHeight() - 2 * hh));
    const auto cc = c.getCentre();
    const auto clamp = [&c] (juce::Point<float> p)
    { return juce::Point<float> (juce::jlimit (c.getX(), c.getRight(), p.x), juce::jlimit (c.getY(), c.getBottom(), p.y)); };

    auto best = 1.0e9f;
    juce::Point<float> corner;

    for (const auto& candidate : candidates)
    {
        const auto from = clamp (candidate.from), to = clamp (candidate.to);
        const auto line = to - from;
        const auto lengthSquared = line.x * line.x + line.y * line.y;
        // The point of the line nearest cc, as a share of its length. A line clamped to a single
        // point has length 0 and would divide by zero.
        const auto u = lengthSquared > 0.0f ? juce::jlimit (0.0f, 1.0f, (cc - from).getDotProduct (line) / lengthSquared) : 0.0f;
        const auto p = from + line * u;
        auto d = p.getDistanceFrom (cc);

        // A side whose line has both ends outside c counts double, so a side with room is
        // preferred.
        if (! c.contains (candidate.from) && ! c.contains (candidate.to))
            d *= 2.0f;

        if (d < best)
        {
            best = d;
            corner = p;
            arrowTip = candidate.tip;
        }
    }

    juce::Rectangle<int> box ((int) corner.x, (int) corner.y, juce::jmin (w, a.getWidth()), juce::jmin (h, a.getHeight()));
    // Keeps the box inside the area even if that pulls its edge off the arrow tip, in which case
    // updateShape may find no edge to draw the arrow on.
    box.setX (juce::jlimit (a.getX(), juce::jmax (a.getX(), a.getRight() - box.getWidth()), box.getX()));
    box.setY (juce::jlimit (a.getY(), juce::jmax (a.getY(), a.getBottom() - box.getHeight()), box.getY()));
    return box;
}

void StylableCalloutBox::updatePosition (juce::Rectangle<int> newTargetArea, juce::Rectangle<int> newAvailableArea, bool automatic)
{
    targetArea = newTargetArea;
    availableArea = newAvailableArea;

    const auto useAutomatic = automatic || (horizontalPlacement == 0 && verticalPlacement == 0);
    const auto box = fittedToDisplay (useAutomatic ? automaticBounds (targetArea, availableArea) : placedBounds (targetArea));

    // A box off the displays, as when its centre lies on none of them, is placed again
    // automatically. With automatic set this branch is skipped, so the recursion goes one step
    // deep.
    if (! automatic && ! allDisplaysHold (box))
    {
        updatePosition (targetArea, availableArea, true);
        return;
    }

    setBounds (box);
}

//==================================================================================================
// Shape

void StylableCalloutBox::updateShape()
{
    repaint();
    outline.clear();
    insetTop = insetBottom = insetLeft = insetRight = 0;

    const auto w = (float) getWidth(), h = (float) getHeight();
    // The tip is kept in the coordinates of the box's bounds and needed relative to its corner:
    // tip 400, 120 and box 380, 120 give 20, 0, which is on the top edge.
    const auto tip = arrowTip - getPosition().toFloat();
    // Exact comparison works because the values come from whole numbers. A tip off all four edges,
    // after the box was pushed aside, gives no outline; a tip in a corner counts as top or bottom.
    const auto onTop = tip.y == 0.0f, onBottom = ! onTop && tip.y == h, onLeft = ! onTop && ! onBottom && tip.x == 0.0f,
               onRight = ! onTop && ! onBottom && ! onLeft && tip.x == w;

    if (onTop || onBottom || onLeft || onRight)
    {
        (onTop ? insetTop : onBottom ? insetBottom : onLeft ? insetLeft : insetRight) =
            onTop ? paddingTop : onBottom ? paddingBottom : onLeft ? paddingLeft : paddingRight;

        // One inset at most is filled, so this is the padding on the arrow's side: the arrow is p
        // deep and 2 p wide at its base. With padding 10 and the tip at 20, 0 it runs from 10, 10
        // over 20, 0 to 30, 10.
        const auto p = (float) (insetTop + insetBottom + insetLeft + insetRight);
        const juce::Rectangle<float> body ((float) insetLeft, (float) insetTop, w - insetLeft - insetRight, h - insetTop - insetBottom);
        const auto tl = (float) radiusTopLeft, tr = (float) radiusTopRight, br = (float) radiusBottomRight, bl = (float) radiusBottomLeft;

        // The outline runs clockwise, so the bottom edge is drawn from right to left and the left
        // edge upwards.
        outline.startNewSubPath (body.getX() + tl, body.getY());

        if (onTop)
        {
            outline.lineTo (tip.x - p, body.getY());
            outline.lineTo (tip.x, 0.0f);
            outline.lineTo (tip.x + p, body.getY());
        }

        outline.lineTo (body.getRight() - tr, body.getY());
        outline.addArc (body.getRight() - 2 * tr, body.getY(), 2 * tr, 2 * tr, 0.0f, pi / 2);

        if (onRight)
        {
            outline.lineTo (body.getRight(), tip.y - p);
            outline.lineTo (w, tip.y);
            outline.lineTo (body.getRight(), tip.y + p);
        }

        outline.lineTo (body.getRight(), body.getBottom() - br);
        outline.addArc (body.getRight() - 2 * br, body.getBottom() - 2 * br, 2 * br, 2 * br, pi / 2, pi);

        if (onBottom)
        {
            outline.lineTo (tip.x + p, body.getBottom());
            outline.lineTo (tip.x, h);
            outline.lineTo (tip.x - p, body.getBottom());
        }

        outline.lineTo (body.getX() + bl, body.getBottom());
        outline.addArc (body.getX(), body.getBottom() - 2 * bl, 2 * bl, 2 * bl, pi, 1.5f * pi);

        if (onLeft)
        {
            outline.lineTo (body.getX(), tip.y + p);
            outline.lineTo (0.0f, tip.y);
            outline.lineTo (body.getX(), tip.y - p);
        }

        outline.lineTo (body.getX(), body.getY() + tl);
        outline.addArc (body.getX(), body.getY(), 2 * tl, 2 * tl, 1.5f * pi, 6.2331853f);
        outline.closeSubPath();
    }

    backgroundPainter.setClipPath (outline);
    borderPainter.setOutline (outline);

    // Centred in what a top or left arrow strip leaves: height 100, content 80 and top inset 10
    // give 10 + (100 - 80 - 10) / 2 = 15. The move calls childBoundsChanged, which ignores it once
    // the content's size is recorded.
    if (content != nullptr)
        content->setTopLeftPosition (insetLeft + (getWidth() - content->getWidth() - insetLeft) / 2,
                                     insetTop + (getHeight() - content->getHeight() - insetTop) / 2);
}

//==================================================================================================
// Showing and dismissing

void StylableCalloutBox::showOn (juce::Component& newTarget, juce::Component* parent, bool modal)
{
    if (parent != nullptr)
    {
        // Hidden while it is placed, so it does not flash up at its old position.
        setVisible (false);
        parent->addChildComponent (this);
        updatePosition (parent->getLocalArea (newTarget.getParentComponent(), newTarget.getBounds()), parent->getLocalBounds(), false);
        setVisible (true);
    }
    else
    {
        const auto screenBounds = newTarget.getScreenBounds();
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds);
        updatePosition (screenBounds, display != nullptr ? display->userArea : screenBounds, false);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);

        if (! listeningToFocus)
        {
            juce::Desktop::getInstance().addFocusChangeListener (this);
            listeningToFocus = true;
        }
    }

    toFront (false);
    stopWatchingTarget();
    target = &newTarget;
    newTarget.addComponentListener (this);
    // Needed when the bounds did not change: setBounds then calls neither moved nor resized.
    updateShape();
    shownTime = juce::Time::getCurrentTime();

    if (modal)
    {
        setVisible (true);
        // Ending the modal state runs this callback, which hides the box; the last argument,
        // false, leaves its deletion to the owner.
        enterModalState (true, juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<StylableCalloutBox> (this)] (int)
                                                                    {
                                                                        if (safe != nullptr)
                                                                            safe->dismiss();
                                                                    }),
                         false);
    }
    else
    {
        // Without a modal state inputAttemptWhenModal returns at once, so focus changes and Escape
        // leave the box open until dismiss is called.
        setAlwaysOnTop (true);
        setVisible (true);
    }
}

void StylableCalloutBox::stopWatchingTarget()
{
    if (target != nullptr)
        target->removeComponentListener (this);

    target = nullptr;
}

void StylableCalloutBox::dismiss()
{
    // Can be called repeatedly, as steps already done are skipped.
    setVisible (false);

    if (isOnDesktop())
        removeFromDesktop();

    if (listeningToFocus)
    {
        juce::Desktop::getInstance().removeFocusChangeListener (this);
        listeningToFocus = false;
    }

    stopWatchingTarget();
}

void StylableCalloutBox::inputAttemptWhenModal()
{
    // Nothing happens unless this box is the frontmost modal component and has been up for the
    // minimum time, so a very early click cannot close it.
    if (juce::ModalComponentManager::getInstance()->getModalComponent (0) != this
        || (juce::Time::getCurrentTime() - shownTime).inMilliseconds() < minimumShownMs)
        return;

    auto mouse = juce::Desktop::getMousePosition();

    if (auto* parent = getParentComponent())
        mouse = parent->getLocalPoint (nullptr, mouse);

    // A click on the target would open the popover again: it only closes it, once it arrives.
    if (targetArea.contains (mouse))
        postCommandMessage (dismissCommand);
    else if (! outline.contains ((mouse - getPosition()).toFloat()))
        exitModalState (0);
}

void StylableCalloutBox::handleCommandMessage (int commandId)
{
    if (commandId == dismissCommand)
        exitModalState (0);
}

bool StylableCalloutBox::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    // Escape goes through the same check as a click, so the minimum time and the mouse position
    // decide here too; the key counts as used either way.
    inputAttemptWhenModal();
    return true;
}

void StylableCalloutBox::globalFocusChanged (juce::Component* focused)
{
    // Focus inside the box is no reason to close it; focus that went nowhere counts as outside.
    if (focused == nullptr || ! isParentOf (focused))
        if (focused != this)
            inputAttemptWhenModal();
}

//==================================================================================================
// Component

void StylableCalloutBox::paint (juce::Graphics& g)
{
    // Without a shape (the box was pushed away from its target) only the content shows.
    if (outline.isEmpty())
        return;

    backgroundPainter.paint (g);
    textPainter.paint (g);
    borderPainter.paint (g);
}

void StylableCalloutBox::resized()
{
    backgroundPainter.setSize (getWidth(), getHeight());
    borderPainter.setSize (getWidth(), getHeight());
    textPainter.setSize (getWidth(), getHeight());
    updateShape();
}

void StylableCalloutBox::moved()
{
    // The arrow tip stays where it is while the box moves, so its place on the edge changes.
    updateShape();
}

void StylableCalloutBox::setContentComponent (juce::Component& newContent)
{
    if (content != nullptr && content != &newContent)
        content->removeComponentListener (this);

    if (content != &newContent)
        newContent.addComponentListener (this);

    content = &newContent;
    addAndMakeVisible (newContent);
    // Forgetting the old size makes childBoundsChanged measure the new content even if it is just
    // as large.
    contentSize = {};
    childBoundsChanged (content);
}

void StylableCalloutBox::childBoundsChanged (juce::Component* child)
{
    // Only a new content size matters; the box moves the content itself.
    if (child != content || content == nullptr || juce::Point<int> (content->getWidth(), content->getHeight()) == contentSize)
        return;

    // Stored before placing, because placing moves the content and comes back here. Content of 180
    // by 80 with paddings of 10 gives a box of 200 by 100.
    contentSize = { content->getWidth(), content->getHeight() };
    boxWidth = paddingLeft + paddingRight + content->getWidth();
    boxHeight = paddingTop + paddingBottom + content->getHeight();
    updatePosition (targetArea, availableArea, false);
}

bool StylableCalloutBox::hitTest (int x, int y)
{
    // Clicks beside the arrow or outside the rounded corners fall through; with an empty outline
    // the box takes none.
    return outline.contains ((float) x, (float) y);
}

void StylableCalloutBox::componentMovedOrResized (juce::Component& component, bool, bool)
{
    // The content has this listener too, for its deletion; its size comes in through
    // childBoundsChanged.
    if (&component != target.getComponent())
        return;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (component.getScreenBounds());
    updatePosition (component.getScreenBounds(), display != nullptr ? display->userArea : component.getScreenBounds(), false);
}

void StylableCalloutBox::componentBeingDeleted (juce::Component& component)
{
    if (&component == content)
    {
        component.removeComponentListener (this);
        // Cleared now, as later code tests content for null before using it.
        content = nullptr;
    }
    else if (&component == target.getComponent())
        stopWatchingTarget();
}

} // namespace maquillage
