/*
 * Checks that a PropertyValue of each kind survives the way to text and back, compares as it
 * should, and tells its listeners of changes on the message thread. The round trips take originals
 * from valuesOfEveryKind and read their texts into targets from blankOfKind, which share the kind
 * but mostly not the payload. Recorder is the common listener: a test adds it, changes the value,
 * reads the recorded lists and removes it before either goes out of scope. Where a change comes
 * from another thread, the test runs the message loop before it looks for the notification.
 */
#include "services/settings/ColourPropertyValue.h"
#include "services/settings/ControllerMappingPropertyValue.h"
#include "services/settings/IntPairPropertyValue.h"
#include "services/settings/PropertyValue.h"
#include "services/settings/StringArrayPropertyValue.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace property_value_test
{

using settings::PropertyValue;

/** Records every change it hears of, and whether it came on the message thread. */
class Recorder : public settings::PropertyValueListener
{
public:
    void propertyValueChanged (PropertyValue& value, int flags) override
    {
        // The text is read during the call, so a notification delivered late records what the
        // value holds by then, not what it held when it was changed.
        changes.push_back ({ &value, flags, juce::MessageManager::existsAndIsCurrentThread(), value.toString() });
    }

    void propertyValueEnabledChanged (PropertyValue& value) override
    {
        enabledChanges.push_back (value.isEnabled());
        enabledChangesOnMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
    }

    struct Change
    {
        // Serves for comparing identities only, as the value may have been destroyed by the time
        // the record is read.
        PropertyValue* value;
        int flags;
        bool onMessageThread;
        juce::String text;
    };

    // No lock protects these lists. That works because the calls are expected on the test's own
    // thread, which also reads them.
    std::vector<Change> changes;
    std::vector<bool> enabledChanges;
    // Runs parallel to enabledChanges: entry i tells whether call i came on the message thread.
    std::vector<bool> enabledChangesOnMessageThread;
};

/** One value of each kind, with awkward payloads where the kind has them. */
std::vector<PropertyValue> valuesOfEveryKind()
{
    std::vector<PropertyValue> values;
    values.emplace_back (true);
    values.emplace_back (false);
    // The smallest 32-bit int, written as a difference because 2147483648 does not fit an int and
    // negating that literal would give a wider type.
    values.emplace_back (-2147483647 - 1);
    // 0.1 has no exact binary form, so its text needs enough digits to lead back to the same
    // double.
    values.emplace_back (0.1);
    values.emplace_back (-1.0e300);
    values.emplace_back (juce::String::fromUTF8 ("  spaced \"quoted\" \xc3\xa9t\xc3\xa9\n"));
    // Each component is below 0x10, so a text without leading zeros would read back as another
    // colour.
    values.emplace_back (settings::ColourPropertyValue (juce::Colour (0x0a0b0c0d)));
    // The flags alternate, so mixing up two neighbouring ones would change the value.
    values.emplace_back (settings::ControllerMappingPropertyValue ("In Port 1", "Out Port 2", 42, true, false, true));
    values.emplace_back (settings::IntPairPropertyValue (-3, 1920));
    // The strings aim at the list's quoting: an empty item, separators inside an item, quotes, and
    // a final backslash that could swallow the closing quote.
    values.emplace_back (settings::StringArrayPropertyValue (juce::StringArray (
        "plain", "", "with space", "tab\there", "line\nbreak\r\n", "\"quoted\"", "back\\slash", "\\\"", "end\\",
        juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac"))));
    values.emplace_back (settings::StringArrayPropertyValue (juce::StringArray ("")));
    values.emplace_back (settings::StringArrayPropertyValue());
    return values;
}

/** A value of the same kind holding that kind's default payload. */
PropertyValue blankOfKind (const PropertyValue& value)
{
    switch (value.getType())
    {
        // Negated instead of fixed, because a fixed payload would equal one of the two bools, and
        // that round trip would then pass even if parsing did nothing.
        case PropertyValue::Bool:   return PropertyValue (! value.getBool());
        case PropertyValue::Int:    return PropertyValue (0);
        case PropertyValue::Double: return PropertyValue (0.0);
        case PropertyValue::String: return PropertyValue (juce::String());
        // The payload supplies a default of its own kind, so a new custom kind needs no case here.
        case PropertyValue::Custom: return PropertyValue (value.getCustom()->getDefault());
        case PropertyValue::None:   break;
    }

    return {};
}

TEST (PropertyValue, EveryKindRoundTripsThroughItsText)
{
    for (const auto& original : valuesOfEveryKind())
    {
        auto copy = blankOfKind (original);
        // The text does not say which kind it came from. The receiver keeps its own kind and reads
        // the text accordingly, which is why the target has to be a blank of the same kind.
        copy.setFromString (original.toString());

        EXPECT_FALSE (copy.differs (original)) << original.getTypeName() << ": " << original.toString();
        EXPECT_TRUE (copy.hasSameType (original));
    }
}

TEST (PropertyValue, EveryKindRoundTripsThroughAPropertySetAndAFile)
{
    const auto file = juce::File::createTempFile ("properties");
    const auto values = valuesOfEveryKind();

    {
        // The block ends the writer's life before the file is opened again, so the second object
        // can get the values from the disk only.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile properties (file, options);

        for (size_t i = 0; i < values.size(); ++i)
            values[i].save ("key" + juce::String ((int) i), properties);

        ASSERT_TRUE (properties.save());
    }

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    const juce::PropertiesFile reread (file, options);

    for (size_t i = 0; i < values.size(); ++i)
    {
        auto loaded = blankOfKind (values[i]);
        loaded.load ("key" + juce::String ((int) i), reread, {});
        EXPECT_FALSE (loaded.differs (values[i])) << values[i].getTypeName() << ": " << values[i].toString();
    }

    file.deleteFile();
}

TEST (PropertyValue, TextsOfThePlainKinds)
{
    EXPECT_EQ (PropertyValue (true).toString(), "1");
    EXPECT_EQ (PropertyValue (-7).toString(), "-7");
    EXPECT_EQ (PropertyValue (2.5).toString(), "2.5");
    EXPECT_EQ (PropertyValue().toString(), "");
    EXPECT_EQ (PropertyValue (settings::ColourPropertyValue()).toString(), "ff000000");

    // Parallel to kinds below. An unset value has an empty type name, and a custom kind reports
    // its own name, not one shared by custom kinds.
    const char* const names[] = { "", "bool", "int", "double", "string", "Colour" };
    const PropertyValue kinds[] = { PropertyValue(), PropertyValue (true), PropertyValue (1), PropertyValue (1.0),
                                    PropertyValue ("x"), PropertyValue (settings::ColourPropertyValue()) };

    for (size_t i = 0; i < std::size (kinds); ++i)
    {
        EXPECT_EQ (kinds[i].getTypeName(), names[i]);
        EXPECT_TRUE (kinds[i].hasTypeName (names[i]));
    }
}

TEST (PropertyValue, ParsingNotifiesOnlyARealChange)
{
    Recorder recorder;
    PropertyValue values[] = { PropertyValue (true), PropertyValue (5), PropertyValue (0.1), PropertyValue ("a"), PropertyValue() };
    // Texts that amount to the payload already held, matched by index. "7" is non-zero and so
    // still true. 0.10000000000000002 is the double just above 0.1, so even a parsed number one
    // step away counts as unchanged. An unset value ignores its text.
    const char* const sameTexts[] = { "7", "5", "0.10000000000000002", "a", "anything" };
    // One entry fewer than values: the unset value at the end has no other text to take.
    const char* const otherTexts[] = { "0", "6", "0.2", "b" };

    for (auto& value : values)
        value.addListener (&recorder);

    for (size_t i = 0; i < std::size (values); ++i)
        values[i].setFromString (sameTexts[i]);

    EXPECT_TRUE (recorder.changes.empty());
    // Exact equality on purpose: the value keeps its old 0.1 and does not quietly take the
    // neighbouring number that was parsed.
    EXPECT_EQ (values[2].getDouble(), 0.1);
    EXPECT_FALSE (values[4].isSet());

    for (size_t i = 0; i < std::size (otherTexts); ++i)
        values[i].setFromString (otherTexts[i]);

    ASSERT_EQ (recorder.changes.size(), 4u);
    EXPECT_EQ (recorder.changes[0].text, "0");
    EXPECT_EQ (recorder.changes[3].text, "b");

    for (auto& value : values)
        value.removeListener (&recorder);
}

TEST (PropertyValue, ATypedNumberIsItsLeadingNumberAndOneBeyondADoubleChangesNothing)
{
    struct Case { const char* text; double expected; };
    // Leading spaces, a plus sign and trailing words do no harm: " +2.5 dB" gives 2.5. A text
    // without a leading number gives 0, and "inf" counts as such a text. Only a number too large
    // for a double leaves the old value alone.
    const Case cases[] = {
        { "2.5", 2.5 }, { " +2.5 dB", 2.5 }, { "-1e3", -1000.0 }, { "abc", 0.0 }, { "", 0.0 }, { "inf", 0.0 },
        // An exponent of many digits: beyond a double, the value stays.
        { "666666666666e6666666666666666666666666666666", 7.0 }, { "1e400", 7.0 }, { "-1e400", 7.0 },
    };

    for (const auto& c : cases)
    {
        // No case parses to 7, so a 7 afterwards means that the value was left alone, which a
        // start at 0 could not tell from a text read as 0.
        PropertyValue value (7.0);
        value.setFromString (c.text);
        EXPECT_EQ (value.getDouble(), c.expected) << c.text;
    }
}

TEST (PropertyValue, NaNAlwaysDiffersAndCustomKindsCompareByText)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE (PropertyValue (nan).differs (PropertyValue (nan)));
    EXPECT_TRUE (PropertyValue (1.0).differs (PropertyValue (nan)));
    // The kind counts before the payload: an int 1 and a double 1.0 differ although the numbers
    // are equal.
    EXPECT_TRUE (PropertyValue (1).differs (PropertyValue (1.0)));
    EXPECT_FALSE (PropertyValue().differs (PropertyValue()));

    const PropertyValue pair (settings::IntPairPropertyValue (1, 2));
    EXPECT_FALSE (pair.differs (PropertyValue (settings::IntPairPropertyValue (1, 2))));
    EXPECT_TRUE (pair.differs (PropertyValue (settings::IntPairPropertyValue (2, 1))));
    EXPECT_FALSE (pair.hasSameType (PropertyValue (settings::ColourPropertyValue())));

    Recorder recorder;
    PropertyValue nanValue (nan);
    nanValue.addListener (&recorder);
    // Whatever number this text gives, it differs from the NaN held, so parsing sees a real change
    // and notifies once.
    nanValue.setFromString ("nan");
    EXPECT_EQ (recorder.changes.size(), 1u);
    nanValue.removeListener (&recorder);
}

TEST (PropertyValue, SettersAndSwapNotifyEvenWithoutAChangeAndCopiesAreEnabled)
{
    Recorder first, second;
    PropertyValue a (3), b (3);
    a.addListener (&first);
    b.addListener (&second);

    // Both hold 3, so the swap alters no payload, yet each side notifies its own listeners.
    // Listeners stay with their object: first goes on hearing of a after the swap and after the
    // assignment below.
    a.swap (b);
    EXPECT_EQ (first.changes.size(), 1u);
    EXPECT_EQ (second.changes.size(), 1u);

    a.setInt (3);
    a = PropertyValue ("text");
    // One call each for the swap, for setInt with the number already held, and for the assignment
    // that turns the int into a string.
    EXPECT_EQ (first.changes.size(), 3u);
    EXPECT_EQ (a.getString(), "text");

    a.setEnabled (false);
    a.setEnabled (false);
    // Unlike the setters, setEnabled notifies only when the flag really switches, so the second
    // call leaves no entry.
    EXPECT_EQ (first.enabledChanges, std::vector<bool> { false });

    const PropertyValue copy (a);
    EXPECT_TRUE (copy.isEnabled());
    a = PropertyValue (1);
    EXPECT_FALSE (a.isEnabled()); // the flag is never assigned

    a.removeListener (&first);
    b.removeListener (&second);
}

TEST (PropertyValue, LoadKeepsTheKindAndFallsBackToTheFallbackOrTheDefault)
{
    juce::PropertySet set;
    set.setValue ("bool", "2");
    // For the colour an empty stored text counts as no value, so loading takes the fallback
    // instead of parsing the text to a transparent colour.
    set.setValue ("colour", "");

    PropertyValue boolValue (false);
    boolValue.load ("bool", set, PropertyValue (false));
    EXPECT_TRUE (boolValue.getBool());

    PropertyValue intValue (1);
    intValue.load ("missing", set, PropertyValue (9));
    EXPECT_EQ (intValue.getInt(), 9);

    PropertyValue colour { settings::ColourPropertyValue (juce::Colours::red) };
    colour.load ("colour", set, PropertyValue (settings::ColourPropertyValue (juce::Colours::blue)));
    EXPECT_EQ (colour.toString(), "ff0000ff");
    // With an unset fallback the kind's own default is used, opaque black, and not the blue that
    // the value holds from the previous load.
    colour.load ("colour", set, {});
    EXPECT_EQ (colour.toString(), "ff000000");

    Recorder recorder;
    PropertyValue none;
    none.addListener (&recorder);
    // The kind comes from the receiver, so an unset value stays unset although both the stored
    // text and the fallback would offer a bool. Its listeners are called all the same.
    none.load ("bool", set, PropertyValue (true));
    EXPECT_FALSE (none.isSet());
    EXPECT_EQ (recorder.changes.size(), 1u);
    none.removeListener (&recorder);
}

TEST (PropertyValue, CreateXmlParsesTheSavedText)
{
    // The element is parsed from the string held by the value. A text that is no XML, or an unset
    // value, gives a null pointer instead of an empty element.
    EXPECT_EQ (PropertyValue ("<a b=\"1\"/>").createXml ("k")->getStringAttribute ("b"), "1");
    EXPECT_EQ (PropertyValue ("not xml").createXml ("k"), nullptr);
    EXPECT_EQ (PropertyValue().createXml ("k"), nullptr);
}

struct MappingCase
{
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and must be unique among the cases.
    const char* name;
    const char* text;
    const char* input;
    const char* output;
    // The cases are aggregates filled by position, so the order of the fields is the order of the
    // arguments below.
    bool useIn, useOut, forced;
    int id;
};

class ControllerMappingText : public testing::TestWithParam<MappingCase> {};

TEST_P (ControllerMappingText, Reads)
{
    const auto& c = GetParam();
    // Starts from a filled mapping, so that a field the text does not reach shows up as an old
    // name, a true flag or 99.
    settings::ControllerMappingPropertyValue value ("oldIn", "oldOut", 99, true, true, true);
    value.fromString (c.text);

    EXPECT_EQ (value.getInputName(), c.input);
    EXPECT_EQ (value.getOutputName(), c.output);
    EXPECT_EQ (value.getUseInput(), c.useIn);
    EXPECT_EQ (value.getUseOutput(), c.useOut);
    EXPECT_EQ (value.getForced(), c.forced);
    EXPECT_EQ (value.getControllerId(), c.id);
}

// Reading stops where the text ends: after "useIn:0" the other flags and the id keep their old
// payload, and without a marker nothing changes. The other markers are found in capitals too, but
// "forced:" only in lower case. When it is not found and the text goes on to the id, forced
// becomes false, as with "14bits:1" and "FORCED:1".
INSTANTIATE_TEST_SUITE_P (Forms, ControllerMappingText, testing::Values (
    MappingCase { "OlderForm", "in:A out:B useIn:1 useOut:1 14bits:1 controllerId:7", "A", "B", true, true, false, 7 },
    MappingCase { "CurrentForm", "in:A out:B useIn:0 useOut:0 forced:1 controllerId:3", "A", "B", false, false, true, 3 },
    MappingCase { "UpperCaseMarkers", "IN:A OUT:B USEIN:1 USEOUT:1 FORCED:1 CONTROLLERID:5", "A", "B", true, true, false, 5 },
    MappingCase { "EndsAfterUseIn", "in:A out:B useIn:0", "A", "B", false, true, true, 99 },
    MappingCase { "NoMarker", "no marker", "oldIn", "oldOut", true, true, true, 99 }),
    [] (const testing::TestParamInfo<MappingCase>& info) { return std::string (info.param.name); });

TEST (CustomKinds, StringArrayTextsAndColourAndPairReading)
{
    EXPECT_EQ (settings::StringArrayPropertyValue (juce::StringArray ("a", "b c")).toString(), "a \"b c\"");
    EXPECT_EQ (settings::StringArrayPropertyValue().toString(), "");

    settings::StringArrayPropertyValue list;
    // Each single space or tab ends an item, so the two spaces after "a" enclose an empty string.
    list.fromString ("a  \"b c\"\td");
    EXPECT_EQ (list.getStrings(), juce::StringArray ("a", "", "b c", "d"));
    // Without the C++ escapes the text is "C:\my path" "x\\y": a backslash before an ordinary
    // letter stays, and a doubled one becomes one.
    list.fromString ("\"C:\\my path\" \"x\\\\y\"");
    EXPECT_EQ (list.getStrings(), juce::StringArray ("C:\\my path", "x\\y"));
    list.fromString ("");
    EXPECT_TRUE (list.getStrings().isEmpty());

    settings::ColourPropertyValue colour (juce::Colours::white);
    // The text holds no hex digit, which gives 0, fully transparent. Neither the old white nor the
    // default opaque black remains.
    colour.fromString ("xyz: q-q!");
    EXPECT_EQ (colour.getColour().getARGB(), 0u);
    // Characters that are no hex digits are skipped wherever they stand, which leaves ff, 00, 80
    // and ff.
    colour.fromString ("#ff-00 zz 80-ff");
    EXPECT_EQ (colour.toString(), "ff0080ff");

    settings::IntPairPropertyValue pair (4, 4);
    // A lone number becomes the second of the pair and the first turns to 0, so nothing of the old
    // 4,4 is kept.
    pair.fromString ("17");
    EXPECT_EQ (pair.toString(), "0,17");
    pair.fromString ("-1, 2");
    EXPECT_EQ (pair.toString(), "-1,2");
}

TEST (PropertyValue, ChangesFromOtherThreadsReachListenersOnTheMessageThreadWithTheLatestState)
{
    Recorder recorder;
    PropertyValue value (0);
    value.addListener (&recorder);

    // Joined at once, so both changes are complete before the check below. Nothing has arrived yet
    // because the message loop has not run.
    std::thread ([&] { value.setInt (1); value.setInt (2); }).join();
    EXPECT_TRUE (recorder.changes.empty());

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return recorder.changes.size() == 2; }));
    EXPECT_TRUE (recorder.changes[0].onMessageThread);
    // Two notifications arrive, but the first one already shows 2, since the state is read on
    // delivery and not stored with the message.
    EXPECT_EQ (recorder.changes[0].text, "2");

    value.removeListener (&recorder);
}

