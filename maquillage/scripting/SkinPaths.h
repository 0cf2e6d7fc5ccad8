#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace maquillage
{

/** Keeps the paths a skin names inside the skin. Skins are untrusted: a path that is absolute,
    names a drive, climbs with ".." or (in a folder) follows a symbolic link out is refused with a
    message on the developer console. Any thread. */
struct SkinPaths
{
    /** True for a relative path that stays below its root (separators "/" or "\"). */
    static bool isConfined (const juce::String& path);

    /** The file the path names inside the folder; nothing, with a console message, when it leaves
        the folder. An empty path gives nothing, silently. */
    static std::optional<juce::File> resolveInFolder (const juce::File& folder, const juce::String& path);

    static void logRefused (const juce::String& path);

    /** Skin files are small; larger ones are not read. */
    static constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;
};

} // namespace maquillage
