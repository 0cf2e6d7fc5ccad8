/*
 * Measures components along one axis at a time, so that width and height share the same code. Two
 * constant LayoutAxis tables select the style members, and most functions pass their arguments on
 * to the measurement functions. The stacking offset and the window size are worked out here. The
 * stamp identifies the current layout pass and tells a fresh displayed size from an old one.
 */
#include "maquillage/layout/LayoutSizes.h"

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/ElementMeasurement.h"

namespace maquillage
{

// The initialisers are matched to the fields by position, and many neighbours have the same type,
// so two swapped entries would still compile and silently measure the wrong member.
const LayoutAxis horizontalLayoutAxis {
    &LayoutComponentStyle::width,       &LayoutComponentStyle::minWidth,    &LayoutComponentStyle::maxWidth,
    &LayoutComponentStyle::x,           &LayoutComponentStyle::minX,        &LayoutComponentStyle::maxX,
    &LayoutComponentStyle::paddingLeft, &LayoutComponentStyle::paddingRight, &LayoutComponentStyle::marginLeft,
    &LayoutComponentStyle::marginRight, &LayoutComponentStyle::xPositionning, &LayoutComponentDisplayedStyle::width,
    &LayoutComponentDisplayedStyle::x,  placedLeft,                         placedRight,
    true,
};

// Mirrors the horizontal table entry by entry, with top as the start side and bottom as the end
// side.
const LayoutAxis verticalLayoutAxis {
    &LayoutComponentStyle::height,       &LayoutComponentStyle::minHeight,      &LayoutComponentStyle::maxHeight,
    &LayoutComponentStyle::y,            &LayoutComponentStyle::minY,           &LayoutComponentStyle::maxY,
    &LayoutComponentStyle::paddingTop,   &LayoutComponentStyle::paddingBottom,  &LayoutComponentStyle::marginTop,
    &LayoutComponentStyle::marginBottom, &LayoutComponentStyle::yPositionning,  &LayoutComponentDisplayedStyle::height,
    &LayoutComponentDisplayedStyle::y,   placedTop,                             placedBottom,
    false,
};

const LayoutAxis& LayoutAxis::other() const
{
    return horizontal ? verticalLayoutAxis : horizontalLayoutAxis;
}

namespace LayoutSizesHelpers
{

// Writes layoutChild even when it answers false: null for a component of another kind, the
// component itself when it is hidden or on the desktop.
bool takesPartInLayout (const juce::Component* child, const LayoutComponent*& layoutChild)
{
    layoutChild = dynamic_cast<const LayoutComponent*> (child);
    return layoutChild != nullptr && layoutChild->describedStyle.isVisible()
           && layoutChild->describedStyle.isOnDesktop.getValue() == 0;
}

} // namespace LayoutSizesHelpers

// The measurements themselves belong to the skin data side; these keep the layout pass's names.

int computePercentage (int stamp, const LayoutPosition* position, int reference)
{
    // A missing position counts as 0, so callers need no null check.
    return position != nullptr ? resolveLength (stamp, *position, reference) : 0;
}

int computeWindowSize (const LayoutComponent& component, bool horizontal)
{
    // Without a peer, the top-level component would merely be the root of a detached tree, not a
    // window on screen, so it is not used then.
    const juce::Component* window = component.isOnDesktop() || component.getPeer() != nullptr ? component.getTopLevelComponent() : nullptr;

    // Asking for a size must not bring the manager into being; with no manager or no main window
    // the answer is 0.
    if (window == nullptr)
        if (auto* manager = LayoutManager::getInstanceWithoutCreating())
            window = manager->getMainWindow();

    if (window == nullptr)
        return 0;

    return horizontal ? window->getWidth() : window->getHeight();
}

int computeTextWidth (int stamp, const juce::String& text, int fontHeight, int fontStyle)
{
    return textWidth (stamp, text, fontHeight, fontStyle);
}

int computeTextHeight (int, const juce::String& text, int fontHeight)
{
    // The stamp is ignored, since the height comes from the text and the font height alone.
    return textHeight (text, fontHeight);
}

int computeNaturalSize (int stamp, const LayoutComponent* component, const LayoutAxis& axis)
{
    return computeSize (stamp, component, axis);
}

int computeAutoChildSize (int stamp, const LayoutComponent* parent, const LayoutAxis& axis)
{
    return stretchSize (stamp, parent, axis);
}

int computeContentSize (int stamp, const LayoutComponent* component, const LayoutAxis& axis)
{
    return childrenSize (stamp, component, axis);
}

int computeStackingSize (int stamp, const LayoutComponent* component, const LayoutAxis& axis)
{
    using namespace LayoutSizesHelpers;

    // A component that is null or has no parent has nothing stacked before it.
    auto* parent = component != nullptr ? component->getParentComponent() : nullptr;

    if (parent == nullptr)
        return 0;

    const auto placement = (component->describedStyle.*axis.positionning).getValue();
    int sum = 0;

    // Child order is stacking order. If a left-placed child of width 40 with set margins of 5 and
    // 5, already laid out in this pass, and a right-placed one of width 30 precede a left-placed
    // component, its sum is 50.
    for (auto* sibling : parent->getChildren())
    {
        if (sibling == component)
            break;

        const LayoutComponent* layoutSibling = nullptr;

        // The participation test must come first: it fills in layoutSibling, which the placement
        // comparison then dereferences.
        if (! takesPartInLayout (sibling, layoutSibling) || (layoutSibling->describedStyle.*axis.positionning).getValue() != placement)
            continue;

        const auto& style = layoutSibling->describedStyle;
        // A size stamped by another pass may be out of date, so the natural size is computed
        // instead, floored at 0 so that it cannot pull the component back over earlier siblings.
        const auto& displayed = layoutSibling->displayedStyle.*axis.displayedSize;

        // A sibling laid out earlier in this pass has its size; the margins it gave up count too.
        if (displayed.getStamp() == stamp)
            sum += displayed.getValue() + valueIfSet (style.*axis.marginStart) + valueIfSet (style.*axis.marginEnd);
        else
            sum += juce::jmax (0, computeNaturalSize (stamp, layoutSibling, axis));
    }

    return sum;
}

int clampLayoutSize (int stamp, const LayoutComponent& component, int size, int reference, const LayoutAxis& axis)
{
    // The reference is passed along so that relative minimum and maximum sizes can be resolved.
    return clampSize (stamp, size, component.describedStyle, reference, axis);
}

int clampLayoutPosition (const LayoutComponent& component, int position, const LayoutAxis& axis)
{
    // Unlike the size clamp, this passes neither stamp nor reference.
    return clampPosition (position, component.describedStyle, axis);
}

} // namespace maquillage
