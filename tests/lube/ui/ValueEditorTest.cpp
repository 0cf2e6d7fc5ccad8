/*
 * Checks how an editor is tied to its value: which values it takes, when it lets go of them, and
 * what it does when the value's type changes. The editor under test logs its attach and detach
 * hooks and counts change notices, so their order and number can be compared. A new subject first
 * releases the old one and is then attached if canEdit agrees, and a change of type puts the same
 * question again.
 */
#include "lube/ui/CustomValueEditor.h"
#include "tests/lube/ui/ValueProbe.h"

#include <gtest/gtest.h>

namespace value_editor_test
{

using lube_test::makeValue;

/** Edits string values only and logs its attach and detach hooks. */
struct StringOnlyEditor : public lube::CustomValueEditor<juce::Component>
{
    // Asked again after a type change, so the answer has to follow the value's present type.
    bool canEdit (const lube::Value& value) override { return value.isString(); }
    void valueChanged (lube::Value*) override { ++changes; }
    void subjectAttached() override { log.push_back ("attached"); }
    void subjectDetached() override { log.push_back ("detached"); }

    std::vector<juce::String> log;
    int changes = 0;
};

TEST (ValueEditor, AttachesOnlyToValuesItCanEdit)
{
    StringOnlyEditor editor;
    const auto text = makeValue (juce::String ("a"));
    const auto number = makeValue (3);

    EXPECT_FALSE (editor.setSubject (nullptr));
    EXPECT_TRUE (editor.setSubject (text));
    EXPECT_EQ (editor.getSubject(), text);
    // One reference is held by this test and one by the editor.
    EXPECT_EQ (text->getReferenceCount(), 2);

    // A refused value still detaches the old one.
    EXPECT_FALSE (editor.setSubject (number));
    EXPECT_EQ (editor.getSubject(), nullptr);
    EXPECT_EQ (text->getReferenceCount(), 1);
    // Neither null nor the refused number has left an entry; the one pair belongs to the text
    // value.
    EXPECT_EQ (editor.log, (std::vector<juce::String> { "attached", "detached" }));

    // Detached, it no longer hears the value.
    text->setString ("b");
    EXPECT_EQ (editor.changes, 0);
}

TEST (ValueEditor, FollowsOrDropsItsSubjectOnTypeChanges)
{
    StringOnlyEditor editor;
    const auto value = makeValue (juce::String ("a"));
    editor.setSubject (value);

    value->setString ("b");
    EXPECT_EQ (editor.changes, 1);

    value->setInt32 (5);
    EXPECT_EQ (editor.getSubject(), nullptr);
    EXPECT_EQ (editor.log, (std::vector<juce::String> { "attached", "detached" }));

    value->setString ("c");
    // Becoming a string again does not bring the editor back: once dropped, the value has to be
    // set anew, and the count stays at 1.
    EXPECT_EQ (editor.changes, 1);
}

TEST (ValueEditor, StaysAttachedAcrossATypeChangeItCanFollow)
{
    struct AnyValueEditor : public StringOnlyEditor
    {
        bool canEdit (const lube::Value&) override { return true; }
    };

    AnyValueEditor editor;
    const auto value = makeValue (juce::String ("a"));
    editor.setSubject (value);
    value->setInt32 (5);

    EXPECT_EQ (editor.getSubject(), value);
    // Following a type change is a full detach and attach, so work done in these hooks is redone
    // for the new type.
    EXPECT_EQ (editor.log, (std::vector<juce::String> { "attached", "detached", "attached" }));

    // Listening again: the next change still reaches it, once.
    const auto before = editor.changes;
    value->setInt32 (6);
    EXPECT_EQ (editor.changes, before + 1);
}

TEST (ValueEditor, TellsListenersOnlyWhileAttached)
{
    StringOnlyEditor editor;
    lube_test::FinishProbe probe (editor);

    // Without a subject there is nothing to finish, so the listener is not told.
    editor.notifyEditingFinished();
    EXPECT_EQ (probe.finished, 0);

    editor.setSubject (makeValue (juce::String ("a")));
    editor.notifyEditingFinished();
    EXPECT_EQ (probe.finished, 1);
}

TEST (ValueEditor, ReleasesItsSubjectWhenDestroyed)
{
    const auto value = makeValue (juce::String ("a"));
    {
        // The editor dies at the end of this block while the value lives on, and the count below
        // must fall back to the test's own reference.
        StringOnlyEditor editor;
        editor.setSubject (value);
    }
    EXPECT_EQ (value->getReferenceCount(), 1);

    // No destroyed listener is left on the value.
    value->setString ("b");
    EXPECT_EQ (value->getString(), "b");
}

TEST (ValueEditor, IsAnUnnamedSurface)
{
    StringOnlyEditor editor;
    EXPECT_TRUE (editor.getName().isEmpty());
    // An editor sets no name for itself, so its surface uses the counted fallback.
    EXPECT_TRUE (editor.getSurfaceName().startsWith ("surface"));
    EXPECT_EQ (&editor.getComponent(), static_cast<juce::Component*> (&editor));
}

} // namespace value_editor_test
