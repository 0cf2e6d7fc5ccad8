#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "control/RealTimeStatePoster.h"

#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace real_time_state_poster_test
{

using namespace control;

ControlAddress meterAddress (int device, int control = 1)
{
    return ControlAddress (FamilyIndex (6), DeviceIndex ((std::uint32_t) device), ControlIndex ((std::uint32_t) control));
}

std::vector<ControlState> drainAll (RealTimeStatePoster& poster)
{
    std::vector<ControlState> states;
    poster.drain ([&states] (const ControlState& s) { states.push_back (s); });
    return states;
}

TEST (RealTimeStatePoster, EveryKindAndEveryPartOfTheStateComesThrough)
{
    ControlValue::ScratchData scratch;
    scratch.touch = true;
    scratch.usePosition = true;
    scratch.position = 12.25;
    scratch.timeStamp = 3.5;
    scratch.speed = -0.75;

    const std::vector<std::pair<ControlAddress, ControlValue>> cases {
        { ControlAddress (ApplicationIndex (0x5001)), ControlValue::trigger() },
        { ControlAddress (CategoryIndex (3), CommandIndex (200)), ControlValue::logic (true) },
        { ControlAddress (ModifierIndex (2)), ControlValue::modifier (5) },
        { ControlAddress (RegisterIndex (14)), ControlValue::integer (-123456) },
        { ControlAddress (FamilyIndex (254), DeviceIndex (253), GroupIndex (7), ControlIndex (0xfffe)), ControlValue::normal (0.25) },
        { meterAddress (1, 2), ControlValue::polar (-0.5) },
        { meterAddress (1, 3), ControlValue::real (1.0e300) },
        { meterAddress (1, 4), ControlValue::scratch (scratch) },
        { meterAddress (1, 5), ControlValue() },
    };

    RealTimeStatePoster poster;

    for (size_t i = 0; i < cases.size(); ++i)
    {
        ControlState state (cases[i].first, cases[i].second, i % 2 == 0);
        state.modifiers = ModifierCondition ((std::uint32_t) i + 1);
        state.setRefreshTag ((int) i * 10);
        ASSERT_TRUE (poster.post (state)) << i;
    }

    const auto states = drainAll (poster);
    ASSERT_EQ (states.size(), cases.size());

    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ (states[i].address, cases[i].first) << i;
        EXPECT_EQ (states[i].value.getKind(), cases[i].second.getKind()) << i;
        EXPECT_TRUE (states[i].value.isTrigger() || states[i].value == cases[i].second) << i;   // no two triggers are equal
        EXPECT_EQ (states[i].anyValue, i % 2 == 0) << i;
        EXPECT_EQ (states[i].modifiers.getBits(), (std::uint32_t) i + 1) << i;
        EXPECT_EQ (states[i].refreshTag, (int) i * 10) << i;
    }

    EXPECT_EQ (states[7].value.getScratch().speed, -0.75);
    EXPECT_TRUE (drainAll (poster).empty());
}

TEST (RealTimeStatePoster, RepeatedStatesOfOneAddressCoalesceIntoTheNewest)
{
    RealTimeStatePoster poster;

    for (int i = 0; i < 5000; ++i)
    {
        ASSERT_TRUE (poster.post (ControlState (meterAddress (1), ControlValue::normal (i / 5000.0))));
        ASSERT_TRUE (poster.post (ControlState (meterAddress (2), ControlValue::integer (i))));
    }

    auto states = drainAll (poster);
    ASSERT_EQ (states.size(), 2u);
    EXPECT_EQ (states[0].value, ControlValue::normal (4999 / 5000.0));
    EXPECT_EQ (states[1].value, ControlValue::integer (4999));

    // An address drained waits again with its next state, behind one that started waiting before it.
    poster.post (ControlState (meterAddress (2), ControlValue::integer (1)));
    poster.post (ControlState (meterAddress (1), ControlValue::normal (1.0)));
    poster.post (ControlState (meterAddress (2), ControlValue::integer (2)));
    states = drainAll (poster);
    ASSERT_EQ (states.size(), 2u);
    EXPECT_EQ (states[0].address, meterAddress (2));
    EXPECT_EQ (states[0].value, ControlValue::integer (2));
    EXPECT_EQ (states[1].value, ControlValue::normal (1.0));
}

