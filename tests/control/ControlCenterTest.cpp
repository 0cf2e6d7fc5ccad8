#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "control/Modifiers.h"
#include "control/MonkeyQuest.h"
#include "control/RecentControllerCommands.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace control_center_test
{

using namespace control;

/** An engine-like object: a fader with take-over, a counter, a trigger and a published output. Its fields
    are plain, as an owner's are: ThreadSanitizer sees any call of its getters off the message thread. */
class Fader : public Controlled
{
public:
    Fader (int family, int device, const juce::String& familyName, Controllable* next = nullptr) : Controlled (next)
    {
        setFamily (FamilyIndex ((std::uint32_t) family), DeviceIndex ((std::uint32_t) device), familyName);
        level = addControl (core::Owned<Control> (new NormalMethodValueControl<Fader> (this, &Fader::setLevel, &Fader::getLevel)),
                            ControlIndex (1), "Level", "Level", ioInOut);
        count = addControl (core::Owned<Control> (new IntegerMethodValueControl<Fader> (this, &Fader::setCount, &Fader::getCount)),
                            ControlIndex (2), "Count", "Count", ioInOut);
        fire = addControl (core::Owned<Control> (new TriggerMethodInputControl<Fader> (this, &Fader::onFire)),
                           ControlIndex (3), "Fire", "Fire", ioIn);
    }

    void setLevel (double v) { levelValue = v; }
    double getLevel() { return levelValue; }
    void setCount (int v) { countValue = v; }
    int getCount() { return countValue; }
    void onFire() { ++fired; }

    ControlAddress level, count, fire;
    double levelValue = 0.0;
    int countValue = 0;
    int fired = 0;
};

/** Collects delivered states; wait() runs the message loop until n have arrived. */
class Collector : public StateChangeListener
{
public:
    void stateChanged (const ControlState& state) override
    {
        const std::scoped_lock lock (mutex);
        states.push_back (state);
    }

    std::vector<ControlState> get()
    {
        const std::scoped_lock lock (mutex);
        return states;
    }

private:
    std::mutex mutex;
    std::vector<ControlState> states;
};

class ControlCenterTest : public ::testing::Test
{
protected:
    ControlCenterTest()
    {
        centre.addControllable (faderA);
        centre.addControllable (faderB);
        centre.setFirstCommandTarget (&faderA);
        centre.addListener (&collector);
    }

    ~ControlCenterTest() override { centre.removeListener (&collector); }

    bool dispatch (const ControlAddress& address, const ControlAction& action, int echo = 1)
    {
        const Modifiers none;
        return centre.dispatchCommand (ControlCommand (address, action, echo), none);
    }

    /** Posts a marker state and waits for it: every state posted before has been delivered or dropped. */
    void flush()
    {
        const ControlState marker (ControlAddress (RegisterIndex (15)), ControlValue::integer (++markers));
        centre.postControlState (marker);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([this] {
            const auto s = collector.get();
            return ! s.empty() && s.back().address == ControlAddress (RegisterIndex (15)) && s.back().value == ControlValue::integer (markers);
        }, 60000));
    }

    std::vector<ControlState> statesExceptMarkers()
    {
        std::vector<ControlState> result;

        for (auto& s : collector.get())
            if (s.address != ControlAddress (RegisterIndex (15)))
                result.push_back (s);

        return result;
    }

    ControlCenter centre;
    Fader faderB { 4, 2, "Fader" };
    Fader faderA { 4, 1, "Fader", &faderB };
    Collector collector;
    int markers = 0;
};

TEST_F (ControlCenterTest, RoutesCommandsBySpace)
{
    EXPECT_TRUE (dispatch (faderB.count, ControlAction::incrementAction()));
    EXPECT_EQ (faderB.countValue, 1);

    EXPECT_FALSE (dispatch (ControlAddress (CategoryIndex (1), CommandIndex (2)), ControlAction::triggerAction()));
    EXPECT_FALSE (dispatch (ControlAddress(), ControlAction::triggerAction()));
    EXPECT_FALSE (dispatch (ControlAddress (FamilyIndex (9), DeviceIndex (1), ControlIndex (1)), ControlAction::triggerAction()));

    centre.defineModifier (1, "ShiftLogic", "Shift Logic ", ControlValue::Logic);
    EXPECT_TRUE (dispatch (ControlAddress (ModifierIndex (1)), ControlAction::toggleAction()));
    EXPECT_EQ (centre.getModifiers().getValue (1), ControlValue::logic (true));
    centre.resetModifier (1);
    EXPECT_EQ (centre.getModifiers().getValue (1), ControlValue::logic (false));

    EXPECT_TRUE (dispatch (ControlAddress (RegisterIndex (2)), ControlAction (ControlAction::setIntegerType, ControlValue::integer (3))));
    ControlValue v;
    ASSERT_TRUE (centre.getControlValue (ControlAddress (RegisterIndex (2)), v));
    EXPECT_EQ (v, ControlValue::integer (3));

    centre.setFirstCommandTarget (nullptr);
    EXPECT_FALSE (dispatch (faderB.count, ControlAction::incrementAction()));
}

