#pragma once

#include "samples/Collection.h"
#include "tests/support/TempFolder.h"
#include "samples/LibraryEnvironment.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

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

    /** Opens (creating) the library; fails the test when it is not ready. */
    samples::Database& openLibrary()
    {
        auto* collection = samples::Collection::getInstance();
        EXPECT_EQ (collection->open(), samples::Collection::OpenResult::ready);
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

} // namespace samples_test
