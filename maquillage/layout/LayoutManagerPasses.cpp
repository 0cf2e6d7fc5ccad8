/*
 * Turns described styles into displayed bounds, one pass at a time. updateLayout moves the request
 * to the message thread if needed and picks the component to start from; layoutChildren and
 * layoutComponent then call each other down the tree, and the desktop windows follow in a round of
 * their own. Sizes are settled before positions, and a component's displayed bounds are stored
 * before its children are visited, since the children measure themselves against them. One stamp
 * accompanies the whole pass through the size functions. setComponentBounds and
 * setComponentVisible finally decide whether a change is animated or immediate.
 */
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/NativeProxyComponent.h"
#include "maquillage/layout/LayoutSizes.h"

namespace maquillage
{

namespace LayoutManagerPassesHelpers
{

constexpr int animationMs = 300;

/** A layout pass asked for on another thread. The component may die before the message thread
    gets to it, so it is held by a weak reference. */
class UpdateLayoutMessage : public vice::MessageListener::Message
{
public:
    // The kind given to Message here is 0, and handleMessage reads it back from intParameter1. It
    // has to equal updateLayoutMessage, or the request would be routed to handleTreeMessage.
    UpdateLayoutMessage (LayoutComponent* c, bool shouldAnimate, bool isFromParent, bool isForced, int passStamp)
        : Message (0, 0, 0, nullptr),
          component (c),
          hadComponent (c != nullptr),
          animate (shouldAnimate),
          fromParent (isFromParent),
          force (isForced),
          stamp (passStamp)
    {
    }