TEST_F (ControlCenterTest, CountsAndDescribesTheWholeSpace)
{
    centre.defineModifier (1, "M1", "M1", ControlValue::Logic);
    centre.defineModifier (2, "M2", "M2", ControlValue::Logic);
    centre.defineModifier (3, "M3", "M3", ControlValue::Modifier);
    Fader extra1 (5, 1, "Extra"), extra2 (5, 2, "Extra");
    centre.addControllable (extra1);
    centre.addControllable (extra2);
    Fader extra3 (6, 1, "More");
    centre.addControllable (extra3);
    EXPECT_EQ (centre.getNumControls(), 3 + 0 + 15);   // 3 modifiers, no registers, 5 faders of 3 commands

    ControlDescription d;
    ASSERT_TRUE (centre.getControlDescription (5, d));
    EXPECT_EQ (d.address, faderA.fire);    // catalogue entry 2: faderA's third command
    ASSERT_TRUE (centre.getControlDescription (2, d));
    EXPECT_EQ (d.address, ControlAddress (ModifierIndex (3)));
    EXPECT_FALSE (centre.getControlDescription (18, d));
}

TEST_F (ControlCenterTest, DescribesWildcardDevicesByTheFirstInstance)
{
    ControlDescription d;
    const ControlAddress anyDevice (FamilyIndex (4), DeviceIndex::all(), ControlIndex (1));
    ASSERT_TRUE (centre.describeControl (anyDevice, d));
    EXPECT_EQ (d.address, anyDevice);
    EXPECT_EQ (d.identifier, "Level");
    EXPECT_EQ (centre.getControlKind (anyDevice), ControlValue::Normal);

    Fader onlySecond (7, 2, "Lonely");
    centre.addControllable (onlySecond);
    EXPECT_FALSE (centre.describeControl (ControlAddress (FamilyIndex (7), DeviceIndex::current(), ControlIndex (1)), d));
    EXPECT_EQ (centre.getControlKind (ControlAddress (FamilyIndex (7), DeviceIndex::current(), ControlIndex (1))), -1);
}

TEST_F (ControlCenterTest, ValuesOfDisabledOwnersAreFilledButRefused)
{
    faderB.countValue = 6;
    faderB.setEnabled (false);
    ControlValue v;
    EXPECT_FALSE (centre.getControlValue (faderB.count, v));
    EXPECT_EQ (v, ControlValue::integer (6));
    EXPECT_FALSE (centre.isEnabled (faderB.count));
    EXPECT_TRUE (centre.isEnabled (faderA.count));
    EXPECT_TRUE (centre.isEnabled (ControlAddress (RegisterIndex (9))));
}

struct Mapping : public ControllerMapping
{
    explicit Mapping (int k) : kind (k) {}
    int getKind() const override { return kind; }
    juce::Array<juce::KeyPress> getKeyPressesFor (const ControlAddress&) const override { return {}; }
    int kind;
};

TEST_F (ControlCenterTest, OneMappingPerKind)
{
    core::Ref<ControllerMapping> first (new Mapping (0)), second (new Mapping (0)), midi (new Mapping (1));
    centre.addControllerMapping (first);
    centre.addControllerMapping (second);
    centre.addControllerMapping (midi);
    EXPECT_EQ (centre.getControllerMappingCount (0), 1);
    EXPECT_EQ (centre.getControllerMapping (0, 0), second);
    EXPECT_EQ (centre.getControllerMappingByPosition (1), midi);
    EXPECT_TRUE (centre.getControllerMappingByPosition (2).isNull());
    centre.clearControllerMappings();
    EXPECT_EQ (centre.getControllerMappingCount (1), 0);
}

