/*
 * Offers the action types of one value kind as an enum choice. The list of types runs parallel to
 * the names in the base class, so one position serves both, and copying translates through the
 * type.
 */
#include "mapping/ControlActionKindPin.h"

#include <algorithm>

namespace control
{

ControlActionKindPin::ControlActionKindPin (mapping::Chip* owner, int valueKind)
    : EnumPin (owner), kind (valueKind), types (ControlAction::listTypesForKind (valueKind))
{
    // Adding names in the order of types keeps positions equal; the first type becomes the initial
    // choice.
    for (int type : types)
        addName (ControlAction::typeName (type));
}

int ControlActionKindPin::indexOfActionType (int actionType) const
{
    const auto found = std::find (types.begin(), types.end(), actionType);
    return found == types.end() ? -1 : static_cast<int> (found - types.begin());
}

int ControlActionKindPin::actionTypeAt (int position) const
{
    return (position >= 0 && position < static_cast<int> (types.size())) ? types[(size_t) position] : ControlAction::noType;
}

bool ControlActionKindPin::isCompatible (const mapping::ChipPin& other) const
{
    return dynamic_cast<const ControlActionKindPin*> (&other) != nullptr;
}

bool ControlActionKindPin::copyFrom (const mapping::ChipPin& source)
{
    const auto* other = dynamic_cast<const ControlActionKindPin*> (&source);

    if (other == nullptr)
        return false;

    // A type at position 2 in the source and 0 here is stored as 0. One not offered here is stored
    // as -1, which still propagates and returns true.
    selectActionType (other->getActionType());
    return true;
}

} // namespace control
