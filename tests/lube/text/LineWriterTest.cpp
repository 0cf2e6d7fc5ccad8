/*
 * Writes a few lines through each kind of line writer and compares what arrived in its target: a
 * string array, a C++ or JUCE stream, a file or a text editor. The indenting printer wraps another
 * writer, so it is observed through a string array. Line ends differ by target and are part of the
 * expectations: a plain line feed in the C++ stream and the editor, carriage return and line feed
 * in the JUCE stream and the file. File content and deletion are checked after the writer's scope
 * has ended, because its destructor completes the work.
 */
#include "lube/text/FileLineWriter.h"
#include "lube/text/OStreamLineWriter.h"
#include "lube/text/OutputStreamLineWriter.h"
#include "lube/text/PrettyLinePrinter.h"
#include "lube/text/StringArrayLineWriter.h"
#include "lube/text/TemporaryFileLineWriter.h"
#include "lube/text/TextEditorLineWriter.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sstream>
#include <sys/stat.h>

namespace line_writer_test
{

TEST (PrettyLinePrinter, IndentsByLevelInsideScopes)
{
    juce::StringArray lines;
    lube::StringArrayLineWriter target (lines);
    lube::PrettyLinePrinter printer (target, " ", 1, 0);

    printer.writeLine ("a");
    {
        // Raises the level for as long as the object lives, so the closing brace is what brings
        // the indentation back.
        lube::PrettyLinePrinter::Indent one (printer);
        printer.writeLine ("a");
        {
            lube::PrettyLinePrinter::Indent two (printer);
            printer.writeLine ("a");
        }
    }
    printer.writeLine ("a");

    EXPECT_EQ (lines, juce::StringArray ({ "a", " a", "  a", "a" }));
}

TEST (PrettyLinePrinter, WidthRepeatsIndentationAndNegativeLevelsIndentNothing)
{
    juce::StringArray lines;
    lube::StringArrayLineWriter target (lines);
    // Two blanks, repeated twice for one level, make the four blanks expected before "x".
    lube::PrettyLinePrinter wide (target, "  ", 2, 1);
    lube::PrettyLinePrinter negative (target, "-", 1, -1);

    wide.writeLine ("x");
    negative.writeLine ("y");
    {
        // Lifts the level from -1 to 0, which still indents nothing, so "z" has no dash either.
        lube::PrettyLinePrinter::Indent back (negative);
        negative.writeLine ("z");
    }

    EXPECT_EQ (lines, juce::StringArray ({ "    x", "y", "z" }));
}

TEST (LineWriter, FormatsJoinedLines)
{
    struct Case
    {
        juce::StringArray items;
        const char *separator, *prefix, *suffix, *itemPrefix, *itemSuffix, *expected;
    };

    // The third row shows that an empty list still writes prefix and suffix, but no item prefix or
    // suffix: "[]".
    const Case cases[] = {
        { { "x", "y", "z" }, ",", "[", "]", "", "", "[x,y,z]" },
        { { "x", "y", "z" }, ",", "[", "]", "'", "'", "['x','y','z']" },
        { {}, ",", "[", "]", "'", "'", "[]" },
        { { "only" }, ", ", "<", ">", "(", ")", "<(only)>" },
    };

    for (const auto& c : cases)
    {
        juce::StringArray lines;
        lube::StringArrayLineWriter writer (lines);
        writer.writeJoined (c.items, c.separator, c.prefix, c.suffix, c.itemPrefix, c.itemSuffix);
        EXPECT_EQ (lines, juce::StringArray (c.expected));
    }

    juce::StringArray lines;
    lube::StringArrayLineWriter writer (lines);
    // The prefix appears once before the whole line, not before each item.
    writer.writeCommaSeparated ({ "a", "b" }, "p:");
    writer.writeTabSeparated ({ "a", "b" }, "");
    // An empty item still becomes a line of its own.
    writer.writeEach ({ "c", "", "d" });
    EXPECT_EQ (lines, juce::StringArray ({ "p:a,b", "a\tb", "c", "", "d" }));
}

TEST (OStreamLineWriter, WritesUtf8AndLineFeed)
{
    std::ostringstream out;
    lube::OStreamLineWriter writer (out);
    writer.writeLine (juce::String::fromUTF8 ("caf\xc3\xa9"));
    writer.writeLine ("");
    EXPECT_EQ (out.str(), "caf\xc3\xa9\n\n");
}

TEST (OutputStreamLineWriter, EndsEveryLineFeedWithCarriageReturn)
{
    juce::MemoryOutputStream out;
    lube::OutputStreamLineWriter writer (out);
    // The line feed inside the text is expanded as well as the one that ends the line, giving two
    // carriage returns in all.
    writer.writeLine ("a\nb");
    writer.writeLine (juce::String::fromUTF8 ("\xc3\xa9"));
    EXPECT_EQ (out.toString(), juce::String::fromUTF8 ("a\r\nb\r\n\xc3\xa9\r\n"));
}

TEST (FileLineWriter, AppendsToExistingFileAndClosesOnDestruction)
{
    juce::TemporaryFile temp (".txt");
    // The explicit "\n" keeps the old line end bare, so the final comparison can show that
    // existing bytes stay untouched while appended lines end in "\r\n".
    ASSERT_TRUE (temp.getFile().replaceWithText ("old\n", false, false, "\n"));

    {
        lube::FileLineWriter writer (temp.getFile());
        writer.writeLine ("one");
        writer.writeLine ("two");
    }

    juce::MemoryBlock content;
    ASSERT_TRUE (temp.getFile().loadFileAsData (content));
    EXPECT_EQ (content.toString(), juce::String ("old\none\r\ntwo\r\n"));
}

TEST (FileLineWriter, UnopenableFileLosesLinesQuietly)
{
    // The parent folder does not exist, so opening fails. Writing must then have no effect and
    // must not create the file.
    lube::FileLineWriter writer (juce::File ("/nonexistent-folder/x/y.txt"));
    writer.writeLine ("lost");
    EXPECT_FALSE (juce::File ("/nonexistent-folder/x/y.txt").exists());
}

TEST (TemporaryFileLineWriter, PrivateFileDeletedAfterDestruction)
{
    juce::File file;

    {
        lube::TemporaryFileLineWriter writer;
        file = writer.getFile();
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (file.getFileExtension(), ".tmp");

        // The struct keyword is needed because the function stat has the same name.
        struct stat info {};
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        // The mask keeps the permission bits only; 0600 means that the owner may read and write
        // and nobody else has access.
        EXPECT_EQ (info.st_mode & 0777, 0600u);

        writer.writeLine ("held");
        // Created while the first writer is still alive, so the two must hold different files.
        lube::TemporaryFileLineWriter other;
        EXPECT_NE (other.getFile(), file);
    }

    EXPECT_FALSE (file.exists());
}

TEST (TextEditorLineWriter, AppendsAfterExistingTextWhereverTheCaretWas)
{
    juce::TextEditor editor;
    editor.setMultiLine (true);
    editor.setText ("first\nsecond\n");
    editor.setCaretPosition (2);

    lube::TextEditorLineWriter writer (editor);
    writer.writeLine ("third");
    // Selects "first". Text inserted at the caret would replace that selection, so the writer has
    // to move to the end before it inserts.
    editor.setHighlightedRegion ({ 0, 5 });
    writer.writeLine ("fourth");

    EXPECT_EQ (editor.getText(), "first\nsecond\nthird\nfourth\n");
}

} // namespace line_writer_test