    juce::WeakReference<LayoutComponent> component;
    // hadComponent separates two cases that both arrive as a null component: a pass asked for
    // without one, which means the root, and a pass whose component died while the message waited,
    // which is dropped.
    const bool hadComponent, animate, fromParent, force;
    const int stamp;
};

/** Position and size along one axis, steps 2 to 6 of a pass, before placement. */
struct AxisResult
{
    int position = 0;
    int size = 0;
};

// computePercentage may answer with a marker (autoValue, childrenValue, textValue) instead of a
// number of pixels; the switch replaces the marker by a measured size and lets ordinary numbers
// through. Sizes relative to the other side are left to applyProportionalSize, which needs both
// axes.
AxisResult computeSpecialSize (int stamp, const LayoutComponent& c, const LayoutComponent* parent, int inner,
                               const LayoutAxis& axis, int heightForFont)
{
    const auto& style = c.describedStyle;
    AxisResult result;
    result.position = computePercentage (stamp, &(style.*axis.position), inner);
    result.size = computePercentage (stamp, &(style.*axis.size), inner);

    switch (result.size)
    {
        case LayoutPosition::autoValue:
            if (parent != nullptr)
                result.size = computeAutoChildSize (stamp, parent, axis);
            break;

        case LayoutPosition::childrenValue:
            result.size = computeContentSize (stamp, &c, axis);
            break;

        case LayoutPosition::textValue:
        {
            // Both axes are given the same heightForFont, so the width and the height of a text
            // are measured with one font height.
            const auto fontHeight = computePercentage (stamp, &style.fontHeight, heightForFont);
            result.size = axis.horizontal ? computeTextWidth (stamp, c.getText(), fontHeight, style.fontStyle.getValue())
                                          : computeTextHeight (stamp, c.getText(), fontHeight);
            break;
        }

        default:
            break;
    }

    return result;
}

/** Units relative to the other side or to the window: the size keeps its proportion when the
    parent is too small. */
void applyProportionalSize (int stamp, const LayoutComponent& c, const LayoutAxis& axis, int& size, int& otherSize, int inner)
{
    const auto& position = c.describedStyle.*axis.size;
    const auto number = position.getValue();

    switch (position.getUnit())
    {
        case LayoutPosition::ownOtherSide:
            // The product is taken in 64 bits so that a large size times its number cannot
            // overflow an int. The cast truncates: 50 percent of 301 gives 150.
            size = (int) ((float) ((juce::int64) otherSize * number) / 100.0f);
            break;

        case LayoutPosition::viewportWidth:
        case LayoutPosition::viewportHeight:
            size = (int) ((float) ((juce::int64) computeWindowSize (c, position.getUnit() == LayoutPosition::viewportWidth) * number) / 100.0f);
            break;

        default:
            // Other units leave here, so the cap below touches proportional sizes only.
            return;
    }

    juce::ignoreUnused (stamp);

    if (size > inner && number > 0)
    {
        size = inner;
        // Shrinks the other side along with this one. A height of 50 percent of a width of 400 is
        // 200; if only 100 fits, keepsProportion is 200 and the width becomes 100 * 200 / 100 =
        // 200, still twice the height. The test for number > 0 above also keeps the division from
        // meeting zero.
        const auto keepsProportion = (int) (1.0f / (float) number * 100.0f * 100.0f);
        otherSize = (int) ((float) ((juce::int64) size * keepsProportion) / 100.0f);
    }
}

int place (const LayoutComponent& c, const LayoutComponent* parent, const LayoutAxis& axis, int stamp, int position, int size,
           int parentSize)
{
    const auto& style = c.describedStyle;
    const auto placement = (style.*axis.positionning).getValue();

    // Stacking from the start does not use the parent's size, so it is settled before the check
    // for a missing parent.
    if (placement == axis.stackFromStart)
        return position + computeStackingSize (stamp, &c, axis);

    if (parent == nullptr)
        return position;

    // Counted back from the far edge: in a parent of 500, a size of 100 at position 10 with 50
    // already stacked starts at 500 - 100 - 10 - 50 = 340.
    if (placement == axis.stackFromEnd)
        return parentSize - size - position - computeStackingSize (stamp, &c, axis);

    if (placement == placedCenter)
    {
        const auto& parentDisplayed = parent->displayedStyle.*axis.displayedSize;

        // applyMargin adds the start margin afterwards, so it is taken off here to keep the
        // component centred. With a parent of 500, a size of 100 and a start margin of 20, this
        // gives 250 - 50 - 20 = 180, and applyMargin brings it back to 200.
        if (parentDisplayed.isSet())
            return (int) ((float) position + (float) parentSize * 0.5f - (float) size * 0.5f - (float) valueIfSet (style.*axis.marginStart));

        return (int) ((float) position + (float) computeNaturalSize (stamp, parent, axis) * 0.5f - (float) size * 0.5f);
    }

    return position;
}

// A component stacked from the end moves away from that end by its end margin; any other placement
// moves forward by its start margin. Only one of the two margins shifts the position, as both were
// already taken out of the size.
int applyMargin (const LayoutComponent& c, const LayoutAxis& axis, int position)
{
    const auto& style = c.describedStyle;

    if ((style.*axis.positionning).getValue() == axis.stackFromEnd)
        return position - valueIfSet (style.*axis.marginEnd);

    return position + valueIfSet (style.*axis.marginStart);
}

} // namespace LayoutManagerPassesHelpers

bool LayoutManager::updateLayout (LayoutComponent* component, bool animate, bool fromParent, bool force, int stamp)
{
    using namespace LayoutManagerPassesHelpers;

    // Off the message thread, true means only that the pass was posted. Whether it will run or be
    // refused by the checks below is not known yet.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        postMessage (this, new UpdateLayoutMessage (component, animate, fromParent, force, stamp));
        return true;
    }

    auto* start = component;

    // Starts one level higher, so that the component itself is placed again along with its
    // siblings; a pass started at the component would only reach what lies below it.
    if (fromParent && start != nullptr)
        if (auto* ancestor = start->getLayoutParent())
            start = ancestor;

    if (start == nullptr)
        start = root.get();

    if (start == nullptr)
        return false;

    // A forced pass goes through even while updates are held back or the main window is hidden.
    if (! force)
    {
        if (preventLayoutUpdate)
            return false;

        // Applies only when a JUCE application object exists. Comparing the peers limits the
        // refusal to components inside the hidden main window, so a component in another window
        // can still be laid out.
        if (juce::JUCEApplicationBase::getInstance() != nullptr && mainWindow != nullptr && ! mainWindow->isShowing()
            && start->getPeer() == mainWindow->getPeer())
            return false;
    }

