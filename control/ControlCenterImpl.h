#pragma once

#include "control/ControlCenter.h"
#include "control/DispatchHandOver.h"
#include "control/Modifiers.h"
#include "control/MonkeyQuest.h"
#include "control/OldControlRegistry.h"
#include "control/Registers.h"

namespace control
{

/** The private part of the control centre: the chain head, the modifiers and registers, the catalogue,
    the command manager, the controller mappings, the double-buffered state queue and the thread
    "ControlCenterImplControlStateOut" that delivers the queued states. */
class ControlCenter::Impl : public juce::Thread
{
public:
    explicit Impl (ControlCenter& owner);
    ~Impl() override;

    /** Starts and stops the state-out thread; stopping waits for it and drops the states still queued. */
    void start();
    void stop();

    /** Any thread: appends a copy under the state lock and wakes the thread. */
    void post (const ControlState& state);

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
    std::multimap<ControlAddress, Controllable*> owners;

    DispatchHandOver handOver;

    // Guards the state-change listener list: deliveries run on the state-out thread while other threads
    // add and remove listeners. Listeners themselves run without it.
    juce::CriticalSection listenerLock;
    StateChangeListener* runningListener = nullptr;   // under listenerLock
    juce::WaitableEvent listenerFinished;

private:
    ControlCenter& centre;
    std::deque<ControlState> queues[2];
    std::deque<ControlState>* writeQueue = &queues[0];
    std::deque<ControlState>* readQueue = &queues[1];
    juce::CriticalSection stateLock;

    void run() override;
};

} // namespace control
