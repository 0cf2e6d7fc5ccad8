/*
 * Reads a skin's texts, images and drawings from one folder, taking paths as relative to it. The
 * loaders pass their path through resolve, which first rejects path texts by their form and then
 * compares the real locations with links followed. A path that fails gives an empty result, and
 * the only state kept here is the folder.
 */
#include "maquillage/layout/FolderSkinSource.h"

#include "base/vice/TextUtilities.h"
#include "maquillage/widgets/DeveloperConsole.h"

#include <filesystem>

namespace maquillage
{

namespace FolderSkinSourceHelpers
{

// Compares whole path components, not characters: /skins/darker is not inside /skins/dark, since
// "dark" and "darker" differ. The folder counts as inside itself.
bool isInside (const std::filesystem::path& candidate, const std::filesystem::path& folder)
{
    const auto [folderEnd, candidateAt] = std::mismatch (folder.begin(), folder.end(), candidate.begin(), candidate.end());
    return folderEnd == folder.end();
}

bool namesParentOrRoot (const juce::String& path)
{
    if (path.startsWithChar ('/') || path.startsWithChar ('\\') || (path.length() > 1 && path[1] == ':'))
        return true;

    juce::StringArray parts;
    parts.addTokens (path, "/\\", {});
    // Matches a whole part only, so "a/../b" is refused though it stays inside, while "a..b"
    // passes.
    return parts.contains ("..");
}

void refuse (const juce::String& path)
{
    DeveloperConsole::getInstance().log ("Skin path refused, it leaves the skin: " + path, DeveloperConsole::error);
}

} // namespace FolderSkinSourceHelpers

FolderSkinSource::FolderSkinSource (const juce::File& skinFolder) : folder (skinFolder)
{
}

std::optional<juce::File> FolderSkinSource::resolve (const juce::String& path) const
{
    using namespace FolderSkinSourceHelpers;

    // An empty path gives nothing, without a console message.
    if (path.isEmpty() || path.containsChar (0))
        return std::nullopt;

    if (namesParentOrRoot (path))
    {
        refuse (path);
        return std::nullopt;
    }

    const auto file = folder.getChildFile (path);
    std::error_code error;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file can still
    // resolve and the loaders check existence themselves.
    const auto realFolder = std::filesystem::weakly_canonical (folder.getFullPathName().toStdString(), error);
    const auto realFile = std::filesystem::weakly_canonical (file.getFullPathName().toStdString(), error);

    // A symbolic link inside the skin may still point out of it.
    if (error || ! isInside (realFile, realFolder))
    {
        refuse (path);
        return std::nullopt;
    }

    return file;
}

juce::String FolderSkinSource::readMainDocument()
{
    return readTextFile ("application.xml");
}

juce::String FolderSkinSource::readTextFile (const juce::String& path)
{
    const auto file = resolve (path);

    // The size is checked before loading, so an oversized file is not pulled into memory; missing,
    // oversized and empty files all give empty text.
    if (! file || ! file->existsAsFile() || file->getSize() > maxFileBytes)
        return {};

    juce::MemoryBlock bytes;

    if (! file->loadFileAsData (bytes))
        return {};

    return vice::textFromOutside (static_cast<const char*> (bytes.getData()), bytes.getSize(), vice::InvalidUtf8::replace).value_or (juce::String());
}

juce::Image FolderSkinSource::loadImage (const juce::String& path, int)
{
    // Returns before resolve, so a path still holding {{ and }} is neither looked up nor logged as
    // refused.
    if (path.contains ("{{") && path.contains ("}}"))
        return {};

    const auto file = resolve (path);
    return file && file->existsAsFile() ? juce::ImageCache::getFromFile (*file) : juce::Image();
}

std::unique_ptr<juce::Drawable> FolderSkinSource::loadDrawable (const juce::String& path)
{
    const auto file = resolve (path);
    return file && file->existsAsFile() && file->getSize() <= maxFileBytes ? juce::Drawable::createFromImageFile (*file) : nullptr;
}

} // namespace maquillage