    // A running animation would go on moving its component after the new bounds are set. Passing
    // true puts each one at its destination first.
    if (! animate)
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);

    layoutChildren (stamp, start, true, animate, force);

    if (screenComponent != nullptr)
    {
        // The screen component stands in as the parent of the desktop windows, so its size is
        // refreshed before they are laid out. Without a primary display it keeps its former size
        // but still gets this pass's stamp.
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        {
            screenComponent->displayedStyle.width.setValue (display->totalArea.getWidth());
            screenComponent->displayedStyle.height.setValue (display->totalArea.getHeight());
        }

        screenComponent->displayedStyle.width.setStamp (stamp);
        screenComponent->displayedStyle.height.setStamp (stamp);
    }

    layoutDesktopWindows (stamp, animate, force);
    return true;
}

bool LayoutManager::updateWholeLayout (int stamp, bool animate)
{
    // Not forced, so the checks in updateLayout can refuse it; without a root it answers false.
    return updateLayout (root.get(), animate, false, false, stamp);
}

void LayoutManager::handleMessage (const vice::MessageListener::Message& message)
{
    using namespace LayoutManagerPassesHelpers;

    if (message.intParameter1 != updateLayoutMessage)
    {
        handleTreeMessage (message);
        return;
    }

    // The cast is unchecked and relies on the kind tested above: no other message class may be
    // posted with updateLayoutMessage.
    const auto& update = static_cast<const UpdateLayoutMessage&> (message);

    // A pass asked for a component that died meanwhile has nothing left to lay out.
    if (update.hadComponent && update.component == nullptr)
        return;

    updateLayout (update.component.get(), update.animate, update.fromParent, update.force, update.stamp);
}

int LayoutManager::layoutChildren (int stamp, juce::Component* parent, bool recurse, bool animate, bool force)
{
    if (parent == nullptr)
        return 0;

    auto* layoutParent = dynamic_cast<LayoutComponent*> (parent);

    // A child may leave for the desktop while its siblings are laid out. The children of a
    // scrolled element live in its content proxy, those over a native widget in its native proxy:
    // both are laid out as the element's own.
    juce::Array<juce::Component*> holders { parent };

    if (layoutParent != nullptr)
        holders.addArray (juce::Array<juce::Component*> { layoutParent->getContentProxy(), layoutParent->getNativeProxy() });

    holders.removeAllInstancesOf (nullptr);

    juce::Array<juce::Component*> children;

    for (auto* holder : holders)
        children.addArray (holder->getChildren());

    // Works on the list copied above. A child that has left its holder since then, for example for
    // the desktop, no longer has a parent among the holders and is skipped. Children that are not
    // layout components are ignored by layoutComponent but still counted in the result.
    for (auto* child : children)
        if (holders.contains (child->getParentComponent()))
            layoutComponent (stamp, dynamic_cast<LayoutComponent*> (child), animate, layoutParent, recurse, force);

    return children.size();
}

