#pragma once

#include "base/core/Ref.h"

namespace control
{

class Controller;
class ControllerMappingBase;

/** Told when a controller mapping was given another controller (null: none). */
class ControllerMappingListener
{
public:
    virtual ~ControllerMappingListener() = default;
    virtual void controllerChanged (ControllerMappingBase* mapping, core::Ref<Controller> controller) = 0;
};

} // namespace control
