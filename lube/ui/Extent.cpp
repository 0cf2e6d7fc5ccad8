/*
 * Holds a minimum, a maximum and a preferred size, and keeps them consistent as they change. A
 * negative bound counts as missing, so the code tests hasMinimum() or hasMaximum() before it
 * compares with a bound. Bound setters finish in normalisePreferred(), which moves the preferred
 * size to fit the bounds, while setPreferred() works the other way and moves the bounds through
 * include(). The plain constructors and set() do neither, so their callers must pass consistent
 * values.
 */
#include "lube/ui/Extent.h"

#include <algorithm>
#include <limits>

namespace lube
{

namespace extent_detail
{
    int32_t saturated (int64_t v) noexcept
    {
        return (int32_t) std::clamp<int64_t> (v, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max());
    }
} // namespace extent_detail

Extent::Extent (int32_t v) noexcept
    : minimum (v), maximum (v), preferred (v)
{}

// The halved distance is truncated: bounds 10 and 21 give 10 + 11 / 2 = 15.
Extent::Extent (int32_t min, int32_t max) noexcept
    : minimum (min), maximum (max),
      // In 64 bits: the distance between two int32 bounds may not fit in 32.
      preferred ((int32_t) (min + ((int64_t) max - min) / 2))
{}

Extent::Extent (int32_t min, int32_t pref, int32_t max) noexcept
    : minimum (min), maximum (max), preferred (pref)
{}

void Extent::set (int32_t min, int32_t pref, int32_t max) noexcept
{
    minimum = min;
    preferred = pref;
    maximum = max;
}

void Extent::clear() noexcept
{
    *this = Extent();
}

void Extent::setMinimum (int32_t v) noexcept
{
    minimum = v;

    // With bounds 10..20, a new minimum of 30 gives 30..30, and the preferred size follows to 30.
    if (maximum > 0 && maximum < v)
        maximum = v;

    normalisePreferred();
}

void Extent::setMaximum (int32_t v) noexcept
{
    maximum = v;

    if (minimum > 0 && minimum > v)
        minimum = v;

    normalisePreferred();
}

void Extent::setRange (int32_t newMinimum, int32_t newMaximum) noexcept
{
    // Crossed bounds are stored as they come; neither one is moved or swapped.
    minimum = newMinimum;
    maximum = newMaximum;
    normalisePreferred();
}

void Extent::setPreferred (int32_t v) noexcept
{
    // With bounds 10..20, preferring 25 first raises the maximum to 25, so the new preferred size
    // is already within the bounds when it is stored.
    include (v);
    preferred = v;
}

void Extent::include (int32_t v) noexcept
{
    if (hasMinimum() && minimum > v)
        minimum = v;

    if (hasMaximum() && maximum < v)
        maximum = v;
}

bool Extent::contains (int32_t v) const noexcept
{
    return (! hasMinimum() || v >= minimum) && (! hasMaximum() || v <= maximum);
}

int32_t Extent::constrain (int32_t v) const noexcept
{
    if (hasMaximum())
    {
        // Bounds set apart from each other may cross: the lower one then wins, as it is checked first.
        const auto lower = std::max (minimum, 0);
        return v < lower ? lower : (v > maximum ? maximum : v);
    }

    // Without a maximum a missing minimum sets no floor, so -5 comes back as -5; with a maximum of
    // 20 it would become 0.
    return hasMinimum() ? std::max (minimum, v) : v;
}

void Extent::unite (const Extent& other) noexcept
{
    minimum = std::max (minimum, other.minimum);
    maximum = std::max (maximum, other.maximum);
    preferred = std::max (preferred, other.preferred);
}

int32_t Extent::countSizes() const noexcept
{
    if (isCollapsed())
        return 0;

    // Both ends count: 10..20 gives 11. Crossed bounds give 0 or less, which hasSizes() reads as
    // no sizes.
    if (hasMinimum() && hasMaximum())
        return extent_detail::saturated ((int64_t) maximum - minimum + 1);

    // Sizes from the minimum up to the int32 limit; from 0 that is one more than an int32 holds.
    if (hasMinimum())
        return extent_detail::saturated ((int64_t { 1 } << 31) - minimum);

    return hasMaximum() ? maximum : 1;
}

void Extent::addTableColumn (juce::TableHeaderComponent& header, const juce::String& columnName,
                             int columnId, int propertyFlags, const Extent& extent)
{
    const auto flags = extent.hasSizes() ? propertyFlags
                                         : (propertyFlags & ~juce::TableHeaderComponent::resizable);

    // Every negative bound is passed on as -1, which JUCE reads as no limit for the maximum width;
    // the final -1 appends the column.
    header.addColumn (columnName, columnId, extent.preferred,
                      extent.hasMinimum() ? extent.minimum : -1,
                      extent.hasMaximum() ? extent.maximum : -1,
                      flags, -1);
}

void Extent::normalisePreferred() noexcept
{
    if (contains (preferred))
        return;

    // The minimum is tested first, so it wins when the bounds cross: with 20..10 a preferred size
    // of 15 becomes 20, in line with constrain().
    if (hasMinimum() && minimum > preferred)
        preferred = minimum;
    else if (hasMaximum() && maximum < preferred)
        preferred = maximum;
}

} // namespace lube
