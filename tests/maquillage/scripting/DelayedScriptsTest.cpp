/*
 * Checks that delayed scripts run by due time and that the number of pending ones is bounded. A
 * slot is reserved before each add and comes back through release, cancel or clear; the scripts
 * that run are collected in a string array by the callback.
 */
#include "maquillage/scripting/DelayedScripts.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using maquillage::DelayedScripts;

namespace delayed_scripts_test
{

struct Ran
{
    // Declared before delayed, so it outlives the object whose callback writes to it.
    juce::StringArray scripts;
    DelayedScripts delayed { [this] (juce::int64, const juce::String& script) { scripts.add (script); } };

    void add (juce::int64 id, const char* script, int delayMs)
    {
        ASSERT_TRUE (delayed.reserve());
        delayed.add (id, script, delayMs);
    }
};

TEST (DelayedScripts, RunInTheOrderDueWithCancelledOnesLeftOut)
{
    Ran ran;
    ran.add (0, "third", 60);
    ran.add (1, "first", 1);
    ran.add (2, "cancelled", 5);
    ran.add (3, "second", 30);

    // Cancelling hands back the script's text; a repeated or unknown id gives an empty string.
    EXPECT_EQ ("cancelled", ran.delayed.cancel (2));
    EXPECT_EQ ("", ran.delayed.cancel (2));
    EXPECT_EQ ("", ran.delayed.cancel (99));

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ran.scripts.size() == 3; }, 20000));
    EXPECT_EQ ("first,second,third", ran.scripts.joinIntoString (","));
    EXPECT_EQ (0, ran.delayed.getNumPending());
}

TEST (DelayedScripts, ReservationsAreBoundedAndComeBackWhenScriptsGo)
{
    Ran ran;

    for (int i = 0; i < DelayedScripts::maxPending; ++i)
        ASSERT_TRUE (ran.delayed.reserve()) << i;

    EXPECT_FALSE (ran.delayed.reserve());

    // Three given back unused, one used and cancelled, one used and cleared.
    for (int i = 0; i < 3; ++i)
        ran.delayed.release();

    ran.delayed.add (7, "cancelled", 600000);
    ran.delayed.add (8, "cleared", 600000);
    ran.delayed.cancel (7);
    ran.delayed.clear();

    // Three released, one cancelled and one cleared make five free slots; a sixth must fail.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (ran.delayed.reserve()) << i;

    EXPECT_FALSE (ran.delayed.reserve());
}

} // namespace delayed_scripts_test
