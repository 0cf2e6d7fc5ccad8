/*
 * Checks the small property editors, from the kinds of value they accept to the widgets they
 * create and what those write back. A change made on the message thread reaches the widgets
 * directly, while one made on another thread is posted and arrives when the message loop runs. The
 * tests therefore use the message loop helpers after clicks, key presses and worker threads, but
 * not after plain setter calls. Counter listens next to the editors to show how often a value
 * reported a change. Tests that switch the language restore it, as the localisation object is
 * shared by the whole process.
 */
#include "services/babylon/Languages.h"
#include "services/babylon/Localisation.h"
#include "services/settings/BoolPropertyEditor.h"
#include "services/settings/BoolPropertyEditorComponent.h"
#include "services/settings/DefaultPropertyEditor.h"
#include "services/settings/DoublePropertyEditor.h"
#include "services/settings/FilePropertyEditor.h"
#include "services/settings/FilePropertyEditorComponent.h"
#include "services/settings/IntPropertyEditor.h"
#include "services/settings/ListPropertyEditor.h"
#include "services/settings/ListPropertyEditorComponent.h"
#include "services/settings/SettingsManager.h"
#include "services/settings/StringPropertyEditorComponent.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace property_editor_test
{

using settings::PropertyValue;

/** Counts the changes of one value. */
class Counter : public settings::PropertyValueListener
{
public:
    // Registers itself by reference, so a Counter has to be declared after its value and be
    // destroyed before it.
    explicit Counter (PropertyValue& v) : value (v) { value.addListener (this); }
    ~Counter() override { value.removeListener (this); }

    // Counts notifications, not distinct values: a write reported with an equal value counts too.
    void propertyValueChanged (PropertyValue&, int) override { ++changes; }

    PropertyValue& value;
    int changes = 0;
};

// The reference points into the component, so the unique_ptr passed in has to outlive it.
template <typename Component>
Component& as (const std::unique_ptr<juce::Component>& component)
{
    auto* typed = dynamic_cast<Component*> (component.get());
    EXPECT_NE (typed, nullptr);
    return *typed;
}

TEST (PropertyEditors, AcceptTheirKindsAndCloneWithTheirParameters)
{
    // The first value is built without any content and stands for a setting that has no kind yet.
    const PropertyValue none, flag (true), number (1), real (1.0), text ("t");
    const settings::BoolPropertyEditor boolEditor ("On", false, false);
    const settings::IntPropertyEditor intEditor (1, 100, 3, 1.0);
    const settings::DoublePropertyEditor doubleEditor (0.0, 1.0, 0.1);
    const settings::ListPropertyEditor listEditor ({ "a", "b" });
    const settings::FilePropertyEditor fileEditor (true, "Browse", "Folder", "");
    const settings::DefaultPropertyEditor defaultEditor;

    // Each row gives the expected answer of one editor for the five values above, in the same
    // order. The list editor, for example, takes an index or a text but not a real number.
    struct Case
    {
        const settings::PropertyEditor& editor;
        bool none, flag, number, real, text;
    } const cases[] = {
        { boolEditor, false, true, true, true, true },
        { intEditor, false, false, true, true, false },
        { doubleEditor, false, false, true, true, false },
        { listEditor, false, false, true, false, true },
        { fileEditor, false, false, false, false, true },
        { defaultEditor, false, true, true, true, true },
    };

    for (const auto& c : cases)
    {
        const std::unique_ptr<settings::PropertyEditor> copy (c.editor.clone());
        // typeid looks at the dynamic type, so a clone that only copied a base class would fail
        // here.
        EXPECT_EQ (typeid (*copy), typeid (c.editor));

        // The original and its clone have to give the same answers. The cast gives both pointers
        // one type, which the braced list needs.
        for (const settings::PropertyEditor* editor : { &c.editor, (const settings::PropertyEditor*) copy.get() })
        {
            EXPECT_EQ (editor->accepts (none), c.none);
            EXPECT_EQ (editor->accepts (flag), c.flag);
            EXPECT_EQ (editor->accepts (number), c.number);
            EXPECT_EQ (editor->accepts (real), c.real);
            EXPECT_EQ (editor->accepts (text), c.text);
            EXPECT_FALSE (editor->isLargeEditor());
            EXPECT_EQ (editor->getPreferredHeight(), 0);
        }
    }
}

TEST (PropertyEditors, InvertedBoolShowsTheOppositeAndWritesIt)
{
    // The last argument of the editor inverts it: the stored true shows as an unlit button, and
    // lighting the button stores false. The argument before it selects a TextButton.
    PropertyValue value (true);
    const auto component = settings::BoolPropertyEditor ("Mute", true, true).createComponent (value);
    auto& button = as<settings::BoolPropertyEditorComponent> (component).getButton();

    EXPECT_NE (dynamic_cast<juce::TextButton*> (&button), nullptr);
    EXPECT_EQ (button.getButtonText(), "Mute");
    EXPECT_FALSE (button.getToggleState());

    button.triggerClick();
    // triggerClick only posts the click, so the value may be read only after the loop has
    // delivered it.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return button.getToggleState(); }));
    EXPECT_FALSE (value.getBool());

    const auto bare = settings::BoolPropertyEditor ("", false, false).createComponent (value);
    EXPECT_EQ (bare->getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
}

TEST (PropertyEditors, BoolButtonTextFollowsTheLanguage)
{
    // A language text holds one "key" = "translation" pair per line, and the key is the text given
    // to the editor.
    const char* const text = "\"Mute\" = \"Silence\"\n";
    auto& localisation = *babylon::Localisation::getInstance();
    localisation.registerLanguage (babylon::dutch, text, std::strlen (text));

    PropertyValue value (false);
    const auto component = settings::BoolPropertyEditor ("Mute", false, false).createComponent (value);
    auto& button = as<settings::BoolPropertyEditorComponent> (component).getButton();

    // The button already exists at this point, so it has to take its new text from the language
    // change itself.
    localisation.setLanguage (babylon::dutch);
    EXPECT_EQ (button.getButtonText(), "Silence");
    // Also puts the shared localisation object back, or later tests would see Dutch texts.
    localisation.setLanguage (babylon::noLanguage);
    EXPECT_EQ (button.getButtonText(), "Mute");
}

TEST (PropertyEditors, IntegerSliderScalesByItsFactor)
{
    const settings::IntPropertyEditor editor (0, 100, 3, 2.0);
    PropertyValue number (3), real (3.0);
    const auto numberSlider = editor.createComponent (number);
    const auto realSlider = editor.createComponent (real);
    auto& slider = as<juce::Slider> (numberSlider);

    // The slider shows the value times the factor: 3 * 2.0 = 6.
    EXPECT_EQ (slider.getValue(), 6.0);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearBar);
    // The return value 3 is used as given, on the slider's scale, and is not multiplied by the
    // factor.
    EXPECT_EQ (slider.getDoubleClickReturnValue(), 3.0);

    // Going back divides by the factor: 7 / 2.0 = 3.5. The integer value rounds this to 4 and
    // stays an integer, while the real value below keeps 3.5. The synchronous notification makes
    // the write happen before setValue returns.
    slider.setValue (7.0, juce::sendNotificationSync);
    EXPECT_EQ (number.getInt(), 4);
    EXPECT_TRUE (number.isInt());

    as<juce::Slider> (realSlider).setValue (7.0, juce::sendNotificationSync);
    EXPECT_EQ (real.getDouble(), 3.5);
}

TEST (PropertyEditors, IntegerSliderRefreshedFromAnotherThreadCatchesUpOnTheMessageThread)
{
    PropertyValue number (1);
    const auto component = settings::IntPropertyEditor (0, 10, 0, 1.0).createComponent (number);

    // The join guarantees that the value is already written, so the wait below is only for the
    // slider's posted update.
    std::thread ([&] { number.setInt (8); }).join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return as<juce::Slider> (component).getValue() == 8.0; }));
}

