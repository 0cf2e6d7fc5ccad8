#pragma once

#include "control/ControlCenter.h"
#include "control/DispatchHandOver.h"
#include "control/Modifiers.h"
#include "control/MonkeyQuest.h"
#include "control/OldControlRegistry.h"
#include "control/RealTimeStatePoster.h"
#include "control/Registers.h"

#include <mutex>
#include <unordered_map>

namespace control
{

/** The private part of the control centre: the chain head, the modifiers and registers, the catalogue,
    the command manager, the controller mappings, the double-buffered state queue, the real-time
    poster and the thread "ControlCenterImplControlStateOut" that delivers the queued states. */
class ControlCenter::Impl : public juce::Thread
{
public:
    explicit Impl (ControlCenter& owner);
    ~Impl() override;

    /** Starts and stops the state-out thread; stopping waits for it and drops the states still queued. */
    void start();
    void stop();

    /** Any thread: appends the state under the state lock (a temporary is moved, not copied) and wakes
        the thread if it sleeps; a real-time thread's state goes to the real-time poster instead, which
        the thread looks at every few milliseconds (waking it from there would take a system call).
        When delivery falls behind by maxWaitingStates, the waiting states coalesce (see postControlState). */
    void post (const ControlState& state) { postState (state); }
    void post (ControlState&& state) { postState (std::move (state)); }
    /** As post for each state in order, under one hold of the state lock; the vector is left empty. */
    void postAll (std::vector<ControlState>& states);

    static constexpr int realTimePollMs = 5;

    std::atomic<Controllable*> firstControllable { nullptr };
    Modifiers modifiers;
    Registers registers;
    std::multimap<int, core::Ref<ControllerMapping>> controllerMappings;
    OldControlRegistry catalogue;
    juce::ApplicationCommandManager commandManager;
    std::map<int, std::map<int, juce::String>> instanceNames;
    std::unique_ptr<MonkeyQuest> tester;

    // The owners of the catalogued commands by address, for the delivery checks of the state-out thread.
    // Guarded by the structure lock; an owner leaves when its Controllable base is destroyed.
    std::unordered_multimap<std::uint64_t, Controllable*> owners;   // by packed address

    DispatchHandOver handOver;

    // Guards the state-change listener list: deliveries run on the state-out thread while other threads
    // add and remove listeners. Listeners themselves run without it.
    juce::CriticalSection listenerLock;
    StateChangeListener* runningListener = nullptr;   // under listenerLock
    juce::WaitableEvent listenerFinished;

private:
    ControlCenter& centre;
    // Vectors, swapped whole: each keeps the room of its largest batch, so a steady flow of states
    // allocates nothing (a deque gave back and took again a block every few states).
    std::vector<ControlState> queues[2];
    std::vector<ControlState>* writeQueue = &queues[0];
    std::vector<ControlState>* readQueue = &queues[1];
    std::vector<bool> deliverable;   // the state-out thread's verdicts on readQueue, kept for their capacity
    size_t coalesceAt = (size_t) maxWaitingStates;   // the write queue's size that coalesces it; under stateLock
    // Held for an append or a swap only, and never by the audio thread: a plain mutex, as the
    // priority-inheriting kind cost every post a slow path through the C library.
    std::mutex stateLock;
    std::atomic<bool> sleeping { false };   // the thread waits for posts, not pausing within a batch
    RealTimeStatePoster realTime;
    int refusedSeen = 0;   // the real-time poster's refusals already answered; state-out thread

    template <typename State>
    void postState (State&& state);
    /** stateLock held. */
    template <typename State>
    void append (State&& state);
    void wakeIfSleeping();

    /** Keeps only the newest waiting state of each address. stateLock held. */
    void coalesceWaitingStates();

    /** Has every state published again when the real-time poster refused one since the last look. */
    void republishWhatTheRealTimePosterRefused();
    /** Waits for a post, or for the real-time poster's next look. */
    void sleepUntilPosted();

    void run() override;
};

} // namespace control
