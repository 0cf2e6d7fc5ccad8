/*
 * Checks a skin's path in two steps: first its spelling, then where it really lands on disk once
 * symbolic links are followed. resolveInFolder runs both and returns the file, or nothing after
 * logging the refusal.
 */
#include "maquillage/scripting/SkinPaths.h"

#include "maquillage/widgets/DeveloperConsole.h"

#include <filesystem>

namespace maquillage
{

namespace SkinPathsHelpers
{

bool startsWith (const std::filesystem::path& candidate, const std::filesystem::path& folder)
{
    // Compares whole path components, not characters: "/skins/ab" does not count as being inside
    // "/skins/a".
    const auto [folderEnd, candidateAt] = std::mismatch (folder.begin(), folder.end(), candidate.begin(), candidate.end());
    return folderEnd == folder.end();
}

} // namespace SkinPathsHelpers

bool SkinPaths::isConfined (const juce::String& path)
{
    if (path.containsChar (0) || path.startsWithChar ('/') || path.startsWithChar ('\\')
        || (path.length() > 1 && path[1] == ':'))
        return false;

    juce::StringArray parts;
    // Tokens are compared whole, so "a/../b" is refused while "a..b" passes.
    parts.addTokens (path, "/\\", {});
    return ! parts.contains ("..");
}

void SkinPaths::logRefused (const juce::String& path)
{
    DeveloperConsole::getInstance().log ("Skin path refused, it leaves the skin: " + path, DeveloperConsole::error);
}

std::optional<juce::File> SkinPaths::resolveInFolder (const juce::File& folder, const juce::String& path)
{
    if (path.isEmpty())
        return std::nullopt;

    if (! isConfined (path))
    {
        logRefused (path);
        return std::nullopt;
    }

    const auto file = folder.getChildFile (path.replaceCharacter ('\\', '/'));
    std::error_code error;
    // The weak form also accepts a path whose last parts do not exist yet, as with a file about to
    // be written.
    const auto realFolder = std::filesystem::weakly_canonical (folder.getFullPathName().toStdString(), error);
    const auto realFile = std::filesystem::weakly_canonical (file.getFullPathName().toStdString(), error);

    // A symbolic link inside the skin may still point out of it.
    if (error || ! SkinPathsHelpers::startsWith (realFile, realFolder))
    {
        logRefused (path);
        return std::nullopt;
    }

    return file;
}

} // namespace maquillage
