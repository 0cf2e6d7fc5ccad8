// The table of the commands a performer uses and the ways that reach them (docs/commands.md), held
// against the commands the session registers: none may be missing, none left without a way or a
// reason.
#include "control/ControlDescription.h"
#include "tests/program/ProgramSessionFixture.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

namespace commands_doc_test
{

/** A row of the table: family, identifier, the way that reaches it, the reason when none does,
    and the tests that drive it through the program ("Suite.Test" or a whole "Suite"). */
struct CommandRow
{
    juce::String family, identifier, way, reason;
    juce::StringArray drivenBy;
};

std::vector<CommandRow> readCommandTable()
{
    const auto text = juce::File (test_support::sourceFolder()).getChildFile ("docs/commands.md").loadFileAsString();
    std::vector<CommandRow> rows;

    for (const auto& line : juce::StringArray::fromLines (text))
    {
        auto cells = juce::StringArray::fromTokens (line.trim(), "|", {});
        cells.trim();
        // "| a | b | c | d | e |": an empty cell before the first bar and after the last.
        if (cells.size() != 7 || cells[1] == "Family" || cells[1].startsWith ("---"))
            continue;
        auto tests = juce::StringArray::fromTokens (cells[5], ",", {});
        tests.trim();
        tests.removeEmptyStrings();
        rows.push_back ({ cells[1], cells[2], cells[3], cells[4], tests });
    }

    return rows;
}

/** The name the table gives a family: the columns' pads share the rows of "Pad". */
juce::String documentedFamily (const juce::String& family)
{
    return family.startsWith ("PadColumn") ? juce::String ("Pad") : family;
}

/** The session as the program sets it up, the library's commands and the learning layer's
    registered with its control centre as the editor registers them. */
class CommandsDoc : public program_session::ProgramSessionFixture
{
protected:
    /** Every command of every family the control centre knows, as "Family Identifier". */
    juce::StringArray registeredCommands()
    {
        juce::StringArray commands;
        for (const auto& family : centre.getFamilyNames())
            for (const auto device : centre.getDevicesOfFamilyName (family))
                for (const auto& address : centre.getAddressesOfFamily (family, device))
                    if (control::ControlDescription description; centre.describeControl (address, description))
                        commands.addIfNotAlreadyThere (documentedFamily (family) + " " + description.identifier);
        return commands;
    }
};

} // namespace commands_doc_test

using namespace commands_doc_test;

TEST_F (CommandsDoc, EveryCommandOfEveryFamilyHasAWayOrAReason)
{
    const auto rows = readCommandTable();
    ASSERT_FALSE (rows.empty()) << "docs/commands.md holds no table";

    for (const auto& row : rows)
        EXPECT_TRUE (row.way.isNotEmpty() || row.reason.isNotEmpty()) << row.family << " " << row.identifier << " has neither a way nor a reason";

    startSession();
    const auto commands = registeredCommands();
    for (const auto* family : { "Session", "BeatClock", "Column", "Pad", "FocusedPad", "Recorder", "Collection" })
        EXPECT_TRUE (("\n" + commands.joinIntoString ("\n")).contains ("\n" + juce::String (family) + " ")) << "no command of the family " << family << " is registered";

    for (const auto& command : commands)
    {
        const auto listed = std::any_of (rows.begin(), rows.end(), [&] (const CommandRow& row) { return row.family + " " + row.identifier == command; });
        EXPECT_TRUE (listed) << "the command " << command << " is not in docs/commands.md";
    }

    // A row of a family registered here names one of its commands: a renamed command leaves no
    // row behind that points at nothing.
    const auto joined = "\n" + commands.joinIntoString ("\n") + "\n";
    for (const auto& row : rows)
        if (joined.contains ("\n" + row.family + " "))
            EXPECT_TRUE (commands.contains (row.family + " " + row.identifier)) << row.family << " " << row.identifier << " is no command of the program";
}

// A test named as driving a command exists under that name: a test renamed or removed leaves no
// row claiming a drive that nothing makes.
TEST_F (CommandsDoc, EveryTestNamedAsDrivingACommandIsATestOfTheTree)
{
    juce::String sources;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File (test_support::sourceFolder()).getChildFile ("tests"), true, "*.cpp"))
        sources << entry.getFile().loadFileAsString();

    for (const auto& row : readCommandTable())
        for (const auto& test : row.drivenBy)
        {
            const auto suite = test.upToFirstOccurrenceOf (".", false, false), name = test.fromFirstOccurrenceOf (".", false, false);
            const auto declared = "(" + suite + ", " + (name.isEmpty() ? juce::String() : name + ")");
            EXPECT_TRUE (sources.contains (declared)) << row.family << " " << row.identifier << " names " << test << ", which is no test";
        }
}
