/*
 * Hands LayoutChoice its table of repeat names, used by construction and recognition alike.
 */
#include "maquillage/layout/LayoutRepeatType.h"

namespace maquillage
{
namespace LayoutRepeatTypeTable
{

// The index is the stored value, so reordering the entries changes what existing numbers mean.
constexpr const char* names[] = { "no-repeat", "repeat", "repeat-x", "repeat-y", "sliced-x", "sliced-y" };

} // namespace LayoutRepeatTypeTable

LayoutRepeatType::LayoutRepeatType (int initialValue) noexcept : LayoutChoice (LayoutRepeatTypeTable::names, "no-repeat", initialValue)
{
}

bool LayoutRepeatType::understands (const juce::String& styleText)
{
    return isName (LayoutRepeatTypeTable::names, styleText);
}

} // namespace maquillage
