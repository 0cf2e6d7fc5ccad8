#include "engine/tempo/osc/Osc.h"

namespace marlowfen_engine
{

Osc::Osc()
{
    osc::Server::getInstance()->addListener (this);
}

Osc::~Osc()
{
    // A server deleted first is not made again only to be left.
    if (auto* server = osc::Server::getInstanceWithoutCreating())
        server->removeListener (this);
}

void Osc::clientCountChanged (int count)
{
    clientCount = count;
}

} // namespace marlowfen_engine