void LayoutManager::layoutComponent (int stamp, LayoutComponent* c, bool animate, LayoutComponent* parent, bool recurse, bool force)
{
    using namespace LayoutManagerPassesHelpers;

    if (c == nullptr)
        return;

    const auto& style = c->describedStyle;
    const auto visible = style.isVisible();
    // A component that was not laid out before has no old place to move from, so it gets its
    // bounds at once and fades in there. Its subtree is then laid out without animation too.
    const auto fadeIn = animate && visible && ! c->laidOut && animationsEnabled;
    const auto animateHere = animate && ! fadeIn;

    if (fadeIn)
        c->setAlpha (0.0f);
    else
        setComponentVisible (c, visible, animate);

    if (! visible)
    {
        // Forgetting the earlier layout makes the component fade in, not slide, when an animated
        // pass shows it again. Nothing below a hidden component is laid out.
        c->laidOut = false;
        return;
    }

    if (! style.isOnDesktop.isSet())
    {
        const auto parentWidth = parent != nullptr ? computeNaturalOrDisplayed (stamp, parent, true) : 0;
        const auto parentHeight = parent != nullptr ? computeNaturalOrDisplayed (stamp, parent, false) : 0;
        const auto padding = [parent] (LayoutInt LayoutComponentStyle::*side) { return parent != nullptr ? valueIfSet (parent->describedStyle.*side) : 0; };
        const auto innerWidth = parentWidth - padding (&LayoutComponentStyle::paddingLeft) - padding (&LayoutComponentStyle::paddingRight);
        const auto innerHeight = parentHeight - padding (&LayoutComponentStyle::paddingTop) - padding (&LayoutComponentStyle::paddingBottom);

        const auto heightNumber = computePercentage (stamp, &style.height, innerHeight);
        auto horizontal = computeSpecialSize (stamp, *c, parent, innerWidth, horizontalLayoutAxis, heightNumber);
        auto vertical = computeSpecialSize (stamp, *c, parent, innerHeight, verticalLayoutAxis, heightNumber);

        // The order matters: the vertical call sees the width as the horizontal call left it, and
        // either call may change both sizes.
        applyProportionalSize (stamp, *c, horizontalLayoutAxis, horizontal.size, vertical.size, innerWidth);
        applyProportionalSize (stamp, *c, verticalLayoutAxis, vertical.size, horizontal.size, innerHeight);

        horizontal.size = clampLayoutSize (stamp, *c, horizontal.size, innerWidth, horizontalLayoutAxis);
        vertical.size = clampLayoutSize (stamp, *c, vertical.size, innerHeight, verticalLayoutAxis);

        // Margins are cut out of the size, not added around it: a width of 100 with margins of 10
        // and 20 is displayed as 70. Margins larger than the size give 0, never a negative width.
        const auto width = juce::jmax (0, horizontal.size - valueIfSet (style.marginLeft) - valueIfSet (style.marginRight));
        const auto height = juce::jmax (0, vertical.size - valueIfSet (style.marginTop) - valueIfSet (style.marginBottom));

        auto x = place (*c, parent, horizontalLayoutAxis, stamp, horizontal.position, width, parentWidth);
        auto y = place (*c, parent, verticalLayoutAxis, stamp, vertical.position, height, parentHeight);

        x += padding (&LayoutComponentStyle::paddingLeft);
        y += padding (&LayoutComponentStyle::paddingTop);
        x = clampLayoutPosition (*c, applyMargin (*c, horizontalLayoutAxis, x), horizontalLayoutAxis);
        y = clampLayoutPosition (*c, applyMargin (*c, verticalLayoutAxis, y), verticalLayoutAxis);

        c->laidOut = true;
        // Receives the final bounds even if the component only glides there over animationMs, so
        // the children below are computed for the end of the movement.
        c->setDisplayedBounds ({ x, y, width, height }, stamp);
        setComponentBounds (c, x, y, width, height, animateHere);
    }
    else if (style.isOnDesktop.getValue() > 0)
    {
        placeOnDesktop (*c, parent, stamp);
    }

    c->notifyLaidOut();

    if (recurse)
        layoutChildren (stamp, c, true, animateHere, force);

    // The fade starts only once the bounds and the whole subtree are in place.
    if (fadeIn)
        setComponentVisible (c, visible, animate);
}

void LayoutManager::layoutDesktopWindows (int stamp, bool animate, bool force)
{
    auto& desktop = juce::Desktop::getInstance();
    juce::Array<juce::Component::SafePointer<LayoutComponent>> windows;

    // Front to back; a window may be made anew (new flags) while another is laid out.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = dynamic_cast<LayoutComponent*> (desktop.getComponent (i)); desktopComponents.contains (window))
            windows.add (window);

    for (auto& window : windows)
    {
        if (window == nullptr)
            continue;

        // No recursion here, because placing a window can run code that deletes it; the safe
        // pointer is tested again before its children are visited.
        layoutComponent (stamp, window, animate, screenComponent.get(), false, force);

        if (window != nullptr)
            layoutChildren (stamp, window, true, animate, force);
    }
}

