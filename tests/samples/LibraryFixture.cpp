/*
 * Runs library work in separate processes and feeds SQL to the sqlite3 shell. The settings of a
 * LibraryChild travel as environment variables: toEnvironment writes them, childTestCommand puts
 * them in front of this same executable, and fromEnvironment reads them back in the new process.
 * There runHere applies the settings and limits before it opens the collection, since they must
 * already hold while it opens. The outcome goes to standard output and, for a child with a name,
 * to a file in its folder.
 */
#include "LibraryFixture.h"

#include "samples/Database.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace samples_test
{

juce::String runSqliteShell (const juce::File& database, const juce::String& input)
{
    // The file name is fixed, so calls for databases in one folder must follow one another.
    const auto script = database.getSiblingFile ("shell-input.sql");
    script.replaceWithText (input);
    juce::ChildProcess shell;
    // The paths are passed as arguments $0 and $1 and not pasted into the command, so blanks or
    // quotes in them need no escaping.
    if (! shell.start (juce::StringArray { "sh", "-c", "sqlite3 -batch \"$0\" < \"$1\"", database.getFullPathName(),
                                           script.getFullPathName() }))
        return {};
    // Output is read to its end before waiting: a process blocked on a full pipe would never
    // finish.
    auto output = shell.readAllProcessOutput();
    shell.waitForProcessToFinish (60000);
    script.deleteFile();
    return output;
}

juce::StringArray childTestCommand (const juce::String& filter, const juce::StringPairArray& environment)
{
    // The env program sets the variables for the child alone, giving "env KEY=value program
    // --gtest_filter=...", and this process keeps its own environment.
    juce::StringArray command { "env" };
    for (const auto& key : environment.getAllKeys())
        command.add (key + "=" + environment[key]);
    command.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    command.add ("--gtest_filter=" + filter);
    // Lets the filter pick tests marked as disabled, which an ordinary run passes over.
    command.add ("--gtest_also_run_disabled_tests");
    return command;
}

int runChildTest (const juce::String& filter, const juce::StringPairArray& environment, juce::String* output)
{
    juce::ChildProcess child;
    // A child that does not start and one that does not end in time both give -1; otherwise the
    // result is its exit code.
    if (! child.start (childTestCommand (filter, environment)))
        return -1;
    const auto text = child.readAllProcessOutput();
    if (output != nullptr)
        *output = text;
    if (! child.waitForProcessToFinish (60000))
    {
        child.kill();
        return -1;
    }
    return (int) child.getExitCode();
}

namespace library_fixture_cpp
{
juce::String variable (const char* name)
{
    return juce::SystemStats::getEnvironmentVariable (name, {});
}

juce::File fileOrNone (const char* name)
{
    // An unset or empty variable becomes juce::File(), which runHere takes to mean that the step
    // is not wanted.
    const auto path = variable (name);
    return path.isEmpty() ? juce::File() : juce::File (path);
}

juce::String nameOf (samples::Collection::OpenResult result)
{
    switch (result)
    {
        case samples::Collection::OpenResult::ready: return "ready";
        case samples::Collection::OpenResult::readOnly: return "readOnly";
        case samples::Collection::OpenResult::locked: return "locked";
        case samples::Collection::OpenResult::unreadable: return "unreadable";
    }
    return "?";
}

void limitFileSize (juce::int64 bytes)
{
    // Past the limit a write fails with EFBIG instead of killing the process.
    std::signal (SIGXFSZ, SIG_IGN);
    // The hard limit is lowered along with the soft one, so an ordinary process cannot raise it
    // again.
    const rlimit limit { (rlim_t) bytes, (rlim_t) bytes };
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limit), 0);
}

void dropPrivileges()
{
    if (geteuid() != 0)
        return;
    const gid_t nobody = 65534;
    // The user must change last: once it is no longer root, the process may not change its groups.
    ASSERT_EQ (setgroups (0, nullptr), 0);
    ASSERT_EQ (setgid (nobody), 0);
    ASSERT_EQ (setuid (nobody), 0);
}

