/*
 * Lets a drag move size from one neighbour of the splitter's parent to the other. mouseDrag finds
 * the two siblings, picks the axis and passes the total distance since the press to shareWidth or
 * shareHeight, which act on the difference from the distance stored before. Both change the
 * declared size of the shrinking side, lay the container out and read the displayed size to learn
 * whether the shrink took effect. Releasing the button lays out everything.
 */
#include "maquillage/widgets/StylableSplitterComponent.h"

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"

namespace maquillage
{
namespace
{

LayoutPosition pixels (int value)
{
    return LayoutPosition (juce::String (value));
}

/** A declared size in percent becomes the displayed size in pixels, so that it can move. */
void pinRelative (LayoutPosition& declared, const LayoutPosition& displayed)
{
    if (declared.isRelative())
        declared = pixels (displayed.getValue());
}

bool fillsRest (const LayoutPosition& size)
{
    return size.isRelative() && size.getValue() == LayoutPosition::autoValue;
}

// Both bounds are inclusive, and a bound that is not set limits nothing.
bool withinHeightLimits (const LayoutComponentStyle& style, int height)
{
    return (! style.minHeight.isSet() || height >= style.minHeight.getValue())
           && (! style.maxHeight.isSet() || height <= style.maxHeight.getValue());
}

void relayout (LayoutComponent* container)
{
    LayoutManager::getInstance().updateLayout (container, false, false, true, (int) juce::Time::getMillisecondCounter());
}

/** Shrinks first by amount (which is positive), lays the container out, and only when the
    displayed size followed lets second grow by as much; otherwise first's size is put back. */
void moveWidth (LayoutComponent* container, LayoutComponent* first, LayoutComponent* second, int amount)
{
    // With widths 200 and 300 and an amount of 30, first is declared 170. If it is then displayed
    // at 170, second becomes 330; if the layout holds it at 180, first returns to 200 and second
    // stays 300.
    auto& shrinking = first->describedStyle.width;
    const auto before = shrinking;
    shrinking = pixels (juce::jmax (0, before.getValue() - amount));
    relayout (container);

    if (first->displayedStyle.width.getValue() == shrinking.getValue())
        second->describedStyle.width = pixels (juce::jmax (0, second->describedStyle.width.getValue() + amount));
    else
        shrinking = before;

    // Needed in both outcomes: it shows second's growth or undoes the trial layout.
    relayout (container);
}

} // namespace

void StylableSplitterComponent::mouseDown (const juce::MouseEvent& e)
{
    StylableGenericComponent::mouseDown (e);
    isDragging = true;
    lastDistanceX = lastDistanceY = 0;
}

void StylableSplitterComponent::mouseUp (const juce::MouseEvent& e)
{
    StylableGenericComponent::mouseUp (e);
    LayoutManager::getInstance().updateWholeLayout ((int) juce::Time::getMillisecondCounter(), false);
    isDragging = false;
}

StylableSplitterComponent::Neighbours StylableSplitterComponent::findNeighbours() const
{
    auto* holder = dynamic_cast<LayoutComponent*> (getParentComponent());
    auto* container = holder != nullptr ? dynamic_cast<LayoutComponent*> (holder->getParentComponent()) : nullptr;

    if (container == nullptr)
        return {};

    const auto index = container->getIndexOfChildComponent (holder);
    // JUCE returns null for an index out of range, so a holder that is the first or last child has
    // no neighbours and the drag does nothing.
    auto* previous = dynamic_cast<LayoutComponent*> (container->getChildComponent (index - 1));
    auto* next = dynamic_cast<LayoutComponent*> (container->getChildComponent (index + 1));

    if (previous == nullptr || next == nullptr)
        return {};

    return { container, previous, next };
}

void StylableSplitterComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! isDragging)
    {
        if (! (e.x > 0 && e.x < getWidth() && e.y > 0 && e.y < getHeight()))
            return;

        isDragging = true;
        lastDistanceX = lastDistanceY = 0;
    }

    const auto around = findNeighbours();

    if (around.container == nullptr)
        return;

    auto* holder = getParentComponent();

    // A holder as tall as its container is an upright divider and shares width; when both
    // dimensions match, width wins.
    if (holder->getHeight() == around.container->getHeight())
        shareWidth (around, e.getDistanceFromDragStartX());
    else if (holder->getWidth() == around.container->getWidth())
        shareHeight (around, e.getDistanceFromDragStartY());
}

void StylableSplitterComponent::shareWidth (const Neighbours& around, int distance)
{
    const auto dx = distance - lastDistanceX;
    // Stored even when moveWidth puts the size back, so a refused step is not tried again by the
    // next drag event.
    lastDistanceX = distance;

    pinRelative (around.previous->describedStyle.width, around.previous->displayedStyle.width);
    pinRelative (around.next->describedStyle.width, around.next->displayedStyle.width);

    if (dx < 0)
        moveWidth (around.container, around.previous, around.next, -dx);
    else if (dx > 0)
        moveWidth (around.container, around.next, around.previous, dx);
}

void StylableSplitterComponent::shareHeight (const Neighbours& around, int distance)
{
    const auto dy = distance - lastDistanceY;

    if (dy == 0)
        return;

    // The shrinking side moves first; the growing side follows only when the shrink showed. A
    // side held by its limits gives or takes nothing, so the other keeps its height too.
    auto* shrinking = dy < 0 ? around.previous : around.next;
    auto* growing = dy < 0 ? around.next : around.previous;
    auto& shrinkingHeight = shrinking->describedStyle.height;
    auto& growingHeight = growing->describedStyle.height;
    const auto amount = std::abs (dy);

    // An automatic height is relative too, so this test has to come before pinRelative, which
    // would turn it into fixed pixels.
    if (fillsRest (shrinkingHeight))
        return;

    pinRelative (shrinkingHeight, shrinking->displayedStyle.height);
    const auto before = shrinkingHeight;
    const auto shrunk = before.getValue() - amount;
    const auto growingFills = fillsRest (growingHeight);
    const auto grown = (growingHeight.isRelative() ? growing->displayedStyle.height.getValue() : growingHeight.getValue()) + amount;

    // Returning here leaves lastDistanceY alone, so refused movement stays in the next difference:
    // after a refusal at 40 with 0 stored, a pointer back at 15 gives a dy of 15.
    if (shrunk < 0 || ! withinHeightLimits (shrinking->describedStyle, shrunk)
        || ! (growingFills || (growingHeight.isAbsolute() && withinHeightLimits (growing->describedStyle, grown))))
        return;

    shrinkingHeight = pixels (shrunk);
    relayout (around.container);

    if (shrinking->displayedStyle.height.getValue() != shrunk)
        shrinkingHeight = before;
    else if (! growingFills)
        growingHeight = pixels (grown);

    // Also reached when the layout did not follow the shrink, so that distance counts as used,
    // unlike after the early returns above.
    lastDistanceY = distance;
    relayout (around.container);
}

} // namespace maquillage