TEST (PropertyEditors, ChangesPostedToEditorsDestroyedMeanwhileAreDropped)
{
    PropertyValue number (1);
    Counter changes (number);
    auto list = settings::ListPropertyEditor ({ "a", "b", "c" }).createComponent (number);
    auto slider = settings::IntPropertyEditor (0, 10, 0, 1.0).createComponent (number);

    // Posts one change to each listener; the editors are gone before the message loop runs.
    std::thread ([&] { number.setInt (2); }).join();
    // The change messages for these two are still queued, so delivering them must not touch the
    // deleted components.
    list.reset();
    slider.reset();

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return changes.changes == 1; }));
    // The counter may be served before the other listeners. Running the rest of the queue gives
    // the messages for the deleted editors their turn as well.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (changes.changes, 1);
    EXPECT_EQ (number.getInt(), 2);
}

TEST (PropertyEditors, DoubleSliderTakesItsRangeAndReturnsToTheMiddle)
{
    PropertyValue number (2);
    const auto component = settings::DoublePropertyEditor (0.0, 10.0, 0.5, juce::Slider::LinearHorizontal,
                                                           juce::Slider::TextBoxRight).createComponent (number);
    auto& slider = as<juce::Slider> (component);

    EXPECT_EQ (slider.getValue(), 2.0);
    // No return value is given to this editor, so a double click goes to the middle of the range:
    // (0 + 10) / 2 = 5.
    EXPECT_EQ (slider.getDoubleClickReturnValue(), 5.0);
    EXPECT_EQ (slider.getInterval(), 0.5);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxRight);
    EXPECT_EQ (component->getWidth(), 100);

    slider.setValue (3.5, juce::sendNotificationSync);
    // The value was created as an integer and keeps that kind, so 3.5 is stored as 4.
    EXPECT_TRUE (number.isInt());
    EXPECT_EQ (number.getInt(), 4);
}

