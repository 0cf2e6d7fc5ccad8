/*
 * Checks the tweak model apart from any audio: single values, lists built out of other tweakables,
 * and the combinators that reduce several inputs to one. A table-driven tweakable acts as the
 * source, and a counting listener records how often changes come through. The lists borrow their
 * sources and register with them as listeners, so the tests let a list die before its sources and
 * then look at what is still registered.
 */
#include "fx/fx/BoolTweakCombinator.h"
#include "fx/fx/DefaultTweakCombinator.h"
#include "fx/fx/FakeTweakCombinator.h"
#include "fx/fx/MeanTweakCombinator.h"
#include "fx/fx/StaticTweaks.h"
#include "fx/fx/Tweaks.h"

#include "tests/fx/TweakValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace
{

using fx_test::valueOf;

/** A tweakable with plain single-value tweaks of the given names and kinds. */
class TableTweakable : public fx::Tweakable
{
public:
    // The size is taken from the member infos, because the parameter has already been moved from
    // at that point. This relies on infos being declared before values, since members are
    // initialised in the order of declaration.
    explicit TableTweakable (std::vector<fx::TweakInfo> tweakInfos) : infos (std::move (tweakInfos)), values (infos.size()) {}

    int getNumTweaks() const override { return (int) infos.size(); }
    // An index outside the table gives a shared invalid info, so callers can ask without checking
    // first.
    const fx::TweakInfo& getTweakInfo (int index) const override { return juce::isPositiveAndBelow (index, getNumTweaks()) ? infos[(size_t) index] : getInvalidInfo(); }
    const fx::Tweak& getTweak (int index) const override { return juce::isPositiveAndBelow (index, getNumTweaks()) ? values[(size_t) index] : getInvalidTweak(); }
    // Expects a valid index. Notifies on each call, also when the value stays the same, so a test
    // can count writes by counting changes.
    void setTweak (int index, const fx::Tweak& value) override
    {
        values[(size_t) index].copyFrom (value);
        notifyChanged();
    }

private:
    std::vector<fx::TweakInfo> infos;
    std::vector<fx::MultiTweak<1>> values;
};

// Builds count real-valued tweaks named by base and number, such as T0, T1, T2, so that a name in
// a list tells which source tweak it came from.
std::unique_ptr<TableTweakable> makeTweakable (int count, const juce::String& base = "T")
{
    std::vector<fx::TweakInfo> infos;
    for (int i = 0; i < count; ++i)
        infos.push_back ({ base + juce::String (i), fx::TweakInfo::real, 0, 3, 0.0, 1 });
    return std::make_unique<TableTweakable> (std::move (infos));
}

// Counts instead of acting, which lets a test tell one notification from two.
struct CountingListener : fx::TweakableListener
{
    int changes = 0, deletions = 0;
    void tweakableChanged (fx::Tweakable*) override { ++changes; }
    void tweakableDeleted (fx::Tweakable*) override { ++deletions; }
};

TEST (Tweak, OnlyExactlyOneIsTrue)
{
    fx::MultiTweak<2> tweak;
    // The setter returns the tweak, so calls can be chained. 0.999 stays a number and does not
    // round up to true, while setBool stores 1.0.
    tweak.setValue (0.999, 0).setBool (true, 1);
    EXPECT_FALSE (tweak.getBool (0));
    EXPECT_EQ (tweak.getValue (1), 1.0);
    EXPECT_TRUE (tweak.getBool (1));
    EXPECT_FALSE (tweak.isSingleValue());
}

TEST (Tweakable, TextFollowsTheKindAndNamesAreFoundExactly)
{
    TableTweakable t ({ { "On", fx::TweakInfo::boolean, 0, 3, 0.0, 1 },
                        { "Mix", fx::TweakInfo::real, 0, 3, 0.0, 1 },
                        { "Skew", fx::TweakInfo::bipolar, 0, 3, 0.0, 1 },
                        { "Odd", 7, 0, 3, 0.0, 1 },
                        { "Mix", fx::TweakInfo::real, 0, 3, 0.0, 1 } });
    struct Case
    {
        int index;
        double value;
        const char* text;
    };
    // The bipolar tweak keeps its sign, and the kind 7, which has no text form, gives an empty
    // string rather than an error.
    const Case cases[] = { { 0, 1.0, "true" }, { 0, 0.0, "false" }, { 1, 0.25, "0.250" }, { 2, -1.0, "-1.000" }, { 3, 0.5, "" } };
    for (const auto& c : cases)
    {
        t.setTweak (c.index, valueOf (c.value));
        EXPECT_EQ (t.getTweakText (c.index, 0), c.text) << c.index << " " << c.value;
    }
    // Two tweaks are called Mix; the search returns the first, index 1. Case counts, so "mix" is
    // not found.
    EXPECT_EQ (t.findTweakIndex ("Mix"), 1);
    EXPECT_EQ (t.findTweakIndex ("mix"), -1);
    // Writes to each tweak of that name, here 1 and 4, where findTweakIndex would reach only the
    // first.
    t.setTweaksNamed ("Mix", valueOf (0.75));
    EXPECT_EQ (t.getTweak (1).getFirstValue(), 0.75);
    EXPECT_EQ (t.getTweak (4).getFirstValue(), 0.75);
}

TEST (StaticTweaks, WalksItsChildrenInOrderAndForwardsTheirChanges)
{
    std::vector<std::unique_ptr<TableTweakable>> children;
    std::array<fx::Tweakable*, 6> pointers {};
    // The children start at list indices 0, 1, 3, 5, 6 and 7, and the total is 8. Index 3 is
    // therefore the first tweak of child 2, which the test uses below.
    const int counts[] = { 1, 2, 2, 1, 1, 1 };
    for (int i = 0; i < 6; ++i)
    {
        children.push_back (makeTweakable (counts[i], "C" + juce::String (i) + "_"));
        pointers[(size_t) i] = children.back().get();
    }
    CountingListener listener;
    {
        // An inner scope, so that the list is destroyed while its children still exist and their
        // listener lists can be checked afterwards.
        fx::StaticTweaks<6> list;
        list.setChildren (pointers);
        list.addListener (&listener);
        EXPECT_EQ (list.getNumTweaks(), 8);
        EXPECT_EQ (list.getTweakInfo (3).name, "C2_0");
        EXPECT_EQ (list.getTweakInfo (8).kind, -1);
        EXPECT_EQ (list.getTweakInfo (-1).kind, -1);
        list.setTweak (3, valueOf (0.6));
        EXPECT_EQ (children[2]->getTweak (0).getFirstValue(), 0.6);
        EXPECT_EQ (list.getTweak (3).getFirstValue(), 0.6);
        EXPECT_EQ (listener.changes, 1) << "the child's notification, passed on once";
        // Index 8 is one past the end: nothing is stored, and no change is reported.
        list.setTweak (8, valueOf (0.9));
        EXPECT_EQ (list.getTweak (8).getFirstValue(), 0.0);
        EXPECT_EQ (listener.changes, 1);
        list.removeListener (&listener);
    }
    for (const auto& child : children)
        EXPECT_TRUE (child->getListeners().empty()) << "the list unregistered";
}

TEST (Tweaks, BorrowsRangesUnderPrefixesAndRegistersEachSourceOnce)
{
    auto source = makeTweakable (10), other = makeTweakable (2, "O");
    CountingListener listener;
    {
        fx::Tweaks list;
        // Starts at source tweak 1, and -1 means up to the last one, so T1 .. T9 fill list indices
        // 0 .. 8. The next call puts T0 at 9, and the other source follows at 10 and 11.
        list.addTweakRange (*source, 1, -1, true, "A.");
        list.addTweak (*source, 0, true, "B.");
        list.addAllTweaks (*other, false);
        EXPECT_EQ (list.getNumTweaks(), 12);
        EXPECT_EQ (list.getTweakInfo (0).name, "A.T1");
        EXPECT_EQ (list.getTweakInfo (9).name, "B.T0");
        // The first source was added by two calls and still counts once, with a single
        // registration; a second one would report its changes twice.
        EXPECT_EQ (list.getNumSources(), 2);
        EXPECT_EQ (source->getListeners().size(), 1u);
        // Added with false, so the list does not listen to this source.
        EXPECT_TRUE (other->getListeners().empty());

        list.addListener (&listener);
        list.setTweak (10, valueOf (0.3));
        EXPECT_EQ (other->getTweak (0).getFirstValue(), 0.3);
        EXPECT_EQ (listener.changes, 1) << "a source the list does not listen to: the list's own notification";
        // A write made directly on the source: T4 appears at list index 3, because the range began
        // at T1. The list passes the source's notification on.
        source->setTweak (4, valueOf (0.1));
        EXPECT_EQ (list.getTweak (3).getFirstValue(), 0.1);
        EXPECT_EQ (listener.changes, 2);
        list.removeListener (&listener);
    }
    EXPECT_TRUE (source->getListeners().empty());
}

TEST (TweakCombinators, ReduceTheSetInputs)
{
    struct Case
    {
        const char* name;
        core::Ref<fx::TweakCombinator> combinator;
        // An empty optional leaves the input unset, which is not the same as setting it to 0.
        std::optional<double> first, second;
        bool produced;
        double result;
    };
    // The starting result is -5.0, so that value means the combinator left it alone. The fake
    // returns true even then, the product returns false and leaves it, and the mean returns false
    // but writes 0. The product of 0.5 and 0.8 and the mean of 0.2 and 0.6 are both 0.4.
    const Case cases[] = {
        { "fake, nothing set", new fx::FakeTweakCombinator(), {}, {}, true, -5.0 },
        { "fake, first set", new fx::FakeTweakCombinator(), 0.3, 0.9, true, 0.3 },
        { "product of the set", new fx::DefaultTweakCombinator(), 0.5, {}, true, 0.5 },
        { "product of both", new fx::DefaultTweakCombinator(), 0.5, 0.8, true, 0.4 },
        { "product of none", new fx::DefaultTweakCombinator(), {}, {}, false, -5.0 },
        { "mean", new fx::MeanTweakCombinator(), 0.2, 0.6, true, 0.4 },
        { "mean of none", new fx::MeanTweakCombinator(), {}, {}, false, 0.0 },
        { "any on", new fx::BoolTweakCombinator(), 0.0, 1.0, true, 1.0 },
        { "almost on", new fx::BoolTweakCombinator(), 0.999, {}, true, 0.0 },
    };
    for (const auto& c : cases)
    {
        fx::MultiCombinableTweak<2> inputs;
        if (c.first)
            inputs.setValue (*c.first, 0);
        if (c.second)
            inputs.setValue (*c.second, 1);
        // Reset for each case, so no result carries over from the one before.
        double result = -5.0;
        EXPECT_EQ (c.combinator->combine (inputs, result), c.produced) << c.name;
        EXPECT_NEAR (result, c.result, 1e-12) << c.name;
    }
    fx::MultiCombinableTweak<2> cleared;
    cleared.setValue (0.7, 1);
    // Clearing forgets that the inputs were set but leaves the stored numbers, so a caller has to
    // ask hasValue before trusting getValue.
    cleared.clear();
    EXPECT_FALSE (cleared.hasValue (1));
    EXPECT_EQ (cleared.getValue (1), 0.7);

    auto source = makeTweakable (1);
    double result = 2.0;
    // The input is empty here, yet the call returns true and keeps the 2.0 passed in, as the fake
    // combinator does in the table above.
    EXPECT_TRUE (source->createCombinator (0)->combine (cleared, result));
    EXPECT_EQ (result, 2.0) << "the default combinator of a tweakable takes the first input only";
}

} // namespace
