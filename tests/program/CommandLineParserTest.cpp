#include "program/framework/CommandLineParser.h"

#include "lube/model/Value.h"

#include <gtest/gtest.h>

namespace command_line_parser_test
{

struct Case
{
    const char* name;
    std::vector<const char*> words;   // after the executable
    bool succeeds;
    bool help, usage;
    std::vector<const char*> arguments;
};

juce::StringArray commandLine (const std::vector<const char*>& words)
{
    juce::StringArray line { "calderwave" };

    for (auto* word : words)
        line.add (juce::String::fromUTF8 (word));

    return line;
}

bool isSet (lube::Properties& options, const char* name)
{
    lube::Value value;
    return options.getProperty (name, value) && value.getBool();
}

program::CommandLineParser makeDefaultParser()
{
    program::CommandLineParser parser;
    parser.addStoppingFlag ("help", "help", 'h');
    parser.addStoppingFlag ("usage", "usage", 'u');
    parser.addArgumentList ("arguments", 0, 0);
    return parser;
}

} // namespace command_line_parser_test

using namespace command_line_parser_test;

TEST (CommandLineParser, DefaultDeclarationsReadFlagsAndArguments)
{
    const Case cases[] = {
        { "nothing", {}, true, false, false, {} },
        { "short help", { "-h" }, true, true, false, {} },
        { "long usage", { "--usage" }, true, false, true, {} },
        { "help stops the parse", { "-h", "a", "--usage" }, true, true, false, {} },
        { "flags after arguments are arguments", { "a", "-h" }, true, false, false, { "a", "-h" } },
        { "words that look like flags", { "help", "-help", "--h" }, true, false, false, { "help", "-help", "--h" } },
        { "unknown flag is an argument", { "-x" }, true, false, false, { "-x" } },
        { "double dash ends the options", { "--", "-h" }, true, false, false, { "-h" } },
        { "case matters", { "-H", "--HELP" }, true, false, false, { "-H", "--HELP" } },
        { "empty word", { "" }, true, false, false, { "" } },
        { "non-ASCII argument", { "caf\xc3\xa9.zip" }, true, false, false, { "caf\xc3\xa9.zip" } },
    };

    const auto parser = makeDefaultParser();

    for (const auto& c : cases)
    {
        lube::Properties options;
        lube::Values arguments;

        EXPECT_EQ (parser.parse (commandLine (c.words), options, arguments), c.succeeds) << c.name;
        EXPECT_EQ (isSet (options, "help"), c.help) << c.name;
        EXPECT_EQ (isSet (options, "usage"), c.usage) << c.name;
        ASSERT_EQ (arguments.size(), (int) c.arguments.size()) << c.name;

        for (int i = 0; i < arguments.size(); ++i)
            EXPECT_EQ (arguments.get (i).getString(), juce::String::fromUTF8 (c.arguments[(size_t) i])) << c.name;
    }
}

TEST (CommandLineParser, UsageOfTheDefaultDeclarations)
{
    juce::String usage;
    makeDefaultParser().getUsage (usage);
    EXPECT_EQ (usage, "[ -h | help ] [ -u | usage ] [ -- ] [ ... ]  ");
}

TEST (CommandLineParser, FlagsComeInAnyOrder)
{
    program::CommandLineParser parser;
    parser.addFlag ("first", "first", 'f');
    parser.addFlag ("second", "second", 's');
    parser.addArgument ("name");

    lube::Properties options;
    lube::Values arguments;
    ASSERT_TRUE (parser.parse (commandLine ({ "--second", "-f", "thing" }), options, arguments));
    EXPECT_TRUE (isSet (options, "first"));
    EXPECT_TRUE (isSet (options, "second"));
    ASSERT_EQ (arguments.size(), 1);
    EXPECT_EQ (arguments.get (0).getString(), "thing");
}

TEST (CommandLineParser, MissingArgumentsFailTheParse)
{
    program::CommandLineParser single;
    single.addArgument ("name");

    lube::Properties options;
    lube::Values arguments;
    EXPECT_FALSE (single.parse (commandLine ({}), options, arguments));

    program::CommandLineParser list;
    list.addArgumentList ("name", 2, 3);
    juce::String usage;
    list.getUsage (usage);
    EXPECT_EQ (usage, "[ -- ] < name > < name > [ name ]  ");
    EXPECT_FALSE (list.parse (commandLine ({ "one" }), options, arguments));

    lube::Values taken;
    EXPECT_TRUE (list.parse (commandLine ({ "1", "2", "3", "4" }), options, taken));
    EXPECT_EQ (taken.size(), 3) << "a list stops at its maximum; the rest is ignored";
}

TEST (CommandLineParser, InputListsOpenEveryNamedFile)
{
    const auto folder = juce::File::createTempFile ("inputs");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("in.txt");
    ASSERT_TRUE (file.replaceWithText ("contents"));

    program::CommandLineParser parser;
    parser.addInputList ("inputs", 1, 0);

    juce::String usage;
    parser.getUsage (usage);
    EXPECT_EQ (usage, "[ -- ] [file.inputs ... ] ");

    lube::Properties options;
    lube::Values arguments;
    ASSERT_TRUE (parser.parse (commandLine ({ file.getFullPathName().toRawUTF8(), "-skipped" }), options, arguments));
    ASSERT_EQ (arguments.size(), 1);
    EXPECT_TRUE (arguments.get (0).isDefined());

    for (const auto* bad : { "/no/such/file", "." })
    {
        lube::Values none;
        EXPECT_FALSE (parser.parse (commandLine ({ bad }), options, none)) << bad;
    }

    lube::Values none;
    EXPECT_FALSE (parser.parse (commandLine ({}), options, none)) << "fewer words than the minimum";
    folder.deleteRecursively();
}

TEST (CommandLineParser, CopiesAreIndependent)
{
    auto parser = makeDefaultParser();
    const auto copy = parser;
    parser.addFlag ("extra", "extra", 'e');

    juce::String original, copied;
    parser.getUsage (original);
    copy.getUsage (copied);
    EXPECT_NE (original, copied);
    EXPECT_EQ (copied, "[ -h | help ] [ -u | usage ] [ -- ] [ ... ]  ");
}
