/*
 * Presents the shaders embedded in the program to Ogre as a read-only archive. Ogre learns the
 * file names through listFileInfo and find, which both rest on findFileInfo, and then reads a file
 * through open. There the name is turned into its stored form, the bytes are looked up, and shader
 * sources and program scripts are rewritten before Ogre sees them. Sizes reported elsewhere are
 * those of the stored bytes, not of the rewritten text.
 */
#include "video/core/ResourceArchive.h"

#include "video/core/EmbeddedShaders.h"
#include "video/core/ShaderText.h"

#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreStringConverter.h>

#include <ctime>

namespace video
{

namespace resource_archive
{
juce::String storedName (const Ogre::String& fileName)
{
    // A request for "a/b.glsl" looks up "a\b.glsl"; a name that already has backslashes passes
    // unchanged.
    return juce::String (fileName).replaceCharacter ('/', '\\');
}

bool endsWithLetters (const juce::String& name, const char* letters)
{
    return name.endsWithIgnoreCase (letters);
}

/** What Ogre reads for a file: shader sources and scripts processed, anything else as stored. */
juce::MemoryBlock contents (const juce::String& name, const unsigned char* bytes, int size)
{
    const bool shader = endsWithLetters (name, "glsl") || endsWithLetters (name, "hlsl");
    if (! shader && ! endsWithLetters (name, "program"))
        return { bytes, (size_t) size };
    const auto text = shader_text::decode (bytes, size);
    // Program scripts pass through three steps, innermost first: routing, then mixer variants,
    // then picture control variants, each working on the text the one before produced.
    const auto processed = shader ? shader_text::expandIncludes (text)
                                  : shader_text::unrollPictureControlVariants (
                                        shader_text::unrollMixerVariants (shader_text::unrollRouting (text)));
    // The block copies the UTF-8 bytes without a terminating null, so it stays valid after the
    // local string is gone.
    return { processed.toRawUTF8(), processed.getNumBytesAsUTF8() };
}
} // namespace resource_archive

// RenderEngine passes this text both as the location's name and as its archive type.
const Ogre::String ResourceArchive::typeName = "BRASK";
const Ogre::String ResourceArchive::groupName = "Popular";

ResourceArchive::ResourceArchive (const Ogre::String& name) : Ogre::Archive (name, typeName)
{
    mReadOnly = true;
}

int ResourceArchive::getResourceSize (const Ogre::String& fileName)
{
    int size = 0;
    getEmbeddedResource (resource_archive::storedName (fileName), size);
    return size;
}

Ogre::DataStreamPtr ResourceArchive::open (const Ogre::String& fileName, bool) const
{
    int size = 0;
    const auto* bytes = getEmbeddedResource (resource_archive::storedName (fileName), size);
    const auto data = resource_archive::contents (resource_archive::storedName (fileName), bytes, size);
    // The stream allocates its own buffer and frees it on close, because data ends with this call.
    auto stream = std::make_shared<Ogre::MemoryDataStream> (fileName, data.getSize(), true, false);
    if (data.getSize() > 0)
        std::memcpy (stream->getPtr(), data.getData(), data.getSize());
    return stream;
}

Ogre::DataStreamPtr ResourceArchive::create (const Ogre::String&)
{
    OGRE_EXCEPT (Ogre::Exception::ERR_NOT_IMPLEMENTED, "This archive does not support creation of files.",
                 "Archive::create");
}

void ResourceArchive::remove (const Ogre::String&)
{
    OGRE_EXCEPT (Ogre::Exception::ERR_NOT_IMPLEMENTED, "This archive does not support removal of files.",
                 "Archive::remove");
}

Ogre::StringVectorPtr ResourceArchive::list (bool, bool) const
{
    auto names = std::make_shared<Ogre::StringVector>();
    forEachEmbeddedResource ([&names] (const EmbeddedFile& file) { names->push_back (file.path); });
    return names;
}

Ogre::FileInfoListPtr ResourceArchive::listFileInfo (bool, bool) const
{
    // Ogre indexes a resource location by this list: an empty one would leave every file unfound.
    return findFileInfo ("*", true, false);
}

Ogre::StringVectorPtr ResourceArchive::find (const Ogre::String& pattern, bool, bool) const
{
    auto names = std::make_shared<Ogre::StringVector>();
    const auto found = findFileInfo (pattern, true, false); // held: a range over *findFileInfo() would dangle
    for (const auto& info : *found)
        names->push_back (info.filename);
    return names;
}

// An embedded file of zero bytes counts as not existing.
bool ResourceArchive::exists (const Ogre::String& fileName) const
{
    return getResourceSize (fileName) > 0;
}

// Each call answers the present moment, so the time says nothing about whether a file changed.
time_t ResourceArchive::getModifiedTime (const Ogre::String&) const
{
    return std::time (nullptr);
}

// Both flags are ignored and the pattern is matched, regardless of case, against the whole stored
// path: "*.glsl" finds files at any depth.
Ogre::FileInfoListPtr ResourceArchive::findFileInfo (const Ogre::String& pattern, bool, bool) const
{
    auto found = std::make_shared<Ogre::FileInfoList>();
    forEachEmbeddedResource ([&] (const EmbeddedFile& file) {
        if (! juce::String (file.path).matchesWildcard (pattern, true))
            return;
        Ogre::FileInfo info;
        // A plain pointer back to this archive, so the entries must not be used to reach it once
        // it is destroyed.
        info.archive = this;
        info.filename = file.path;
        info.compressedSize = info.uncompressedSize = (size_t) file.size;
        found->push_back (info);
    });
    return found;
}

} // namespace video
