/*
 * Works out how large an element is along one axis from its described style. computeSize turns a
 * length into pixels by its unit and passes negative results to stretchSize, which shares the
 * parent's remaining space among its auto children; childrenSize and siblingsSize add up the
 * elements below or beside one. These functions call one another up and down the tree, so
 * computeSize, stretchSize and childrenSize mark themselves in inProgress, and a repeated
 * measurement answers 0. The pass number tells whether a stored other side belongs to the current
 * run.
 */
#include "maquillage/scripting/ElementMeasurement.h"

#include "maquillage/layout/StyleNumbers.h"

#include <algorithm>
#include <vector>

namespace maquillage
{

namespace ElementMeasurementHelpers
{

// The kinds are kept apart because one measurement may rightly need another: a child's computeSize
// calls stretchSize on its parent, which may call computeSize on that parent.
enum class Measure
{
    size,
    stretch,
    children
};

// The axis is part of the key, since a width may be derived from the height of the same element.
// The pass is not, because the list empties itself as the calls return.
struct Measuring
{
    const LayoutComponent* element;
    bool horizontal;
    Measure what;

    bool operator== (const Measuring& other) const noexcept
    {
        return element == other.element && horizontal == other.horizontal && what == other.what;
    }
};

/** What is being measured right now, so that a circular style ends. Message thread only. */
std::vector<Measuring> inProgress;

/** Marks a measurement as running; repeated() when the same one runs already further up. */
class Guard
{
public:
    Guard (const LayoutComponent* element, const LayoutAxis& axis, Measure what)
        : entry { element, axis.horizontal, what },
          isRepeat (std::find (inProgress.begin(), inProgress.end(), entry) != inProgress.end())
    {
        if (! isRepeat)
            inProgress.push_back (entry);
    }

    ~Guard()
    {
        // Guards live on the stack and end in reverse order, so the last entry is this one's own;
        // a repeat added none.
        if (! isRepeat)
            inProgress.pop_back();
    }

    bool repeated() const noexcept { return isRepeat; }

private:
    // Declared before isRepeat, whose initialiser searches for this entry.
    const Measuring entry;
    const bool isRepeat;