TEST (PropertyEditors, ListSelectsByIndexOrTextAndNeverWritesAnAbsentChoice)
{
    const settings::ListPropertyEditor editor ({ "Low", "High" });
    // Neither 7 nor "Medium" matches an entry of the list.
    PropertyValue index (7), text ("Medium");
    Counter indexChanges (index), textChanges (text);

    const auto byIndex = editor.createComponent (index);
    const auto byText = editor.createComponent (text);
    auto& indexBox = as<settings::ListPropertyEditorComponent> (byIndex).getComboBox();
    auto& textBox = as<settings::ListPropertyEditorComponent> (byText).getComboBox();

    EXPECT_EQ (indexBox.getName(), "ListPropertyEditorComponent:comboBox");
    // Item ids are the index plus one, as a ComboBox reserves id 0 for no selection. Both boxes
    // show nothing, and the stored values stay as they are.
    EXPECT_EQ (indexBox.getSelectedId(), 0);
    EXPECT_EQ (textBox.getSelectedId(), 0);
    EXPECT_EQ (index.getInt(), 7);
    EXPECT_EQ (text.getString(), "Medium");

    indexBox.setSelectedId (2, juce::sendNotificationSync);
    textBox.setSelectedId (2, juce::sendNotificationSync);
    // Id 2 is index 1. The integer setting stores that index, the string setting the entry's text.
    EXPECT_EQ (index.getInt(), 1);
    EXPECT_EQ (text.getString(), "High");

    index.setInt (0);
    EXPECT_EQ (indexBox.getSelectedId(), 1);
    EXPECT_EQ (indexChanges.changes, 3); // the choice, the outside change, and its one equal echo

    // An index below the list clears the box too, and clearing it must not write anything over the
    // -1.
    index.setInt (-1);
    EXPECT_EQ (indexBox.getSelectedId(), 0);
    EXPECT_EQ (index.getInt(), -1);
    EXPECT_EQ (textChanges.changes, 1);
}

TEST (PropertyEditors, RefreshingFromTheValueNeverWritesItBack)
{
    // number gets two editors below, so a refresh that wrote back from either of them would raise
    // its count above 1.
    PropertyValue flag (false), number (1), path ("/tmp"), text ("a");
    Counter flagChanges (flag), numberChanges (number), pathChanges (path), textChanges (text);

    const auto boolComponent = settings::BoolPropertyEditor ("x", false, false).createComponent (flag);
    const auto intComponent = settings::IntPropertyEditor (0, 10, 0, 1.0).createComponent (number);
    const auto doubleComponent = settings::DoublePropertyEditor (0.0, 10.0, 1.0).createComponent (number);
    const auto fileComponent = settings::FilePropertyEditor (true, "Browse", "", "").createComponent (path);
    const auto textComponent = settings::DefaultPropertyEditor().createComponent (text);

    flag.setBool (true);
    number.setInt (5);
    path.setString ("/usr");
    text.setString ("b");

    // One change each: the setter's own. An editor that wrote the value back while showing it
    // would add a second.
    EXPECT_EQ (flagChanges.changes, 1);
    EXPECT_EQ (numberChanges.changes, 1);
    EXPECT_EQ (pathChanges.changes, 1);
    EXPECT_EQ (textChanges.changes, 1);

    EXPECT_TRUE (as<settings::BoolPropertyEditorComponent> (boolComponent).getButton().getToggleState());
    EXPECT_EQ (as<juce::Slider> (doubleComponent).getValue(), 5.0);
    EXPECT_EQ (as<settings::FilePropertyEditorComponent> (fileComponent).getChooser().getCurrentFile(), juce::File ("/usr"));
    EXPECT_EQ (as<settings::StringPropertyEditorComponent> (textComponent).getTextEditor().getText(), "b");
}

