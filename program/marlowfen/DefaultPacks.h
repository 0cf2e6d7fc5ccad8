#pragma once

#include "program/marlowfen/PackImports.h"

#include <functional>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

/** The sample packs that come with the program, in the user content folder's
    "Samples/_default packs/<version>": a first start imports them without a question, a program
    that had installed an older set asks. "Last Installed Pack Version" advances only once the import
    finished and succeeded, so a failed or interrupted import is offered again at the next start.
    Message thread. */
class DefaultPacks
{
public:
    /** The pack set this program installs. */
    static constexpr int currentVersion = 2;

    /** Shows the question (title, message) and calls back with true for "Yes". */
    using Ask = std::function<void (const juce::String& title, const juce::String& message, std::function<void (bool yes)> answer)>;
    /** Saves the settings file at once. */
    using Save = std::function<void()>;

    DefaultPacks (settings::SettingsManager& settings, PackImports& imports, const juce::File& folder, Ask ask, Save save);

    /** At start: installs (asking when an older set was installed) unless the current set is in. */
    bool check();

    /** The menu command, or the answer to the start's question. */
    void install (bool shouldAsk);

    static juce::File folderFor (const juce::File& userContentDirectory, const juce::String& versionText);

    /** Copies the packs shipped with the program into the folder unless it exists already. The copy
        is made beside it and moved into place whole, so an interrupted copy is never taken for the
        packs. False when nothing was shipped or the copy failed. */
    static bool provide (const juce::File& shipped, const juce::File& folder);

private:
    int installedVersion() const;
    void storeVersion();

    settings::SettingsManager& settings;
    PackImports& imports;
    juce::File folder;
    Ask ask;
    Save save;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};

} // namespace marlowfen_program
