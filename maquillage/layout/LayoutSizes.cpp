#include "maquillage/layout/LayoutSizes.h"

#include "maquillage/layout/LayoutManager.h"

namespace maquillage
{

const LayoutAxis horizontalLayoutAxis {
    &LayoutComponentStyle::width,       &LayoutComponentStyle::minWidth,    &LayoutComponentStyle::maxWidth,
    &LayoutComponentStyle::x,           &LayoutComponentStyle::minX,        &LayoutComponentStyle::maxX,
    &LayoutComponentStyle::paddingLeft, &LayoutComponentStyle::paddingRight, &LayoutComponentStyle::marginLeft,
    &LayoutComponentStyle::marginRight, &LayoutComponentStyle::xPositionning, &LayoutComponentDisplayedStyle::width,
    &LayoutComponentDisplayedStyle::x,  placedLeft,                         placedRight,
    true,
};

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

/** Natural sizes of W/H units and "auto" children refer to each other; a skin can make them
    circular. The computations run on the message thread only, so a plain counter bounds them. */
int naturalSizeDepth = 0;
constexpr int maxNaturalSizeDepth = 48;

struct DepthGuard
{
    DepthGuard() { ++naturalSizeDepth; }
    ~DepthGuard() { --naturalSizeDepth; }
    bool tooDeep() const { return naturalSizeDepth > maxNaturalSizeDepth; }
};

const LayoutComponent* layoutParentOf (const LayoutComponent* component)
{
    return component->findParentComponentOfClass<LayoutComponent>();
}

bool takesPartInLayout (const juce::Component* child, const LayoutComponent*& layoutChild)
{
    layoutChild = dynamic_cast<const LayoutComponent*> (child);
    return layoutChild != nullptr && layoutChild->describedStyle.isVisible()
           && layoutChild->describedStyle.isOnDesktop.getValue() == 0;
}

int displayedOrNatural (int stamp, const LayoutComponent* component, const LayoutAxis& axis)
{
    const auto& displayed = component->displayedStyle.*axis.displayedSize;
    return displayed.isSet() ? displayed.getValue() : computeNaturalSize (stamp, component, axis);
}

int innerSize (int stamp, const LayoutComponent* parent, const LayoutAxis& axis)
{
    const auto& style = parent->describedStyle;
    return displayedOrNatural (stamp, parent, axis) - valueIfSet (style.*axis.paddingStart) - valueIfSet (style.*axis.paddingEnd);
}

} // namespace LayoutSizesHelpers

int computePercentage (int, const LayoutPosition* position, int reference)
{
    if (position == nullptr)
        return 0;

    const auto value = position->getValue();

    if (position->isRelative() && value > 0)
        return (int) ((float) ((juce::int64) reference * value) / 100.0f);

    return value;
}

int computeWindowSize (const LayoutComponent& component, bool horizontal)
{
    const juce::Component* window = component.isOnDesktop() || component.getPeer() != nullptr ? component.getTopLevelComponent() : nullptr;

    if (window == nullptr)
        if (auto* manager = LayoutManager::getInstanceWithoutCreating())
            window = manager->getMainWindow();

    if (window == nullptr)
        return 0;

    return horizontal ? window->getWidth() : window->getHeight();
}

int computeTextWidth (int, const juce::String& text, int fontHeight, int fontStyle)
{
    if (text.isEmpty())
        return 0;

    const juce::Font font ((float) juce::jlimit (0, 10000, fontHeight), fontStyle & 7);
    return juce::roundToInt (std::ceil (font.getStringWidthFloat (text))) + 1;
}

int computeTextHeight (int, const juce::String& text, int fontHeight)
{
    return text.isNotEmpty() ? fontHeight : 0;
}

int computeNaturalSize (int stamp, const LayoutComponent* component, const LayoutAxis& axis)
{
    using namespace LayoutSizesHelpers;

    if (component == nullptr)
        return 0;

    if (component->isRoot)
        return axis.getCurrentSize (*component);

    const DepthGuard guard;

    if (guard.tooDeep())
        return 0;

    const auto& style = component->describedStyle;
    const auto& size = style.*axis.size;
    const auto* parent = layoutParentOf (component);
    int result = 0;

    switch (size.getUnit())
    {
        case LayoutPosition::pixels:
            result = size.getValue();
            break;

        case LayoutPosition::ownOtherSide:
        {
            auto& otherDisplayed = const_cast<LayoutPosition&> (component->displayedStyle.*axis.other().displayedSize);

            if (otherDisplayed.getStamp() != stamp)
            {
                otherDisplayed.setValue (computeNaturalSize (stamp, component, axis.other()));
                otherDisplayed.setStamp (stamp);
            }

            result = computePercentage (stamp, &size, otherDisplayed.getValue());
            break;
        }

        case LayoutPosition::viewportWidth:
        case LayoutPosition::viewportHeight:
            result = computePercentage (stamp, &size, computeWindowSize (*component, size.getUnit() == LayoutPosition::viewportWidth));
            break;

        case LayoutPosition::text:
            result = axis.horizontal ? computeTextWidth (stamp, component->getText(), style.fontHeight.getValue(), style.fontStyle.getValue())
                                     : computeTextHeight (stamp, component->getText(), style.fontHeight.getValue());
            break;

        default:
            result = computePercentage (stamp, &size, computeNaturalSize (stamp, parent, axis));
            break;
    }

    result = clampLayoutSize (stamp, *component, result, computeNaturalSize (stamp, parent, axis), axis);

    if (result < 0)
        result = parent != nullptr ? computeAutoChildSize (stamp, parent, axis) : 0;

    return result;
}

