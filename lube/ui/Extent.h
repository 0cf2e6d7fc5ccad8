#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace lube
{

/** The size an element asks for along one axis: a preferred size between an optional minimum and an
    optional maximum. A bound below 0 is missing. A plain value; any thread. */
class Extent
{
public:
    /** No minimum, no maximum, preferred 0. */
    Extent() noexcept = default;

    /** Minimum, maximum and preferred all v. */
    explicit Extent (int32_t v) noexcept;

    /** Preferred halfway between the bounds, rounded towards zero. */
    Extent (int32_t minimum, int32_t maximum) noexcept;

    Extent (int32_t minimum, int32_t preferred, int32_t maximum) noexcept;

    /** Assigns the three fields as given, without bringing preferred within the bounds. */
    void set (int32_t minimum, int32_t preferred, int32_t maximum) noexcept;
    void clear() noexcept;

    bool hasMinimum() const noexcept { return minimum >= 0; }
    bool hasMaximum() const noexcept { return maximum >= 0; }
    int32_t getMinimum() const noexcept   { return minimum; }
    int32_t getMaximum() const noexcept   { return maximum; }
    int32_t getPreferred() const noexcept { return preferred; }

    void removeMinimum() noexcept { minimum = -1; }
    void removeMaximum() noexcept { maximum = -1; }

    /** Sets a bound, pulls a positive opposite bound along when they would cross, then brings
        preferred within the bounds. */
    void setMinimum (int32_t v) noexcept;
    void setMaximum (int32_t v) noexcept;

    /** Sets both bounds as given, then brings preferred within them. */
    void setRange (int32_t newMinimum, int32_t newMaximum) noexcept;

    /** Widens the bounds to take v, then prefers it. */
    void setPreferred (int32_t v) noexcept;

    /** Widens the existing bounds so that they take v; missing bounds stay missing. */
    void include (int32_t v) noexcept;

    bool contains (int32_t v) const noexcept;

    /** v held within the bounds; with a maximum, a missing minimum counts as 0. */
    int32_t constrain (int32_t v) const noexcept;

    /** Each field becomes the larger of the two, so a missing bound gives way to the other's. */
    void unite (const Extent& other) noexcept;

    /** How many sizes the extent allows, 0 when it is collapsed; held at the int32 limit when there
        are more. */
    int32_t countSizes() const noexcept;
    bool hasSizes() const noexcept { return countSizes() > 0; }
    bool isCollapsed() const noexcept { return preferred <= 0; }

    /** Adds a column sized by the extent at the end of the header; a column whose extent allows no
        sizes is not resizable. */
    static void addTableColumn (juce::TableHeaderComponent& header, const juce::String& columnName,
                                int columnId, int propertyFlags, const Extent& extent);

    bool operator== (const Extent&) const noexcept = default;

private:
    int32_t minimum = -1;
    int32_t maximum = -1;
    int32_t preferred = 0;

    void normalisePreferred() noexcept;
};

} // namespace lube
