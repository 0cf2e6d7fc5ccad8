/*
 * Pins the eight keyboard button presets and the way their option values travel. Presets come from
 * a registry singleton and make option editors on request. fillSettings gathers the values of the
 * editors that exist into a PresetSettings record, the record goes to XML and back, and
 * loadOptions puts it into editors again. Number texts are clamped or refused on the way in, by an
 * editor's setValues and also by limitParameters, which takes stored values directly. Since the
 * registry is shared, editors made on a preset last until clearOptionEditors is called on it.
 */
#include "mapping/control/KeyboardPresetRegistry.h"
#include "tests/mapping/KeyboardDeck.h"

#include <gtest/gtest.h>

namespace keyboard_preset_test
{

using mapping::MappingPreset;

class KeyboardPresetTest : public ::testing::Test
{
protected:
    mapping_test::KeyboardWorld world;
    control::KeyboardPresetRegistry& registry = *control::KeyboardPresetRegistry::getInstance();
};

TEST_F (KeyboardPresetTest, TheEightPresetsAreRegisteredInOrderWithTheirKindsAndOptions)
{
    // One expected preset. The target is an int because it holds one of MappingPreset's target
    // kinds, and options is the number of option editors the preset offers.
    struct Row
    {
        const char* name;
        int target;
        int options;
    };

    // The order matters: row i is compared with registry.get (i) and with id i + 1, so "Dec.
    // Button" at index 5 must have id 6. Moving a row or inserting a preset in the middle shifts
    // the ids of all that follow.
    const Row rows[] = {
        { "Trigger Button", MappingPreset::triggerTarget, 1 },   { "Holder Button", MappingPreset::logicTarget, 1 },
        { "Toggler Button", MappingPreset::logicTarget, 1 },     { "Inc.-Dec. Button", MappingPreset::integerTarget, 2 },
        { "Inc. Button", MappingPreset::normalTarget, 3 },       { "Dec. Button", MappingPreset::normalTarget, 3 },
        { "Direct Button", MappingPreset::normalTarget, 1 },     { "Direct Integer Button", MappingPreset::integerTarget, 1 },
    };

    // An assertion, not an expectation: the loop below dereferences get (i) for eight indexes, and
    // an index past the end gives a null pointer.
    ASSERT_EQ (registry.size(), 8);

    for (int i = 0; i < 8; ++i)
    {
        auto* preset = registry.get (i);
        const auto& row = rows[i];
        EXPECT_EQ (preset->getName(), row.name);
        EXPECT_EQ (preset->getId(), lube::Id ((std::uint64_t) i + 1));
        EXPECT_EQ (registry.findById (preset->getId()), preset);
        EXPECT_EQ (registry.findByName (row.name), preset);
        EXPECT_EQ (registry.indexOf (preset), i);
        EXPECT_EQ (preset->getInputKind(), MappingPreset::buttonInput) << row.name;
        EXPECT_EQ (preset->getTargetKind(), row.target) << row.name;
        EXPECT_EQ (preset->getNumOptions(), row.options) << row.name;
        EXPECT_TRUE (preset->getGraphTemplate().contains ("<graph")) << row.name << " has its built-in template";
        // Valid editor indexes run from 0 to options - 1, so the count itself is the first index
        // with no editor: "Inc. Button" has 0, 1 and 2, and is asked here for 3.
        EXPECT_EQ (preset->getOrCreateOptionEditor (row.options), nullptr) << "no editor past the table";
        EXPECT_FALSE (preset->requiresPresetText());
    }

    // Failed lookups give null instead of asserting or falling back to a neighbour: an index on
    // either side of the range, a default or unknown id, an empty name, and a name that differs
    // only in case.
    EXPECT_EQ (registry.get (8), nullptr);
    EXPECT_EQ (registry.get (-1), nullptr);
    EXPECT_EQ (registry.findById (lube::Id()), nullptr);
    EXPECT_EQ (registry.findById (lube::Id (99)), nullptr);
    EXPECT_EQ (registry.findByName (""), nullptr);
    EXPECT_EQ (registry.findByName ("trigger button"), nullptr);
}

TEST_F (KeyboardPresetTest, EditorsAreMadeOnFirstRequestAndForgottenWhenCleared)
{
    auto* inc = world.preset ("Inc. Button");
    // Holds only if no editor is left on this shared preset when the test starts.
    EXPECT_EQ (inc->getNumCreatedOptionEditors(), 0);
    EXPECT_EQ (inc->getOptionEditor (0), nullptr);

    auto* reset = inc->getOrCreateOptionEditor (2);
    ASSERT_NE (reset, nullptr);
    // The number is one more than the highest index made, not the number of editors: making only
    // index 2 gives 3, while 0 and 1 are still null.
    EXPECT_EQ (inc->getNumCreatedOptionEditors(), 3);
    EXPECT_EQ (inc->getOptionEditor (0), nullptr) << "only the third was made";
    EXPECT_EQ (inc->getOptionEditor (1), nullptr);
    EXPECT_EQ (inc->getOrCreateOptionEditor (2), reset) << "kept";

    inc->clearOptionEditors();
    EXPECT_EQ (inc->getNumCreatedOptionEditors(), 0);
    EXPECT_EQ (inc->getOptionEditor (2), nullptr);
}

TEST_F (KeyboardPresetTest, SettingsHoldTheEditedOptionsUnderTheirGraphObjects)
{
    auto* inc = world.preset ("Inc. Button");
    mapping::PresetSettings untouched;
    // The preset is recorded even without editors, but no object parameters are, so a mapping
    // whose options were never opened carries no overrides for its template.
    inc->fillSettings (untouched);
    EXPECT_EQ (untouched.getPreset(), inc);
    EXPECT_EQ (untouched.getObjectCount(), 0) << "options never opened: the template's own values stay";
    EXPECT_EQ (untouched.createParametersXml()->getNumChildElements(), 0);
    EXPECT_EQ (untouched.getGraphTemplate(), inc->getGraphTemplate());

    inc->getOrCreateOptionEditor (0)->setValues ({ { "normal", "0.25" } });
    // "0" and "500" are taken as they are, while "nan" is refused and Repeat Acceleration stays at
    // the 0 expected below. One bad text does not spoil the other values in the same call.
    inc->getOrCreateOptionEditor (1)->setValues ({ { "Repeat Time", "0" }, { "Start Time", "500" }, { "Repeat Acceleration", "nan" } });
    inc->getOrCreateOptionEditor (2)->setValues ({ { "on", "on" } });
    mapping::PresetSettings edited;
    // A stale value planted on purpose. If fillSettings merged instead of replacing, 77 could
    // survive where "0" is expected.
    edited.setObjectParameters ("metronom", { { "Repeat Time", "77" } });   // a fill starts afresh
    inc->fillSettings (edited);

    EXPECT_EQ (edited.getObjectCount(), 2) << "AUTO-RESET drives no object";
    EXPECT_EQ (edited.getObjectParameters ("action"), (mapping::PresetSettings::Ports { { "normal", "0.25" } }));
    EXPECT_EQ (edited.getObjectParameters ("metronom"),
               (mapping::PresetSettings::Ports { { "Repeat Acceleration", "0" }, { "Repeat Time", "0" }, { "Start Time", "500" } }))
        << "a text that is no number leaves the editor's value";

    // Written, read into a fresh record and loaded into fresh editors: the same options.
    auto xml = std::make_unique<juce::XmlElement> ("preset");
    // addChildElement takes ownership of the raw pointer, so the unique_ptr has to release it or
    // the element would be deleted twice.
    xml->addChildElement (edited.createParametersXml().release());
    mapping::PresetSettings read;
    read.setPreset (inc);
    ASSERT_TRUE (read.readParametersXml (*xml));
    EXPECT_EQ (read, edited);

    // Clearing drops the edited values, so what the second fill finds can only have come from
    // loadOptions. Editors 0 and 1 are enough for equality, as the third drives no object.
    inc->clearOptionEditors();
    inc->getOrCreateOptionEditor (0);
    inc->getOrCreateOptionEditor (1);
    inc->loadOptions (read);
    mapping::PresetSettings again;
    inc->fillSettings (again);
    EXPECT_EQ (again, edited);
}

TEST_F (KeyboardPresetTest, ValueEditorsClampNumbersAndRefuseOtherTexts)
{
    auto* direct = world.preset ("Direct Integer Button");
    auto* value = direct->getOrCreateOptionEditor (0);
    EXPECT_EQ (value->getValues().at ("integer"), "1") << "preset to 1";

    // A text counts as a number only as a whole, so "7junk" is not read as 7. "1e400" overflows a
    // double and is refused like "inf", whereas the finite "-1e300" further down is clamped to
    // -100.
    for (const auto* text : { "1e400", "", "abc", "7junk", "inf", "nan" })
    {
        value->setValues ({ { "integer", text } });
        EXPECT_EQ (value->getValues().at ("integer"), "1") << text;
    }

    value->setValues ({ { "integer", "101" } });
    EXPECT_EQ (value->getValues().at ("integer"), "100");
    value->setValues ({ { "integer", "-1e300" } });
    EXPECT_EQ (value->getValues().at ("integer"), "-100");

    value->setValues ({ { "integer", "-100" } });
    EXPECT_EQ (value->getValues().at ("integer"), "-100");

    auto* invert = world.preset ("Toggler Button")->getOrCreateOptionEditor (0);
    EXPECT_EQ (invert->getValues().at ("on"), "off");
    // Only the exact texts count for a switch: "yes" is not taken as on.
    invert->setValues ({ { "on", "yes" } });
    EXPECT_EQ (invert->getValues().at ("on"), "off");
    invert->setValues ({ { "on", "on" } });
    EXPECT_EQ (invert->getValues().at ("on"), "on");
}

TEST_F (KeyboardPresetTest, StoredOptionsOfTheOlderRangesReadAsTheyPlayed)
{
    // Mapping files kept the metronome's own texts: a repeat time of 0 for no repeat, times up to
    // 10000 ms, a first repeat of 0 for "the repeat time" and accelerations from -1 (none) to 10.
    // Each reads as the nearest the AUTO-REPEAT editor can hold, repeating off where it did not
    // repeat; hand-edited and hostile texts never switch repeating on.
    using Ports = mapping::PresetSettings::Ports;

    // The metronome texts as a mapping file holds them, and what limitParameters must make of
    // them.
    struct Case
    {
        Ports stored;
        Ports read;
    };

    // Traced examples: a start of 0 takes the repeat time, so 12 and 0 give 12 and 12. A repeat of
    // 0.4 rounds to 0, and its start of 0 then rises to the lowest start, 10. Unreadable texts
    // become 0, 1000 and 0, but a huge finite start is clamped to 5000. Accelerations keep one
    // decimal, so 1.26 gives 1.3. Absent ports stay absent and the unknown "Other" is dropped.
    const Case cases[] = {
        { { { "Repeat Time", "0" }, { "Start Time", "1000" }, { "Repeat Acceleration", "0" } },
          { { "Repeat Time", "0" }, { "Start Time", "1000" }, { "Repeat Acceleration", "0" } } },
        { { { "Repeat Time", "12" }, { "Start Time", "0" }, { "Repeat Acceleration", "0.5" } },
          { { "Repeat Time", "12" }, { "Start Time", "12" }, { "Repeat Acceleration", "0.5" } } },
        { { { "Repeat Time", "10000" }, { "Start Time", "7500" }, { "Repeat Acceleration", "10" } },
          { { "Repeat Time", "5000" }, { "Start Time", "5000" }, { "Repeat Acceleration", "2" } } },
        { { { "Repeat Time", "250" }, { "Repeat Acceleration", "-1" } }, { { "Repeat Time", "250" }, { "Repeat Acceleration", "0" } } },
        { { { "Repeat Time", "0.4" }, { "Start Time", "0" } }, { { "Repeat Time", "0" }, { "Start Time", "10" } } },
        { { { "Repeat Time", "-5" } }, { { "Repeat Time", "0" } } },
        { { { "Repeat Time", "nan" }, { "Start Time", "inf" }, { "Repeat Acceleration", "-nan" } },
          { { "Repeat Time", "0" }, { "Start Time", "1000" }, { "Repeat Acceleration", "0" } } },
        { { { "Repeat Time", "1e999" }, { "Start Time", "99999999999999999999" }, { "Repeat Acceleration", "1e308" } },
          { { "Repeat Time", "0" }, { "Start Time", "5000" }, { "Repeat Acceleration", "2" } } },
        { { { "Repeat Time", "12abc" }, { "Start Time", "<b>7</b>" }, { "Repeat Acceleration", "0x1" } },
          { { "Repeat Time", "0" }, { "Start Time", "1000" }, { "Repeat Acceleration", "0" } } },
        { { { "Repeat Time", " 40 " }, { "Start Time", "1e2" }, { "Repeat Acceleration", "1.26" }, { "Other", "x" } },
          { { "Repeat Time", "40" }, { "Start Time", "100" }, { "Repeat Acceleration", "1.3" } } },
    };

    const auto* trigger = world.preset ("Trigger Button");

    for (const auto& c : cases)
    {
        const auto read = trigger->limitParameters ({ { "metronom", c.stored } });
        // The count check comes first because at throws on a missing key.
        EXPECT_EQ (read.at ("metronom"), c.read) << "Repeat Time " << (c.stored.count ("Repeat Time") > 0 ? c.stored.at ("Repeat Time") : "absent");
    }

    // A mapping whose options were never opened keeps no parameters and repeats as its template
    // says; shown in the editors and stored again, it still does.
    auto* held = world.preset ("Trigger Button");
    // The Trigger Button's only option drives the metronome. Loading empty settings must leave the
    // editor at the repeat time of 10, since a 0 here would switch repeating off in a mapping that
    // was merely looked at.
    held->getOrCreateOptionEditor (0);
    held->loadOptions (mapping::PresetSettings());
    mapping::PresetSettings shown;
    held->fillSettings (shown);
    EXPECT_EQ (shown.getObjectParameters ("metronom").at ("Repeat Time"), "10");

    // The normal VALUE is kept as before, a fraction of 1, shown and rounded in whole percents.
    const auto* direct = world.preset ("Direct Button");

    // 0.333 becomes 33 percent and so 0.33. Numbers outside 0 to 1 go to the nearer end, while
    // texts that are no number give the full value 1, not 0.
    for (const auto& [stored, read] : std::vector<std::pair<const char*, const char*>> {
             { "0.25", "0.25" }, { "0", "0" }, { "1", "1" }, { "0.333", "0.33" }, { "1.5", "1" }, { "-2", "0" }, { "nan", "1" }, { "junk", "1" } })
        EXPECT_EQ (direct->limitParameters ({ { "action", { { "normal", stored } } } }).at ("action").at ("normal"), read) << stored;
}

} // namespace keyboard_preset_test
