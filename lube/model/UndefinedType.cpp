/*
 * Copying or destroying an undefined value just clears the payload, as there is no data to carry
 * over.
 */
#include "lube/model/UndefinedType.h"

namespace lube
{

const UndefinedType& UndefinedType::getInstance()
{
    static const UndefinedType instance;
    return instance;
}

void UndefinedType::copy (const ValueData&, ValueData& target) const
{
    target.clear();
}

void UndefinedType::destroy (ValueData& payload) const
{
    payload.clear();
}

} // namespace lube
