#pragma once

namespace control
{

class ControllerListBase;

/** Told when a controller list gained, lost or renamed a controller. */
class ControllerListBaseListener
{
public:
    virtual ~ControllerListBaseListener() = default;
    virtual void listChanged (ControllerListBase* list) = 0;
};

} // namespace control