int computeAutoChildSize (int stamp, const LayoutComponent* parent, const LayoutAxis& axis)
{
    using namespace LayoutSizesHelpers;

    if (parent == nullptr)
        return 0;

    const DepthGuard guard;

    if (guard.tooDeep())
        return 0;

    const auto inner = innerSize (stamp, parent, axis);
    juce::Array<const LayoutComponent*> sharing;
    int othersTotal = 0;

    for (auto* child : parent->getChildren())
    {
        const LayoutComponent* layoutChild = nullptr;

        if (! takesPartInLayout (child, layoutChild) || (layoutChild->describedStyle.*axis.positionning).getValue() == placedAbsolute)
            continue;

        if ((layoutChild->describedStyle.*axis.size).isAuto())
            sharing.add (layoutChild);
        else
            othersTotal += juce::jmax (0, computeNaturalSize (stamp, layoutChild, axis));
    }

    auto available = inner - othersTotal;

    // Children whose bounds the equal share breaks take their bound and leave the sharing.
    for (bool changed = true; changed && ! sharing.isEmpty();)
    {
        changed = false;
        const auto share = available / sharing.size();

        for (int i = sharing.size(); --i >= 0;)
        {
            const auto clamped = clampLayoutSize (stamp, *sharing[i], share, inner, axis);

            if (clamped != share)
            {
                available -= clamped;
                sharing.remove (i);
                changed = true;
            }
        }
    }

    return juce::jmax (0, sharing.isEmpty() ? available : available / sharing.size());
}

int computeContentSize (int stamp, const LayoutComponent* component, const LayoutAxis& axis)
{
    using namespace LayoutSizesHelpers;

    if (component == nullptr)
        return 0;

    const DepthGuard guard;

    if (guard.tooDeep())
        return 0;

    int sum = 0;

    for (int i = component->getNumChildComponents(); --i >= 0;)
    {
        const LayoutComponent* child = nullptr;

        if (! takesPartInLayout (component->getChildComponent (i), child))
            continue;

        if ((child->describedStyle.*axis.size).isRelative())
        {
            sum = computeNaturalSize (stamp, child, axis);
            continue;
        }

        sum += displayedOrNatural (stamp, child, axis) + valueIfSet (child->describedStyle.*axis.marginStart)
               + valueIfSet (child->describedStyle.*axis.marginEnd);
    }

    return sum;
}

int computeStackingSize (int stamp, const LayoutComponent* component, const LayoutAxis& axis)
{
    using namespace LayoutSizesHelpers;

    auto* parent = component != nullptr ? component->getParentComponent() : nullptr;

    if (parent == nullptr)
        return 0;

    const auto placement = (component->describedStyle.*axis.positionning).getValue();
    int sum = 0;

    for (auto* sibling : parent->getChildren())
    {
        if (sibling == component)
            break;

        const LayoutComponent* layoutSibling = nullptr;

        if (! takesPartInLayout (sibling, layoutSibling) || (layoutSibling->describedStyle.*axis.positionning).getValue() != placement)
            continue;

        const auto& style = layoutSibling->describedStyle;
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
    const auto& style = component.describedStyle;

    if ((style.*axis.minSize).isSet())
        size = juce::jmax (size, computePercentage (stamp, &(style.*axis.minSize), reference));

    if ((style.*axis.maxSize).isSet())
        size = juce::jmin (size, computePercentage (stamp, &(style.*axis.maxSize), reference));

    return size;
}

int clampLayoutPosition (const LayoutComponent& component, int position, const LayoutAxis& axis)
{
    const auto& style = component.describedStyle;

    if ((style.*axis.minPosition).isSet())
        position = juce::jmax (position, (style.*axis.minPosition).getValue());

    if ((style.*axis.maxPosition).isSet())
        position = juce::jmin (position, (style.*axis.maxPosition).getValue());

    return position;
}

} // namespace maquillage