    JUCE_DECLARE_NON_COPYABLE (Guard)
};

const LayoutComponent* asSkinElement (const juce::Component* component)
{
    return dynamic_cast<const LayoutComponent*> (component);
}

bool isShownInLayout (const LayoutComponent& element)
{
    return element.describedStyle.isVisible() && element.describedStyle.isOnDesktop.getValue() == 0;
}

int setNumber (const LayoutInt& value) { return value.isSet() ? value.getValue() : 0; }

bool isAutoLength (const LayoutPosition& length) { return length.isRelative() && length.getValue() == LayoutPosition::autoValue; }

/** The size the layout last gave the element along the axis, when set. */
const LayoutPosition& computedSize (const LayoutComponent& element, const LayoutAxis& axis)
{
    return element.displayedStyle.*axis.displayedSize;
}

int computedOrMeasured (int pass, const LayoutComponent& element, const LayoutAxis& axis)
{
    const auto& computed = computedSize (element, axis);
    return computed.isSet() ? computed.getValue() : computeSize (pass, &element, axis);
}

/** The element's other side for this pass, measured and stored with the pass number when the
    stored one belongs to another pass. */
int otherSideForPass (int pass, const LayoutComponent& element, const LayoutAxis& axis)
{
    // Writes through the const element: displayedStyle serves as the cache, and the stamp goes in
    // after the value.
    auto& stored = const_cast<LayoutPosition&> (computedSize (element, axis.other()));

    if (stored.getStamp() != pass)
    {
        stored.setValue (computeSize (pass, &element, axis.other()));
        stored.setStamp (pass);
    }

    return stored.getValue();
}

int windowSizeFor (const LayoutComponent& element, int unit)
{
    return computeWindowSize (element, unit == LayoutPosition::viewportWidth);
}

/** The font height of an element's text: "font-height" against the number of its "height". */
int fontHeightOf (int pass, const LayoutComponentStyle& style)
{
    return resolveLength (pass, style.fontHeight, style.height.getValue());
}

/** The parent's size along the axis for sharing it out among auto children, before its padding. */
int parentSizeForSharing (int pass, const LayoutComponent& parent, const LayoutAxis& axis)
{
    const auto& computed = computedSize (parent, axis);

    if (computed.isSet())
        return computed.getValue();

    const auto& length = parent.describedStyle.*axis.size;

    // A number below 1 is no percentage to resolve here, so computeSize handles it together with
    // the fixed lengths.
    if (! length.isRelative() || length.getValue() < 1)
        return computeSize (pass, &parent, axis);

    int reference = 0;

    switch (length.getUnit())
    {
        case LayoutPosition::ownOtherSide: reference = computedSize (parent, axis.other()).getValue(); break;
        case LayoutPosition::viewportWidth:
        case LayoutPosition::viewportHeight: reference = windowSizeFor (parent, length.getUnit()); break;
        default:
            // The percentage counts against what the ancestor's padding leaves: an ancestor of 400
            // with 10 on both sides gives 380, and a length of 50 becomes 190.
            if (const auto* ancestor = parent.findParentComponentOfClass<LayoutComponent>())
                reference = computedOrMeasured (pass, *ancestor, axis) - setNumber (ancestor->describedStyle.*axis.paddingStart)
                            - setNumber (ancestor->describedStyle.*axis.paddingEnd);
            break;
    }

    return resolveLength (pass, length, reference);
}

int sum (const juce::Array<int>& values)
{
    int total = 0;

    for (auto v : values)
        total += v;

    return total;
}

/** The values of the list below (or above) the share. */
juce::Array<int> valuesBeyond (const juce::Array<int>& values, int share, bool below)
{
    // An equal value is not beyond: with 50, 100 and 200 against a share of 100, below gives 50
    // and above gives 200.
    juce::Array<int> beyond;

    for (auto v : values)
        if (below ? v < share : v > share)
            beyond.add (v);

    return beyond;
}

void removeValues (juce::Array<int>& values, const juce::Array<int>& toRemove)
{
    // One occurrence goes for each entry, so when two children with the same maximum were capped,
    // both values are removed.
    for (auto v : toRemove)
        values.removeFirstMatchingValue (v);
}

int truncatedShare (int space, int count)
{
    // The remainder stays unshared: 100 among 3 gives 33 each. A count of 0 answers 0.
    return count > 0 ? (int) ((double) space / count) : 0;
}

} // namespace ElementMeasurementHelpers

int resolveLength (int, const LayoutPosition& length, int reference)
{
    // Zero and negative numbers pass through unscaled, so siblingsSize can still compare the
    // result with autoValue, childrenValue and textValue. Positive ones drop the fraction: 25
    // percent of 90 gives 22.
    const auto number = length.getValue();

    // A share of a share may exceed any int (a million percent of a million pixels): held to the
    // largest size a style may name, as the layout's sums are.
    if (length.isRelative() && number > 0)
        return (int) juce::jlimit ((double) -maxStyleMagnitude, (double) maxStyleMagnitude, (double) number * (double) reference / 100.0);

    return number;
}

// The maximum is applied last and wins a conflict: 50 with a minimum of 100 and a maximum of 80
// ends at 80. A relative limit is resolved against the reference passed in.
int clampSize (int pass, int value, const LayoutComponentStyle& style, int reference, const LayoutAxis& axis)
{
    if ((style.*axis.minSize).isSet())
        value = juce::jmax (value, resolveLength (pass, style.*axis.minSize, reference));

    if ((style.*axis.maxSize).isSet())
        value = juce::jmin (value, resolveLength (pass, style.*axis.maxSize, reference));

    return value;
}

int clampPosition (int value, const LayoutComponentStyle& style, const LayoutAxis& axis)
{
    if ((style.*axis.minPosition).isSet())
        value = juce::jmax (value, (style.*axis.minPosition).getValue());

    if ((style.*axis.maxPosition).isSet())
        value = juce::jmin (value, (style.*axis.maxPosition).getValue());

    return value;
}

int textHeight (const juce::String& text, int fontHeight)
{
    return text.isNotEmpty() ? fontHeight : 0;
}

int textWidth (int, const juce::String& text, int fontHeight, int fontStyle)
{
    if (text.isEmpty())
        return 0;

    // The height is held to 0 to 10000 and only the three lowest style bits reach JUCE. A measured
    // width of 40.2 gives 42: rounded up to 41, plus 1.
    const juce::Font font ((float) juce::jlimit (0, 10000, fontHeight), fontStyle & 7);
    return juce::roundToInt (std::ceil (font.getStringWidthFloat (text))) + 1;
}

int computeSize (int pass, const LayoutComponent* element, const LayoutAxis& axis)
{
    using namespace ElementMeasurementHelpers;

    if (element == nullptr)
        return 0;

    if (element->isRoot)
        return axis.getCurrentSize (*element);

    const Guard guard (element, axis, Measure::size);

    if (guard.repeated())
        return 0;

    const auto& style = element->describedStyle;
    const auto& length = style.*axis.size;
    const auto unit = length.getUnit();

    // Fixed lengths and horizontal text return before clampSize, so minimum and maximum do not
    // touch them here.
    if (unit == LayoutPosition::pixels)
        return length.getValue();

    if (unit == LayoutPosition::text && axis.horizontal)
        return textWidth (pass, element->getText(), fontHeightOf (pass, style), style.fontStyle.getValue());

    int reference = 0;

    switch (unit)
    {
        case LayoutPosition::ownOtherSide: reference = otherSideForPass (pass, *element, axis); break;
        case LayoutPosition::viewportWidth:
        case LayoutPosition::viewportHeight: reference = windowSizeFor (*element, unit); break;
        case LayoutPosition::text: break;
        // The nearest LayoutComponent above is asked, past any plain components between; with
        // none, the null parent answers 0.
        default: reference = computeSize (pass, element->findParentComponentOfClass<LayoutComponent>(), axis); break;
    }

    const auto value = clampSize (pass, resolveLength (pass, length, reference), style, reference, axis);

    // A negative number is a length that no percentage settled. The direct parent is then asked
    // for a share, and a plain component as parent gives 0.
    if (value >= 0)
        return value;

    const auto* parent = asSkinElement (element->getParentComponent());
    return parent != nullptr ? stretchSize (pass, parent, axis) : 0;
}

int stretchSize (int pass, const LayoutComponent* parent, const LayoutAxis& axis)
{
    using namespace ElementMeasurementHelpers;

    if (parent == nullptr)
        return 0;

    const Guard guard (parent, axis, Measure::stretch);

    if (guard.repeated())
        return 0;

    int fixed = 0, autoChildren = 0;
    juce::Array<int> mins, maxes;

    for (int i = 0; i < parent->getNumLayoutChildren(); ++i)
    {
        const auto* child = asSkinElement (parent->getLayoutChild (i));

        if (child == nullptr || ! isShownInLayout (*child))
            continue;

        const auto& style = child->describedStyle;
        const auto& placement = style.*axis.positionning;

        // Children without a positionning, or with 0, neither take space nor count for a share.
        if (! placement.isSet() || placement.getValue() == 0)
            continue;

        const auto& length = style.*axis.size;

        if (isAutoLength (length))
        {
            ++autoChildren;

            if ((style.*axis.minSize).isSet())
                mins.add ((style.*axis.minSize).getValue());

            if ((style.*axis.maxSize).isSet())
                maxes.add ((style.*axis.maxSize).getValue());
        }
        else
        {
            fixed += length.isRelative() ? computeSize (pass, child, axis) : length.getValue();
        }
    }

    const auto& parentStyle = parent->describedStyle;
    const auto space = parentSizeForSharing (pass, *parent, axis) - setNumber (parentStyle.*axis.paddingStart) - setNumber (parentStyle.*axis.paddingEnd);

    // Children with a maximum below the share take their maximum; then those with a minimum above
    // the share take their minimum, unless the minimums cannot all fit. Floors wait (waitingCount,
    // waitingSum) until no maximum moves any more.
    int share = 0, waitingCount = 0, waitingSum = 0;

    // A maximum of 50 among 3 auto children in 300: the share is 100, so 50 becomes fixed and the
    // other two get (300 - 50) / 2 = 125. A minimum of 150 instead: 100 is too little, 150 waits,
    // the next round finds no maximum below 75, and 75 is the answer. The round limit ends the
    // loop even if the lists do not settle.
    for (int rounds = 0; rounds <= 4 * (mins.size() + maxes.size() + 1); ++rounds)
    {
        if (autoChildren <= waitingCount)
            break;

        share = truncatedShare (space - waitingSum - fixed, autoChildren - waitingCount);
        const auto capped = valuesBeyond (maxes, share, true);
        const auto cappedSum = sum (capped);

        // Newly capped children change the space left, so floors chosen for the old share are
        // dropped and picked again.
        if (! capped.isEmpty())
            waitingCount = waitingSum = 0;
        else if (waitingCount > 0)
        {
            fixed += waitingSum;
            autoChildren -= waitingCount;
            break;
        }

        // Every child left is capped, so nobody remains to share what the maximums leave over.
        if (capped.size() >= autoChildren)
            break;

        share = truncatedShare (space - cappedSum - fixed, autoChildren - capped.size());
        const auto floored = valuesBeyond (mins, share, false);

        if (floored.isEmpty())
        {
            if (capped.isEmpty())
                break;

            removeValues (maxes, capped);
            fixed += cappedSum;
            autoChildren -= capped.size();
        }
        else if (fixed + cappedSum + sum (mins) > space)
        {
            // The test counts all minimums still listed, not just the raised ones. Space 100 with
            // minimums 80 and 60: the share of 50 is below both, 140 becomes fixed, and the check
            // after the loop answers 0.
            removeValues (mins, floored);
            fixed += sum (floored);
            autoChildren -= floored.size();
            waitingCount = waitingSum = 0;
        }
        else
        {
            removeValues (maxes, capped);
            fixed += cappedSum;
            autoChildren -= capped.size();
            waitingCount = floored.size();
            waitingSum = sum (floored);
        }
    }

    if (fixed > space)
        return 0;

    return autoChildren > 0 ? truncatedShare (space - fixed, autoChildren) : share;
}

int childrenSize (int pass, const LayoutComponent* element, const LayoutAxis& axis)
{
    using namespace ElementMeasurementHelpers;

    if (element == nullptr)
        return 0;

    const Guard guard (element, axis, Measure::children);

    if (guard.repeated())
        return 0;

    int total = 0;

    // Walking backwards makes the result depend on the order. Children of 30, then a relative one
    // measuring 100, then 20 with margins of 5: the last gives 30, the relative one resets the
    // total to 100, and the first makes it 130.
    for (int i = element->getNumLayoutChildren(); --i >= 0;)
    {
        const auto* child = asSkinElement (element->getLayoutChild (i));

        if (child == nullptr || ! isShownInLayout (*child))
            continue;

        const auto& style = child->describedStyle;

        // A relative child sizes after the element: what was summed so far no longer counts.
        if ((style.*axis.size).isRelative())
            total = computeSize (pass, child, axis);
        else
            total += computedOrMeasured (pass, *child, axis) + setNumber (style.*axis.marginStart) + setNumber (style.*axis.marginEnd);
    }

    return total;
}

int siblingsSize (int pass, const LayoutComponent* element, const LayoutAxis& axis)
{
    using namespace ElementMeasurementHelpers;

    const auto* parent = element != nullptr ? element->getParentComponent() : nullptr;

    if (parent == nullptr)
        return 0;

    const auto* skinParent = asSkinElement (parent);
    const auto placement = (element->describedStyle.*axis.positionning).getValue();
    const auto bound = skinParent != nullptr ? computedSize (*skinParent, axis).getValue() : -1;
    int total = 0;

    for (auto* component : parent->getChildren())
    {
        const auto* sibling = asSkinElement (component);

        // Only siblings with the element's own positionning value along the axis count; the
        // element itself is left out.
        if (sibling == nullptr || sibling == element || ! sibling->describedStyle.visible.getValue()
            || (sibling->describedStyle.*axis.positionning).getValue() != placement)
            continue;

        const auto& style = sibling->describedStyle;
        const auto& length = style.*axis.size;
        const auto unit = length.getUnit();
        int size = length.getValue();

        if (unit == LayoutPosition::text && axis.horizontal)
        {
            size = textWidth (pass, sibling->getText(), fontHeightOf (pass, style), style.fontStyle.getValue());
        }
        else if (unit != LayoutPosition::pixels)
        {
            int reference = axis.getCurrentSize (*parent);

            if (unit == LayoutPosition::ownOtherSide)
                reference = computedSize (*sibling, axis.other()).getValue();
            else if (unit == LayoutPosition::viewportWidth || unit == LayoutPosition::viewportHeight)
                reference = windowSizeFor (*sibling, unit);

            size = resolveLength (pass, length, reference);

            // Special lengths came through resolveLength unscaled and are told apart here; any
            // other negative number counts as 0.
            if (size == LayoutPosition::autoValue)
                size = skinParent != nullptr ? stretchSize (pass, skinParent, axis) : -1;
            else if (size == LayoutPosition::childrenValue)
                size = childrenSize (pass, sibling, axis);
            else if (size == LayoutPosition::textValue)
                size = textHeight (sibling->getText(), fontHeightOf (pass, style));
            else if (size < 0)
                size = 0;
        }

        total += clampSize (pass, size, style, bound, axis);
    }

    return total;
}

} // namespace maquillage
