/*
 * Checks the date, time and name texts under a fixed time zone and locale, including indexes out
 * of range and a locale that does not exist.
 */
#include "base/vice/LocalTimeTexts.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace local_time_texts_test
{

class LocalTimeTextsTest : public testing::Test
{
protected:
    test_support::BerlinTimeInCLocale environment;
};

TEST_F (LocalTimeTextsTest, DatesAndTimesFollowTheTimeLocale)
{
    // juce::Time counts months from 0, so 1 is February.
    const juce::Time leapDayAfternoon (2024, 1, 29, 15, 4, 5, 0, true);
    EXPECT_EQ (vice::formatShortDate (leapDayAfternoon), "02/29/24");
    EXPECT_EQ (vice::formatTime (leapDayAfternoon, false), "15:04:05");
    EXPECT_EQ (vice::formatTime (leapDayAfternoon, true), "15:04");
    EXPECT_EQ (vice::formatLongDate (leapDayAfternoon), "Thursday 29 February 2024");
}

TEST_F (LocalTimeTextsTest, NamesOutsideTheirRangeAreEmpty)
{
    // Both name functions count from 0, with Sunday as day 0: 12 and 7 are the first indexes past
    // the end.
    EXPECT_EQ (vice::monthName (-1), "");
    EXPECT_EQ (vice::monthName (12), "");
    EXPECT_EQ (vice::shortDayName (7), "");
    EXPECT_EQ (vice::monthName (1), "February");
    EXPECT_EQ (vice::shortDayName (3), "Wed");
}

TEST_F (LocalTimeTextsTest, AnUnknownLocaleFallsBackToThePlainFormats)
{
    // Overrides the fixture's locale until the end of the test.
    test_support::ScopedEnvironment unknown ("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ (vice::formatShortDate (juce::Time (2024, 1, 29, 12, 0, 0, 0, true)), "02/29/24");
}

} // namespace local_time_texts_test
