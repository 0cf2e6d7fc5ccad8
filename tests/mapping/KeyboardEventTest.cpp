/*
 * Checks how a key combination is represented as an event and how its state is reported. The first
 * test feeds combinations to a KeyboardEventSource and reads from a connected logic pin whether
 * HeldKeys has them down; the others cover the comparison of events and their XML and text forms.
 * HeldKeys stands in for the real keyboard, so nothing has to be typed.
 */
#include "mapping/KeyboardEventSource.h"

#include "base/core/Ref.h"
#include "tests/mapping/HeldKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace keyboard_event_test
{

using control::KeyboardEvent;
using juce::KeyPress;
using juce::ModifierKeys;

using mapping_test::HeldKeys;

KeyPress ctrlA() { return KeyPress ('A', ModifierKeys::ctrlModifier, 0); }

TEST (KeyboardEventTest, SourceTellsWhetherTheWholeCombinationIsHeld)
{
    struct Case
    {
        const char* name;
        std::set<int> down;
        int modifiers;
        bool held;
    };

    // Shift, ctrl and alt must match exactly, so an extra one breaks the combination, whereas a
    // mouse button held at the same time makes no difference.
    const Case cases[] = {
        { "nothing held", {}, 0, false },
        { "only A", { 'A' }, 0, false },
        { "only ctrl", {}, ModifierKeys::ctrlModifier, false },
        { "ctrl and A", { 'A' }, ModifierKeys::ctrlModifier, true },
        { "ctrl, shift and A", { 'A' }, ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier, false },
        { "ctrl, alt and A", { 'A' }, ModifierKeys::ctrlModifier | ModifierKeys::altModifier, false },
        { "ctrl and A with a mouse button", { 'A' }, ModifierKeys::ctrlModifier | ModifierKeys::leftButtonModifier, true },
        { "ctrl and B", { 'B' }, ModifierKeys::ctrlModifier, false },
    };

    for (const auto& c : cases)
    {
        HeldKeys keys;
        keys.down = c.down;
        keys.modifiers = ModifierKeys (c.modifiers);
        core::Ref<control::KeyboardEventSource> source (new control::KeyboardEventSource (keys));
        mapping::LogicPin seen (nullptr);
        // The output is connected to a free-standing pin, which then holds whatever the source
        // last sent.
        ASSERT_TRUE (source->getOutput ("output")->connect (&seen));

        source->setPrototype (KeyboardEvent (KeyPress ('Z')));   // kept, never propagated
        EXPECT_FALSE (seen.get()) << c.name;

        // Starts from the opposite of the expected result, so the check below passes only if
        // setInput really sent something. The pin's own default could otherwise hide a missing
        // update for the cases that are not held.
        seen.assign (! c.held);
        source->setInput (KeyboardEvent (ctrlA()));
        EXPECT_EQ (seen.get(), c.held) << c.name;
        EXPECT_EQ (source->getPrototype().getKeyPress(), KeyPress ('Z')) << c.name;
    }
}

TEST (KeyboardEventTest, PressAndReleaseShareAKeyThatOnlyShiftCtrlAndAltChange)
{
    const KeyboardEvent plain (KeyPress ('A'));
    const KeyboardEvent ctrl (ctrlA());
    const KeyboardEvent ctrlWithMouse (KeyPress ('A', ModifierKeys::ctrlModifier | ModifierKeys::rightButtonModifier, 0));
    const KeyboardEvent function (KeyPress (KeyPress::F12Key, ModifierKeys::altModifier | ModifierKeys::shiftModifier, 0));

    EXPECT_NE (plain.getKey(), ctrl.getKey());
    EXPECT_TRUE (ctrl.isSameEvent (ctrlWithMouse));
    EXPECT_NE (function.getKey(), KeyboardEvent (KeyPress (KeyPress::F12Key)).getKey());
    // clone() hands over a new object, which the unique_ptr deletes.
    EXPECT_TRUE (std::unique_ptr<control::Event> (function.clone())->isSameEvent (function));

    // X reports the letter key as 'a', a mapping file names it "A": one key, as the toolkit says.
    EXPECT_TRUE (plain.isSameEvent (KeyboardEvent (KeyPress ('a', ModifierKeys(), 'a'))));
    EXPECT_FALSE (plain.isSameEvent (KeyboardEvent (KeyPress ('b'))));
}

TEST (KeyboardEventTest, XmlAndTextFormsRoundTripAndRefuseWhatNamesNoKey)
{
    const KeyboardEvent event (KeyPress ('A', ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier, 0));
    const auto xml = event.createXml();
    EXPECT_TRUE (xml->hasTagName ("keyboard"));
    EXPECT_EQ (xml->getStringAttribute ("keys"), event.getKeyPress().getTextDescription());
    // The description drops the space before each plus: "ctrl + shift + A" becomes "ctrl+ shift+
    // A".
    EXPECT_EQ (event.getDescription(), event.getKeyPress().getTextDescription().replace (" + ", "+ "));
    EXPECT_FALSE (event.getDescription().contains (" + "));

    KeyboardEvent read;
    ASSERT_TRUE (read.readXml (*xml));
    EXPECT_EQ (read.getKeyPress(), event.getKeyPress());

    // The keys are valid here, so it is the tag name alone that makes readXml refuse the element.
    juce::XmlElement other ("midi");
    other.setAttribute ("keys", "A");
    EXPECT_FALSE (read.readXml (other));

    control::KeyboardEventPin pin (nullptr), target (nullptr);
    mapping::LogicPin logic (nullptr);
    juce::String text;
    // The text a pin writes has to be readable by another pin and give the same key press, since
    // that is how values are stored and restored.
    ASSERT_TRUE (pin.setFromString ("ctrl + F5", false));
    ASSERT_TRUE (pin.toString (text));
    EXPECT_EQ (pin.get().getKeyPress(), KeyPress (KeyPress::F5Key, ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (target.setFromString (text, false));
    EXPECT_EQ (target.get().getKeyPress(), pin.get().getKeyPress());

    // The toolkit reads a hand-written combination in its own spelling, spaces or not.
    ASSERT_TRUE (target.setFromString ("CTRL+F5", false));
    EXPECT_EQ (target.get().getKeyPress(), pin.get().getKeyPress());

    // Texts the toolkit would read as their last character name no key here.
    for (const auto* junk : { "no such key at all", "ctrl + F5 junk", "junk ctrl + F5", "F55", "#zz" })
    {
        EXPECT_FALSE (target.setFromString (junk, false)) << junk;
        // A refused text must leave the pin's value alone, which is still ctrl + F5 from above.
        EXPECT_EQ (target.get().getKeyPress(), pin.get().getKeyPress()) << junk;
    }

    // Named keys, shifted digits, punctuation, a hexadecimal key code and a lower-case letter all
    // have to pass the check that refuses the texts above.
    for (const auto* text : { "spacebar", "cursor left", "numpad 2", "shift + 1", "ctrl + ,", "#e9", "q" })
        EXPECT_TRUE (target.setFromString (text, false)) << text;

    EXPECT_TRUE (pin.setFromString ({}, false));
    EXPECT_FALSE (pin.get().getKeyPress().isValid());

    // Keyboard and logic pins refuse each other in both directions, while a pin of the same type
    // can be copied even when it holds no valid key.
    EXPECT_FALSE (pin.connect (&logic));
    EXPECT_FALSE (logic.copyFrom (pin));
    EXPECT_TRUE (target.copyFrom (pin));
}

} // namespace keyboard_event_test
