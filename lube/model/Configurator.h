#pragma once

#include "lube/model/ObjectInterface.h"

namespace lube
{

class Configurable;

/** Anything that can apply settings to a configurable object. */
class Configurator : public ObjectInterface
{
public:
    /** Applies the settings to target; false when one could not be applied. */
    virtual bool configure (Configurable& target) = 0;
};

} // namespace lube
