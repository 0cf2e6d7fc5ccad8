/*
 * Takes sole ownership of the document, which lives as long as the controller.
 */
#include "mapping/control/Controller.h"

namespace control
{

Controller::Controller (std::unique_ptr<XmlControllerDocument> ownDocument) : document (std::move (ownDocument))
{
}

Controller::~Controller() = default;

} // namespace control