TEST (RealTimeStatePoster, AtTheBoundFurtherAddressesAreRefusedUntilTheNextDrainAndWaitingOnesKeepTheirNewest)
{
    RealTimeStatePoster poster;
    const auto fill = [&poster] (int round, int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE (poster.post (ControlState (meterAddress (1 + round * 10 + i / 200, 1 + i % 200), ControlValue::integer (i))))
                << round << " " << i;
    };

    fill (0, RealTimeStatePoster::numSlots);
    EXPECT_FALSE (poster.post (ControlState (meterAddress (100), ControlValue::integer (-1))));
    EXPECT_FALSE (poster.post (ControlState (meterAddress (1), ControlValue::string ("text lives on the heap"))));
    EXPECT_FALSE (poster.post (ControlState (ControlAddress(), ControlValue::integer (1))));
    EXPECT_EQ (poster.getNumRefused(), 3);

    // Every slot taken and waiting: an address that has one still lands its newest state.
    EXPECT_TRUE (poster.post (ControlState (meterAddress (1, 1), ControlValue::integer (777))));
    auto states = drainAll (poster);
    ASSERT_EQ (states.size(), (size_t) RealTimeStatePoster::numSlots);
    EXPECT_EQ (states.front().value, ControlValue::integer (777));
    EXPECT_EQ (states.back().value, ControlValue::integer (RealTimeStatePoster::numSlots - 1));

    // The room comes back with every drain, for any addresses: the bound is on what waits at once,
    // not on what was ever posted. Twice round, so each of the two tables is filled anew.
    for (int round = 1; round <= 2; ++round)
    {
        EXPECT_TRUE (poster.post (ControlState (meterAddress (100), ControlValue::integer (round))));
        fill (round, RealTimeStatePoster::numSlots - 1);
        EXPECT_FALSE (poster.post (ControlState (meterAddress (101), ControlValue::integer (round))));
        states = drainAll (poster);
        ASSERT_EQ (states.size(), (size_t) RealTimeStatePoster::numSlots);
        EXPECT_EQ (states.front().address, meterAddress (100));
        EXPECT_EQ (states.back().address, meterAddress (1 + round * 10 + (RealTimeStatePoster::numSlots - 2) / 200,
                                                        1 + (RealTimeStatePoster::numSlots - 2) % 200));
    }

    EXPECT_EQ (poster.getNumRefused(), 5);
    EXPECT_TRUE (drainAll (poster).empty());
}

TEST (RealTimeStatePoster, ADrainEndsWhilePostersKeepUpWithIt)
{
    // A poster as fast as the receiver re-posts the address each time it is delivered: a drain
    // still returns (the state-out thread has other work), and later ones bring the newest state.
    RealTimeStatePoster poster;
    constexpr int reposts = 10 * RealTimeStatePoster::numSlots;
    int received = 0, last = -1;
    const auto receiver = [&] (const ControlState& state) {
        last = state.value.getInteger();
        if (++received < reposts)
            poster.post (ControlState (meterAddress (1), ControlValue::integer (received)));
    };

    poster.post (ControlState (meterAddress (1), ControlValue::integer (0)));
    EXPECT_LE (poster.drain (receiver), RealTimeStatePoster::numSlots);

    for (int drains = 0; received < reposts && drains < reposts; ++drains)
        poster.drain (receiver);

    EXPECT_EQ (last, reposts - 1);
    EXPECT_EQ (poster.drain (receiver), 0);
}