struct TakeOverLog : public ControlCenter::TakeOverListener
{
    void takeOverChanged (const ControlAddress& a, const ControlValue& requested, const ControlValue& current) override
    {
        notices.push_back ({ a, requested, current });
    }

    struct Notice { ControlAddress address; ControlValue requested, current; };
    std::vector<Notice> notices;
};

TEST_F (ControlCenterTest, TakeOverHoldsFarValuesBackOnceEnabled)
{
    TakeOverLog log;
    centre.addTakeOverListener (&log);
    const auto far = [] (double v, int stamp) { return ControlAction (ControlAction::setNormalTakeOverType, ControlValue::normal (v), stamp); };

    faderA.levelValue = 0.5;
    EXPECT_TRUE (dispatch (faderA.level, far (0.9, 1)));
    EXPECT_EQ (faderA.levelValue, 0.9);   // bypassed until the MIDI page enables it

    centre.enableTakeOver();
    faderA.levelValue = 0.5;
    EXPECT_TRUE (dispatch (faderA.level, far (0.9, 2)));
    EXPECT_EQ (faderA.levelValue, 0.5);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return log.notices.size() >= 1; }));
    EXPECT_EQ (log.notices[0].requested, ControlValue::normal (0.9));
    EXPECT_EQ (log.notices[0].current, ControlValue::normal (0.5));

    // The same gesture moving past the value catches it.
    EXPECT_TRUE (dispatch (faderA.level, far (0.3, 2)));
    EXPECT_EQ (faderA.levelValue, 0.3);

    // A notice without follow-up is answered with an equal one about a second later.
    EXPECT_TRUE (dispatch (faderA.level, far (0.95, 5)));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        return ! log.notices.empty() && log.notices.back().requested == log.notices.back().current;
    }));
    EXPECT_EQ (log.notices.back().current, ControlValue::normal (0.3));
    centre.removeTakeOverListener (&log);
}

TEST_F (ControlCenterTest, QueuedNoticesForOneAddressCollapse)
{
    TakeOverLog log;
    centre.addTakeOverListener (&log);
    centre.postTakeOverNotice (faderA.level, ControlValue::normal (0.1));
    centre.postTakeOverNotice (faderB.level, ControlValue::normal (0.2));
    centre.postTakeOverNotice (faderA.level, ControlValue::normal (0.3));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return log.notices.size() >= 2; }));
    ASSERT_TRUE (test_support::runPostedMessages());
    ASSERT_GE (log.notices.size(), 2u);
    EXPECT_EQ (log.notices[0].address, faderA.level);
    EXPECT_EQ (log.notices[0].requested, ControlValue::normal (0.3));
    EXPECT_EQ (log.notices[1].address, faderB.level);
    centre.removeTakeOverListener (&log);
}

/** Removes another take-over listener when it is told. */
struct TakeOverRemover : public ControlCenter::TakeOverListener
{
    TakeOverRemover (ControlCenter& c, ControlCenter::TakeOverListener& l) : centre (c), victim (l) {}

    void takeOverChanged (const ControlAddress&, const ControlValue&, const ControlValue&) override
    {
        ++calls;
        centre.removeTakeOverListener (&victim);
    }

    ControlCenter& centre;
    ControlCenter::TakeOverListener& victim;
    int calls = 0;
};

TEST_F (ControlCenterTest, ATakeOverListenerRemovedByAnEarlierOneHearsNothingMore)
{
    TakeOverLog victim;
    TakeOverRemover remover (centre, victim);
    centre.addTakeOverListener (&remover);
    centre.addTakeOverListener (&victim);

    centre.postTakeOverNotice (faderA.level, ControlValue::normal (0.9));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return remover.calls > 0; }));
    EXPECT_TRUE (victim.notices.empty());   // removed (and free to be deleted) before its turn came
    centre.removeTakeOverListener (&remover);
}

/** Counts the delivered states of one address. */
class AddressCounter : public StateChangeListener
{
public:
    explicit AddressCounter (const ControlAddress& a) : address (a) {}

    void stateChanged (const ControlState& state) override
    {
        if (state.address == address)
            ++count;
    }

    const ControlAddress address;
    std::atomic<int> count { 0 };
};

