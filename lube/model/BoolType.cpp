/*
 * Builds the shared boolean type object when it is first requested.
 */
#include "lube/model/BoolType.h"

namespace lube
{

const BoolType& BoolType::getInstance()
{
    static const BoolType instance;
    return instance;
}

} // namespace lube