TEST (RealTimeStatePoster, ManyPostersAndOneDrainerLoseNoAddressesNewestState)
{
    // Each thread owns its addresses and counts up; the drainer sees each address's values only rise,
    // and the last drain ends on each address's last value.
    constexpr int threads = 4, addressesPerThread = 16, rounds = 20000;
    RealTimeStatePoster poster;
    std::atomic<int> running { threads };
    std::map<std::uint32_t, int> lastSeen;   // drainer only
    bool rose = true;

    const auto drainOnce = [&] {
        poster.drain ([&] (const ControlState& s) {
            const auto key = (std::uint32_t) s.address.getDevice() << 16 | s.address.getControl();
            auto found = lastSeen.find (key);
            rose = rose && (found == lastSeen.end() || s.value.getInteger() >= found->second);
            lastSeen[key] = s.value.getInteger();
        });
    };

    std::vector<std::thread> posters;

    for (int t = 0; t < threads; ++t)
        posters.emplace_back ([&, t] {
            for (int i = 0; i < rounds; ++i)
                poster.post (ControlState (meterAddress (t + 1, 1 + i % addressesPerThread), ControlValue::integer (i)));

            running.fetch_sub (1);
        });

    while (running.load() > 0)
        drainOnce();

    for (auto& p : posters)
        p.join();

    drainOnce();
    EXPECT_TRUE (rose);
    EXPECT_EQ (poster.getNumRefused(), 0);
    ASSERT_EQ (lastSeen.size(), (size_t) (threads * addressesPerThread));

    for (int t = 0; t < threads; ++t)
        for (int a = 0; a < addressesPerThread; ++a)
            EXPECT_EQ (lastSeen[(std::uint32_t) (t + 1) << 16 | (std::uint32_t) (1 + a)], rounds - addressesPerThread + a);
}

//==============================================================================
/** A level meter an audio callback publishes; its fields are plain, as an engine object's are. */
class Meter : public Controlled
{
public:
    explicit Meter (int device)
    {
        setFamily (FamilyIndex (6), DeviceIndex ((std::uint32_t) device), "Meter");
        level = addControl (core::Owned<Control> (new NormalMethodValueControl<Meter> (this, &Meter::setLevel, &Meter::getLevel)),
                            ControlIndex (1), "Level", "Level", ioInOut);
    }

    void setLevel (double v) { value = v; }
    double getLevel() { return value; }

    ControlAddress level;
    double value = 0.0;
};

/** Keeps the newest level delivered and counts deliveries, in plain fields: only the state-out
    thread writes them, and the test reads them once that thread has ended or through the atomic. */
class LevelWatcher : public StateChangeListener
{
public:
    void stateChanged (const ControlState& state) override
    {
        newest = state.value.getNormal();
        latest.store (newest);
        ++plainCount;
        count.store (plainCount);
    }

    double newest = -1.0;
    int plainCount = 0;
    std::atomic<double> latest { -1.0 };
    std::atomic<int> count { 0 };
};

TEST (RealTimeStatePoster, TheCentresPostOnAnAudioThreadNeitherAllocatesNorLocks)
{
    ControlCenter centre;
    Meter meter (1);
    centre.addControllable (meter);
    centre.setFirstCommandTarget (&meter);
    LevelWatcher watcher;
    centre.addListener (&watcher);

    const ControlState states[] { ControlState (meter.level, ControlValue::normal (0.25)),
                                  ControlState (meter.level, ControlValue::normal (0.75)),
                                  ControlState (meter.level, ControlValue::normal (0.5)) };
    constexpr int blocks = 1000;
    test_support::AllocationGuard::resetViolations();

    std::thread audio ([&] {
        const RealTimeStatePoster::ScopedRealTimeThread realTime;
        const test_support::AllocationGuard::ScopedRealTimeSection guarded;

        for (int block = 0; block < blocks; ++block)
        {
            centre.postControlState (states[block % 2]);
            ControlCenter::publish (states[(block + 1) % 2]);
        }

        centre.postControlState (states[2]);
    });
    audio.join();

    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    // Not even a lock that finds its mutex free, which the guard forgives the engine's render locks.
    EXPECT_EQ (test_support::AllocationGuard::getUncontendedLocks(), 0);

    // The last state posted is the newest of its address, so it is delivered, and last.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return watcher.latest.load() == 0.5; }, 60000));
    centre.removeListener (&watcher);
    EXPECT_LT (watcher.count.load(), 2 * blocks);   // coalesced, not queued one by one
}