TEST_F (ControlCenterTest, DeliveryCallsNoOwnerWhileItsSettersRun)
{
    // Each state is checked on the state-out thread while the message thread sets the very field its getter reads.
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_TRUE (dispatch (faderA.count, ControlAction (ControlAction::setIntegerType, ControlValue::integer (i))));
        centre.postControlState (ControlState (faderA.count, ControlValue::integer (i)));
    }

    flush();
    const auto states = statesExceptMarkers();
    ASSERT_EQ (states.size(), 300u);
    EXPECT_EQ (states.back().value, ControlValue::integer (299));   // the posted value, not one read again
}

TEST_F (ControlCenterTest, AnObjectDestroyedWhileItsStatesFlowIsNeverCalled)
{
    const ControlAddress level (FamilyIndex (7), DeviceIndex (1), ControlIndex (1));
    AddressCounter counter (level);
    centre.addListener (&counter);
    std::atomic<bool> stop { false };

    std::thread poster ([&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            centre.postControlState (ControlState (level, ControlValue::normal ((i % 100) / 100.0)));
            std::this_thread::sleep_for (std::chrono::microseconds (50));   // pacing, so the queue stays short
        }
    });

    for (int round = 0; round < 20; ++round)
    {
        auto doomed = std::make_unique<Fader> (7, 1, "Doomed");
        centre.addControllable (*doomed);
        faderB.setNextControllable (doomed.get());
        const auto before = counter.count.load();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.count.load() > before; }, 60000));

        // Still linked while it goes: only the message thread follows the chain.
        doomed.reset();
        faderB.setNextControllable (nullptr);
    }

    stop = true;
    poster.join();
    flush();

    // Gone with its owner: nothing publishes the address any more.
    const auto delivered = counter.count.load();
    centre.postControlState (ControlState (level, ControlValue::normal (0.5)));
    flush();
    EXPECT_EQ (counter.count.load(), delivered);
    centre.removeListener (&counter);
}

TEST_F (ControlCenterTest, CommandsFromOtherThreadsRunOnTheMessageThread)
{
    centre.enableTakeOver();
    constexpr int perThread = 200;

    const auto dispatchMany = [this] {
        for (int i = 0; i < perThread; ++i)
        {
            EXPECT_TRUE (dispatch (faderA.count, ControlAction::incrementAction()));
            dispatch (faderB.level, ControlAction (ControlAction::setNormalTakeOverType, ControlValue::normal (i / (double) perThread), i + 1));
        }

        EXPECT_FALSE (dispatch (ControlAddress(), ControlAction::triggerAction()));   // no space: nothing to hand over
    };

    std::thread first (dispatchMany), second (dispatchMany);
    first.join();
    second.join();

    // Every command arrives, one at a time, on this thread.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return faderA.countValue == 2 * perThread; }, 60000));
}

TEST_F (ControlCenterTest, DeliversPostedStatesInOrderAndFiltersUnknownOnes)
{
    centre.postControlState (ControlState (faderA.level, ControlValue::normal (0.1)));
    centre.postControlState (ControlState (faderA.level, ControlValue::normal (0.2)));
    centre.postControlState (ControlState (ControlAddress (FamilyIndex (9), DeviceIndex (9), ControlIndex (9)), ControlValue::normal (0.3)));
    faderB.setEnabled (false);
    centre.postControlState (ControlState (faderB.level, ControlValue::normal (0.4)));
    flush();
    faderB.setEnabled (true);

    const auto states = statesExceptMarkers();
    ASSERT_EQ (states.size(), 2u);
    EXPECT_EQ (states[0].value, ControlValue::normal (0.1));
    EXPECT_EQ (states[1].value, ControlValue::normal (0.2));
}

TEST_F (ControlCenterTest, ABatchHoldsItsThreadsStatesUntilTheOutermostEndsThenPostsThemInOrder)
{
    {
        const ControlCenter::StateBatch outer;
        ControlCenter::publish (ControlState (faderA.level, ControlValue::normal (0.1)));
        {
            const ControlCenter::StateBatch inner;
            ControlCenter::publish (ControlState (faderA.count, ControlValue::integer (2)));
        }
        ControlCenter::publish (ControlState (faderA.level, ControlValue::normal (0.3)));

        // Another thread's states are not held by this thread's batch.
        std::thread other ([] { ControlCenter::publish (ControlState (ControlAddress (RegisterIndex (3)), ControlValue::integer (7))); });
        other.join();
        flush();
        const auto whileHeld = statesExceptMarkers();
        ASSERT_EQ (whileHeld.size(), 1u);
        EXPECT_EQ (whileHeld[0].address, ControlAddress (RegisterIndex (3)));
    }

    flush();
    const auto states = statesExceptMarkers();
    ASSERT_EQ (states.size(), 4u);
    EXPECT_EQ (states[1].value, ControlValue::normal (0.1));
    EXPECT_EQ (states[2].value, ControlValue::integer (2));
    EXPECT_EQ (states[3].value, ControlValue::normal (0.3));
}

