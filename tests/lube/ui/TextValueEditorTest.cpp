/*
 * Checks a text field that edits a value, from showing it to storing what was typed. Typed text
 * stays in the field until the focus is lost; then the editor's hooks judge and store it, and
 * listeners hear that editing has finished. Escape and refused text bring the value's text back,
 * and Return moves on to the next component. The fixture's editor starts without a subject, so
 * each test attaches the value itself or checks what happens without one.
 */
#include "lube/ui/InlineTextValueEditor.h"
#include "tests/lube/ui/ValueProbe.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace text_value_editor_test
{

using lube_test::makeValue;

/** Edits string values; refuses to store "refused", and counts "!" as invalid. Records where
    Return sends the focus. */
struct PlainEditor : public lube::TextValueEditor
{
    bool acceptsValue (const lube::Value& value) override { return value.isString(); }
    juce::String getTextOf (const lube::Value& value) override { return value.getString(); }
    bool isValidText (const juce::String& text) override { return ! text.contains ("!"); }

    // Returning false refuses the text, and the field then shows the value's text again.
    bool commitText (const juce::String& text, lube::Value& value) override
    {
        // Counts every attempt, refused and unchanged ones too, so a count of zero proves that the
        // commit was not even tried.
        ++commits;

        if (text == "refused")
            return false;

        // An unchanged text is not written, so the value has nothing to notify; the tests of
        // unchanged text rely on this.
        if (text != value.getString())
            value.setString (text);

        return true;
    }

    void textBecameValid() override   { validity.push_back (true); }
    void textBecameInvalid() override { validity.push_back (false); }

    // Tab-like moves ask the focus traverser for the next component.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        // Notes true for a move forwards and false for one backwards, then lets the normal
        // traverser do the work.
        struct Recorder : public juce::KeyboardFocusTraverser
        {
            explicit Recorder (std::vector<bool>& m) : moves (m) {}
            juce::Component* getNextComponent (juce::Component* c) override     { moves.push_back (true); return KeyboardFocusTraverser::getNextComponent (c); }
            juce::Component* getPreviousComponent (juce::Component* c) override { moves.push_back (false); return KeyboardFocusTraverser::getPreviousComponent (c); }
            // Refers to the editor's vector, because a traverser is made for a move and thrown
            // away, while the record has to last.
            std::vector<bool>& moves;
        };

        return std::make_unique<Recorder> (siblingMoves);
    }

    int commits = 0;
    std::vector<bool> validity;
    std::vector<bool> siblingMoves;
};

/** Counts the text field's own change messages. */
struct ChangeCounter : public juce::TextEditor::Listener
{
    void textEditorTextChanged (juce::TextEditor&) override { ++changes; }
    int changes = 0;
};

// The text field reports keys, changes and focus loss through posted messages: each step lets
// them run. Focus loss is signalled directly, as the window system's focus is not steady without
// a window manager.
class TextValueEditorTest : public testing::Test
{
protected:
    // Named in full so that the counter joins the text field's own listeners, whatever the editor
    // classes declare.
    TextValueEditorTest()  { editor.juce::TextEditor::addListener (&counter); }
    ~TextValueEditorTest() override { editor.juce::TextEditor::removeListener (&counter); }

    static void settle() { EXPECT_TRUE (test_support::runPostedMessages()); }

    /** Replaces the text as a user would. */
    void type (const juce::String& text)
    {
        editor.selectAll();
        editor.insertTextAtCaret (text);
        settle();
    }

    void press (int keyCode)
    {
        // Given straight to the editor, so it works without real keyboard focus.
        editor.keyPressed (juce::KeyPress (keyCode));
        settle();
    }

    void loseFocus()
    {
        editor.focusLost (juce::Component::focusChangedDirectly);
        settle();
    }

    PlainEditor editor;
    ChangeCounter counter;
    core::Ref<lube::Value> value = makeValue (juce::String ("start"));
};

TEST_F (TextValueEditorTest, ShowsItsSubjectQuietlyWithTheCaretAtTheEnd)
{
    // Attached before setSubject, so a notification caused by merely attaching would be counted as
    // well. The single change expected below is the setString.
    lube_test::ValueProbe probe (*value);
    ASSERT_TRUE (editor.setSubject (value));
    EXPECT_EQ (editor.getText(), "start");
    EXPECT_EQ (editor.getCaretPosition(), 5);

    value->setString ("changed elsewhere");
    EXPECT_EQ (editor.getText(), "changed elsewhere");
    settle();

    // Text put in by the editor itself must not look like typing. The count is read after
    // settle(), when a posted change message would have arrived.
    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (probe.changes, 1);
    EXPECT_EQ (editor.commits, 0);
}

TEST_F (TextValueEditorTest, GainingTheFocusSelectsTheWholeText)
{
    editor.setSubject (value);
    editor.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (editor.getHighlightedRegion(), juce::Range<int> (0, 5));
}

TEST_F (TextValueEditorTest, CommitsOnFocusLossNotPerKeystroke)
{
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);
    lube_test::FinishProbe finish (editor);

    type ("typed");
    // The field has reported the change, but the value still holds "start" until the focus goes.
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (value->getString(), "start");
    EXPECT_EQ (probe.changes, 0);

    loseFocus();
    EXPECT_EQ (value->getString(), "typed");
    EXPECT_EQ (probe.changes, 1);
    EXPECT_EQ (finish.finished, 1);
    // Leaving the field also removes the selection.
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());
}

