/*
 * Pins down how the list pins and the polar pin read text, write it back, copy from each other and
 * tell their listeners. Most checks go through text: setFromString() fills a pin and textOf()
 * shows what it then holds. Reading a list adds to what is there, so the order of calls on one pin
 * decides the expected text.
 */
#include "mapping/Chip.h"
#include "mapping/ChipPinListener.h"
#include "mapping/ValueArrayPin.h"
#include "mapping/ValuePins.h"

#include <gtest/gtest.h>

namespace array_pins_test
{

// Counts the reports and ignores which pin sent them.
struct Propagations : mapping::ChipPinListener
{
    void pinChanged (mapping::ChipPin*) override { ++count; }
    int count = 0;
};

juce::String textOf (const mapping::ChipPin& pin)
{
    juce::String text;
    EXPECT_TRUE (pin.toString (text));
    return text;
}

TEST (ArrayPinsTest, AListTextReadsItemByItemAndWritesBackInTheSameForm)
{
    core::Ref<mapping::DoubleArrayPin> doubles (new mapping::DoubleArrayPin (nullptr));
    EXPECT_EQ (doubles->defaultString(), "[]");
    EXPECT_EQ (textOf (*doubles), "[]");
    ASSERT_TRUE (doubles->setFromString ("[.25, 0, .55, .30]", false));
    ASSERT_EQ (doubles->size(), 4);
    EXPECT_EQ (doubles->getItem (0), 0.25);
    EXPECT_EQ (doubles->getItem (3), 0.3);
    EXPECT_EQ (textOf (*doubles), "[0.25, 0, 0.55, 0.3]");

    struct Case
    {
        const char* text;
        bool read;
        const char* after; // of a fresh int list
    };

    const Case cases[] = {
        { "[]", true, "[]" },
        { "", false, "[]" },
        { "1, 2", false, "[]" },
        { "[", false, "[]" },
        { "[1, 2", false, "[]" },
        { "junk [7, -3] junk", true, "[7, -3]" },
        { "[1,2]", true, "[1]" },
        { "[x, 5]", true, "[0, 5]" },
        { "[99999999999999, -99999999999999]", true, "[2147483647, -2147483648]" },
        { "[1, , 2]", true, "[1, 0, 2]" },
    };

    for (const auto& c : cases)
    {
        // A new pin for each case, because reading appends: a shared one would still hold the
        // items of the cases before. The separator is a comma with a space, so "[1,2]" is one item
        // that reads as 1, while "[1, , 2]" has an empty middle item that reads as 0.
        core::Ref<mapping::IntArrayPin> ints (new mapping::IntArrayPin (nullptr));
        EXPECT_EQ (ints->setFromString (c.text, false), c.read) << c.text;
        EXPECT_EQ (textOf (*ints), c.after) << c.text;
    }

    core::Ref<mapping::DoubleArrayPin> hostile (new mapping::DoubleArrayPin (nullptr));
    EXPECT_FALSE (hostile->setFromString ("[1, 1e999, 2]", false)) << "no double holds it";
    EXPECT_EQ (textOf (*hostile), "[1]") << "the items before the refused one stay";
    // Appended to the 1 that stayed from the refused text, hence three items.
    EXPECT_TRUE (hostile->setFromString ("[nan, inf]", false)) << "words are no number: they read as 0";
    EXPECT_EQ (textOf (*hostile), "[1, 0, 0]");
}

TEST (ArrayPinsTest, ParsingAppendsAndPropagatesOncePerItemWhenAsked)
{
    core::Ref<mapping::IntArrayPin> ints (new mapping::IntArrayPin (nullptr));
    Propagations heard;
    ints->addListener (&heard);

    ASSERT_TRUE (ints->setFromString ("[1, 2, 3]", true));
    EXPECT_EQ (heard.count, 3);
    ASSERT_TRUE (ints->setFromString ("[4]", false));
    EXPECT_EQ (heard.count, 3);
    EXPECT_EQ (textOf (*ints), "[1, 2, 3, 4]");

    // The list has four items, so writing place 6 grows it to seven and fills places 4 and 5 with
    // 0. That is still a single report.
    ints->setItemAndPropagate (6, 9);
    EXPECT_EQ (heard.count, 4);
    EXPECT_EQ (textOf (*ints), "[1, 2, 3, 4, 0, 0, 9]") << "new places hold the default item";
    ints->ensureSize (2);
    EXPECT_EQ (ints->size(), 7) << "never shrinks";
    // heard is destroyed before the pin, as it was declared later, so it must be taken off first.
    ints->removeListener (&heard);
}

TEST (ArrayPinsTest, CopyingOverwritesTheFirstPlacesOfAListOfTheSameItemsOnly)
{
    core::Ref<mapping::IntArrayPin> two (new mapping::IntArrayPin (nullptr));
    core::Ref<mapping::IntArrayPin> five (new mapping::IntArrayPin (nullptr));
    core::Ref<mapping::DoubleArrayPin> doubles (new mapping::DoubleArrayPin (nullptr));
    core::Ref<mapping::PolarPin> polar (new mapping::PolarPin (nullptr));
    ASSERT_TRUE (two->setFromString ("[8, 9]", false));
    ASSERT_TRUE (five->setFromString ("[1, 2, 3, 4, 5]", false));

    // Two items overwrite places 0 and 1 and the other three stay. Copied back, all five arrive
    // and the list of two grows to five.
    ASSERT_TRUE (five->copyFrom (*two));
    EXPECT_EQ (textOf (*five), "[8, 9, 3, 4, 5]");
    ASSERT_TRUE (two->copyFrom (*five));
    EXPECT_EQ (textOf (*two), "[8, 9, 3, 4, 5]") << "a shorter list grows";

    EXPECT_FALSE (two->isCompatible (*doubles));
    EXPECT_FALSE (doubles->isCompatible (*two));
    EXPECT_FALSE (doubles->copyFrom (*two));
    EXPECT_FALSE (two->copyFrom (*polar));
    EXPECT_EQ (textOf (*doubles), "[]");
}

TEST (ArrayPinsTest, APolarPinTakesOnlyValuesFromMinusOneToOne)
{
    core::Ref<mapping::PolarPin> polar (new mapping::PolarPin (nullptr));
    EXPECT_EQ (polar->defaultString(), "0");

    // 0.5 has to come last: it is the value the refused texts below must leave in place.
    for (const auto* text : { "-1", "0", "1", "nan", "0.5" })
        EXPECT_TRUE (polar->setFromString (text, false)) << text;

    for (const auto* text : { "1.5", "-2", "1e999", "-1e999", "1.0000001" })
    {
        EXPECT_FALSE (polar->setFromString (text, false)) << text;
        EXPECT_EQ (polar->get(), 0.5) << text;
    }
}

} // namespace array_pins_test
