/*
 * Decides at start whether the bundled sample packs need importing, and runs that import through
 * PackImports. The stored version number drives it: check() reads it and calls install(), which
 * either asks first or launches the import at once, and a "Yes" comes back into install() without
 * the question. Both callbacks may arrive after this object is gone, so each holds a weak
 * reference to the alive flag and tests it before touching a member.
 */
#include "program/marlowfen/DefaultPacks.h"

#include "base/vice/FileUtilities.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_program
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

DefaultPacks::DefaultPacks (settings::SettingsManager& manager, PackImports& packImports, const juce::File& packsFolder,
                            Ask question, Save saveNow)
    : settings (manager), imports (packImports), folder (packsFolder), ask (std::move (question)), save (std::move (saveNow))
{
}

juce::File DefaultPacks::folderFor (const juce::File& userContentDirectory, const juce::String& versionText)
{
    return userContentDirectory.getChildFile ("Samples").getChildFile ("_default packs").getChildFile (versionText);
}

bool DefaultPacks::provide (const juce::File& shipped, const juce::File& target)
{
    if (target.exists())
        return true;

    if (! shipped.isDirectory() || ! target.getParentDirectory().createDirectory().wasOk())
        return false;

    // The copy sits beside the target, so the final move stays within one folder. For a target
    // named "2" it is ".2.partial"; a leftover from an earlier run is deleted first so its files
    // can't mix into the new copy.
    const auto partial = target.getSiblingFile ("." + target.getFileName() + ".partial");
    partial.deleteRecursively (false);

    if (shipped.copyDirectoryTo (partial) && partial.moveFileTo (target))
        return true;

    partial.deleteRecursively (false);
    return false;
}

int DefaultPacks::installedVersion() const
{
    return settings.copyValue (Ids::lastInstalledPackVersion).getInt();
}

void DefaultPacks::storeVersion()
{
    settings.setValue (Ids::lastInstalledPackVersion, settings::PropertyValue (currentVersion));
}

bool DefaultPacks::check()
{
    const auto installed = installedVersion();

    // With 0 stored the import starts without a question, with 1 it asks first. The true returned
    // below means that install() was called, not that packs were imported.
    if (installed > 1)
        return false;

    install (installed != 0);
    return true;
}

void DefaultPacks::install (bool shouldAsk)
{
    if (shouldAsk)
    {
        const bool older = installedVersion() < currentVersion;
        const auto title = older ? "Update default sample packs?" : "Install default sample packs?";
        const auto message = older ? "Do you want to install (and reset) the new default Sample Packs?"
                                   : "Do you want to install/reset default Sample Packs?";
        ask (juce::translate (title), juce::translate (message), [this, alive = std::weak_ptr<bool> (alive)] (bool yes)
        {
            if (alive.expired())
                return;

            // A "No" also stores the current version, so the next start finds 2 and doesn't ask
            // again.
            if (yes)
                install (false);
            else
                storeVersion();
        });
        return;
    }

    if (! folder.isDirectory())
        return;

    juce::Array<juce::File> skipped;

    for (const auto& pack : vice::listFolder (folder))
        if (pack.isDirectory())
            skipped.add (pack.getChildFile ("artworks"));

    imports.importDefaultPacks (folder, skipped, [this, alive = std::weak_ptr<bool> (alive)] (bool succeeded)
    {
        if (alive.expired() || ! succeeded)
            return;

        storeVersion();
        save();
    });
}

} // namespace marlowfen_program
