#include "services/babylon/LocalisationListener.h"

#include "services/babylon/Localisation.h"

namespace babylon
{

LocalisationListener::LocalisationListener()
{
    if (auto* localisation = Localisation::getInstance())
        localisation->addListener (this);
}

LocalisationListener::LocalisationListener (const LocalisationListener&) : LocalisationListener() {}

LocalisationListener::~LocalisationListener()
{
    if (auto* localisation = Localisation::getInstanceWithoutCreating())
        localisation->removeListener (this);
}

} // namespace babylon
