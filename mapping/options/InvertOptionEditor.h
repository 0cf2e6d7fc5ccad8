#pragma once

#include "mapping/options/LogicOptionEditor.h"

namespace mapping
{

/** INVERT: the option "on" of an inverting object. */
class InvertOptionEditor : public LogicOptionEditor
{
public:
    InvertOptionEditor() : LogicOptionEditor ("INVERT", "on") {}
};

} // namespace mapping