TEST (RealTimeStatePoster, TheCentreMayGoWhileAudioThreadsPublish)
{
    // Careless producers: two audio-like threads publish without pause through the process's
    // centre while it is made, delivers and is destroyed, three times over.
    Meter meter (1);
    std::atomic<bool> stop { false };
    std::vector<std::thread> audio;

    for (int t = 0; t < 2; ++t)
        audio.emplace_back ([&, t] {
            const RealTimeStatePoster::ScopedRealTimeThread realTime;

            for (int i = 0; ! stop.load (std::memory_order_relaxed); ++i)
                ControlCenter::publish (ControlState (meter.level, ControlValue::normal ((i % 100) / 100.0 + t * 0.001)));
        });

    for (int round = 0; round < 3; ++round)
    {
        LevelWatcher watcher;

        {
            ControlCenter centre;
            centre.addControllable (meter);
            centre.setFirstCommandTarget (&meter);
            centre.addListener (&watcher);
            ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return watcher.count.load() >= 3; }, 60000)) << round;
        }

        // The state-out thread has ended with the centre: its plain fields are ours to read.
        EXPECT_GE (watcher.plainCount, 3);
        EXPECT_GE (watcher.newest, 0.0);
    }

    stop = true;

    for (auto& thread : audio)
        thread.join();
}

/** Holds the state-out thread in its first delivery until opened, as a slow skin does, and keeps
    each meter's newest level and the number of meter deliveries. */
class GatedWatcher : public StateChangeListener
{
public:
    void stateChanged (const ControlState& state) override
    {
        const auto giveUp = juce::Time::getMillisecondCounterHiRes() + 20000.0;

        while (! open.load() && juce::Time::getMillisecondCounterHiRes() < giveUp)
            std::this_thread::yield();

        const auto device = (size_t) (std::uint32_t) state.address.getDevice();

        if (state.address.getFamily() == FamilyIndex (6) && device < levels.size())
        {
            levels[device].store (state.value.getNormal());
            meterDeliveries.fetch_add (1);
        }
    }

    std::atomic<bool> open { false };
    std::array<std::atomic<double>, 9> levels {};   // by device
    std::atomic<int> meterDeliveries { 0 };
};

TEST (RealTimeStatePoster, AFloodFromTheAudioThreadWaitsInFixedMemoryAndEachAddressEndsOnItsNewest)
{
    constexpr int numMeters = 8, rounds = 50000;
    ControlCenter centre;
    std::vector<std::unique_ptr<Meter>> meters;

    for (int device = 1; device <= numMeters; ++device)
    {
        meters.push_back (std::make_unique<Meter> (device));
        centre.addControllable (*meters.back());
    }

    GatedWatcher watcher;
    centre.addListener (&watcher);
    const juce::ScopeGuard leave { [&] { watcher.open = true; centre.removeListener (&watcher); } };
    test_support::AllocationGuard::resetViolations();

    // Delivery stalls in the watcher while the audio thread posts 400,000 states: each meter's
    // level rises to device / 8, so a state given to the wrong address or an older one shows.
    std::thread audio ([&] {
        const RealTimeStatePoster::ScopedRealTimeThread realTime;
        const test_support::AllocationGuard::ScopedRealTimeSection guarded;

        for (int i = 1; i <= rounds; ++i)
            for (int m = 0; m < numMeters; ++m)
                ControlCenter::publish (ControlState (meters[(size_t) m]->level, ControlValue::normal (i * (m + 1.0) / (rounds * numMeters))));
    });
    audio.join();
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();

    watcher.open = true;
    const auto allNewest = [&] {
        for (int device = 1; device <= numMeters; ++device)
            if (watcher.levels[(size_t) device].load() != device / (double) numMeters)
                return false;
        return true;
    };
    ASSERT_TRUE (test_support::runMessageLoopUntil (allNewest, 20000));

    // What waited was at most one state per address in each of the two tables, not one per post.
    EXPECT_LE (watcher.meterDeliveries.load(), 2 * numMeters);
}

