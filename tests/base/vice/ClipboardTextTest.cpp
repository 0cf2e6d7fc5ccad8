/*
 * Checks what comes back when clipboard text is read, with an X11 selection owner playing another
 * program that serves chosen bytes under a chosen type. Depending on the policy, malformed bytes
 * are replaced or the whole text is refused. The owner's transfer count shows whether it was asked
 * at all.
 */
#include "base/vice/ClipboardText.h"
#include "tests/support/X11SelectionOwner.h"

#include <gtest/gtest.h>

using test_support::X11SelectionOwner;
using vice::InvalidUtf8;

namespace
{

// Looks at the raw bytes, as a juce::String can be built around malformed UTF-8.
bool isCleanText (const juce::String& text)
{
    return vice::isStrictlyValidUtf8 (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Holds an overlong form, a lone continuation byte and a sequence cut short. When replaced, each
// bad byte becomes its own U+FFFD.
const std::string hostileBytes ("ok \xc0\x80 then \x80 \xe2\x82", 16);

} // namespace

TEST (ClipboardText, AnotherProgramsBytesPassTheStrictCheck)
{
    const struct
    {
        const char* what;
        // A std::string because one case has a zero byte inside, which would end a C string.
        std::string bytes, type;
        InvalidUtf8 policy;
        std::optional<juce::String> expected;
    } cases[] = {
        { "valid UTF-8", "Cue \xc3\xa9t\xc3\xa9", "UTF8_STRING", InvalidUtf8::refuse, juce::String (juce::CharPointer_UTF8 ("Cue \xc3\xa9t\xc3\xa9")) },
        { "malformed, replaced", hostileBytes, "UTF8_STRING", InvalidUtf8::replace,
          juce::String (juce::CharPointer_UTF8 ("ok \xef\xbf\xbd\xef\xbf\xbd then \xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd")) },
        { "malformed, refused", hostileBytes, "UTF8_STRING", InvalidUtf8::refuse, std::nullopt },
        { "a zero byte, refused", std::string ("a\0b", 3), "UTF8_STRING", InvalidUtf8::refuse, std::nullopt },
        { "Latin-1", "caf\xe9", "STRING", InvalidUtf8::refuse, juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")) },
    };

    for (const auto& c : cases)
    {
        X11SelectionOwner owner (c.bytes, c.type);
        ASSERT_TRUE (owner.owns()) << c.what;
        const auto text = vice::textFromClipboard (c.policy);

        // Stops on a mismatch, so that both optionals hold a value when they are dereferenced
        // below.
        ASSERT_EQ (text.has_value(), c.expected.has_value()) << c.what;

        if (text.has_value())
        {
            EXPECT_EQ (*text, *c.expected) << c.what;
            EXPECT_TRUE (isCleanText (*text)) << c.what;
        }
    }
}

TEST (ClipboardText, TheProgramsOwnCopyComesBackWithoutAskingTheServer)
{
    const auto copied = juce::String (juce::CharPointer_UTF8 ("D\xc3\xa9j\xc3\xa0 vu"));
    X11SelectionOwner other ("another program's text", "UTF8_STRING");
    ASSERT_TRUE (other.owns());

    // Read at once, before the toolkit's loop has sent its claim to the server.
    juce::SystemClipboard::copyTextToClipboard (copied);
    EXPECT_EQ (vice::textFromClipboard (InvalidUtf8::refuse).value_or ("none"), copied);
    // The other owner would have served its own text, so zero transfers show that the copy came
    // from within the program.
    EXPECT_EQ (other.getTransfersDone(), 0);
}

TEST (ClipboardText, PastingPutsCleanTextAtTheCaretOfWritableEditorsOnly)
{
    X11SelectionOwner owner (hostileBytes, "UTF8_STRING");
    ASSERT_TRUE (owner.owns());

    juce::TextEditor editor;
    editor.setText ("[]");
    // Between the brackets, so that the checks below can tell inserting from replacing or
    // appending.
    editor.setCaretPosition (1);

    // Malformed bytes do not stop a paste: they are replaced and the rest goes in.
    EXPECT_TRUE (vice::pasteClipboardInto (editor));
    EXPECT_TRUE (editor.getText().startsWith ("[ok ")) << editor.getText();
    EXPECT_TRUE (editor.getText().endsWith ("]"));
    EXPECT_TRUE (isCleanText (editor.getText()));

    editor.setReadOnly (true);
    EXPECT_FALSE (vice::pasteClipboardInto (editor));
    EXPECT_EQ (owner.getTransfersDone(), 1) << "a read-only editor does not even ask";

    EXPECT_TRUE (vice::isPasteKey (juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (vice::isPasteKey (juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (vice::isPasteKey (juce::KeyPress ('v', juce::ModifierKeys(), 'v')));
}
