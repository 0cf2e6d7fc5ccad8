/*
 * Covers the value type ControlState, whose assignment copies some members and keeps others, and
 * ModifierCondition, which packs modifier channels into bits and reads and writes them as text or
 * XML. The kind of a channel lives in a static table shared by the whole process, so the fixture
 * saves, clears and restores it around each test.
 */
#include "control/ControlState.h"

#include <gtest/gtest.h>

namespace control_state_test
{

using namespace control;

TEST (ControlState, DefaultsAndPinAssignment)
{
    const ControlState empty;
    EXPECT_FALSE (empty.address.isValid());
    EXPECT_TRUE (empty.value.isNone());
    EXPECT_TRUE (empty.modifiers.isEmpty());
    EXPECT_FALSE (empty.anyValue);
    EXPECT_EQ (empty.refreshTag, 0);

    ControlState source (ControlAddress (FamilyIndex (1), DeviceIndex (1), ControlIndex (2)), ControlValue::normal (0.5));
    source.setRefreshTag (3);
    source.modifiers = ModifierCondition (1);

    ControlState pin (ControlAddress (RegisterIndex (1)), ControlValue::integer (1), true);
    pin.modifiers = ModifierCondition (5);
    // Assignment takes over address, value and refresh tag but leaves modifiers and anyValue
    // alone: the bits stay 5 although the source has 1.
    pin = source;

    EXPECT_EQ (pin.address, source.address);
    EXPECT_EQ (pin.value, ControlValue::normal (0.5));
    EXPECT_EQ (pin.refreshTag, 3);
    EXPECT_EQ (pin.modifiers.getBits(), 5u);   // the pin keeps its condition and marker
    EXPECT_TRUE (pin.anyValue);

    // Assigning an empty state clears the value, so the marker anyValue does not protect it.
    pin = ControlState();
    EXPECT_TRUE (pin.value.isNone());
}

/** The channel-kind table is process-wide: each test leaves it as it found it. */
class ModifierConditionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int n = 1; n <= ModifierCondition::numKindChannels; ++n)
            saved[n - 1] = ModifierCondition::getChannelKind (n);

        // Starting from an empty table keeps the kinds a test sets within the bit budget, whatever
        // was configured before.
        setAll (ModifierCondition::noChannel);
    }

    void TearDown() override
    {
        // Clearing comes before restoring because setChannelKind refuses a kind that exceeds the
        // budget. Four leftover selectors use 12 bits and could make a saved kind be turned down.
        setAll (ModifierCondition::noChannel);

        for (int n = 1; n <= ModifierCondition::numKindChannels; ++n)
            ModifierCondition::setChannelKind (n, saved[n - 1]);
    }

    static void setAll (int kind)
    {
        for (int n = 1; n <= ModifierCondition::numKindChannels; ++n)
            ModifierCondition::setChannelKind (n, kind);
    }

    // Channels count from 1 and the array from 0, hence the n - 1 above.
    int saved[ModifierCondition::numKindChannels] {};
};

TEST_F (ModifierConditionTest, LayoutAndBudget)
{
    ModifierCondition::setChannelKind (1, ModifierCondition::logicChannel);
    // The logic channel takes one bit, so channel 2 starts at 1. Channels 2 and 3 have no kind but
    // still move the next offset by 3, giving 4 and 7.
    EXPECT_EQ (ModifierCondition::getOffset (1), 0);
    EXPECT_EQ (ModifierCondition::getOffset (2), 1);
    EXPECT_EQ (ModifierCondition::getOffset (3), 4);
    EXPECT_EQ (ModifierCondition::getOffset (4), 7);

    ModifierCondition::setChannelKind (1, ModifierCondition::noChannel);

    for (int n = 1; n <= 4; ++n)
        ModifierCondition::setChannelKind (n, ModifierCondition::selectorChannel);

    EXPECT_EQ (ModifierCondition::getChannelKind (4), ModifierCondition::selectorChannel);
    // Four selectors take 4 x 3 = 12 bits, and one logic bit more would make 13. The refusal
    // leaves the channel without a kind.
    ModifierCondition::setChannelKind (5, ModifierCondition::logicChannel);
    EXPECT_EQ (ModifierCondition::getChannelKind (5), ModifierCondition::noChannel);   // 13 bits: refused
}

TEST_F (ModifierConditionTest, TextForm)
{
    ModifierCondition::setChannelKind (1, ModifierCondition::logicChannel);
    ModifierCondition::setChannelKind (3, ModifierCondition::selectorChannel);

    ModifierCondition c;
    ASSERT_TRUE (c.parse ("ML1"));
    EXPECT_EQ (c.getBits(), 1u);
    EXPECT_EQ (c.toString(), "ML1");

    ASSERT_TRUE (c.parse ("ML1, MS3=2"));
    EXPECT_EQ (c.toString(), "ML1, MS3=2");
    EXPECT_EQ (c.getSelector (3), 2);

    // The same object is parsed again, and ML1 from the previous text is gone: a parse starts from
    // an empty condition.
    ASSERT_TRUE (c.parse ("MS3=0"));
    EXPECT_EQ (c.toString(), "");   // a selector at 0 is left out

    // Channel 10 has no kind in this test, so parsing accepts a channel number without asking the
    // table. 7 is the largest selector value, as it has to fit three bits.
    ModifierCondition channel10;
    EXPECT_TRUE (channel10.parse ("ML10"));
    EXPECT_TRUE (channel10.parse ("MS10=7"));
    EXPECT_TRUE (channel10.parse ("MX1"));          // an unknown second letter is ignored

    // The rejected texts cover an empty token, channels 0 and 11, selector values above 7, a
    // selector without a value, a logic channel with one, and numbers too long to read.
    for (auto bad : { "ML1,,ML2", "ML0", "ML11", "MS3=8", "MS3", "MS3=12", "ML1=1", "X1", "M", "ML", "ML99999999999" })
        EXPECT_FALSE (ModifierCondition().parse (bad)) << bad;

    ModifierCondition partial;
    EXPECT_FALSE (partial.parse ("ML1, ML0"));
    EXPECT_EQ (partial.getBits(), 1u);   // keeps what it set before the bad token

    juce::XmlElement element ("entry");
    partial.writeXml (element);
    EXPECT_EQ (element.getStringAttribute ("modifiers"), "ML1");
    ModifierCondition read;
    EXPECT_TRUE (read.readXml (element));
    EXPECT_EQ (read, partial);
}

} // namespace control_state_test