/** A deck's title: a text, which cannot leave the audio thread without the heap. */
class Title : public Controlled
{
public:
    Title()
    {
        setFamily (FamilyIndex (7), DeviceIndex (1), "Title");
        text = addControl (core::Owned<Control> (new StringMethodValueControl<Title> (this, &Title::setText, &Title::getText)),
                           ControlIndex (1), "Text", "Text", ioInOut);
    }

    void setText (const juce::String& t) { current = t; }
    juce::String getText() { return current; }

    ControlAddress text;
    juce::String current;
};

class TextWatcher : public StateChangeListener
{
public:
    void stateChanged (const ControlState& state) override
    {
        const std::lock_guard lock (mutex);

        if (const auto* text = state.value.getString())
            texts.add (*text);
    }

    bool heard (const juce::String& text)
    {
        const std::lock_guard lock (mutex);
        return texts.contains (text);
    }

private:
    std::mutex mutex;
    juce::StringArray texts;
};

TEST (RealTimeStatePoster, AStateTheAudioThreadCannotCarryReachesListenersFromItsOwner)
{
    ControlCenter centre;
    Title title;
    centre.addControllable (title);
    centre.setFirstCommandTarget (&title);
    TextWatcher watcher;
    centre.addListener (&watcher);
    title.current = "the owner's text";

    std::thread audio ([&] {
        const RealTimeStatePoster::ScopedRealTimeThread realTime;
        ControlCenter::publish (ControlState (title.text, ControlValue::string ("a text posted on the audio thread")));
    });
    audio.join();

    // Refused on the audio thread, the state is published again from its owner on the message thread.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return watcher.heard ("the owner's text"); }, 20000));
    EXPECT_FALSE (watcher.heard ("a text posted on the audio thread"));
    centre.removeListener (&watcher);
}

/** A listener as a skin or a mapping keeps one: plain fields, written on the state-out thread. */
class PlainListener : public StateChangeListener
{
public:
    void stateChanged (const ControlState& state) override
    {
        last = state.value;
        ++count;
        heard.store (true);
    }

    ControlValue last;
    int count = 0;
    std::atomic<bool> heard { false };
};

TEST (RealTimeStatePoster, ListenersComeAndGoWhileAudioAndWorkerThreadsPost)
{
    // Careless threads: two audio threads and a worker post without pause while two threads make
    // listeners, add them (at the front or the back), take them out, read their plain fields and
    // destroy them.
    ControlCenter centre;
    Meter meter (1), other (2);
    centre.addControllable (meter);
    centre.addControllable (other);
    std::atomic<bool> stop { false };
    std::vector<std::thread> posters;

    for (int t = 0; t < 3; ++t)
        posters.emplace_back ([&, t] {
            const auto realTime = t < 2 ? std::make_unique<RealTimeStatePoster::ScopedRealTimeThread>() : nullptr;

            for (int i = 0; ! stop.load (std::memory_order_relaxed); ++i)
                centre.postControlState (ControlState (t == 1 ? other.level : meter.level, ControlValue::normal ((i % 100) / 100.0)));
        });

    std::atomic<int> unheard { 0 };
    const auto comeAndGo = [&] (int rounds) {
        for (int round = 0; round < rounds; ++round)
        {
            auto listener = std::make_unique<PlainListener>();
            centre.addListener (listener.get(), round % 2 == 0);

            for (const auto giveUp = juce::Time::getMillisecondCounterHiRes() + 20000.0;
                 ! listener->heard.load() && juce::Time::getMillisecondCounterHiRes() < giveUp;)
                std::this_thread::yield();

            centre.removeListener (listener.get());

            // Taken out, it hears nothing more and its last call has ended: its fields are ours.
            if (listener->count == 0 || ! listener->last.isNormal())
                unheard.fetch_add (1);
        }
    };

    std::thread second (comeAndGo, 40);
    comeAndGo (40);
    second.join();
    stop = true;

    for (auto& poster : posters)
        poster.join();

    EXPECT_EQ (unheard.load(), 0);
}

} // namespace real_time_state_poster_test
