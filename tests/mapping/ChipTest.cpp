/*
 * The rules that chips and their pins follow are checked here: numbering and lookup, propagation
 * to targets and listeners, and the order of release. Probe chips and recording listeners append
 * to one shared log when they are reached, as "chip:pin" or as the listener's name, so comparing
 * the log with a list checks both what ran and in which order. Several tests change the
 * connections or listeners in the middle of a propagation, where the outcome depends on exactly
 * that order. Each log is declared before the chips that write to it and so outlives them.
 */
#include "tests/mapping/ProbeChip.h"

#include "base/core/Ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace chip_test
{

using mapping_test::ProbeChip;
using Log = std::vector<std::string>;

class RecordingListener : public mapping::ChipPinListener
{
public:
    explicit RecordingListener (Log& sharedLog, std::string listenerName) : log (sharedLog), name (std::move (listenerName)) {}
    void pinChanged (mapping::ChipPin*) override
    {
        log.push_back (name);
        // The name is logged before the hook runs, so whatever the hook changes happens while the
        // pin is still going through its listeners.
        if (onChange)
            onChange();
    }

    Log& log;
    std::string name;
    std::function<void()> onChange;
};

TEST (ChipTest, InitialTextsAreStoredSilentlyAndPinsAreNumberedInRegistrationOrder)
{
    Log log;
    core::Ref<ProbeChip> chip (new ProbeChip ("c", log));

    EXPECT_EQ (chip->a->get(), 7);
    EXPECT_EQ (chip->b->get(), 0); // a text without digits reads 0
    // The pin already holds 7, yet nothing was logged: initial texts are stored without running
    // the chip.
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (chip->getInputs().indexOf (chip->a), 1);
    EXPECT_EQ (chip->getInputs().indexOf (chip->b), 2);
    // The output continues the numbering of the inputs, so an index is unique within the chip and
    // not just within one table.
    EXPECT_EQ (chip->getOutputs().indexOf (chip->out), 3);
    EXPECT_EQ (chip->getInput ("a"), chip->a);
    EXPECT_EQ (chip->getOutput ("out"), chip->out);
    EXPECT_EQ (chip->getInput ("out"), nullptr);
    EXPECT_EQ (chip->getInput (""), nullptr);
    EXPECT_EQ (chip->a->getDirection(), mapping::ChipPin::input);
    EXPECT_EQ (chip->out->getDirection(), mapping::ChipPin::output);
}

TEST (ChipTest, NamesFindTheLaterPinAndTheEmptyNameFindsNothing)
{
    Log log;
    core::Ref<ProbeChip> chip (new ProbeChip ("c", log));
    auto* again = new mapping::IntPin (chip.get());
    auto* unnamed = new mapping::IntPin (chip.get());
    chip->addInput ("a", again, "1");
    chip->addInput ("", unnamed, "2");

    // The name now leads to the second pin, while the first keeps its index and can still be found
    // by it. Both count in the size of 4 below, as does the pin without a name.
    EXPECT_EQ (chip->getInput ("a"), again);
    EXPECT_EQ (chip->getInputs().findByIndex (1), chip->a);
    EXPECT_EQ (chip->getInput (""), nullptr);
    EXPECT_EQ (chip->getInputs().inRegistrationOrder().size(), 4u);
}

TEST (ChipTest, StoresPropagateWithoutChangeDetectionAndNotWhileSwitchedOff)
{
    Log log;
    core::Ref<ProbeChip> chip (new ProbeChip ("c", log, false));

    chip->a->set (3);
    chip->a->set (3);
    // Storing 3 over 3 is logged again: each store counts as an event, whether or not the number
    // differs.
    EXPECT_EQ (log, (Log { "c:a", "c:a" }));

    chip->a->setPropagation (false);
    chip->a->set (4);
    chip->a->setPropagation (true);
    EXPECT_EQ (chip->a->get(), 4);
    // The 4 was kept but not announced, and switching propagation back on does not deliver it
    // afterwards.
    EXPECT_EQ (log.size(), 2u);

    chip->out->set (1); // no targets, no listeners
    EXPECT_EQ (log.size(), 2u);
}

TEST (ChipTest, ConnectRefusesNullIncompatibleAndDuplicateTargets)
{
    Log log;
    core::Ref<ProbeChip> source (new ProbeChip ("s", log));
    core::Ref<ProbeChip> target (new ProbeChip ("t", log, false));
    mapping::LogicPin logic (nullptr);

    EXPECT_FALSE (source->out->connect (nullptr));
    EXPECT_FALSE (source->out->connect (&logic));
    EXPECT_TRUE (source->out->connect (target->a));
    // A second connection to the same target is refused, so one store never feeds a target twice
    // and a single disconnect is enough.
    EXPECT_FALSE (source->out->connect (target->a));

    source->a->set (5);
    // The value 5 goes through the source chip to its output and from there into the target's pin,
    // so the source is logged first.
    EXPECT_EQ (log, (Log { "s:a", "t:a" }));
    EXPECT_EQ (target->a->get(), 5);

    EXPECT_TRUE (source->out->disconnect (target->a));
    EXPECT_FALSE (source->out->disconnect (target->a));
}

// Targets are fed in the order they were connected, whatever their addresses, and each target's
// whole downstream graph settles before the next target hears the value.
TEST (ChipTest, TargetsAreFedDepthFirstInConnectionOrder)
{
    struct Case
    {
        std::vector<int> connectionOrder;
        Log expected;
    };

    const std::vector<Case> cases {
        { { 0, 1, 2 }, { "s:a", "t0:a", "d0:a", "t1:a", "d1:a", "t2:a", "d2:a" } },
        { { 2, 1, 0 }, { "s:a", "t2:a", "d2:a", "t1:a", "d1:a", "t0:a", "d0:a" } },
        { { 1, 2, 0 }, { "s:a", "t1:a", "d1:a", "t2:a", "d2:a", "t0:a", "d0:a" } },
    };

    for (const auto& c : cases)
    {
        Log log;
        core::Ref<ProbeChip> source (new ProbeChip ("s", log));
        std::vector<core::Ref<ProbeChip>> targets, downstream;

        for (int i = 0; i < 3; ++i)
        {
            targets.emplace_back (new ProbeChip ("t" + std::to_string (i), log));
            downstream.emplace_back (new ProbeChip ("d" + std::to_string (i), log, false));
            // Every target gets its own follower, which makes the two possible orders differ.
            // Feeding breadth first would log t0, t1, t2 and then d0, d1, d2, whereas t0, d0, t1,
            // d1, t2, d2 is expected.
            targets.back()->out->connect (downstream.back()->a);
        }

        // The chips are created in the order 0, 1, 2 in every case, and only the connections vary,
        // so the log can follow nothing but the order of connecting.
        for (int i : c.connectionOrder)
            source->out->connect (targets[(size_t) i]->a);

        source->a->set (1);
        EXPECT_EQ (log, c.expected);
    }
}

TEST (ChipTest, TargetsChangedWhileFeedingAreNeitherSkippedNorFedTwice)
{
    Log log;
    core::Ref<ProbeChip> source (new ProbeChip ("s", log));
    core::Ref<ProbeChip> first (new ProbeChip ("first", log, false));
    core::Ref<ProbeChip> second (new ProbeChip ("second", log, false));
    core::Ref<ProbeChip> third (new ProbeChip ("third", log, false));
    core::Ref<ProbeChip> late (new ProbeChip ("late", log, false));
    source->out->connect (first->a);
    source->out->connect (second->a);
    source->out->connect (third->a);

    // The first target removes itself and the second, and connects a new one.
    first->onProcess = [&]
    {
        source->out->disconnect (first->a);
        source->out->disconnect (second->a);
        source->out->connect (late->a);
    };

    source->a->set (1);
    // The second target was removed before its turn and is left out, the third is still reached
    // although two entries before it went away, and the late one waits for the next store.
    EXPECT_EQ (log, (Log { "s:a", "first:a", "third:a" }));

    log.clear();
    source->a->set (2);
    // The first target is no longer connected, so its hook does not run again and the connections
    // stay as they are.
    EXPECT_EQ (log, (Log { "s:a", "third:a", "late:a" }));
    EXPECT_EQ (source->out->getConnections(), (std::vector<mapping::ChipPin*> { third->a, late->a }));
}

TEST (ChipTest, ListenersHearEveryPropagationAndChangesDuringOneWaitForTheNext)
{
    Log log;
    core::Ref<ProbeChip> chip (new ProbeChip ("c", log, false));
    RecordingListener first (log, "first"), second (log, "second"), added (log, "added");
    chip->a->addListener (&first);
    // Adding the same listener twice has no further effect: the log shows "first" once per store.
    chip->a->addListener (&first);
    chip->a->addListener (&second);
    bool firstCall = true;
    first.onChange = [&]
    {
        // The exchange lets the edit happen during the first call only; without it every store
        // would repeat the removal and the adding.
        if (std::exchange (firstCall, false))
        {
            chip->a->removeListener (&second);
            chip->a->addListener (&added);
        }
    };

    chip->a->set (1);
    // The removed listener is not called even though its turn had not come, and the added one has
    // to wait. The listeners run before the chip processes the store.
    EXPECT_EQ (log, (Log { "first", "c:a" }));

    log.clear();
    chip->a->set (2);
    EXPECT_EQ (log, (Log { "first", "added", "c:a" }));

    // The listeners are declared after the chip and are destroyed before it, so they leave the pin
    // while both still exist. The second was already removed in the hook.
    chip->a->removeListener (&first);
    chip->a->removeListener (&added);
}

/** A pin that logs its destruction. */
class MortalPin : public mapping::TriggerPin
{
public:
    MortalPin (mapping::Chip* chip, Log& sharedLog, std::string pinName)
        : TriggerPin (chip), log (sharedLog), name (std::move (pinName)) {}
    ~MortalPin() override { log.push_back (name); }

    Log& log;
    std::string name;
};

// Registers i1, i2, o1 and o2 in that order, so the log of the pins' destructors can be compared
// with it.
class MortalChip : public mapping::Chip
{
public:
    explicit MortalChip (Log& log)
    {
        addInput ("i1", new MortalPin (this, log, "i1"), {});
        addInput ("i2", new MortalPin (this, log, "i2"), {});
        addOutput ("o1", new MortalPin (this, log, "o1"));
        addOutput ("o2", new MortalPin (this, log, "o2"));
    }

    void process (mapping::ChipPin*) override {}
};

TEST (ChipTest, DestructionReleasesOutputsThenInputsLastRegisteredFirst)
{
    Log log;
    core::Ref<mapping::ChipPin> kept;
    {
        core::Ref<MortalChip> chip (new MortalChip (log));
        // This reference outlives the chip and keeps one input alive beyond it.
        kept = chip->getInput ("i1");
    }

    // Outputs go first and each group goes backwards. The chip lets go of i1 as well, but its
    // destructor waits for the last reference, so it is missing here and appears once kept is
    // cleared.
    EXPECT_EQ (log, (Log { "o2", "o1", "i2" }));
    kept = nullptr;
    EXPECT_EQ (log.back(), "i1");
}

} // namespace chip_test