TEST (PropertyValue, EnabledFlagsSwitchedByOtherThreadsReachListenersOnTheMessageThread)
{
    juce::CriticalSection guard;
    Recorder recorder;
    PropertyValue value (0);
    // Set before the other thread starts. The guard is declared before the value and so outlives
    // it.
    value.setGuard (&guard);
    value.addListener (&recorder);

    std::thread ([&] { value.setEnabled (false); }).join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return recorder.enabledChanges.size() == 1; }));
    EXPECT_EQ (recorder.enabledChangesOnMessageThread, std::vector<bool> { true });
    EXPECT_FALSE (recorder.enabledChanges[0]);

    value.removeListener (&recorder);
}

TEST (PropertyValue, PostedChangesForADestroyedListenerOrValueAreDropped)
{
    auto gone = std::make_unique<Recorder>();
    Recorder stays;
    auto goneValue = std::make_unique<PropertyValue> (0);
    PropertyValue value (0);
    value.addListener (gone.get());
    value.addListener (&stays);
    goneValue->addListener (&stays);

    std::thread ([&] { value.setInt (1); goneValue->setInt (1); }).join();
    // The change is already posted when the listener is removed and destroyed, and when goneValue
    // goes with stays still registered.
    value.removeListener (gone.get());
    gone.reset();
    goneValue.reset();

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! stays.changes.empty(); }));
    // The wait above ends with the first notification. This runs what else is posted, so that a
    // wrongly delivered second one would be counted.
    ASSERT_TRUE (test_support::runPostedMessages());
    ASSERT_EQ (stays.changes.size(), 1u);
    EXPECT_EQ (stays.changes[0].value, &value);

    value.removeListener (&stays);
}

TEST (PropertyValue, GuardedValueIsCopiedWholeWhileAnotherThreadReplacesIt)
{
    juce::CriticalSection guard;
    PropertyValue value ("start");
    value.setGuard (&guard);
    std::atomic<bool> stop { false };

    std::thread writer ([&]
    {
        // Lengths run through 0 to 63, so the string is replaced again and again, and a copy made
        // of two states would mix texts or lengths.
        for (int i = 0; ! stop.load(); ++i)
            value.setString (juce::String::repeatedString ("x", i % 64));
    });

    for (int i = 0; i < 2000; ++i)
    {
        // Only the copy has to be made under the guard. The text is then read from the copy, which
        // the writer cannot reach.
        const PropertyValue copy (value);
        const auto text = copy.getString();
        EXPECT_TRUE (text.isEmpty() || text.containsOnly ("x") || text == "start");
    }

    stop.store (true);
    writer.join();
    // Runs what the writer may have left posted while the value still exists.
    EXPECT_TRUE (test_support::runPostedMessages());
}

} // namespace property_value_test
