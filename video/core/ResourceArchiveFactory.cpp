/*
 * Connects ResourceArchive to Ogre: the factory reports its type name, creates each archive with
 * new and deletes it again in destroyInstance().
 */
#include "video/core/ResourceArchiveFactory.h"

#include "video/core/ResourceArchive.h"

namespace video
{

const Ogre::String& ResourceArchiveFactory::getType() const
{
    return ResourceArchive::typeName;
}

Ogre::Archive* ResourceArchiveFactory::createInstance (const Ogre::String& name, bool)
{
    return new ResourceArchive (name);
}

void ResourceArchiveFactory::destroyInstance (Ogre::Archive* archive)
{
    delete archive;
}

} // namespace video