TEST (PropertyEditors, FileChooserWritesTheFullPathOfATypedFile)
{
    // A text that is not an absolute path leaves the chooser empty.
    PropertyValue path ("not absolute");
    const auto component = settings::FilePropertyEditor (false, "Pick", "", "*.wav").createComponent (path);
    auto& chooser = as<settings::FilePropertyEditorComponent> (component).getChooser();

    EXPECT_EQ (chooser.getName(), "peakDirectory");
    EXPECT_EQ (chooser.getCurrentFileText(), "");

    // The false keeps the file out of the chooser's recent list; the synchronous notification
    // stores the path before the next line.
    chooser.setCurrentFile (juce::File ("/var/tmp/take.wav"), false, juce::sendNotificationSync);
    EXPECT_EQ (path.getString(), "/var/tmp/take.wav");

    component->setSize (200, 40);
    // The chooser takes the full width at a height of 25 and is centred: (40 - 25) / 2 = 7.5, cut
    // to 7.
    EXPECT_EQ (chooser.getBounds(), juce::Rectangle<int> (0, 7, 200, 25));
}

TEST (PropertyEditors, EnabledFlagIsTakenAtCreationByListFileAndTextOnlyAndFollowedByAll)
{
    PropertyValue number (1), text ("t");
    // Both flags are cleared before any editor exists, so this shows which editors read the flag
    // while being built.
    number.setEnabled (false);
    text.setEnabled (false);

    const auto list = settings::ListPropertyEditor ({ "a" }).createComponent (number);
    const auto file = settings::FilePropertyEditor (true, "", "", "").createComponent (text);
    const auto textBox = settings::DefaultPropertyEditor().createComponent (text);
    const auto toggle = settings::BoolPropertyEditor ("b", false, false).createComponent (number);
    const auto slider = settings::IntPropertyEditor (0, 10, 0, 1.0).createComponent (number);

    auto& listWidget = as<settings::ListPropertyEditorComponent> (list).getComboBox();
    auto& fileWidget = as<settings::FilePropertyEditorComponent> (file).getChooser();
    auto& textWidget = as<settings::StringPropertyEditorComponent> (textBox).getTextEditor();
    auto& toggleWidget = as<settings::BoolPropertyEditorComponent> (toggle).getButton();

    EXPECT_FALSE (listWidget.isEnabled());
    EXPECT_FALSE (fileWidget.isEnabled());
    EXPECT_FALSE (textWidget.isEnabled());
    // The toggle and the slider start out enabled although their setting is disabled; they react
    // only to later changes of the flag.
    EXPECT_TRUE (toggleWidget.isEnabled());
    EXPECT_TRUE (slider->isEnabled());

    // Goes through true first, so that the call with false below changes the flag and the toggle
    // and slider have something to follow.
    number.setEnabled (true);
    EXPECT_TRUE (listWidget.isEnabled());

    number.setEnabled (false);
    EXPECT_FALSE (toggleWidget.isEnabled());
    EXPECT_FALSE (slider->isEnabled());

    text.setEnabled (true);
    EXPECT_TRUE (fileWidget.isEnabled());
    EXPECT_TRUE (textWidget.isEnabled());
}

/** One setting with a toggle as its editor. */
class ToggleProvider : public settings::SettingsProvider
{
public:
    int getNumSettings() const override { return 1; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.add (1); }

