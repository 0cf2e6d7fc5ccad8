#pragma once

#include "lube/model/PrettyBoolType.h"
#include "lube/ui/LogicValueEditor.h"

namespace lube
{

/** The toggle-button editor restricted to pretty booleans. */
class PrettyBoolType::Editor : public LogicValueEditor
{
public:
    bool canEdit (const Value& value) override { return value.getType() == &PrettyBoolType::getInstance(); }
};

} // namespace lube
