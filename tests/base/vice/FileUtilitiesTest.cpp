#include "base/vice/FileUtilities.h"

#include "base/vice/TextUtilities.h"
#include "tests/support/MessageLoop.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace file_utilities_test
{

class FileUtilitiesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (root.createDirectory());
        ASSERT_TRUE (file.replaceWithText ("12345"));
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        root.deleteRecursively();
    }

    /** Writes a shell script and makes it executable. */
    juce::File writeScript (const juce::String& name, const juce::String& body)
    {
        const auto script = root.getChildFile (name);
        EXPECT_TRUE (script.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n"));
        EXPECT_TRUE (script.setExecutePermission (true));
        return script;
    }

    static bool appears (const juce::File& f)
    {
        return test_support::runMessageLoopUntil ([&] { return f.existsAsFile() && f.getSize() > 0; }, 20000);
    }

    juce::File root { juce::File::createTempFile ("fileutilities") };
    juce::File file { root.getChildFile (juce::CharPointer_UTF8 ("d\xc3\xa9j\xc3\xa0 vu.txt")) };
    juce::File folder { root.getChildFile ("folder") };
};

TEST_F (FileUtilitiesTest, PathsExistAsFilesOrFolders)
{
    struct Case { juce::String path; bool mustBeFile; bool exists; };
    const Case cases[] {
        { file.getFullPathName(), false, true },
        { file.getFullPathName(), true, true },
        { folder.getFullPathName(), false, true },
        { folder.getFullPathName(), true, false },
        { root.getChildFile ("missing").getFullPathName(), false, false },
        { {}, false, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vice::pathExists (c.path, c.mustBeFile), c.exists) << c.path << " " << c.mustBeFile;
}

TEST_F (FileUtilitiesTest, FileSizesAreZeroWhenUnknown)
{
    EXPECT_EQ (vice::getFileSize (file.getFullPathName()), 5);
    EXPECT_EQ (vice::getFileSize (root.getChildFile ("missing").getFullPathName()), 0);
}

TEST_F (FileUtilitiesTest, LocalAppDataFollowsXdgDataHome)
{
    const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto hadValue = std::getenv ("XDG_DATA_HOME") != nullptr;

    ::setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (vice::getLocalAppDataFolder(), folder);

    // A relative value is invalid and ignored, as is an unset one.
    const auto standard = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    ::setenv ("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ (vice::getLocalAppDataFolder(), standard);
    // So is one that is no valid UTF-8 (JUCE would read it only up to the overlong NUL).
    ::setenv ("XDG_DATA_HOME", (folder.getFullPathName() + "/").toStdString().append ("\xc0\x80" "data").c_str(), 1);
    EXPECT_EQ (vice::getLocalAppDataFolder(), standard);
    ::unsetenv ("XDG_DATA_HOME");
    EXPECT_EQ (vice::getLocalAppDataFolder(), standard);

    if (hadValue)
        ::setenv ("XDG_DATA_HOME", saved.toRawUTF8(), 1);
}

TEST_F (FileUtilitiesTest, SpecialFoldersArePaths)
{
    EXPECT_EQ (vice::getSpecialFolder (juce::File::userHomeDirectory),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName());
}

TEST_F (FileUtilitiesTest, RevealOpensTheFoldersOfExistingFilesOnly)
{
    // A fake xdg-open first on PATH logs its arguments, one to a line.
    const auto log = root.getChildFile ("xdg-open.log");
    const auto bin = root.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory());
    writeScript ("xdg-open", "for a in \"$@\"; do echo \"$a\" >> '" + log.getFullPathName() + "'; done")
        .moveFileTo (bin.getChildFile ("xdg-open"));

    const auto savedPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", (bin.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);

    EXPECT_FALSE (vice::revealInExplorer (root.getChildFile ("missing")));
    // Quotes and spaces in the name reach the program as they are: no shell reads them.
    const auto awkward = folder.getChildFile ("it's a \"file\"; $(x)");
    ASSERT_TRUE (awkward.replaceWithText ("x"));
    EXPECT_TRUE (vice::revealInExplorer (awkward));

    ::setenv ("PATH", savedPath.toRawUTF8(), 1);

    ASSERT_TRUE (appears (log));
    EXPECT_EQ (log.loadFileAsString(), folder.getFullPathName() + "\n");
}

TEST_F (FileUtilitiesTest, LaunchStartsOnlyExecutableFiles)
{
    const auto marker = root.getChildFile ("started");
    const auto script = writeScript ("program", "echo started > '" + marker.getFullPathName() + "'");

    EXPECT_FALSE (vice::launchExecutable (file));
    EXPECT_FALSE (vice::launchExecutable (folder));
    EXPECT_FALSE (vice::launchExecutable (root.getChildFile ("missing")));
    EXPECT_TRUE (vice::launchExecutable (script));
    EXPECT_TRUE (appears (marker));
}

TEST_F (FileUtilitiesTest, FindsRunningProcessesByExecutableName)
{
    EXPECT_TRUE (vice::isProcessRunning (juce::File::getSpecialLocation (juce::File::currentExecutableFile)));
    EXPECT_FALSE (vice::isProcessRunning (root.getChildFile ("no-such-program-is-running")));
}

TEST_F (FileUtilitiesTest, AnExecutableWhoseNameIsNoValidUtf8MatchesNoName)
{
    // JUCE would read the name up to the overlong NUL (C0 80) and so take it for "probe-<random>".
    const auto stem = "probe-" + vice::randomLowercaseString();
    const auto path = root.getFullPathName().toStdString() + "/" + stem.toStdString() + "\xc0\x80" "tail";
    std::filesystem::copy_file ("/bin/sleep", path);
    std::filesystem::permissions (path, std::filesystem::perms::owner_all);

    const char* const argv[] { path.c_str(), "60", nullptr };
    pid_t pid = 0;
    ASSERT_EQ (::posix_spawn (&pid, path.c_str(), nullptr, nullptr, const_cast<char* const*> (argv), environ), 0);

    EXPECT_FALSE (vice::isProcessRunning (root.getChildFile (stem)));
    EXPECT_TRUE (vice::isProcessRunning (juce::File::getSpecialLocation (juce::File::currentExecutableFile)));

    ::kill (pid, SIGKILL);
    ::waitpid (pid, nullptr, 0);
    std::filesystem::remove (path);
}

} // namespace file_utilities_test