void waitAtGate (const juce::File& gate)
{
    const auto fd = ::open (gate.getFullPathName().toRawUTF8(), O_RDONLY);
    ASSERT_GE (fd, 0);
    // Blocks while another process holds the exclusive lock. Shared locks do not exclude each
    // other, so all waiting children go on together when it is released.
    ASSERT_EQ (::flock (fd, LOCK_SH), 0);
    ::close (fd);
}
} // namespace library_fixture_cpp

juce::StringPairArray LibraryChild::toEnvironment() const
{
    juce::StringPairArray environment;
    // These names must match those in fromEnvironment. A file that is not set travels as empty
    // text and comes back as juce::File().
    environment.set ("CALDERWAVE_SAMPLES_CHILD_FOLDER", folder.getFullPathName());
    environment.set ("CALDERWAVE_SAMPLES_CHILD_FSIZE", juce::String (fileSizeLimit));
    environment.set ("CALDERWAVE_SAMPLES_CHILD_UNPRIVILEGED", unprivileged ? "1" : "0");
    environment.set ("CALDERWAVE_SAMPLES_CHILD_DIE", dieInCreation.getFullPathName());
    environment.set ("CALDERWAVE_SAMPLES_CHILD_NAME", name);
    environment.set ("CALDERWAVE_SAMPLES_CHILD_GATE", gate.getFullPathName());
    environment.set ("CALDERWAVE_SAMPLES_CHILD_RELEASE", release.getFullPathName());
    return environment;
}

LibraryChild LibraryChild::fromEnvironment()
{
    using namespace library_fixture_cpp;
    LibraryChild child;
    child.folder = fileOrNone ("CALDERWAVE_SAMPLES_CHILD_FOLDER");
    child.fileSizeLimit = variable ("CALDERWAVE_SAMPLES_CHILD_FSIZE").getLargeIntValue();
    child.unprivileged = variable ("CALDERWAVE_SAMPLES_CHILD_UNPRIVILEGED") == "1";
    child.dieInCreation = fileOrNone ("CALDERWAVE_SAMPLES_CHILD_DIE");
    child.name = variable ("CALDERWAVE_SAMPLES_CHILD_NAME");
    child.gate = fileOrNone ("CALDERWAVE_SAMPLES_CHILD_GATE");
    child.release = fileOrNone ("CALDERWAVE_SAMPLES_CHILD_RELEASE");
    return child;
}

void LibraryChild::runHere() const
{
    using namespace library_fixture_cpp;

    samples::LibraryEnvironment environment;
    environment.userContentDirectory = folder;
    if (dieInCreation != juce::File())
    {
        const auto marker = dieInCreation;
        environment.getEffectNames = [marker]
        {
            // Called while the tables are being made, inside the creation's transaction.
            marker.create();
            // This signal cannot be caught and no destructor runs, so the transaction is left
            // neither committed nor rolled back.
            std::raise (SIGKILL);
            return juce::StringArray();
        };
    }
    samples::setEnvironment (environment);

    // From here on files are opened with the lesser rights, including those of the collection.
    if (unprivileged)
        dropPrivileges();
    if (fileSizeLimit > 0)
        limitFileSize (fileSizeLimit);
    if (gate != juce::File())
        waitAtGate (gate);

    auto* collection = samples::Collection::getInstance();
    const auto result = collection->open();
    juce::String report = "RESULT=" + nameOf (result) + "\nERROR=" + collection->getOpenError() + "\n";

    if (auto* database = collection->getDatabase(); database != nullptr && ! collection->isLocked())
    {
        report << "WRITE=" << database->insertOrFail ("authors", { { "name", "written by " + name } }) << "\n";
        // Written before the wait below, so that another process can read the result while this
        // one still has the collection open.
        if (name.isNotEmpty())
            folder.getChildFile ("result-" + name).replaceWithText (report);
        // Looks every 5 ms for the release file; without one set there is no wait.
        while (release != juce::File() && ! release.exists())
            juce::Thread::sleep (5);
        database->insertOrFail ("authors", { { "name", "written later by " + name } });
    }
    else if (name.isNotEmpty())
    {
        folder.getChildFile ("result-" + name).replaceWithText (report);
    }

    std::cout << report << std::flush;
    samples::Collection::deleteInstance();
}

} // namespace samples_test
