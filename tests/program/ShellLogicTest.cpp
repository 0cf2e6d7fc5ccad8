// The main editor's decisions that need no window: whether a quit may go ahead, and when the
// default packs count as installed.
#include "program/marlowfen/DefaultPacks.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/QuitConfirmation.h"
#include "services/settings/SettingsManager.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace shell_logic_test
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

/** A pack library whose import ends when the test says so. */
struct ControlledImports : marlowfen_program::PackImports
{
    int getNumRunningJobs() const override { return running; }

    void importDefaultPacks (const juce::File& folder, const juce::Array<juce::File>& skippedFolders,
                             std::function<void (bool)> whenDone) override
    {
        imported.add (folder);
        skipped = skippedFolders;
        done = std::move (whenDone);
    }

    void importPackFile (const juce::File& file) override { imported.add (file); }

    int running = 0;
    juce::Array<juce::File> imported, skipped;
    std::function<void (bool)> done;
};

class DefaultPacksFixture : public ::testing::Test
{
protected:
    DefaultPacksFixture()
    {
        settingsManager.addProvider (provider);
        folder.getChildFile ("First pack/artworks").createDirectory();
        folder.getChildFile ("Second pack").createDirectory();
    }

    ~DefaultPacksFixture() override
    {
        settingsManager.removeProvider (provider);
        folder.getParentDirectory().deleteRecursively();
    }

    int installedVersion() const { return settingsManager.copyValue (Ids::lastInstalledPackVersion).getInt(); }
    void setInstalledVersion (int v) { settingsManager.setValue (Ids::lastInstalledPackVersion, settings::PropertyValue (v)); }

    marlowfen_program::DefaultPacks makePacks()
    {
        return { settingsManager, imports, folder,
                 [this] (const juce::String& title, const juce::String&, std::function<void (bool)> answer)
                 {
                     questions.add (title);
                     pendingAnswer = std::move (answer);
                 },
                 [this] { ++saves; } };
    }

    marlowfen_engine::MarlowfenSettingsProvider provider { 0, juce::File() };
    settings::SettingsManager settingsManager;
    ControlledImports imports;
    juce::File folder = test_support::createUniqueTempFolder ("calderwave-packs-").getChildFile ("Samples/_default packs/1.4.7");
    juce::StringArray questions;
    std::function<void (bool)> pendingAnswer;
    int saves = 0;
};

} // namespace shell_logic_test

using namespace shell_logic_test;

TEST_F (DefaultPacksFixture, AFirstStartImportsWithoutAskingAndCountsThePacksInOnlyOnceTheImportSucceeded)
{
    auto packs = makePacks();
    EXPECT_TRUE (packs.check());
    EXPECT_TRUE (questions.isEmpty());
    ASSERT_EQ (imports.imported.size(), 1);
    EXPECT_EQ (imports.imported[0], folder);
    EXPECT_TRUE (imports.skipped.contains (folder.getChildFile ("First pack/artworks")));
    EXPECT_TRUE (imports.skipped.contains (folder.getChildFile ("Second pack/artworks")));

    // Still importing: a crash now must offer the packs again at the next start.
    EXPECT_EQ (installedVersion(), 0);
    EXPECT_EQ (saves, 0);

    imports.done (false);
    EXPECT_EQ (installedVersion(), 0) << "a failed import installs nothing";

    EXPECT_TRUE (packs.check());
    imports.done (true);
    EXPECT_EQ (installedVersion(), marlowfen_program::DefaultPacks::currentVersion);
    EXPECT_EQ (saves, 1);
    EXPECT_FALSE (packs.check()) << "the current set is in";
}

TEST_F (DefaultPacksFixture, AnOlderSetAsksAndNoStopsAsking)
{
    setInstalledVersion (1);
    auto packs = makePacks();
    EXPECT_TRUE (packs.check());
    EXPECT_EQ (questions, juce::StringArray ("Update default sample packs?"));
    EXPECT_TRUE (imports.imported.isEmpty());

    pendingAnswer (false);
    EXPECT_EQ (installedVersion(), 2);
    EXPECT_FALSE (packs.check());

    // The menu command still offers them, as an install now.
    packs.install (true);
    EXPECT_EQ (questions[1], "Install default sample packs?");
    pendingAnswer (true);
    EXPECT_EQ (imports.imported.size(), 1);
}

