/*
 * Exercises the text field from both sides: values set from code and read back, and text that
 * arrives by key, insertion or clipboard. The plain tests build a field with fieldWith() and call
 * it directly, while the EditFieldSkin test binds one to the deck's title and follows a text out
 * and back. Listener calls and deck states arrive through the message loop, so those tests wait
 * for a condition before they compare. Text from outside has to end up as valid UTF-8 within
 * maximumLength.
 */
#include "base/vice/TextUtilities.h"
#include "maquillage/widgets/StylableEditComponent.h"
#include "tests/maquillage/widgets/WidgetPictures.h"
#include "tests/maquillage/widgets/WidgetSkinFixture.h"
#include "tests/support/X11SelectionOwner.h"

namespace
{

using control::ControlValue;
using maquillage::StylableEditComponent;

// The parsed element lives just until the end of the initialise statement, so the pointer is good
// for that call alone. params are placed inside an edit element; markup that does not parse hands
// over null instead.
std::unique_ptr<StylableEditComponent> fieldWith (const char* params, const juce::String& text = {})
{
    auto field = std::make_unique<StylableEditComponent>();
    field->initialise ({}, text, nullptr, nullptr, juce::parseXML (juce::String ("<edit>") + params + "</edit>").get());
    field->setSize (200, 24);
    return field;
}

// Steps through whole characters, not bytes, and calls keyPressed directly, so the component needs
// no keyboard focus. The character goes in as key code and as text character, the latter being
// what an editor inserts.
void type (juce::Component& c, const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto ch = p.getAndAdvance();
        c.keyPressed (juce::KeyPress ((int) ch, juce::ModifierKeys(), ch));
    }
}

struct ReturnCounter : juce::TextEditor::Listener
{
    void textEditorReturnKeyPressed (juce::TextEditor&) override { ++returns; }
    int returns = 0;
};

TEST (EditField, NumbersShowWithTheirDecimalPlaces)
{
    // No padding is added for 0 or -1 places, but the point stays, so 120 shows as "120.". With
    // three places -0.0005 rounds away from zero to -0.001.
    const struct
    {
        int places;
        double value;
        const char* text;
    } cases[] = { { 2, 120.0, "120.00" }, { 0, 120.0, "120." }, { -1, 120.0, "120." }, { -1, 120.5, "120.5" }, { 3, -0.0005, "-0.001" } };

    for (const auto& c : cases)
        EXPECT_EQ (StylableEditComponent::numberText (c.value, c.places), c.text) << c.places << " " << c.value;

    // With this parameter the field answers a real number, and text that is no number reads as
    // 0.0. The second field has no such parameter and answers its text as a string.
    auto number = fieldWith (R"(<param name="numberOfDecimalPlaces" value="2"/>)");
    number->setControlValue ({}, ControlValue::real (120.0));
    EXPECT_EQ (number->getText(), "120.00");
    EXPECT_EQ (number->getControlValue ({}), ControlValue::real (120.0));

    number->setText ("tempo?", false);
    EXPECT_EQ (number->getControlValue ({}), ControlValue::real (0.0));

    auto text = fieldWith ("");
    text->setControlValue ({}, ControlValue::real (120.5));
    EXPECT_EQ (text->getControlValue ({}), ControlValue::string ("120.5"));
    // An integer leaves the text alone, so the earlier 120.5 still shows.
    text->setControlValue ({}, ControlValue::integer (7));
    EXPECT_EQ (text->getText(), "120.5");
}

TEST (EditField, TheTempoFilterKeepsOnlyNumbers)
{
    // The filter works on single characters: the comma becomes a point, blanks and letters fall
    // out. It does not judge the whole, so a typed minus and a second point are kept and the field
    // ends with a text that is no number.
    auto field = fieldWith (R"(<param name="formater" value="BpmFormater"/>)");
    field->insertTextAtCaret ("128,5 bpm");
    type (*field, "x-.");
    EXPECT_EQ (field->getText(), "128.5-.");
}

TEST (EditField, ReturnInsertsALineOnlyAsTheModifierRuleSays)
{
    // Shift+Return adds a line in both rounds; the parameter decides about the plain Return. With
    // the modifier needed, the first new line comes with the second key press, otherwise with the
    // first.
    for (const auto needsModifier : { true, false })
    {
        auto field = fieldWith (needsModifier ? R"(<param name="setMultiLine" value="true"/>)"
                                              : R"(<param name="setMultiLine" value="true"/><param name="needsModifierToCreateNewline" value="false"/>)",
                                "a");
        ReturnCounter counter;
        field->addListener (&counter);
        juce::Component& c = *field;

        c.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (field->getText(), needsModifier ? "a" : "a\n");

        // Listeners hear of Return later; the last plain Return marks that the Shift+Return before it was heard too.
        c.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0));
        EXPECT_EQ (field->getText(), needsModifier ? "a\n" : "a\n\n");
        c.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // Two of the three presses are plain, and a listener hears of those under either rule. A
        // count of 3 would mean that Shift+Return was reported too.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.returns >= 2; }));
        EXPECT_EQ (counter.returns, 2);
        // counter is destroyed before field, so it has to be taken off the list while both exist.
        field->removeListener (&counter);
    }
}

