/*
 * Turns a placement's style text into an integer and that integer into JUCE flags. The integer is
 * an index into three tables that must keep the same order: the names and the two flag arrays.
 * Out-of-range values are stored untouched and dealt with only when they are converted.
 */
#include "maquillage/layout/LayoutPlacement.h"

#include "maquillage/layout/StyleNames.h"

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{
namespace LayoutPlacementTable
{

// The position in this list is the stored value, so a new entry needs a matching one in both flag
// arrays.
constexpr const char* names[] = { "left top",   "left center",   "left bottom",   "right top",     "right center",
                                  "right bottom", "center top", "center center", "center bottom", "fill" };

// Index of "center center", which the short text "center" stands for; it has to follow that entry
// if the table is reordered.
constexpr int centreValue = 7;

int indexInTable (int value)
{
    // Accepts 0 to 9: 9 stays 9, while -1 and 10 both become 0, which keeps the flag lookups
    // inside their arrays.
    return juce::isPositiveAndBelow (value, (int) std::size (names)) ? value : 0;
}

} // namespace LayoutPlacementTable

LayoutPlacement& LayoutPlacement::operator= (const juce::String& styleText)
{
    const auto index = styleText == "center" ? LayoutPlacementTable::centreValue
                                             : indexOfStyleName (LayoutPlacementTable::names, styleText);

    if (index >= 0)
        value = index;

    // The flag goes up even when the text was not found, so isSet() does not tell whether it was
    // recognised; understands() does.
    markSet();
    return *this;
}

void LayoutPlacement::setValue (int newValue) noexcept
{
    value = newValue;
    markSet();
}

juce::String LayoutPlacement::toString() const
{
    return styleNameAt (LayoutPlacementTable::names, value, "none");
}

int LayoutPlacement::toJustification() const noexcept
{
    using J = juce::Justification;
    // "fill" has no justification of its own here and shares the centred flags with value 7.
    static constexpr int flags[] = { J::left | J::top,
                                     J::left | J::verticallyCentred,
                                     J::left | J::bottom,
                                     J::right | J::top,
                                     J::right | J::verticallyCentred,
                                     J::right | J::bottom,
                                     J::horizontallyCentred | J::top,
                                     J::centred,
                                     J::horizontallyCentred | J::bottom,
                                     J::centred };
    return flags[LayoutPlacementTable::indexInTable (value)];
}

int LayoutPlacement::toRectanglePlacement() const noexcept
{
    using R = juce::RectanglePlacement;
    // The first nine entries only position the content and keep its size; "fill" alone scales it,
    // until it covers the whole destination.
    static constexpr int flags[] = { R::xLeft | R::yTop | R::doNotResize,    R::xLeft | R::yMid | R::doNotResize,
                                     R::xLeft | R::yBottom | R::doNotResize, R::xRight | R::yTop | R::doNotResize,
                                     R::xRight | R::yMid | R::doNotResize,   R::xRight | R::yBottom | R::doNotResize,
                                     R::xMid | R::yTop | R::doNotResize,     R::xMid | R::yMid | R::doNotResize,
                                     R::xMid | R::yBottom | R::doNotResize,  R::fillDestination };
    return flags[LayoutPlacementTable::indexInTable (value)];
}

bool LayoutPlacement::understands (const juce::String& styleText)
{
    // Has to accept the same texts as the assignment, because readStyleValue() asks here before it
    // assigns.
    return styleText == "center" || indexOfStyleName (LayoutPlacementTable::names, styleText) >= 0;
}

} // namespace maquillage