/** Two application commands, the second disabled. */
class Menu : public Controlled
{
public:
    Menu()
    {
        juce::ApplicationCommandInfo on (0x5001), off (0x5002);
        on.setInfo ("On", "On", "General", 0);
        off.setInfo ("Off", "Off", "General", juce::ApplicationCommandInfo::isDisabled);
        addApplicationCommand (on);
        addApplicationCommand (off);
    }
};

TEST_F (ControlCenterTest, StatesOfDisabledDescriptionsAreDropped)
{
    Menu menu;
    faderB.setNextControllable (&menu);
    centre.addControllable (menu);

    centre.postControlState (ControlState (ControlAddress (ApplicationIndex (0x5002)), ControlValue::trigger()));
    centre.postControlState (ControlState (ControlAddress (ApplicationIndex (0x5001)), ControlValue::trigger()));
    flush();
    faderB.setNextControllable (nullptr);

    const auto states = statesExceptMarkers();
    ASSERT_EQ (states.size(), 1u);
    EXPECT_EQ (states[0].address, ControlAddress (ApplicationIndex (0x5001)));
}

TEST_F (ControlCenterTest, RegisterAndModifierChangesArePublished)
{
    centre.defineModifier (1, "ShiftLogic", "Shift", ControlValue::Logic);
    dispatch (ControlAddress (ModifierIndex (1)), ControlAction::toggleAction());
    dispatch (ControlAddress (RegisterIndex (3)), ControlAction (ControlAction::setIntegerType, ControlValue::integer (9)));
    flush();

    const auto states = statesExceptMarkers();
    ASSERT_EQ (states.size(), 2u);
    EXPECT_EQ (states[0].address, ControlAddress (ModifierIndex (1)));
    EXPECT_EQ (states[1].value, ControlValue::integer (1));
}

TEST_F (ControlCenterTest, BroadcastCarriesTheRefreshTag)
{
    faderA.levelValue = 0.25;
    centre.defineRegister (1, "R", "R", ControlValue::Integer);
    centre.broadcastAllStates (7);
    flush();

    const auto states = statesExceptMarkers();
    // Level and Count of both faders, and the register; the input-only Fire commands are not published.
    ASSERT_EQ (states.size(), 5u);

    for (auto& s : states)
    {
        EXPECT_EQ (s.refreshTag, 7);
        EXPECT_NE (s.address.getControl().get(), 3);
    }
}

TEST_F (ControlCenterTest, AnObjectPublishesItsOutputStates)
{
    faderA.levelValue = 0.75;
    faderA.countValue = 4;
    faderA.broadcastOutputStates();
    flush();

    const auto states = statesExceptMarkers();
    ASSERT_EQ (states.size(), 2u);   // Level and Count; the input-only Fire is not published
    EXPECT_EQ (states[0].address, faderA.level);
    EXPECT_EQ (states[0].value, ControlValue::normal (0.75));
    EXPECT_EQ (states[1].value, ControlValue::integer (4));
    EXPECT_EQ (states[1].refreshTag, 0);
}

TEST_F (ControlCenterTest, StatesFromSeveralThreadsArriveCompleteAndInOrder)
{
    constexpr int threads = 4, perThread = 500;
    std::vector<std::thread> posters;

    for (int t = 0; t < threads; ++t)
        posters.emplace_back ([this, t] {
            for (int i = 0; i < perThread; ++i)
                centre.postControlState (ControlState (ControlAddress (RegisterIndex ((std::uint32_t) t + 1)), ControlValue::integer (i)));
        });

    for (auto& p : posters)
        p.join();

    flush();
    std::vector<int> next (threads, 0);
    int total = 0;

    for (auto& s : statesExceptMarkers())
    {
        const auto t = s.address.getRegister().get() - 1;
        ASSERT_EQ (s.value.getInteger(), next[(size_t) t]++) << "thread " << t;
        ++total;
    }

    EXPECT_EQ (total, threads * perThread);
}

