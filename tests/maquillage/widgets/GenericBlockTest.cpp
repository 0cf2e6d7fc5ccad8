/*
 * Checks how a text block turns control values, templates and data source entries into the text it
 * shows. Blocks from blockWith() take their values by direct calls, while the GenericBlockSkin
 * test lets them come from the deck through a loaded skin. Control values handed over directly
 * show at once; a source's new selection and the deck's states need the message loop to run first.
 */
#include "maquillage/layout/StylableGenericComponent.h"
#include "maquillage/scripting/DataSource.h"
#include "tests/maquillage/widgets/WidgetPictures.h"
#include "tests/maquillage/widgets/WidgetSkinFixture.h"

#include <thread>

namespace
{

using control::ControlValue;
using maquillage::StylableGenericComponent;

// text is the block's own text, in which placeholders in double braces can be filled later; a
// control value with a text of its own takes its place.
std::unique_ptr<StylableGenericComponent> blockWith (const char* params, const juce::String& text = {})
{
    auto block = std::make_unique<StylableGenericComponent>();
    block->initialise ({}, text, nullptr, nullptr, juce::parseXML (juce::String ("<block>") + params + "</block>").get());
    return block;
}

TEST (GenericBlock, ControlValuesBecomeTextsByKind)
{
    struct Case
    {
        const char* params;
        ControlValue value;
        const char* expected;
    };

    // Without the parameter a number shows two decimal places. A value of 0 pads nothing but keeps
    // the point, giving "3." and "3.5", and an unreadable value acts like 0. Integers get no
    // point, and the units stand directly around the text with no blank added.
    const Case cases[] = {
        { "", ControlValue::real (3.0), "3.00" },
        { R"(<param name="numberOfDecimalPlaces" value="0"/>)", ControlValue::real (3.0), "3." },
        { R"(<param name="numberOfDecimalPlaces" value="0"/>)", ControlValue::real (3.5), "3.5" },
        { "", ControlValue::normal (0.5), "0.50" },
        { R"(<param name="numberOfDecimalPlaces" value="junk"/>)", ControlValue::real (2.0), "2." },
        { "", ControlValue::integer (-7), "-7" },
        { R"(<param name="preunit" value="~"/><param name="unit" value=" Hz"/>)", ControlValue::string ("440"), "~440 Hz" },
        { "", ControlValue::string ({}), "" },
        { "", ControlValue::trigger(), "" },
        { "", ControlValue::real (std::numeric_limits<double>::quiet_NaN()), "" }, // no value: the centre refuses NaN
    };

    for (const auto& c : cases)
    {
        // Starting from "before" gives the empty results a meaning: a trigger or a NaN clears the
        // text instead of leaving it.
        auto block = blockWith (c.params, "before");
        block->setControlValue ({}, c.value);
        EXPECT_EQ (block->getText(), juce::String (c.expected)) << c.params << " " << c.value.getKind();
        // The block answers with the text as shown, units included, so 440 comes back as the
        // string "~440 Hz".
        EXPECT_EQ (block->getControlValue ({}), ControlValue::string (block->getText()));
    }
}

TEST (GenericBlock, ANameFromTheEngineIsShownAsItIsAndNeverBecomesATemplate)
{
    auto block = blockWith ("");
    const juce::String name ("it's a \"tone\" {{fileName}}");
    block->setControlValue ({}, ControlValue::string (name));
    // Offers a value for the very placeholder the name contains. The new style comes afterwards,
    // because applying it is a second occasion on which the text could be treated as a template.
    block->applyTemplateArguments ([] { juce::StringPairArray v; v.set ("fileName", "leaked"); return v; }());
    block->applyStyle (maquillage::LayoutComponentStyle(), nullptr, false);
    EXPECT_EQ (block->getText(), name) << "the name took a value, or lost its braces to a new style";

    // A text the skin writes with a placeholder still takes its value.
    auto templated = blockWith ("", "pad {{fileName}}");
    templated->applyTemplateArguments ([] { juce::StringPairArray v; v.set ("fileName", "one"); return v; }());
    EXPECT_EQ (templated->getText(), "pad one");
}

TEST (GenericBlock, LogicChangesTheLookOnly)
{
    auto block = blockWith ("", "kept");
    block->setControlValue ({}, ControlValue::logic (true));
    EXPECT_EQ (block->getText(), "kept");
    EXPECT_TRUE (block->isActive());
}

TEST (GenericBlock, TheSelectedEntryOfASourceIsTheText)
{
    maquillage::DataSource source ("data://test/block", maquillage::DataSource::singleSelection, maquillage::DataSource::allAvailable);

    for (const auto* text : { "first", "second" })
    {
        juce::PropertySet entry;
        entry.setValue ("default", text);
        source.addItem (entry, false);
    }

    auto block = blockWith (R"(<param name="unit" value="!"/>)");
    // Nothing is selected yet, so the text is the unit alone.
    source.addListener (block.get(), true);
    EXPECT_EQ (block->getText(), "!");

    // Entries count from 0, so 1 is "second". The block follows once the message loop has run,
    // hence the wait.
    source.setSelected (1, true, true);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return block->getText() == "second!"; }));
    // block is destroyed before source, which would otherwise keep a pointer to it.
    source.removeListener (block.get());
}

TEST (GenericBlock, TextsFromOtherThreadsRepaintOnTheMessageThread)
{
    auto block = blockWith ("");
    std::thread script ([&] { block->setBackgroundColour ("ff00ff00"); });
    // Joining first means that whatever the thread posted is already queued when the messages run.
    script.join();
    EXPECT_TRUE (test_support::runPostedMessages());
}

class GenericBlockSkin : public widget_skin::WidgetSkinFixture
{
protected:
    // Both blocks have an incoming address and no outgoing one, so they show the deck's state
    // without sending anything themselves.
    GenericBlockSkin()
    {
        loadSkin (R"(<block id="title" class="pad" controlAddressIn="$title">-</block>
                     <block id="tempo" class="pad" controlAddressIn="$tempo"><param name="unit" value=" bpm"/>
                       <param name="numberOfDecimalPlaces" value="1"/></block>)");
    }
};

TEST_F (GenericBlockSkin, StatesFromTheEngineAreShown)
{
    auto& title = widget<StylableGenericComponent> ("title");
    auto& tempo = widget<StylableGenericComponent> ("tempo");

    ASSERT_TRUE (stateComesBack (deck.title, ControlValue::string ("Intro"), [&] { return title.getText() == "Intro"; }));
    widget_pictures::expectLooksLikeReference (title, "block-text");

    // One decimal place rounds 128.26 to 128.3, and the unit brings its own leading blank.
    ASSERT_TRUE (stateComesBack (deck.tempo, ControlValue::real (128.26), [&] { return tempo.getText() == "128.3 bpm"; }));
    widget_pictures::expectLooksLikeReference (tempo, "block-number");
}

} // namespace
