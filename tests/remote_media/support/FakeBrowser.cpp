/*
 * Takes the place of the browser launcher while one object lives: a shell script in a temporary
 * folder that leads the PATH passes its arguments to a Python program. The environment tells that
 * program where to log and which certificate authority to use. Tests then read the log file back
 * and count the lines that read "done".
 */
#include "tests/remote_media/support/FakeBrowser.h"

#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

namespace remote_media_test
{

FakeBrowser::FakeBrowser() : folder (test_support::createUniqueTempFolder ("remote-media-browser"))
{
    auto script = juce::File (test_support::sourceFolder()).getChildFile ("tests/remote_media/support/fake_browser.py");
    auto opener = folder.getChildFile ("xdg-open");
    // The quoted "$@" hands on each argument unsplit, and "\n" endings keep the #! line valid.
    opener.replaceWithText ("#!/bin/sh\nexec /usr/bin/python3 '" + script.getFullPathName() + "' \"$@\"\n", false, false, "\n");
    opener.setExecutePermission (true);

    // The old PATH stays behind the folder, so other programs are still found by name.
    auto oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
    path = std::make_unique<test_support::ScopedEnvironment> ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8());
    log = std::make_unique<test_support::ScopedEnvironment> ("REMOTE_MEDIA_BROWSER_LOG", folder.getChildFile ("visited.log").getFullPathName().toRawUTF8());
    authority = std::make_unique<test_support::ScopedEnvironment> ("REMOTE_MEDIA_TEST_CA",
                                                                   TestCertificates::get().authority.getFullPathName().toRawUTF8());
}

FakeBrowser::~FakeBrowser()
{
    // The environment is put back before the folder goes, so PATH does not name a deleted folder.
    authority.reset();
    log.reset();
    path.reset();
    folder.deleteRecursively();
}

juce::StringArray FakeBrowser::visited() const
{
    juce::StringArray lines;
    lines.addLines (folder.getChildFile ("visited.log").loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

bool FakeBrowser::waitForRuns (int runs, int timeoutMs) const
{
    // Counts from construction, so waiting for a second run takes 2, not 1.
    return test_support::runMessageLoopUntil ([&] { return countRuns() >= runs; }, timeoutMs);
}

int FakeBrowser::countRuns() const
{
    int runs = 0;

    for (auto& line : visited())
        runs += line == "done" ? 1 : 0;

    return runs;
}

} // namespace remote_media_test