TEST_F (TextValueEditorTest, LeavingAnUnchangedTextChangesNothingButFinishes)
{
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);
    lube_test::FinishProbe finish (editor);

    type ("start");
    loseFocus();
    EXPECT_EQ (probe.changes, 0);
    EXPECT_EQ (finish.finished, 1);
}

TEST_F (TextValueEditorTest, FocusLossWithoutSubjectDoesNothing)
{
    type ("typed");
    loseFocus();
    // With no value to store into, the commit hook is not reached and the typed text stays.
    EXPECT_EQ (editor.commits, 0);
    EXPECT_EQ (editor.getText(), "typed");
}

TEST_F (TextValueEditorTest, ARefusedCommitShowsTheValueAgain)
{
    editor.setSubject (value);
    type ("refused");
    loseFocus();
    EXPECT_EQ (editor.getText(), "start");
    EXPECT_EQ (value->getString(), "start");
}

TEST_F (TextValueEditorTest, InvalidTextIsDroppedOnlyWhileValidityIsShown)
{
    editor.setSubject (value);
    type ("bad!");
    loseFocus();
    // While validity is not shown, a text that counts as invalid is stored like any other, and the
    // validity hooks stay silent.
    EXPECT_EQ (value->getString(), "bad!");
    EXPECT_TRUE (editor.validity.empty());

    editor.setShowsValidity (true);
    type ("good");
    type ("worse!");
    // "good" reports valid and "worse!" reports invalid, one entry for each text typed.
    EXPECT_EQ (editor.validity, (std::vector<bool> { true, false }));

    const auto commitsBefore = editor.commits;
    loseFocus();
    // Invalid text does not get as far as commitText. The field goes back to the value's "bad!",
    // even though that would count as invalid too.
    EXPECT_EQ (editor.commits, commitsBefore);
    EXPECT_EQ (editor.getText(), "bad!");
    EXPECT_EQ (value->getString(), "bad!");
}

TEST_F (TextValueEditorTest, EscapeDropsTheTypedText)
{
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);
    lube_test::FinishProbe finish (editor);

    type ("typed");
    press (juce::KeyPress::escapeKey);
    EXPECT_EQ (editor.getText(), "start");
    EXPECT_EQ (finish.finished, 1);

    // Leaving the field afterwards commits the restored text: no change.
    loseFocus();
    EXPECT_EQ (value->getString(), "start");
    EXPECT_EQ (probe.changes, 0);
}

TEST_F (TextValueEditorTest, EscapeWithoutSubjectDoesNothing)
{
    lube_test::FinishProbe finish (editor);
    type ("typed");
    press (juce::KeyPress::escapeKey);
    // There is no value to go back to, so Escape keeps the typed text and reports no end of
    // editing.
    EXPECT_EQ (editor.getText(), "typed");
    EXPECT_EQ (finish.finished, 0);
}

TEST_F (TextValueEditorTest, ReturnMovesOnLikeTab)
{
    juce::Component parent;
    parent.addAndMakeVisible (editor);
    editor.setSubject (value);
    type ("typed");
    press (juce::KeyPress::returnKey);
    // One move forwards, as Tab would make it.
    EXPECT_EQ (editor.siblingMoves, (std::vector<bool> { true }));

    // Nothing is committed until the field has lost the focus.
    EXPECT_EQ (value->getString(), "start");
    // The parent is a local and goes before the fixture's editor, so the editor is taken out
    // first.
    parent.removeChildComponent (&editor);
}

TEST_F (TextValueEditorTest, ReturnInATableCellLeavesThroughTheTable)
{
    juce::TableListBox table;
    juce::Component cell;
    table.addAndMakeVisible (cell);
    cell.addAndMakeVisible (editor);
    editor.setSubject (value);

    type ("typed");
    press (juce::KeyPress::returnKey);
    // Inside a table, Return must not ask for the next sibling; an empty record shows that the
    // traverser was not used.
    EXPECT_TRUE (editor.siblingMoves.empty());
    cell.removeChildComponent (&editor);
}

TEST_F (TextValueEditorTest, AppliesTheStyleFontWhenAttached)
{
    lube::Style style;
    style.setFont (juce::Font (31.0f));
    // The style is set before the subject, so it is already in force when the editor attaches.
    editor.setStyle (style);
    editor.setSubject (value);
    EXPECT_FLOAT_EQ (editor.getFont().getHeight(), 31.0f);
}

TEST (InlineTextValueEditor, IsOneLine)
{
    struct Inline : public lube::InlineTextValueEditor
    {
        bool acceptsValue (const lube::Value&) override { return true; }
        juce::String getTextOf (const lube::Value&) override { return {}; }
        bool isValidText (const juce::String&) override { return true; }
        bool commitText (const juce::String&, lube::Value&) override { return true; }
    };

    Inline e;
    EXPECT_FALSE (e.isMultiLine());
    // The counterpart: an editor built straight on TextValueEditor has several lines, so the
    // single line comes from the inline class.
    PlainEditor multi;
    EXPECT_TRUE (multi.isMultiLine());
}

} // namespace text_value_editor_test
