#pragma once

#include "base/core/Clonable.h"
#include "lube/model/ObjectInterface.h"

namespace lube
{

/** Objects that make copies of themselves; a derived class may narrow clone's result type. */
class ClonableObject : public ObjectInterface, public core::Clonable<ClonableObject>
{
};

} // namespace lube