void LayoutManager::placeOnDesktop (LayoutComponent& c, LayoutComponent* parent, int stamp)
{
    auto& style = c.describedStyle;
    const auto mode = style.isOnDesktop.getValue();
    const juce::Rectangle<int> styleBounds (style.x.getValue(), style.y.getValue(), style.width.getValue(), style.height.getValue());

    if (! desktopComponents.contains (&c))
    {
        // From here on the window is the manager's: its parent no longer holds it.
        if (auto* holder = c.getParentComponent())
            holder->removeChildComponent (&c);

        c.addToDesktop (style.desktopFlags.isSet() ? style.desktopFlags.getValue() : LayoutComponent::defaultDesktopFlags);
        // A look and feel is inherited through the parent, which the window has just lost, so it
        // is set directly.
        c.setLookAndFeel (desktopLookAndFeel);

        if (style.x.isSet() && style.y.isSet())
            c.setBounds (styleBounds);
        else if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
            c.centreWithSize (styleBounds.getWidth(), styleBounds.getHeight());
        else
            c.setSize (styleBounds.getWidth(), styleBounds.getHeight());

        // desktopComponents and desktopParents run in parallel: index i in one belongs to index i
        // in the other, so they must be added to and removed from together. The parent is recorded
        // only on this first placement.
        desktopComponents.add (&c);
        desktopParents.add (parent);
        c.addComponentListener (this);
    }

    if (! c.displayedStyle.isOnDesktop.isSet() || c.displayedStyle.isOnDesktop.getValue() != mode)
        c.setOnDesktop (mode, true);

    // From mode 2 on, the window's own bounds are written back into the style; below that, the
    // style decides the window's bounds.
    if (mode >= 2)
        keepWindowBounds (c);
    else
    {
        setComponentBounds (&c, styleBounds.getX(), styleBounds.getY(), styleBounds.getWidth(), styleBounds.getHeight(), false);
    }

    // The window's children are laid out in it.
    c.setDisplayedBounds (c.getBounds(), stamp);
}

void LayoutManager::keepWindowBounds (LayoutComponent& c)
{
    // A window keeps the place it was given (by the user or a full-screen mode): the style follows it.
    auto& style = c.describedStyle;
    const auto bounds = c.getBounds();
    style.x = juce::String (bounds.getX());
    style.y = juce::String (bounds.getY());
    style.width = juce::String (bounds.getWidth());
    style.height = juce::String (bounds.getHeight());
}

// Prefers the size the parent has been given over its natural size, which is only computed while
// no displayed size is set.
int LayoutManager::computeNaturalOrDisplayed (int stamp, const LayoutComponent* component, bool horizontal) const
{
    const auto& axis = horizontal ? horizontalLayoutAxis : verticalLayoutAxis;
    const auto& displayed = component->displayedStyle.*axis.displayedSize;
    return displayed.isSet() ? displayed.getValue() : computeNaturalSize (stamp, component, axis);
}

void LayoutManager::setComponentBounds (LayoutComponent* c, int x, int y, int width, int height, bool animate)
{
    // From mode 2 on a window keeps its own bounds, so a pass must not move it.
    if (c == nullptr || preventComponentMotion || c->describedStyle.isOnDesktop.getValue() >= 2)
        return;

    const juce::Rectangle<int> bounds (x, y, width, height);

    if (animationsEnabled && animate)
        juce::Desktop::getInstance().getAnimator().animateComponent (c, bounds, 1.0f, LayoutManagerPassesHelpers::animationMs, false, 1.0, 1.0);
    else
        c->setBounds (bounds);
}

void LayoutManager::setComponentVisible (LayoutComponent* c, bool visible, bool animate)
{
    if (c == nullptr || preventComponentMotion)
        return;

    auto& animator = juce::Desktop::getInstance().getAnimator();

    if (animationsEnabled && animate)
    {
        if (visible)
            animator.fadeIn (c, LayoutManagerPassesHelpers::animationMs);
        else if (c->isVisible())
            animator.fadeOut (c, LayoutManagerPassesHelpers::animationMs);

        return;
    }

    // An earlier fade may have left the component transparent, and setVisible alone would not
    // bring it back.
    if (visible)
        c->setAlpha (1.0f);

    c->setVisible (visible);
}

void LayoutManager::cancelAnimations (juce::Component* component, bool recursive)
{
    if (component == nullptr)
        return;

    // Children are stopped before their parent; each animated component jumps to its destination
    // instead of halting midway.
    if (recursive)
        for (auto* child : component->getChildren())
            cancelAnimations (child, true);

    juce::Desktop::getInstance().getAnimator().cancelAnimation (component, true);
}

} // namespace maquillage
