/*
 * Starts this same test program again as a child process that installs the crash writer and then
 * crashes, while the parent inspects what is left behind. A separate process is needed because the
 * crash ends the one it happens in. The report folder reaches the child through an environment
 * variable.
 */
#include "services/crash/CrashReportWriter.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace crash_report_writer_test
{

const char* const folderVariable = "CALDERWAVE_CRASH_TEST_FOLDER";

/** Run only as the child of the test below: installs the writer and crashes on purpose. */
TEST (CrashChild, DISABLED_CrashesOnPurpose)
{
    const char* folder = std::getenv (folderVariable);
    ASSERT_NE (folder, nullptr);

    crash::installUnhandledExceptionFilter();
    crash::Dumper::install (juce::File (folder));
    // The first folder must stay in force: the parent looks for the report there and not in
    // "ignored".
    crash::Dumper::install (juce::File (folder).getChildFile ("ignored"));

    // volatile keeps the compiler from dropping a write whose result nobody reads.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

TEST (CrashReportWriter, AChildThatCrashesLeavesAReportAndDiesOfItsSignal)
{
    // createTempFile only picks an unused path, so neither folder level exists yet and the writer
    // has to create them.
    auto folder = juce::File::createTempFile ("crash").getChildFile ("Crashes");

    auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    // Both options are needed: the filter picks the one test, and the second lets it run despite
    // its DISABLED_ prefix.
    std::string filter = "--gtest_filter=CrashChild.DISABLED_CrashesOnPurpose";
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    char* arguments[] = { executable.data(), filter.data(), alsoDisabled.data(), nullptr };

    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v)
        variables.emplace_back (*v);
    variables.push_back (std::string (folderVariable) + "=" + folder.getFullPathName().toStdString());
    std::vector<char*> environment;
    // Pointers are taken only after the list is complete, because a growing vector can move its
    // strings and leave earlier pointers dangling.
    for (auto& v : variables)
        environment.push_back (v.data());
    environment.push_back (nullptr);

    pid_t child = 0;
    ASSERT_EQ (posix_spawn (&child, executable.c_str(), nullptr, nullptr, arguments, environment.data()), 0);
    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);

    // The child must still die of the signal after writing its report, not exit normally.
    ASSERT_TRUE (WIFSIGNALED (status));
    EXPECT_EQ (WTERMSIG (status), SIGSEGV);

    const auto reports = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (reports.size(), 1);
    const auto& report = reports.getReference (0);
    EXPECT_TRUE (report.getFileName().startsWith (juce::File (executable).getFileName() + "."));
    EXPECT_TRUE (report.getFileName().endsWith ("." + juce::String (child) + ".crash"));

    struct stat info {};
    ASSERT_EQ (stat (report.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    const auto text = report.loadFileAsString();
    EXPECT_TRUE (text.contains ("signal " + juce::String (SIGSEGV)));
    EXPECT_TRUE (text.contains ("backtrace:\n"));
    EXPECT_GT (text.fromFirstOccurrenceOf ("backtrace:\n", false, false).length(), 0);

    folder.getParentDirectory().deleteRecursively();
}

} // namespace crash_report_writer_test
