/*
 * Reads a skin from a folder on disk. The path readers turn a path into a file through resolve,
 * which lets only the manifest be named in full and confines the rest to the manifest's folder.
 * Text, pictures and drawings stay empty until manifestFile is set, so the manifest has to be
 * named before anything is read; createInputStream makes no such check, and getAllFiles lists the
 * root's folder instead of the manifest's.
 */
#include "maquillage/scripting/SkinSourceFile.h"

#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/scripting/SkinFileBytes.h"
#include "maquillage/scripting/SkinPaths.h"
#include "maquillage/scripting/SkinUrl.h"

namespace maquillage
{

SkinSourceFile::SkinSourceFile (const juce::String& root, int selection) : SkinSourceFile (root, selection, true)
{
}

SkinSourceFile::SkinSourceFile (const juce::String& root, int selection, bool readsManifest) : SkinSource (root, selection, false)
{
    // Virtual calls made while this constructor runs stop at this class. A derived kind therefore
    // passes false and reads its manifest in its own constructor, once its members exist.
    if (readsManifest)
        loadManifest();
}

void SkinSourceFile::setManifestFile (const juce::String& path)
{
    // getChildFile takes an absolute path as it stands, so the manifest may be given in full or
    // relative to the root's folder.
    manifestFile = rootFolder().getChildFile (path);
}

juce::File SkinSourceFile::getSkinFolder() const
{
    if (manifestFile)
        return manifestFile->getParentDirectory();

    return rootFolder();
}

juce::File SkinSourceFile::rootFolder() const
{
    // A root of "skins/a/main.xml" is no folder, so the answer is "skins/a". A root that does not
    // exist is treated the same way and gives its parent.
    const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (rootPath);
    return root.isDirectory() ? root : root.getParentDirectory();
}

std::optional<juce::File> SkinSourceFile::resolve (const juce::String& path) const
{
    // The root given by the program names the manifest by its full path; everything else the skin
    // names is relative to the skin folder.
    if (manifestFile && juce::File::isAbsolutePath (path) && juce::File (path) == *manifestFile)
        return manifestFile;

    return SkinPaths::resolveInFolder (getSkinFolder(), path);
}

juce::StringArray SkinSourceFile::getAllFiles()
{
    juce::StringArray files;
    const auto folder = rootFolder();

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::no))
        files.add (entry.getFile().getRelativePathFrom (folder).replaceCharacter ('\\', '/'));

    // The order in which a directory is walked depends on the file system; sorting, with case
    // respected, makes the list repeatable.
    files.sort (false);
    return files;
}

juce::String SkinSourceFile::readText (const juce::String& path)
{
    if (! manifestFile)
        return {};

    const auto file = resolve (path);

    if (! file)
        return {};

    // Only text reports a missing file; loadImage and loadDrawable answer empty without a message.
    if (! file->existsAsFile())
    {
        DeveloperConsole::getInstance().log ("Element not found: " + path + " does not exist.", DeveloperConsole::error);
        return {};
    }

    return SkinFileBytes::toText (SkinFileBytes::readFile (*file));
}

juce::Image SkinSourceFile::loadImage (const juce::String& path)
{
    if (! manifestFile || path.isEmpty())
        return {};

    const auto file = resolve (path);
    return file && file->existsAsFile() ? SkinFileBytes::loadImageFile (*file) : juce::Image();
}

std::unique_ptr<juce::Drawable> SkinSourceFile::loadDrawable (const juce::String& path)
{
    if (! manifestFile || path.isEmpty())
        return nullptr;

    // The query has to come off before resolving, as only the part before "?" names a file; the
    // whole url still goes to toDrawable.
    const auto url = SkinUrl::parse (path);
    const auto file = resolve (url.path);

    if (! file || ! file->existsAsFile())
        return nullptr;

    return SkinFileBytes::toDrawable (SkinFileBytes::readFile (*file), url, *this, true);
}

std::unique_ptr<juce::InputStream> SkinSourceFile::createInputStream (const juce::String& path)
{
    const auto file = resolve (path);

    if (! file || ! file->existsAsFile())
        return nullptr;

    return file->createInputStream();
}

void SkinSourceFile::releaseCachedResources()
{
    // The image cache is shared by the whole process, but only pictures that nothing else refers
    // to are dropped.
    juce::ImageCache::releaseUnusedImages();
}

} // namespace maquillage
