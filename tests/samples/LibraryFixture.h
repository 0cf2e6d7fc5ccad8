#pragma once

#include "samples/Collection.h"
#include "tests/support/TempFolder.h"
#include "samples/LibraryEnvironment.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <stdexcept>

namespace samples_test
{

/** A library of its own in a fresh temporary user content folder. */
class LibraryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = test_support::createUniqueTempFolder ("calderwave-samples-test-");
        samples::LibraryEnvironment environment;
        environment.userContentDirectory = folder;
        environment.appVersion = "1.2.3 (64bits)";
        environment.getEffectNames = [] { return juce::StringArray { "DELAY", "FLANGUS", "BLISS" }; };
        adjustEnvironment (environment);
        samples::setEnvironment (environment);
    }

    void TearDown() override
    {
        samples::Collection::deleteInstance();
        samples::setEnvironment ({});
        folder.deleteRecursively();
    }

    virtual void adjustEnvironment (samples::LibraryEnvironment&) {}

    /** Opens (creating) the library; fails the test when it is not ready, and ends it when there
        is no library to go on with. A test of an open that must fail calls open itself. */
    samples::Database& openLibrary()
    {
        auto* collection = samples::Collection::getInstance();
        EXPECT_EQ (collection->open(), samples::Collection::OpenResult::ready) << collection->getOpenError();
        if (collection->getDatabase() == nullptr)
            throw std::runtime_error ("the library did not open");
        return *collection->getDatabase();
    }

    juce::File libraryFile() const { return samples::Collection::getInstance()->getDatabaseFile(); }

    juce::File folder;
};

/** Runs the sqlite3 shell on a file with the given input; its output. */
juce::String runSqliteShell (const juce::File& database, const juce::String& input);

/** Runs this test program again with a filter (disabled tests included: the child's own tests are
    DISABLED_ entries) and environment variables; its exit code, or -1 when it did not finish within
    the time-out. */
int runChildTest (const juce::String& filter, const juce::StringPairArray& environment, juce::String* output = nullptr);
/** The command line runChildTest runs. */
juce::StringArray childTestCommand (const juce::String& filter, const juce::StringPairArray& environment);

/** Another running copy of the program that opens the library of a folder, under the limits a
    test sets (run as the test LibraryChild.DISABLED_Opens). It prints "RESULT=<result>", "ERROR=<text>" and,
    when the library opened, "WRITE=<id>" of an author row it tried to add (-1 when refused). */
struct LibraryChild
{
    juce::File folder;
    /** RLIMIT_FSIZE in bytes; 0 for none. */
    juce::int64 fileSizeLimit = 0;
    /** Runs as "nobody" when started as root, so that file permissions apply to it. */
    bool unprivileged = false;
    /** Created just before the copy kills itself inside the creation of a library. */
    juce::File dieInCreation;
    /** Names the author row it writes and its result file "result-<name>" in the folder. */
    juce::String name;
    /** Waits for a shared lock of this file before opening, so that several copies start together. */
    juce::File gate;
    /** When the library opened: holds it until this file exists, then writes a second row. */
    juce::File release;

    juce::StringPairArray toEnvironment() const;
    static LibraryChild fromEnvironment();
    /** The child's side: everything above, then the open. */
    void runHere() const;

    int run (juce::String* output = nullptr) const { return runChildTest ("LibraryChild.DISABLED_Opens", toEnvironment(), output); }
    juce::StringArray command() const { return childTestCommand ("LibraryChild.DISABLED_Opens", toEnvironment()); }
};

} // namespace samples_test
