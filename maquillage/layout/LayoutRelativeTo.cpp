/*
 * Supplies the table of names that LayoutChoice works with.
 */
#include "maquillage/layout/LayoutRelativeTo.h"

namespace maquillage
{
namespace LayoutRelativeToTable
{

// LayoutPlacementMode numbers its placements in this same order, so the two must change together.
constexpr const char* names[] = { "absolute", "top", "bottom", "left", "right", "center" };

} // namespace LayoutRelativeToTable

LayoutRelativeTo::LayoutRelativeTo (int initialValue) noexcept : LayoutChoice (LayoutRelativeToTable::names, "nothing", initialValue)
{
}

bool LayoutRelativeTo::understands (const juce::String& styleText)
{
    return isName (LayoutRelativeToTable::names, styleText);
}

} // namespace maquillage