TEST (EditField, LogicSelectsAllOrNothing)
{
    auto field = fieldWith ("", "hello");
    field->setControlValue ({}, ControlValue::logic (true));
    EXPECT_EQ (field->getHighlightedText(), "hello");
    field->setControlValue ({}, ControlValue::logic (false));
    EXPECT_TRUE (field->getHighlightedText().isEmpty());
    // Dropping the selection leaves the caret at the end, behind the five letters.
    EXPECT_EQ (field->getCaretPosition(), 5);
}

TEST (EditField, HostileTextsBecomeValidAndBounded)
{
    // Bytes from a hostile peer (an overlong form, a lone continuation byte, a cut sequence) as the
    // program decodes them before they become a control value; and a megabyte, as a runaway
    // script could send.
    const char bytes[] = "ok \xc0\x80 then \x80 \xe2\x82";
    // The minus one leaves out the terminating zero of the literal, which is not part of the
    // bytes.
    const auto malformed = vice::textFromOutside (bytes, sizeof (bytes) - 1, vice::InvalidUtf8::replace).value_or ("");
    const auto megabyte = juce::String::repeatedString ("0123456789abcdef", 65536);

    for (const auto& text : { malformed, megabyte })
    {
        auto field = fieldWith (R"(<param name="setMultiLine" value="true"/>)");
        field->setControlValue ({}, ControlValue::string (text));
        // The text arrives a second time by another way and a key adds to it, so the limit has to
        // hold for the sum. The megabyte is 16 * 65536 = 1048576 characters, offered twice.
        field->insertTextAtCaret (text);
        type (*field, "z");

        const auto shown = field->getText();
        EXPECT_TRUE (vice::isStrictlyValidUtf8 (shown.toRawUTF8(), shown.getNumBytesAsUTF8()));
        EXPECT_LE (shown.length(), StylableEditComponent::maximumLength);
        widget_pictures::pictureOf (*field); // it still paints
    }
}

TEST (EditField, PastesAnotherProgramsHostileBytesAsCleanBoundedText)
{
    // Pasted with the keys and with the context menu, as a user does.
    const std::string malformed ("ok \xc0\x80 then \x80 \xe2\x82", 16);
    const std::string megabyte (1 << 20, 'x');
    // Both entries ask for the same clipboard text through different calls. The first also expects
    // true from keyPressed, which means that the field used up the key.
    const std::function<void (StylableEditComponent&)> pastes[] = {
        [] (StylableEditComponent& field) { EXPECT_TRUE (field.keyPressed (juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0))); },
        [] (StylableEditComponent& field) { field.performPopupMenuAction (juce::StandardApplicationCommandIDs::paste); },
    };

    for (const auto& bytes : { malformed, megabyte })
    {
        // Holds the selection for one round of the loop, so both pastes have to happen while it
        // exists.
        test_support::X11SelectionOwner owner (bytes, "UTF8_STRING");
        ASSERT_TRUE (owner.owns());

        for (const auto& paste : pastes)
        {
            auto field = fieldWith (R"(<param name="setMultiLine" value="true"/>)");
            paste (*field);

            const auto shown = field->getText();
            // An empty field would pass the checks for valid UTF-8 and for length, so the first
            // letters prove that the paste arrived. The size tells the two inputs apart.
            EXPECT_TRUE (shown.startsWith (bytes.size() > 100 ? "xxx" : "ok ")) << shown.substring (0, 20);
            // Each malformed byte shows as a replacement character, whatever the toolkit would make of it.
            if (bytes.size() < 100)
                EXPECT_EQ (shown, juce::String (juce::CharPointer_UTF8 ("ok \xef\xbf\xbd\xef\xbf\xbd then \xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd")));
            EXPECT_TRUE (vice::isStrictlyValidUtf8 (shown.toRawUTF8(), shown.getNumBytesAsUTF8()));
            EXPECT_LE (shown.length(), StylableEditComponent::maximumLength);
        }

        // One transfer for each of the two ways to paste.
        EXPECT_EQ (owner.getTransfersDone(), 2);
    }
}

//==================================================================================================

class EditFieldSkin : public widget_skin::WidgetSkinFixture
{
protected:
    // The field is bound both ways: changes go out to $title, and the deck's state comes in
    // through the same address.
    EditFieldSkin()
    {
        loadSkin (R"(<edit id="title" class="field" onValueChangedControlAddressOut="$title" controlAddressIn="$title">
                       <param name="textToShowWhenEmpty" value="title"/></edit>)");
    }
};

TEST_F (EditFieldSkin, TypingSendsTheTextAndStatesComeBack)
{
    auto& title = widget<StylableEditComponent> ("title");

    // States arrive in order: once this one shows, the broadcast made on connecting cannot
    // overwrite the typing any more.
    ASSERT_TRUE (stateComesBack (deck.title, ControlValue::string ("ready"), [&] { return title.getText() == "ready"; }));
    // Empties the field from code, so the picture shows it with textToShowWhenEmpty in effect.
    title.setControlValue ({}, ControlValue::string ({}));
    widget_pictures::expectLooksLikeReference (title, "edit-empty");

    type (title, "Intro");
    ASSERT_TRUE (deckReceived ("title=Intro"));
    widget_pictures::expectLooksLikeReference (title, "edit-typed");

    ASSERT_TRUE (stateComesBack (deck.title, ControlValue::string ("Outro"), [&] { return title.getText() == "Outro"; }));
    title.setControlValue ({}, ControlValue::logic (true));
    widget_pictures::expectLooksLikeReference (title, "edit-selected");
}

} // namespace
