#pragma once

// Render side only: this header brings in Ogre's.
#include <OGRE/OgreArchive.h>

namespace video
{

/** The built-in shader files as an Ogre archive of type "BRASK". Shader sources come with their
    includes expanded, routing templates unrolled; names are given with "/" or "\". Read-only;
    unknown names give empty streams. */
class ResourceArchive : public Ogre::Archive
{
public:
    static const Ogre::String typeName;
    /** The resource group the built-in shaders and their programs are read into. */
    static const Ogre::String groupName;

    explicit ResourceArchive (const Ogre::String& name);

    bool isCaseSensitive() const override { return true; }
    void load() override {}
    void unload() override {}
    Ogre::DataStreamPtr open (const Ogre::String& fileName, bool readOnly) const override;
    Ogre::DataStreamPtr create (const Ogre::String& fileName) override;
    void remove (const Ogre::String& fileName) override;
    Ogre::StringVectorPtr list (bool recursive, bool dirs) const override;
    Ogre::FileInfoListPtr listFileInfo (bool recursive, bool dirs) const override;
    Ogre::StringVectorPtr find (const Ogre::String& pattern, bool recursive, bool dirs) const override;
    bool exists (const Ogre::String& fileName) const override;
    time_t getModifiedTime (const Ogre::String& fileName) const override;
    Ogre::FileInfoListPtr findFileInfo (const Ogre::String& pattern, bool recursive, bool dirs) const override;

    /** The stored size of a built-in file, 0 when there is none. */
    static int getResourceSize (const Ogre::String& fileName);
};

} // namespace video
