/*
 * Fills itself on construction, with the factory loading the controllers of the keyboard kind into
 * it.
 */
#include "mapping/control/KeyboardControllerList.h"

#include "mapping/control/ControllerFactory.h"

namespace control
{

KeyboardControllerList::KeyboardControllerList()
{
    ControllerFactory::getInstance()->loadControllers (XmlControllerDocument::keyboardKind, *this);
}

} // namespace control