TEST_F (DefaultPacksFixture, AMissingFolderChangesNothingAndAnAnswerAfterTheEditorWentIsIgnored)
{
    folder.getParentDirectory().deleteRecursively();
    {
        auto packs = makePacks();
        EXPECT_TRUE (packs.check());
        EXPECT_TRUE (imports.imported.isEmpty());
        EXPECT_EQ (installedVersion(), 0);
        packs.install (true);
    }

    pendingAnswer (false);
    EXPECT_EQ (installedVersion(), 0);
}

TEST (QuitConfirmation, AsksWhileJobsRunOrSecurityModeIsOnAndRefusesASecondRequestMeanwhile)
{
    struct Case
    {
        int jobs;
        bool security, forced, answer;
        bool asks, quits;
        bool playing = false;   // pads play with "Always Ask Before Quitting" on
    };

    const Case cases[] = {
        { 0, false, false, true,  false, true },
        { 0, true,  true,  false, false, true },   // a forced quit skips Security Mode
        { 0, true,  false, false, true,  false },
        { 0, true,  false, true,  true,  true },
        { 2, false, true,  false, true,  false },  // running jobs ask even for a forced quit
        { 2, false, false, true,  true,  true },
        { 0, false, false, false, true,  false, true },   // the close button while pads play
        { 0, false, false, true,  true,  true,  true },
        { 0, false, true,  false, false, true,  true },   // a forced quit does not ask for the pads
    };

    for (const auto& c : cases)
    {
        juce::StringArray asked;
        marlowfen_program::QuitConfirmation confirmation ("Calderwave", [&] { return c.jobs; }, [&] { return c.security; },
                                                          [&] (const juce::String& title, const juce::String& message)
                                                          {
                                                              asked.add (title + "|" + message);
                                                              return c.answer;
                                                          },
                                                          [&] { return c.playing; });
        const auto where = juce::String (c.jobs) + (c.security ? " security" : "") + (c.forced ? " forced" : "")
                           + (c.playing ? " playing" : "");
        EXPECT_EQ (confirmation.confirm (c.forced), c.quits) << where;
        EXPECT_EQ (asked.size(), c.asks ? 1 : 0) << where;

        if (c.jobs > 0)
            EXPECT_EQ (asked[0], "Quit Calderwave?|Some import/export tasks are still running (2)") << where;
        else if (c.playing && c.asks)
            EXPECT_EQ (asked[0], "Quit Calderwave?|Pads are still playing.") << where;

        // Accepted: the program is on its way out and nothing asks again. Refused: the next request asks again.
        EXPECT_FALSE (confirmation.confirm (c.forced)) << where;
        EXPECT_EQ (asked.size(), c.quits ? (c.asks ? 1 : 0) : 2) << where;
    }

    // A quit requested while the question is open (its own message loop runs) is refused at once.
    marlowfen_program::QuitConfirmation* self = nullptr;
    bool inner = true;
    marlowfen_program::QuitConfirmation nested ("Calderwave", [] { return 1; }, [] { return false; },
                                                [&] (const juce::String&, const juce::String&)
                                                {
                                                    inner = self->confirm (true);
                                                    return false;
                                                });
    self = &nested;
    EXPECT_FALSE (nested.confirm (false));
    EXPECT_FALSE (inner);
}

// The packs built with the program reach the user's folder whole, once: an existing folder is the
// user's and is never replaced, and a copy that fails leaves nothing that looks like packs.
TEST_F (DefaultPacksFixture, ShippedPacksAreCopiedWholeOnlyWhereNoneAreYet)
{
    using marlowfen_program::DefaultPacks;
    const auto shipped = folder.getParentDirectory().getChildFile ("shipped");
    shipped.getChildFile ("Default/samples").createDirectory();
    shipped.getChildFile ("Default/Default.json").replaceWithText ("{}");
    const auto target = folder.getSiblingFile ("2.0.0");

    EXPECT_FALSE (DefaultPacks::provide (shipped.getSiblingFile ("missing"), target));
    EXPECT_FALSE (target.exists());

    EXPECT_TRUE (DefaultPacks::provide (shipped, target));
    EXPECT_EQ (target.getChildFile ("Default/Default.json").loadFileAsString(), "{}");
    EXPECT_FALSE (target.getSiblingFile (".2.0.0.partial").exists());

    target.getChildFile ("Default/Default.json").replaceWithText ("edited");
    EXPECT_TRUE (DefaultPacks::provide (shipped, target));
    EXPECT_EQ (target.getChildFile ("Default/Default.json").loadFileAsString(), "edited");
}