/** Holds the state-out thread in a delivery until opened, as a slow skin does. */
class Gate : public StateChangeListener
{
public:
    void stateChanged (const ControlState&) override
    {
        entered.store (true);
        const auto giveUp = juce::Time::getMillisecondCounterHiRes() + 20000.0;

        while (! open.load() && juce::Time::getMillisecondCounterHiRes() < giveUp)
            std::this_thread::yield();
    }

    std::atomic<bool> entered { false }, open { false };
};

TEST_F (ControlCenterTest, AFloodWhileDeliveryStallsWaitsBoundedAndEachAddressEndsOnItsNewest)
{
    Gate gate;
    centre.addListener (&gate, true);
    const juce::ScopeGuard leave { [&] { gate.open = true; centre.removeListener (&gate); } };
    centre.postControlState (ControlState (ControlAddress (RegisterIndex (1)), ControlValue::integer (-1)));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return gate.entered.load(); }, 60000));

    // Five times the bound from a worker while the listeners are held up.
    constexpr int registers = 8, rounds = 5 * ControlCenter::maxWaitingStates / registers;
    std::thread worker ([this] {
        for (int i = 0; i < rounds; ++i)
            for (int r = 1; r <= registers; ++r)
                centre.postControlState (ControlState (ControlAddress (RegisterIndex ((std::uint32_t) r)), ControlValue::integer (i)));
    });
    worker.join();
    gate.open = true;
    flush();

    std::vector<int> last (registers + 1, -2);
    int delivered = 0;

    for (auto& s : statesExceptMarkers())
    {
        const auto r = (size_t) s.address.getRegister().get();
        ASSERT_GT (s.value.getInteger(), last[r]) << "register " << r;   // skipped, never reordered
        last[r] = s.value.getInteger();
        ++delivered;
    }

    for (int r = 1; r <= registers; ++r)
        EXPECT_EQ (last[(size_t) r], rounds - 1) << "register " << r;

    // What waited never passed the bound: the state being delivered when the flood began, then one batch.
    EXPECT_LE (delivered, 1 + ControlCenter::maxWaitingStates);
}

/** Removes itself and adds another listener while a state is delivered. */
class SelfRemover : public StateChangeListener
{
public:
    SelfRemover (ControlCenter& c, StateChangeListener& l) : centre (c), late (l) {}

    void stateChanged (const ControlState&) override
    {
        ++calls;
        centre.removeListener (this);
        centre.addListener (&late);
    }

    ControlCenter& centre;
    StateChangeListener& late;
    std::atomic<int> calls { 0 };
};

TEST_F (ControlCenterTest, ListenersChangeDuringDelivery)
{
    Collector late;
    SelfRemover remover (centre, late);
    centre.addListener (&remover, true);

    centre.postControlState (ControlState (faderA.level, ControlValue::normal (0.5)));
    centre.postControlState (ControlState (faderA.level, ControlValue::normal (0.6)));
    flush();

    EXPECT_EQ (remover.calls.load(), 1);
    const auto lateStates = late.get();
    ASSERT_FALSE (lateStates.empty());
    EXPECT_EQ (lateStates[0].value, ControlValue::normal (0.6));   // the first state was delivered before it joined
    centre.removeListener (&late);

    // Removing from the message thread while states flow: after removeListener returns, nothing more arrives.
    Collector transient;
    centre.addListener (&transient);

    for (int i = 0; i < 200; ++i)
        centre.postControlState (ControlState (faderA.count, ControlValue::integer (i)));

    centre.removeListener (&transient);
    const auto seen = transient.get().size();
    flush();
    EXPECT_EQ (transient.get().size(), seen);
}

/** Holds the state-out thread inside its first call until released, as a listener does that waits for
    the message thread. */
class BlockingListener : public StateChangeListener
{
public:
    void stateChanged (const ControlState&) override
    {
        if (calls++ > 0)
            return;

        inCall = true;
        entered.signal();
        releasedInTime = released.wait (30000);
        inCall = false;
    }

    juce::WaitableEvent entered, released;
    int calls = 0;
    bool inCall = false;
    bool releasedInTime = false;
};

