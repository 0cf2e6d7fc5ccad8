// Dispatch down a chain of controllables, posting a state (from the message, a worker and a real-time
// thread), and parsing an address.
#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "control/Modifiers.h"
#include "control/PackedAddressIndex.h"
#include "control/RealTimeStatePoster.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <thread>

namespace control_bench
{

using namespace control;

class Knob : public Controlled
{
public:
    Knob (int device, Controllable* next) : Controlled (next)
    {
        setFamily (FamilyIndex (2), DeviceIndex ((std::uint32_t) device), "Knob");
        value = addControl (core::Owned<Control> (new IntegerMethodValueControl<Knob> (this, &Knob::set, &Knob::get)),
                            ControlIndex (1), "Value", "Value", ioInOut);
    }

    void set (int v) { current = v; }
    int get() { return current; }

    ControlAddress value;
    int current = 0;
};

struct Counter : public StateChangeListener
{
    void stateChanged (const ControlState&) override { ++count; }
    std::atomic<long> count { 0 };
};

void dispatchAlongChain (benchmark::State& state)
{
    ControlCenter centre;
    std::vector<std::unique_ptr<Knob>> knobs;
    Controllable* next = nullptr;

    for (int i = (int) state.range (0); i > 0; --i)
    {
        knobs.push_back (std::make_unique<Knob> (i, next));
        next = knobs.back().get();
        centre.addControllable (*knobs.back());
    }

    centre.setFirstCommandTarget (knobs.back().get());
    const ControlCommand command (knobs.front()->value, ControlAction::incrementAction());
    const Modifiers none;

    for (auto _ : state)
        benchmark::DoNotOptimize (centre.dispatchCommand (command, none));
}

/** Posts batches of states from this thread or a worker, as the message thread and the audio,
    render and network threads do. Each iteration times one whole batch; between batches the
    state-out thread is let catch up (untimed), so the queue never grows beyond one batch. */
void postBatches (benchmark::State& state, bool fromWorkerThread)
{
    ControlCenter centre;
    Counter counter;
    centre.addListener (&counter);
    const ControlState posted (ControlAddress (RegisterIndex (1)), ControlValue::integer (1));
    constexpr int batch = 1000;
    long expected = 0;

    const auto postOneBatch = [&]
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i)
            centre.postControlState (posted);
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    };

    for (auto _ : state)
    {
        double elapsed = 0.0;
        if (fromWorkerThread)
            std::thread ([&] { elapsed = postOneBatch(); }).join();
        else
            elapsed = postOneBatch();

        state.SetIterationTime (elapsed);
        expected += batch;
        while (counter.count.load() < expected)
            std::this_thread::yield();
    }

    state.SetItemsProcessed (state.iterations() * batch);
    centre.removeListener (&counter);
}

void postState (benchmark::State& state) { postBatches (state, false); }
void postStateFromWorkerThread (benchmark::State& state) { postBatches (state, true); }

/** The highest value delivered: each address's values rise, so the last one posted is the highest. */
struct Newest : public StateChangeListener
{
    void stateChanged (const ControlState& s) override { value.store (std::max (value.load(), s.value.getInteger())); }
    std::atomic<int> value { -1 };
};

/** Posts batches as an audio callback does, on a thread marked real time: the lock-free way, where
    the states of one address coalesce. Nothing waits between batches, as the waiting states cannot
    outgrow one per address; the newest is waited for at the end. Arg: addresses posted in turn. */
void postStateFromRealTimeThread (benchmark::State& state)
{
    ControlCenter centre;
    Newest newest;
    centre.addListener (&newest);
    const auto addresses = (int) state.range (0);
    constexpr int batch = 1000;
    int posted = 0;

    {
        const RealTimeStatePoster::ScopedRealTimeThread realTime;

        for (auto _ : state)
            for (int i = 0; i < batch; ++i, ++posted)
                centre.postControlState (ControlState (ControlAddress (RegisterIndex ((std::uint32_t) (1 + posted % addresses))),
                                                       ControlValue::integer (posted)));
    }

    state.SetItemsProcessed (state.iterations() * batch);
    while (newest.value.load() < posted - 1)
        std::this_thread::yield();
    centre.removeListener (&newest);
}

// The written form, as skins, mappings and remotes send it; then the same address with spaces,
// which only the token parser reads.
void parseAddress (benchmark::State& state)
{
    const juce::String text (state.range (0) == 0 ? "@ctl[0x5][0x2][][0x1f]" : "@ctl [0x5] [0x2] [] [0x1f]");
    ControlAddress address;

    for (auto _ : state)
        benchmark::DoNotOptimize (address.parse (text));
}

/** Finds every command of a session-shaped catalogue in the index: 64 pads of 130 numbered commands in
    eight families, as the state-out thread looks up each state it delivers. */
void findInSessionCatalogue (benchmark::State& state)
{
    std::vector<std::uint64_t> keys;

    for (std::uint32_t family = 6; family < 14; ++family)
        for (std::uint32_t device = 1; device <= 8; ++device)
            for (std::uint32_t command = 1; command <= 130; ++command)
                keys.push_back (ControlAddress (FamilyIndex (family), DeviceIndex (device), ControlIndex (command)).getPackedKey());

    PackedAddressIndex index;

    for (size_t i = 0; i < keys.size(); ++i)
        index.insertOrAssign (keys[i], (int) i);

    for (auto _ : state)
        for (const auto key : keys)
            benchmark::DoNotOptimize (index.find (key));

    state.SetItemsProcessed (state.iterations() * (std::int64_t) keys.size());
}

BENCHMARK (dispatchAlongChain)->Arg (1)->Arg (10)->Arg (100);
BENCHMARK (postState)->UseManualTime();
BENCHMARK (postStateFromWorkerThread)->UseManualTime();
BENCHMARK (postStateFromRealTimeThread)->Arg (1)->Arg (8);
BENCHMARK (parseAddress)->Arg (0)->Arg (1);
BENCHMARK (findInSessionCatalogue);

} // namespace control_bench

