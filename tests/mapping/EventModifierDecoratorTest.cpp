/*
 * Feeds scripted sequences of modifier changes and notes to a NoteDecorator and checks the
 * condition it stamps on each event. A table of cases drives the main test: its steps run in order
 * on one decorator, and the number of presses still held is compared at the end. Two smaller tests
 * cover switching the decorator off and the accepted selector range.
 */
#include "tests/mapping/NoteEvents.h"

#include <gtest/gtest.h>

#include <optional>

namespace event_modifier_decorator_test
{

using control::ModifierCondition;

using mapping_test::NoteDecorator;
using mapping_test::NoteEvent;

ModifierCondition logicOn (int channel)
{
    ModifierCondition c;
    c.setLogic (channel, true);
    return c;
}

// One action on the decorator. The kind decides how a and b are read, and the last two fields are
// the expected result, used only by event and controller steps.
struct Step
{
    enum Kind { logic, selector, event, controller } kind;
    int a;        // channel, or note
    int b;        // on / selector value, or velocity
    bool decorated = false;
    std::optional<ModifierCondition> condition = std::nullopt;
};

struct Case
{
    const char* name;
    std::vector<Step> steps;
    size_t heldAfter;
};

TEST (EventModifierDecoratorTest, EventSequencesCarryTheConditionOfTheirPress)
{
    const auto ml1 = logicOn (1);
    const auto ml2 = logicOn (2);
    // In the case where the condition changes, note 61 is pressed under ml1. The first release
    // takes ml1 and ends the held press, so the second finds none and takes the live ml2.
    const std::vector<Case> cases {
        { "nothing held", { { Step::event, 60, 100 }, { Step::event, 60, 0 } }, 0 },
        { "release keeps its press's condition",
          { { Step::logic, 1, 1 }, { Step::event, 60, 100, true, ml1 }, { Step::logic, 1, 0 }, { Step::event, 60, 0, true, ml1 } }, 0 },
        { "release of an unrecorded press takes the live condition",
          { { Step::event, 60, 100 }, { Step::logic, 2, 1 }, { Step::event, 60, 0, true, ml2 } }, 0 },
        { "condition changed between press and release",
          { { Step::logic, 1, 1 }, { Step::event, 61, 100, true, ml1 }, { Step::logic, 1, 0 }, { Step::logic, 2, 1 },
            { Step::event, 61, 0, true, ml1 }, { Step::event, 61, 0, true, ml2 } }, 0 },
        { "controllers take the live condition and are not held",
          { { Step::logic, 1, 1 }, { Step::controller, 7, 64, true, ml1 } }, 0 },
        { "repeated presses are held once",
          { { Step::logic, 1, 1 }, { Step::event, 60, 100, true, ml1 }, { Step::event, 60, 90, true, ml1 }, { Step::event, 60, 80, true, ml1 } }, 1 },
        { "the modifier switch itself is never stamped",
          { { Step::logic, 1, 1 }, { Step::event, 36, 100 }, { Step::event, 36, 0 } }, 0 },
        { "a selector beyond seven is ignored",
          { { Step::selector, 1, 9 }, { Step::event, 60, 100 } }, 0 },
    };

    for (const auto& c : cases)
    {
        // Each case gets a new decorator, so live modifiers and held presses do not leak into the
        // next one.
        NoteDecorator decorator;
        std::vector<std::unique_ptr<control::Event>> switches;
        switches.emplace_back (new NoteEvent (36, 127));
        decorator.setModifierEvents (switches);

        for (const auto& step : c.steps)
        {
            if (step.kind == Step::logic)
                decorator.setLogicModifier (step.a, step.b != 0);
            else if (step.kind == Step::selector)
                decorator.setSelectorModifier (step.a, step.b);
            else
            {
                // The third argument is true for a note and false for a controller, which is not
                // recorded as a press.
                NoteEvent e (step.a, step.b, step.kind == Step::event);
                EXPECT_EQ (decorator.decorate (e), step.decorated) << c.name << " note " << step.a;
                EXPECT_EQ (e.condition, step.condition) << c.name << " note " << step.a;
            }
        }

        EXPECT_EQ (decorator.getHeldPressCount(), c.heldAfter) << c.name;
    }
}

TEST (EventModifierDecoratorTest, DisabledDecoratorLeavesEventsAlone)
{
    NoteDecorator decorator;
    decorator.setLogicModifier (1, true);
    decorator.disable();
    NoteEvent e (60, 100);
    EXPECT_FALSE (decorator.decorate (e));
    EXPECT_FALSE (e.condition.has_value());
    EXPECT_EQ (decorator.getHeldPressCount(), 0u);

    // The modifier set before disable() is still live, so the same event is stamped now.
    decorator.enable();
    EXPECT_TRUE (decorator.decorate (e));
}

TEST (EventModifierDecoratorTest, SelectorsWithinRangeAreLive)
{
    NoteDecorator decorator;
    ModifierCondition expected;
    expected.setSelector (1, 7);
    decorator.setSelectorModifier (1, 7);
    // Both -1 and 8 lie outside 0 to 7 and are ignored, so the selector stays at 7.
    decorator.setSelectorModifier (1, -1);
    decorator.setSelectorModifier (1, 8);
    EXPECT_EQ (decorator.getLiveCondition(), expected);
}

} // namespace event_modifier_decorator_test