TEST_F (ControlCenterTest, RemovingAListenerWaitsForNoOtherListener)
{
    BlockingListener blocking;
    Collector other;
    centre.addListener (&blocking, true);
    centre.addListener (&other);
    centre.postControlState (ControlState (faderA.level, ControlValue::normal (0.5)));
    ASSERT_TRUE (blocking.entered.wait (10000));

    // While the state-out thread sits in the first listener, the second leaves at once and hears nothing more.
    centre.removeListener (&other);
    blocking.released.signal();
    flush();
    EXPECT_TRUE (blocking.releasedInTime);
    EXPECT_TRUE (other.get().empty());

    // Removing the listener that is running waits for its call to end: it may be destroyed right after.
    blocking.calls = 0;
    blocking.released.reset();
    centre.postControlState (ControlState (faderA.level, ControlValue::normal (0.6)));
    ASSERT_TRUE (blocking.entered.wait (10000));
    std::thread releaser ([&blocking] { blocking.released.signal(); });
    centre.removeListener (&blocking);
    EXPECT_FALSE (blocking.inCall);
    EXPECT_TRUE (blocking.releasedInTime);
    releaser.join();
}

TEST_F (ControlCenterTest, FeedbackIsHeldBackWhileItEchoesTheController)
{
    const ControlAction setHalf (ControlAction::setNormalType, ControlValue::normal (0.5));
    EXPECT_TRUE (dispatch (faderA.level, setHalf, 0));

    EXPECT_FALSE (RecentControllerCommands::shouldSendFeedback (ControlState (faderA.level, ControlValue::normal (0.5))));
    EXPECT_FALSE (RecentControllerCommands::shouldSendFeedback (ControlState (faderA.level, ControlValue::normal (0.5))));
    EXPECT_TRUE (RecentControllerCommands::shouldSendFeedback (ControlState (faderA.level, ControlValue::normal (0.6))));
    EXPECT_TRUE (RecentControllerCommands::shouldSendFeedback (ControlState (faderA.level, ControlValue::normal (0.5))));

    // Echoed commands and Add actions are never recorded.
    EXPECT_TRUE (dispatch (faderB.level, setHalf, 1));
    EXPECT_TRUE (dispatch (faderB.level, ControlAction (ControlAction::addNormalType, ControlValue::normal (0.1)), 0));
    EXPECT_TRUE (RecentControllerCommands::shouldSendFeedback (ControlState (faderB.level, ControlValue::normal (0.5))));
    EXPECT_TRUE (RecentControllerCommands::shouldSendFeedback (ControlState (faderB.level, ControlValue::normal (0.6))));
}

/** A command target that performs its own application command. */
class AppCommands : public Controlled
{
public:
    AppCommands()
    {
        juce::ApplicationCommandInfo info (0x3001);
        info.setInfo ("Refresh", "Refresh", "General", 0);
        addApplicationCommand (info);
    }

    bool perform (const InvocationInfo& invocation) override { return invocation.commandID == 0x3001 && ++performed > 0; }
    int performed = 0;
};

TEST_F (ControlCenterTest, ApplicationCommandsAreInvokedOnTheFirstTarget)
{
    AppCommands app;
    centre.addControllable (app);
    centre.setFirstCommandTarget (&app);
    EXPECT_TRUE (dispatch (ControlAddress (ApplicationIndex (0x3001)), ControlAction::triggerAction()));
    EXPECT_EQ (app.performed, 1);
    EXPECT_FALSE (dispatch (ControlAddress (ApplicationIndex (0x3999)), ControlAction::triggerAction()));

    auto* info = centre.getApplicationCommandManager().getCommandForID (0x3001);
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->shortName, "Refresh");

    // A JUCE target's own commands, registered without the catalogue.
    AppCommands second;
    juce::ApplicationCommandInfo extra (0x3002);
    extra.setInfo ("Extra", "Extra", "Video", 0);
    second.addApplicationCommand (extra);
    centre.registerApplicationCommands (second);
    ASSERT_NE (centre.getApplicationCommandManager().getCommandForID (0x3002), nullptr);
    EXPECT_EQ (centre.getApplicationCommandManager().getCommandForID (0x3002)->categoryName, "Video");
    ControlDescription d;
    EXPECT_FALSE (centre.describeControl (ControlAddress (ApplicationIndex (0x3002)), d));
}

