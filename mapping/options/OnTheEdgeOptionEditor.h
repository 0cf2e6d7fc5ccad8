#pragma once

#include "mapping/options/LogicOptionEditor.h"

namespace mapping
{

/** ON-THE-EDGE: the option "on" of the switch that picks which of two triggers a fader's graph fires. */
class OnTheEdgeOptionEditor : public LogicOptionEditor
{
public:
    OnTheEdgeOptionEditor() : LogicOptionEditor ("ON-THE-EDGE", "on") {}
};

} // namespace mapping
