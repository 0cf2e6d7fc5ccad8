#pragma once

// Render side only: this header brings in Ogre's.
#include <OGRE/OgreArchiveFactory.h>

namespace video
{

/** Makes the built-in shader archives for Ogre's archive manager. */
class ResourceArchiveFactory : public Ogre::ArchiveFactory
{
public:
    const Ogre::String& getType() const override;
    Ogre::Archive* createInstance (const Ogre::String& name, bool readOnly) override;
    void destroyInstance (Ogre::Archive* archive) override;
};

} // namespace video