struct Aliases : public AliasTranslator
{
    bool findAddress (const juce::String&, ControlAddress&) override { return false; }
    juce::String getAlias (const ControlAddress& a) override { return names[a]; }
    void addControllable (Controllable&) override {}
    void addAlias (const juce::String& alias, const ControlAddress& a) override { names[a] = alias; order.push_back (a); }
    void addSynonym (const juce::String&, const juce::String&) override {}
    void aliasesChanged() override {}
    void clear() override {}
    void pickRandomAddress (ControlAddress& a) override
    {
        const std::scoped_lock lock (mutex);
        a = order[(size_t) juce::Random::getSystemRandom().nextInt ((int) order.size())];
        ++picks;
    }

    std::map<ControlAddress, juce::String> names;
    std::vector<ControlAddress> order;
    std::mutex mutex;
    std::atomic<int> picks { 0 };
};

TEST (MonkeyQuest, SkipsDangerousAliases)
{
    for (auto alias : { "app(Quit)", "fam(Session)[0x1].SaveSession", "fam(Pack)[0x1].NewPack", "fam(x)[0x1].MonkeyCommandTesting" })
        EXPECT_FALSE (MonkeyQuest::isAllowedAlias (alias)) << alias;

    EXPECT_TRUE (MonkeyQuest::isAllowedAlias ("fam(Recorder)[0x1].Record"));

    ControlDescription d;
    ControlAction action;
    d.kind = ControlValue::String;
    EXPECT_FALSE (MonkeyQuest::makeRandomAction (d, action));
    d.kind = ControlValue::Normal;

    for (int i = 0; i < 50; ++i)
    {
        ASSERT_TRUE (MonkeyQuest::makeRandomAction (d, action));
        EXPECT_EQ (action.getType(), ControlAction::setNormalType);
        EXPECT_GT (action.getValue().getNormal(), 0.0);
    }
}

TEST_F (ControlCenterTest, RandomTesterRunsOnlyWhenSwitchedOnAndFiresOnlySafeCommands)
{
    Aliases aliases;
    aliases.addAlias ("fam(Fader)[0x1].Count", faderA.count);
    aliases.addAlias ("fam(Fader)[0x2].SaveCount", faderB.count);
    centre.setAliasTranslator (&aliases);
    EXPECT_FALSE (centre.isRandomCommandTesterRunning());

    centre.toggleRandomCommandTester();
    EXPECT_TRUE (centre.isRandomCommandTesterRunning());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return faderA.countValue != 0 && aliases.picks > 5; }, 60000));
    centre.toggleRandomCommandTester();
    EXPECT_FALSE (centre.isRandomCommandTesterRunning());

    // Switched off, the tester's thread has ended: it picks nothing more, and the commands it
    // posted before are delivered now.
    const int picks = aliases.picks;
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (faderB.countValue, 0);
    EXPECT_EQ (aliases.picks, picks);
}

/** Keeps what the centre hands over: the identifiers of every command of each controllable, and the
    family name the centre already knows for it by then. */
struct AliasBook : public AliasTranslator
{
    explicit AliasBook (ControlCenter& c) : centre (c) {}

    bool findAddress (const juce::String&, ControlAddress&) override { return false; }
    juce::String getAlias (const ControlAddress&) override { return {}; }
    void addControllable (Controllable& controllable) override
    {
        ControlDescription description;

        for (int i = 0; i < controllable.getNumControls(); ++i)
            if (controllable.getControlDescription (i, description))
                names.add (centre.getControlFamilyName (description.address) + "." + description.identifier);
    }
    void addAlias (const juce::String&, const ControlAddress&) override {}
    void addSynonym (const juce::String&, const juce::String&) override {}
    void aliasesChanged() override {}
    void clear() override {}
    void pickRandomAddress (ControlAddress&) override {}

    ControlCenter& centre;
    juce::StringArray names;
};

TEST_F (ControlCenterTest, ControllablesThatRegisterReachTheAliasTranslator)
{
    AliasBook book (centre);
    centre.setAliasTranslator (&book);

    Fader late { 9, 1, "Late" };
    centre.addControllable (late);

    EXPECT_EQ (book.names, juce::StringArray ({ "Late.Level", "Late.Count", "Late.Fire" }));
    centre.setAliasTranslator (nullptr);
}

} // namespace control_center_test
