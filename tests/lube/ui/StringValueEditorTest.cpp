/*
 * Checks the text editors that the string types create through createEditor(): how many lines and
 * characters they take, which values they accept, and what they store when the field is left. Each
 * test gets its editor from a type through one helper. The commit test then types into it, takes
 * the focus away and compares the value, its type, the shown text and the notification counts.
 */
#include "lube/model/AtomicStringType.h"
#include "lube/model/LimitedInsensitiveStringType.h"
#include "lube/model/LimitedTextType.h"
#include "lube/model/WhitespaceInsensitiveStringType.h"
#include "lube/ui/TextValueEditor.h"
#include "tests/lube/ui/ValueProbe.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace string_value_editor_test
{

using lube_test::makeText;

// The caller owns the editor. The cast gives null for a type whose editor is not a text editor, so
// a test can check the pointer before using it.
std::unique_ptr<lube::TextValueEditor> editorOf (const lube::Type& type)
{
    return std::unique_ptr<lube::TextValueEditor> (dynamic_cast<lube::TextValueEditor*> (type.createEditor()));
}

/** Types the text into the editor and leaves the field, letting the posted messages run. */
void edit (lube::TextValueEditor& editor, const juce::String& text)
{
    // With everything selected, the insertion replaces the shown text instead of adding to it at
    // the caret.
    editor.selectAll();
    editor.insertTextAtCaret (text);
    // Called directly, so the editor needs no window and no real keyboard focus.
    editor.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_TRUE (test_support::runPostedMessages());
}

TEST (StringValueEditor, ShapeOfEachTypesEditor)
{
    struct Case
    {
        const char* name;
        const lube::Type& type;
        bool multiLine;
        bool limited;
    };

    const Case cases[] = {
        { "StringType", lube::StringType::getInstance(), false, false },
        { "CaseInsensitiveStringType", lube::CaseInsensitiveStringType::getInstance(), false, false },
        { "LimitedInsensitiveStringType", lube::LimitedInsensitiveStringType::getInstance(), false, true },
        { "TextType", lube::TextType::getInstance(), true, false },
        { "LimitedTextType", lube::LimitedTextType::getInstance(), true, true },
        { "WhitespaceInsensitiveStringType", lube::WhitespaceInsensitiveStringType::getInstance(), false, false },
        { "AtomicStringType", lube::AtomicStringType::getInstance(), false, false },
    };

    // 300 characters lie above the limit of 256 that the limited editors are expected to keep, so
    // one text tells both kinds apart.
    const auto longText = juce::String::repeatedString ("y", 300);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto editor = editorOf (c.type);
        // Ends the whole test on null, because the lines below dereference the pointer.
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->isMultiLine(), c.multiLine);

        editor->insertTextAtCaret (longText);
        EXPECT_EQ (editor->getTotalNumChars(), c.limited ? 256 : 300);
    }
}

TEST (StringValueEditor, AcceptsValuesOfExactlyItsOwnType)
{
    auto plain = editorOf (lube::StringType::getInstance());
    EXPECT_TRUE (plain->setSubject (lube_test::makeValue (juce::String ("x"))));
    // Acceptance goes by the value's type, not by its content: the same "x" is refused when it is
    // stored as another string type.
    EXPECT_FALSE (plain->setSubject (makeText<lube::TextType> ("x")));
    EXPECT_FALSE (plain->setSubject (lube_test::makeValue (3)));

    auto text = editorOf (lube::TextType::getInstance());
    EXPECT_TRUE (text->setSubject (makeText<lube::TextType> ("x")));
    EXPECT_FALSE (text->setSubject (lube_test::makeValue (juce::String ("x"))));

    // The two types that share their base's editor get one that takes their own values.
    auto whitespace = editorOf (lube::WhitespaceInsensitiveStringType::getInstance());
    EXPECT_TRUE (whitespace->setSubject (makeText<lube::WhitespaceInsensitiveStringType> ("x")));
    EXPECT_FALSE (whitespace->setSubject (lube_test::makeValue (juce::String ("x"))));

    auto atomic = editorOf (lube::AtomicStringType::getInstance());
    EXPECT_TRUE (atomic->setSubject (makeText<lube::AtomicStringType> ("x")));
    EXPECT_FALSE (atomic->setSubject (makeText<lube::CaseInsensitiveStringType> ("x")));
}

TEST (StringValueEditor, CommitsOnlyChangedTextByItsTypesRules)
{
    struct Case
    {
        const char* name;
        core::Ref<lube::Value> value;
        // The text in stored is expected twice after the edit, in the value and in the field.
        juce::String typed, stored;
        int notifications;
    };

    // Blanks are trimmed only when the text was edited: "  new  " differs from the shown "abc" and
    // is stored as "new", while "  abc  " equals what is shown, so it is not stored again and
    // keeps its blanks.
    const Case cases[] = {
        { "unchanged", lube_test::makeValue (juce::String ("abc")), "abc", "abc", 0 },
        { "case alone is a change", makeText<lube::CaseInsensitiveStringType> ("abc"), "ABC", "ABC", 1 },
        { "plain text is trimmed", lube_test::makeValue (juce::String ("abc")), "  new  ", "new", 1 },
        { "blanks of the shown text survive", lube_test::makeValue (juce::String ("  abc  ")), "  abc  ", "  abc  ", 0 },
        { "text keeps its line breaks", makeText<lube::TextType> ("abc"), "a\nb", "a\nb", 1 },
        { "limited text is cut", makeText<lube::LimitedTextType> ("abc"), "  z  ", "z", 1 },
        { "whitespace type stays itself", makeText<lube::WhitespaceInsensitiveStringType> ("abc"), "d", "d", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Remembered by address, to show below that the commit keeps the value's type.
        const auto* type = c.value->getType();
        auto editor = editorOf (*type);
        ASSERT_TRUE (editor->setSubject (c.value));
        // The probes are attached after setSubject, so they count what the edit causes and not
        // what attaching causes. Being declared after the editor, they also unregister before it
        // is destroyed.
        lube_test::ValueProbe probe (*c.value);
        lube_test::FinishProbe finish (*editor);

        edit (*editor, c.typed);
        EXPECT_EQ (c.value->getString(), c.stored);
        EXPECT_EQ (c.value->getType(), type);
        EXPECT_EQ (probe.changes, c.notifications);
        EXPECT_EQ (probe.typeChanges, 0);
        // Leaving the field reports the end of editing once, even in the cases where nothing was
        // stored.
        EXPECT_EQ (finish.finished, 1);
        EXPECT_EQ (editor->getText(), c.stored);
    }
}

} // namespace string_value_editor_test
