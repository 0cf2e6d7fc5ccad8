#include "engine/tempo/osc/Osc.h"

namespace marlowfen_engine
{

Osc::Osc()
{
    osc::Server::getInstance()->addListener (this);
}

Osc::~Osc()
{
    osc::Server::getInstance()->removeListener (this);
}

void Osc::clientCountChanged (int count)
{
    clientCount = count;
}

} // namespace marlowfen_engine