    // The setting takes over the editor through the unique_ptr, so each call makes a new one.
    void describeSetting (int, settings::Setting& setting) override
    {
        setting.define ("toggle", PropertyValue (false), "", "General",
                        std::make_unique<settings::BoolPropertyEditor> ("On", false, false));
    }
};

TEST (PropertyEditors, EditorsFollowAFlagSwitchedByAnotherThreadOnTheMessageThreadEvenWhileDestroyed)
{
    settings::SettingsManager manager;
    ToggleProvider provider;
    manager.addProvider (provider);
    std::atomic<bool> done { false };

    std::thread switcher ([&]
    {
        // The last pass has i = 3999, which is odd, so the flag ends up false.
        for (int i = 0; i < 4000; ++i)
            manager.setEnabled (1, i % 2 == 0);

        done.store (true);
    });

    // Editors come and go while the flag flows: each must only ever be touched on this thread.
    while (! done.load())
    {
        // Each editor lives for about a millisecond, so flag changes posted for it can still be
        // queued when it is destroyed at the end of the pass.
        auto editor = manager.createEditorComponent (1);
        test_support::runMessageLoopFor (1);
    }

    switcher.join();
    // Delivers what the switcher left in the queue, so that the second half starts without old
    // messages.
    ASSERT_TRUE (test_support::runPostedMessages());

    manager.setEnabled (1, true);
    const auto editor = manager.createEditorComponent (1);
    auto& button = as<settings::BoolPropertyEditorComponent> (editor).getButton();
    std::thread ([&] { manager.setEnabled (1, false); }).join();
    // The worker has finished, but no message has run yet. A button already disabled here would
    // have been changed on the worker thread.
    EXPECT_TRUE (button.isEnabled());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! button.isEnabled(); }));
}

/** A text editor of a setting inside a window on the desktop, so that it can take the focus. */
class TextEditing : public testing::Test
{
protected:
    void SetUp() override
    {
        // A component can take the keyboard focus only while it is showing in a desktop window, so
        // the window is made visible before a test types.
        window.setBounds (0, 0, 300, 100);
        window.setWantsKeyboardFocus (true);
        window.addAndMakeVisible (*component);
        component->setBounds (10, 10, 200, 24);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override { window.removeFromDesktop(); }

    /** Focuses the box and types over its text. */
    void type (const juce::String& text)
    {
        editor.grabKeyboardFocus();
        // The window system may grant the focus later, so this waits for it.
        test_support::runMessageLoopUntil ([this] { return editor.hasKeyboardFocus (false); });
        // The false suppresses the text change notification; what commits or drops the text is
        // left to each test.
        editor.setText (text, false);
    }

    // The order of these members matters. The component is built from the value, and the reference
    // below points into the component. The component is also destroyed before the window, and a
    // JUCE component leaves its parent when destroyed.
    PropertyValue value { 0.25 };
    juce::Component window;
    std::unique_ptr<juce::Component> component = settings::DefaultPropertyEditor().createComponent (value);
    juce::TextEditor& editor = as<settings::StringPropertyEditorComponent> (component).getTextEditor();
};

TEST_F (TextEditing, ReturnCommitsTheTextForm)
{
    EXPECT_EQ (editor.getText(), "0.25");
    type ("0.75");

    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return value.getDouble() == 0.75; }));
    // The typed text is converted to the kind the value already has, so it does not become a
    // string.
    EXPECT_TRUE (value.isDouble());
    EXPECT_FALSE (component->isCurrentlyModal (false));
}

TEST_F (TextEditing, EscapeDropsTheTypedText)
{
    type ("9");

    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return editor.getText() == "0.25"; }));
    // Runs the queue empty first, so that a commit arriving late would still be seen.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (value.getDouble(), 0.25);
}

TEST_F (TextEditing, AClickOutsideWhileEditingCommits)
{
    type ("0.5");
    // The component is modal during editing, which is how it learns of clicks elsewhere.
    ASSERT_TRUE (component->isCurrentlyModal (false));

    // JUCE calls this when the user clicks outside a modal component. The commit happens within
    // the call, so no message loop is needed.
    static_cast<juce::Component&> (*component).inputAttemptWhenModal();
    EXPECT_EQ (value.getDouble(), 0.5);
    EXPECT_FALSE (component->isCurrentlyModal (false));
}

} // namespace property_editor_test
