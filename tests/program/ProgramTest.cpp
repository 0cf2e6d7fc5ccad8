#include "program/framework/Program.h"
#include "program/framework/ProgramAccessors.h"
#include "program/framework/ProgramSettingsProvider.h"
#include "services/messages/MessageMemoryPoolFactory.h"

#include "lube/model/Value.h"
#include "services/settings/IntPairPropertyValue.h"
#include "services/settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <csignal>

namespace program_test
{

/** A product that records what its main hook received instead of starting an application. */
class RecordingProgram : public program::Program
{
public:
    RecordingProgram()
        : Program ("Product", "Maker", "com.maker.product", {}, program::Version (2, 3, 4, "Beta2"), {}, {})
    {
    }

    int main (lube::Properties&, const lube::Values& arguments) override
    {
        ++calls;

        for (int i = 0; i < arguments.size(); ++i)
            received.add (arguments.get (i).getString());

        return 42;
    }

    std::unique_ptr<juce::Component> createMainComponent (juce::DocumentWindow&) override { return nullptr; }

    void declareOptions (program::CommandLineParser& parser) override
    {
        Program::declareOptions (parser);

        if (needsName)
            parser.addArgument ("name");
    }

    juce::String getTitleNote() override { return note; }
    juce::String getDocumentName() override { return document; }

    int calls = 0;
    juce::StringArray received;
    bool needsName = false;
    juce::String note, document;
};

} // namespace program_test

using program_test::RecordingProgram;

TEST (Program, RunsTheProductOnlyForAGoodCommandLine)
{
    const struct
    {
        juce::StringArray words;
        bool needsName;
        int exitCode;
        int calls;
    } cases[] = {
        { { "product" }, false, 42, 1 },
        { { "product", "-h" }, false, 0, 0 },
        { { "product", "--usage" }, false, 0, 0 },
        { { "product", "-x", "y" }, false, 42, 1 },
        { { "product" }, true, 2, 0 },
        { { "product", "--", "-h" }, false, 42, 1 },
    };

    for (const auto& c : cases)
    {
        RecordingProgram program;
        program.needsName = c.needsName;
        EXPECT_EQ (program.run (c.words), c.exitCode) << c.words.joinIntoString (" ");
        EXPECT_EQ (program.calls, c.calls) << c.words.joinIntoString (" ");
        EXPECT_EQ (program.getCommandLineWords(), c.words);
    }

    // The product started with the program's message pools in place.
    EXPECT_NE (dynamic_cast<messages::MessageMemoryPoolFactory*> (messages::MessageMemoryFactory::getInstalled()), nullptr);
}

TEST (Program, WordsThatAreNotUtf8MakeABadCommandLine)
{
    RecordingProgram program;
    const char* argv[] = { "product", "\xc0\xaf", nullptr };
    EXPECT_EQ (program.run (2, argv), 2);
    EXPECT_EQ (program.calls, 0);

    const char* good[] = { "product", "caf\xc3\xa9", nullptr };
    EXPECT_EQ (program.run (2, good), 42);
    EXPECT_EQ (program.received, juce::StringArray (juce::String::fromUTF8 ("caf\xc3\xa9")));
}

TEST (Program, APeerThatHangsUpDoesNotEndTheProcess)
{
    auto* const runnerSetting = std::signal (SIGPIPE, SIG_DFL);
    RecordingProgram program;
    const char* argv[] = { "product", "--usage", nullptr };
    program.run (2, argv);
    EXPECT_TRUE (std::signal (SIGPIPE, runnerSetting) == SIG_IGN);
}

TEST (Program, RelativePathsAreTakenFromTheStartingFolder)
{
    const auto previous = juce::File::getCurrentWorkingDirectory();
    const auto folder = juce::File::createTempFile ("start");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("pack.zip").create());
    folder.setAsCurrentWorkingDirectory();

    RecordingProgram program;
    previous.setAsCurrentWorkingDirectory();   // as start-up does before the product looks at the words

    EXPECT_EQ (program.run ({ "product", "pack.zip", "missing.zip", "/abs/path", "word" }), 42);
    const juce::StringArray expected { folder.getChildFile ("pack.zip").getFullPathName(), juce::String ("missing.zip"),
                                       juce::String ("/abs/path"), juce::String ("word") };
    EXPECT_EQ (program.received, expected);
    folder.deleteRecursively();
}

TEST (Program, NamesAndTexts)
{
    RecordingProgram program;
    EXPECT_EQ (program::Program::getInstance(), &program);
    EXPECT_EQ (program::getApplicationName(), "Product");
    EXPECT_EQ (program::getCompanyName(), "Maker");
    EXPECT_EQ (program::getNameWithStage(), "Product Beta");
    EXPECT_EQ (program.getVersionText(), "2.3.4 (64bits)");
    EXPECT_EQ (program::getFullName(), "Product Beta 2.3.4 (64bits)");
    EXPECT_EQ (program.getWindowTitle(), "Product Beta 2.3.4 (64bits)");
    EXPECT_EQ (program::getControlCenter(), nullptr);
    EXPECT_EQ (program::getSettings(), nullptr);

    program.note = "Demo";
    program.document = "Set 1";
    EXPECT_EQ (program.getWindowTitle(), "Set 1 - Product Beta 2.3.4 (64bits) (Demo)");

    EXPECT_TRUE (program.getUsageLine().endsWith (" [ -h | help ] [ -u | usage ] [ -- ] [ ... ]  "));
    EXPECT_TRUE (program.getHelpText().startsWith ("Maker Product Beta 2.3.4 (64bits) Copyright "));
    EXPECT_EQ (program.getExecutableFile(), juce::File::getSpecialLocation (juce::File::currentExecutableFile));
}

TEST (ProgramSettingsProvider, DefaultsComeFromTheWindowOptions)
{
    vice::WindowSettings options;
    const program::Version version (1, 4, 7, "Release");
    program::ProgramSettingsProvider provider (options, version);

    settings::SettingsManager manager;
    manager.addProvider (provider);

    EXPECT_EQ (manager.copyValue (program::ProgramSettingsProvider::mainWindowPosition).toString(), "100,100");
    EXPECT_EQ (manager.copyValue (program::ProgramSettingsProvider::mainWindowSize).toString(), "1280,720");
    EXPECT_EQ (manager.copyValue (program::ProgramSettingsProvider::programVersion).toString(), "1.4.7");
    EXPECT_EQ (manager.copyValue (program::ProgramSettingsProvider::launchCount).getInt(), 0);
    EXPECT_EQ (manager.getIdForKey ("forgottenRatingRequest"), 7);
    EXPECT_EQ (manager.getIdForKey ("scriptDebuggerPort"), 8);
    EXPECT_EQ (manager.copyValue (program::ProgramSettingsProvider::scriptDebuggerPort).getInt(), 9222);
    EXPECT_EQ (manager.hasSetting (9), false);

    for (const auto& [text, first, second] : { std::tuple { "300,200", 300, 200 }, { "300", 0, 300 }, { "x,7", 0, 7 } })
    {
        settings::IntPairPropertyValue pair;
        pair.fromString (text);
        EXPECT_EQ (pair.getFirst(), first) << text;
        EXPECT_EQ (pair.getSecond(), second) << text;
    }
}
