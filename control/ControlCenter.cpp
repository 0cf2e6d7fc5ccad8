#include "control/ControlCenter.h"
#include "control/AliasTranslator.h"

#include "control/ControlCenterImpl.h"
#include "control/RecentControllerCommands.h"
#include "control/ValueControls.h"

#include <thread>

namespace control
{

namespace control_center
{
    std::atomic<ControlCenter*>& instance()
    {
        static std::atomic<ControlCenter*> centre { nullptr };
        return centre;
    }

    // Posts through publish that may still use the centre they found.
    std::atomic<int>& publishing()
    {
        static std::atomic<int> count { 0 };
        return count;
    }

    // The states a StateBatch of this thread holds, or null. A plain pointer, so that every publish,
    // a real-time thread's too, reads it without a thread-local guard or a destructor to register.
    thread_local std::vector<ControlState>* heldStates = nullptr;

    // Kept for its room between batches: a batch allocates nothing once the thread had one as large.
    std::vector<ControlState>& batchStorage()
    {
        thread_local std::vector<ControlState> storage;
        return storage;
    }

    class TakeOverChanged final : public core::Notification<ControlCenter, ControlCenter::TakeOverListener>
    {
    public:
        TakeOverChanged (const ControlAddress& a, const ControlValue& r, const ControlValue& c)
            : address (a), requested (r), current (c) {}

        void apply (ControlCenter*, ControlCenter::TakeOverListener* listener) override
        {
            listener->takeOverChanged (address, requested, current);
        }

    private:
        const ControlAddress& address;
        const ControlValue& requested;
        const ControlValue& current;
    };

    bool isRoutable (int space)
    {
        return space == ControlAddress::applicationSpace || space == ControlAddress::modifierSpace
            || space == ControlAddress::registerSpace || space == ControlAddress::controlSpace;
    }

    bool isWildcardDevice (const ControlAddress& address)
    {
        const auto device = address.getDevice();
        return address.getSpace() == ControlAddress::controlSpace && (device.isUnset() || device.isWildcard());
    }

    /** The catalogue's entry of the address; a command of "the current" or "every" instance is described
        by the first instance's entry. Structure lock held. */
    const OldControlRegistry::Entry* findCatalogued (const OldControlRegistry& catalogue, const ControlAddress& address)
    {
        if (! isWildcardDevice (address))
            return catalogue.findByAddress (address);

        auto key = address;
        key.setDevice (DeviceIndex (1));
        return catalogue.findByAddress (key);
    }
} // namespace control_center

class ControlCenter::StateChanged final : public core::Notification<ControlCenter, StateChangeListener>
{
public:
    explicit StateChanged (const ControlState& s) : state (s) {}
    void apply (ControlCenter* centre, StateChangeListener* listener) override { centre->callStateListener (*listener, state); }

private:
    const ControlState& state;
};

//==============================================================================
ControlCenter::Impl::Impl (ControlCenter& owner)
    : juce::Thread ("ControlCenterImplControlStateOut"),
      handOver ([&owner] (const ControlCommand& command) { owner.dispatchCommand (command, Modifiers::none()); }),
      centre (owner) {}

ControlCenter::Impl::~Impl()
{
    stop();
}

void ControlCenter::Impl::start()
{
    startThread (juce::Thread::Priority::normal);
}

void ControlCenter::Impl::stop()
{
    tester.reset();
    signalThreadShouldExit();
    notify();
    stopThread (-1);

    // JUCE threads are detached: these locks order the thread's last work before what follows.
    const std::lock_guard states (stateLock);
    const juce::ScopedLock listeners (listenerLock);
}

template <typename State>
void ControlCenter::Impl::postState (State&& state)
{
    if (RealTimeStatePoster::isRealTimeThread())
    {
        realTime.post (state);
        return;
    }

    {
        const std::lock_guard sl (stateLock);
        append (std::forward<State> (state));
    }

    wakeIfSleeping();
}

void ControlCenter::Impl::postAll (std::vector<ControlState>& states)
{
    if (RealTimeStatePoster::isRealTimeThread())
    {
        for (const auto& state : states)
            realTime.post (state);
    }
    else
    {
        const std::lock_guard sl (stateLock);

        for (auto& state : states)
            append (std::move (state));
    }

    states.clear();
    wakeIfSleeping();
}

template <typename State>
void ControlCenter::Impl::append (State&& state)
{
    writeQueue->push_back (std::forward<State> (state));

    if (writeQueue->size() >= coalesceAt)
        coalesceWaitingStates();
}

void ControlCenter::Impl::wakeIfSleeping()
{
    // Only a thread gone to sleep is woken: a busy one, or one pausing a millisecond after a batch,
    // takes the whole queue anyway, and a wake per state made a burst cost a lock hand-off and a
    // system call each. A wake that finds the thread busy is kept for its next wait. The flag is read
    // before it is exchanged: the thread sets it before it looks at the queue under the lock this
    // post released, so a plain read sees it, and only a post that finds it set claims the line.
    if (sleeping.load() && sleeping.exchange (false))
        notify();
}

void ControlCenter::Impl::coalesceWaitingStates()
{
    // From the newest back, the first state met of an address is its newest: it stays where it was
    // posted, and the older ones go. The states that stay keep their order.
    PackedAddressIndex newest;
    auto& states = *writeQueue;
    std::vector<bool> stays (states.size());

    for (auto i = states.size(); i-- > 0;)
    {
        const auto key = states[i].address.getPackedKey();
        stays[i] = newest.find (key) < 0;

        if (stays[i])
            newest.insertOrAssign (key, (int) i);
    }

    // Moved into a new vector: a state's assignment keeps its own modifiers and marker.
    std::vector<ControlState> kept;
    kept.reserve ((size_t) newest.size());

    for (size_t i = 0; i < states.size(); ++i)
        if (stays[i])
            kept.push_back (std::move (states[i]));

    states = std::move (kept);

    // With as many addresses waiting as the bound, the next pass comes when as many states again have
    // joined them: each state posted costs a bounded share of a pass.
    coalesceAt = std::max ((size_t) maxWaitingStates, 2 * states.size());
}

void ControlCenter::Impl::run()
{
    while (! threadShouldExit())
    {
        {
            const std::lock_guard sl (stateLock);
            std::swap (readQueue, writeQueue);
            coalesceAt = (size_t) maxWaitingStates;
        }

        const auto hadStates = ! readQueue->empty();
        centre.judgeStates (*readQueue, deliverable);

        centre.notifyStateListeners (*readQueue, deliverable);

        readQueue->clear();

        realTime.drain ([this] (const ControlState& state) { centre.deliver (state); });
        republishWhatTheRealTimePosterRefused();

        if (hadStates)
            wait (1);
        else
            sleepUntilPosted();
    }
}

void ControlCenter::Impl::republishWhatTheRealTimePosterRefused()
{
    const auto refused = realTime.getNumRefused();

    if (refused == refusedSeen)
        return;

    // The poster cannot say which addresses it refused, and the owners hold their current values:
    // every state is published again from the message thread, so none stays stale.
    refusedSeen = refused;
    centre.republishPending.store (true);
    centre.triggerAsyncUpdate();
}

void ControlCenter::Impl::sleepUntilPosted()
{
    // Said before looking at the queue once more: a post either finds the flag or is found here.
    sleeping.store (true);
    bool empty;

    {
        const std::lock_guard sl (stateLock);
        empty = writeQueue->empty();
    }

    if (empty)
        wait (realTimePollMs);

    sleeping.store (false);
}

//==============================================================================
ControlCenter::ControlCenter()
    : impl (std::make_unique<Impl> (*this))
{
    noticeQueue.clear();
    impl->modifiers.addListener (this);
    impl->registers.addListener (this);
    control_center::instance().store (this);

    // Started once the centre is complete: the thread calls back into it.
    impl->start();
}

ControlCenter::~ControlCenter()
{
    auto* self = this;
    control_center::instance().compare_exchange_strong (self, nullptr);

    // A publish that found this centre before it left finishes first; later ones find none.
    while (control_center::publishing().load() > 0)
        std::this_thread::yield();

    cancelPendingUpdate();
    impl->modifiers.removeListener (this);
    impl->registers.removeListener (this);

    // Stopped while `impl` still points at it: the thread calls back into the centre until it ends.
    impl->stop();
    impl.reset();
    RecentControllerCommands::release();
}

ControlCenter* ControlCenter::getInstance() noexcept
{
    return control_center::instance().load();
}

//==============================================================================
void ControlCenter::addControllable (Controllable& controllable)
{
    ControlDescription description;
    controllable.addedToControlCenter = true;
    std::vector<OldControlRegistry::Entry> added;

    for (int i = 0; i < controllable.getNumControls(); ++i)
        if (controllable.getControlDescription (i, description))
            added.push_back ({ description, {}, {} });

    {
        const juce::ScopedWriteLock lock (getStructureLock());
        impl->catalogue.addAll (added);

        for (const auto& entry : added)
            impl->owners.emplace (entry.description.address.getPackedKey(), &controllable);
    }

    for (const auto& entry : added)
    {
        const auto& description = entry.description;

        if (description.address.getSpace() == ControlAddress::applicationSpace)
        {
            juce::ApplicationCommandInfo info ((juce::CommandID) description.address.getApplication().get());
            info.shortName = description.identifier;
            info.description = description.displayName;
            info.categoryName = description.familyName;
            info.flags = description.toCommandFlags();
            impl->commandManager.registerCommand (info);
        }
    }

    // Skins, scripts and remote apps name the new commands by their aliases from now on.
    if (auto* translator = aliasTranslator.load())
        translator->addControllable (controllable);
}

void ControlCenter::registerApplicationCommands (juce::ApplicationCommandTarget& target)
{
    juce::Array<juce::CommandID> commands;
    target.getAllCommands (commands);

    for (auto id : commands)
    {
        juce::ApplicationCommandInfo info (id);
        target.getCommandInfo (id, info);
        impl->commandManager.registerCommand (info);
    }
}

void ControlCenter::setFirstCommandTarget (Controllable* controllable)
{
    impl->firstControllable.store (controllable);
    impl->commandManager.setFirstCommandTarget (controllable);
    rebuildInstanceNames();
}

juce::ApplicationCommandManager& ControlCenter::getApplicationCommandManager()
{
    return impl->commandManager;
}

//==============================================================================
int ControlCenter::getNumControls()
{
    return impl->modifiers.getNumControls() + impl->registers.getNumControls() + impl->catalogue.getNumEntries();
}

bool ControlCenter::getControlDescription (int index, ControlDescription& description)
{
    if (impl->modifiers.getControlDescription (index, description))
        return true;

    index -= impl->modifiers.getNumControls();

    if (impl->registers.getControlDescription (index, description))
        return true;

    index -= impl->registers.getNumControls();

    if (! juce::isPositiveAndBelow (index, impl->catalogue.getNumEntries()))
        return false;

    description = impl->catalogue.getEntry (index).description;
    return true;
}

bool ControlCenter::dispatchCommand (const ControlCommand& command, const Modifiers& modifiers)
{
    const auto& address = command.getAddress();

    // The take-over state, the cached values and the owners' setters belong to the message thread.
    if (DispatchHandOver::isNeededOnThisThread())
    {
        if (! control_center::isRoutable (address.getSpace()))
            return false;

        return impl->handOver.handOver (command);
    }

    switch (address.getSpace())
    {
        case ControlAddress::applicationSpace:
        {
            const auto id = (juce::CommandID) address.getApplication().get();
            juce::ApplicationCommandTarget* target = impl->firstControllable.load();

            if (target == nullptr)
                target = impl->commandManager.getFirstCommandTarget (id);

            return target != nullptr && target->invokeDirectly (id, false);
        }

        case ControlAddress::modifierSpace:
            return impl->modifiers.dispatchCommand (command, modifiers);

        case ControlAddress::registerSpace:
            return impl->registers.dispatchCommand (command, modifiers);

        case ControlAddress::controlSpace:
        {
            auto* first = impl->firstControllable.load();
            return first != nullptr && first->dispatchCommand (command, modifiers);
        }

        default:
            return false;
    }
}

bool ControlCenter::handleCommand (const ControlCommand& command, const Modifiers& modifiers)
{
    return impl->modifiers.handleCommand (command, modifiers);
}

Controllable* ControlCenter::getNextControllable()
{
    return impl->firstControllable.load();
}

bool ControlCenter::describeControl (const ControlAddress& address, ControlDescription& description)
{
    if (impl->modifiers.describeControl (address, description) || impl->registers.describeControl (address, description))
        return true;

    const juce::ScopedReadLock lock (getStructureLock());
    const auto* entry = control_center::findCatalogued (impl->catalogue, address);

    if (entry == nullptr)
        return false;

    description = entry->description;
    description.address = address;
    return true;
}

Controllable* ControlCenter::findValueOwner (const ControlAddress& address, ControlValue& value)
{
    auto* member = impl->firstControllable.load();

    for (int asked = 0; member != nullptr && asked <= maxHops; ++asked)
    {
        if (member->getControlValue (address, value))
            return member;

        if (member == this)
            break;

        member = member->getNextControllable();
    }

    return nullptr;
}

bool ControlCenter::getControlValue (const ControlAddress& address, ControlValue& value)
{
    if (impl->modifiers.getControlValue (address, value) || impl->registers.getControlValue (address, value))
        return true;

    auto* owner = findValueOwner (address, value);
    return owner != nullptr && owner->isEnabled();
}

// The same answer as reading the value: the modifiers and registers know their addresses, and a command
// of the chain is enabled when its owner is.
bool ControlCenter::isEnabled (const ControlAddress& address)
{
    ControlValue value;
    return getControlValue (address, value);
}

int ControlCenter::getControlKind (const ControlAddress& address)
{
    ControlDescription description;
    return describeControl (address, description) ? description.kind : (int) ControlValue::None;
}

//==============================================================================
void ControlCenter::defineModifier (int channel, const juce::String& identifier, const juce::String& displayName, int kind)
{
    impl->modifiers.defineModifier (channel, identifier, displayName, kind);
}

std::vector<ControlAddress> ControlCenter::getModifierAddresses()
{
    std::vector<ControlAddress> addresses;
    ControlDescription description;

    for (int i = 0; i < impl->modifiers.getNumControls(); ++i)
        if (impl->modifiers.getControlDescription (i, description))
            addresses.push_back (description.address);

    return addresses;
}

void ControlCenter::resetModifier (int channel)
{
    const ControlCommand command (ControlAddress (ModifierIndex ((std::uint32_t) juce::jmax (0, channel))),
                                  ControlAction::resetAction());
    impl->modifiers.handleCommand (command, Modifiers::none());
}

void ControlCenter::addModifiersListener (Modifiable* listener)    { impl->modifiers.addListener (listener); }
void ControlCenter::removeModifiersListener (Modifiable* listener) { impl->modifiers.removeListener (listener); }
Modifiers& ControlCenter::getModifiers()                            { return impl->modifiers; }

void ControlCenter::defineRegister (int number, const juce::String& identifier, const juce::String& displayName, int kind)
{
    impl->registers.defineRegister (number, identifier, displayName, kind);
}

//==============================================================================
void ControlCenter::addControllerMapping (core::Ref<ControllerMapping> mapping)
{
    if (mapping.isNull())
        return;

    const auto kind = mapping->getKind();
    const auto found = impl->controllerMappings.find (kind);

    if (found == impl->controllerMappings.end())
        impl->controllerMappings.emplace (kind, std::move (mapping));
    else
        found->second = std::move (mapping);
}

core::Ref<ControllerMapping> ControlCenter::getControllerMapping (int kind, int index)
{
    const auto range = impl->controllerMappings.equal_range (kind);

    for (auto i = range.first; i != range.second; ++i)
        if (index-- == 0)
            return i->second;

    return {};
}

int ControlCenter::getControllerMappingCount (int kind)
{
    return (int) impl->controllerMappings.count (kind);
}

core::Ref<ControllerMapping> ControlCenter::getControllerMappingByPosition (int position)
{
    for (int kind = 0; kind <= 1; ++kind)
    {
        const auto count = getControllerMappingCount (kind);

        if (juce::isPositiveAndBelow (position, count))
            return getControllerMapping (kind, position);

        position -= count;
    }

    return {};
}

void ControlCenter::clearControllerMappings()
{
    impl->controllerMappings.clear();
}

//==============================================================================
void ControlCenter::enableTakeOver()
{
    takeOverBypassed.store (false);
}

bool ControlCenter::isTakeOverEnabled() const
{
    return ! takeOverBypassed.load();
}

void ControlCenter::processTakeOver (const ControlCommand& command, NormalValueControl& control, ControlValue& current)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto& action = command.getAction();
    const auto& address = command.getAddress();
    current.setNormal (control.getNormal());

    auto& track = trackOf (address);
    auto& lastOperand = track.lastOperand;
    auto& stamp = track.stamp;

    if (isTakeOverEnabled() && action.isTakeOver())
    {
        if (! lastOperand.hasValue())
            lastOperand = action.getValue();

        const auto before = current;

        if (action.applyWithState (current, lastOperand, stamp))
            control.setNormal (current.getNormal());
        else if (action.getValue() != before)
            postTakeOverNotice (address, action.getValue());

        lastOperand = action.getValue();
        stamp = action.getStamp();
        return;
    }

    action.apply (current);

    if (action.getType() == ControlAction::setNormalType)
        lastOperand = action.getValue();

    control.setNormal (current.getNormal());
    stamp = 0;
}

ControlCenter::TakeOverTrack& ControlCenter::trackOf (const ControlAddress& address)
{
    const auto key = address.getPackedKey();
    auto position = takeOverPositions.find (key);

    if (position == PackedAddressIndex::notFound)
    {
        position = (int) takeOverTracks.size();
        takeOverTracks.emplace_back();
        takeOverPositions.insertOrAssign (key, position);
    }

    return takeOverTracks[(size_t) position];
}

void ControlCenter::postTakeOverNotice (const ControlAddress& address, const ControlValue& requested)
{
    JUCE_ASSERT_MESSAGE_THREAD
    ControlValue current;

    if (! getControlValue (address, current))
        current = ControlValue();

    {
        const juce::ScopedLock sl (noticeLock);
        TakeOverNotice notice { address, requested, current };
        const auto queued = std::find_if (noticeQueue.begin(), noticeQueue.end(),
                                          [&address] (const TakeOverNotice& n) { return n.address == address; });

        if (queued != noticeQueue.end())
            *queued = std::move (notice);
        else
            noticeQueue.push_back (std::move (notice));
    }

    triggerAsyncUpdate();
}

void ControlCenter::addTakeOverListener (TakeOverListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    takeOverListeners.addListener (listener);
}

void ControlCenter::removeTakeOverListener (TakeOverListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    takeOverListeners.removeListener (listener);
}

void ControlCenter::handleAsyncUpdate()
{
    if (republishPending.exchange (false))
        broadcastAllStates();

    for (;;)
    {
        TakeOverNotice notice;

        {
            const juce::ScopedLock sl (noticeLock);

            if (noticeQueue.empty())
                return;

            notice = std::move (noticeQueue.front());
            noticeQueue.pop_front();
        }

        control_center::TakeOverChanged notification (notice.address, notice.requested, notice.current);
        takeOverListeners.notify (this, notification);

        trackPendingTakeOver (notice);
    }
}

void ControlCenter::trackPendingTakeOver (const TakeOverNotice& notice)
{
    const auto pending = std::find_if (pendingTakeOvers.begin(), pendingTakeOvers.end(),
                                       [&notice] (const auto& p) { return p.first == notice.address; });

    if (notice.requested != notice.current)
    {
        if (pending != pendingTakeOvers.end())
        {
            startTimer (pending->second, 1000);
        }
        else
        {
            const auto id = pendingTakeOvers.empty() ? 0 : pendingTakeOvers.back().second + 1;
            pendingTakeOvers.emplace_back (notice.address, id);
            startTimer (id, 1000);
        }
    }
    else if (pending != pendingTakeOvers.end())
    {
        stopTimer (pending->second);
        pendingTakeOvers.erase (pending);
    }

    std::sort (pendingTakeOvers.begin(), pendingTakeOvers.end(),
               [] (const auto& a, const auto& b) { return a.second < b.second; });
}

void ControlCenter::timerCallback (int timerID)
{
    stopTimer (timerID);

    const auto pending = std::find_if (pendingTakeOvers.begin(), pendingTakeOvers.end(),
                                       [timerID] (const auto& p) { return p.second == timerID; });

    if (pending == pendingTakeOvers.end())
        return;

    const auto address = pending->first;
    pendingTakeOvers.erase (pending);

    ControlValue current;

    if (! getControlValue (address, current))
        current = ControlValue();

    postTakeOverNotice (address, current);
}

//==============================================================================
void ControlCenter::postControlState (const ControlState& state)
{
    impl->post (state);
}

void ControlCenter::postControlState (ControlState&& state)
{
    impl->post (std::move (state));
}

template <typename State>
void ControlCenter::publishState (State&& state)
{
    if (auto* held = control_center::heldStates)
    {
        held->push_back (std::forward<State> (state));
        return;
    }

    control_center::publishing().fetch_add (1);
    const juce::ScopeGuard leave { [] { control_center::publishing().fetch_sub (1); } };

    if (auto* centre = getInstance())
        centre->postControlState (std::forward<State> (state));
}

void ControlCenter::publish (const ControlState& state)
{
    publishState (state);
}

void ControlCenter::publish (ControlState&& state)
{
    publishState (std::move (state));
}

ControlCenter::StateBatch::StateBatch() : outermost (control_center::heldStates == nullptr)
{
    if (outermost)
        control_center::heldStates = &control_center::batchStorage();
}

ControlCenter::StateBatch::~StateBatch()
{
    if (! outermost)
        return;

    auto& states = *std::exchange (control_center::heldStates, nullptr);
    control_center::publishing().fetch_add (1);
    const juce::ScopeGuard leave { [] { control_center::publishing().fetch_sub (1); } };

    if (auto* centre = getInstance())
        centre->impl->postAll (states);

    states.clear();
}

bool ControlCenter::shouldDeliver (const ControlState& state)
{
    const auto& address = state.address;
    const auto space = address.getSpace();

    // The catalogued commands, which nearly every state is of, are judged in place: copying the
    // description's texts for each state cost more than the rest of the check.
    if (space != ControlAddress::modifierSpace && space != ControlAddress::registerSpace)
    {
        const auto* entry = control_center::findCatalogued (impl->catalogue, address);
        return entry != nullptr && entry->description.enabled
            && (entry->description.isOutput() || entry->description.kind == ControlValue::Trigger) && isOwnerEnabled (address);
    }

    ControlDescription description;
    describeControl (address, description);

    if (! description.enabled)
        return false;

    // The modifiers and registers are the centre's own, and answer for their whole space.
    ControlValue value;

    if (impl->modifiers.getControlValue (address, value) || impl->registers.getControlValue (address, value))
        return true;

    return (description.isOutput() || description.kind == ControlValue::Trigger) && isOwnerEnabled (address);
}

bool ControlCenter::isOwnerEnabled (const ControlAddress& address)
{
    const auto owner = impl->owners.find (address.getPackedKey());

    // Not a virtual call: the owner's derived parts may be going away on the message thread meanwhile.
    return owner != impl->owners.end() && owner->second->Controllable::isEnabled();
}

void ControlCenter::forgetControllable (Controllable& controllable)
{
    auto* centre = getInstance();

    if (centre == nullptr)
        return;

    const juce::ScopedWriteLock lock (getStructureLock());
    std::erase_if (centre->impl->owners, [&controllable] (const auto& owner) { return owner.second == &controllable; });
}

void ControlCenter::deliver (const ControlState& state)
{
    {
        const juce::ScopedReadLock lock (getStructureLock());

        if (! shouldDeliver (state))
            return;
    }

    notifyStateListeners (state);
}

void ControlCenter::judgeStates (const std::vector<ControlState>& states, std::vector<bool>& deliverable)
{
    // Taking and leaving the lock for each state cost more than judging it. A state judged here and
    // delivered a moment later is no staler than one judged just before its delivery: either way the
    // listeners hear what was posted, and no owner is called.
    const juce::ScopedReadLock lock (getStructureLock());
    deliverable.clear();

    for (const auto& state : states)
        deliverable.push_back (shouldDeliver (state));
}

void ControlCenter::notifyStateListeners (const ControlState& state)
{
    StateChanged notification (state);
    const juce::ScopedLock sl (impl->listenerLock);
    notify (this, notification);
}

void ControlCenter::notifyStateListeners (const std::vector<ControlState>& states, const std::vector<bool>& deliverable)
{
    // The listener lock is taken once for the batch, as taking it for each state cost more than an empty
    // delivery; it is still let go during every listener call, where others may add and remove listeners.
    const juce::ScopedLock sl (impl->listenerLock);

    for (size_t i = 0; i < states.size() && ! impl->threadShouldExit(); ++i)
    {
        if (deliverable[i])
        {
            StateChanged notification (states[i]);
            notify (this, notification);
        }
    }
}

void ControlCenter::callStateListener (StateChangeListener& listener, const ControlState& state)
{
    impl->runningListener = &listener;

    {
        // A listener that waits for another thread must not hold up that thread's listener changes.
        const juce::ScopedUnlock unlocked (impl->listenerLock);
        listener.stateChanged (state);
    }

    impl->runningListener = nullptr;
    impl->listenerFinished.signal();
}

void ControlCenter::addListener (StateChangeListener* listener, bool atFront)
{
    const juce::ScopedLock sl (impl->listenerLock);
    Notifier::addListener (listener, atFront);
}

void ControlCenter::removeListener (StateChangeListener* listener)
{
    const juce::ScopedLock sl (impl->listenerLock);
    Notifier::removeListener (listener);

    if (juce::Thread::getCurrentThread() == impl.get())
        return;

    // Skipped from now on; a call of it already running must end before it may be destroyed.
    // Each call's end wakes one waiter only: two threads removing listeners at once may take each
    // other's wake-up, so a waiter whose wait has ended passes a wake-up on to the next.
    bool waited = false;

    while (impl->runningListener == listener)
    {
        const juce::ScopedUnlock unlocked (impl->listenerLock);
        impl->listenerFinished.wait (-1);
        waited = true;
    }

    if (waited)
        impl->listenerFinished.signal();
}

void ControlCenter::broadcastAllStates (int refreshTag)
{
    const auto count = impl->catalogue.getNumEntries();

    for (int i = 0; i < count; ++i)
    {
        const auto& description = impl->catalogue.getEntry (i).description;
        ControlValue value;

        if (getPublishedValue (description, value))
        {
            ControlState state (description.address, value);
            state.setRefreshTag (refreshTag);
            postControlState (state);
        }
    }

    postAll (impl->modifiers, refreshTag);
    postAll (impl->registers, refreshTag);
}

bool ControlCenter::getPublishedValue (const ControlDescription& description, ControlValue& value)
{
    return description.isOutput() && getControlValue (description.address, value) && isEnabled (description.address);
}

void ControlCenter::postAll (Controllable& space, int refreshTag)
{
    ControlDescription description;

    for (int i = 0; i < space.getNumControls(); ++i)
    {
        ControlValue value;

        if (space.getControlDescription (i, description) && description.isOutput()
            && space.getControlValue (description.address, value))
        {
            ControlState state (description.address, value);
            state.setRefreshTag (refreshTag);
            postControlState (state);
        }
    }
}

void ControlCenter::modifierChanged (std::uint8_t channel, const ControlValue& value)
{
    postControlState (ControlState (ControlAddress (ModifierIndex (channel)), value));
}

void ControlCenter::registerChanged (std::uint8_t registerNumber, const ControlValue& value)
{
    postControlState (ControlState (ControlAddress (RegisterIndex (registerNumber)), value));
}

//==============================================================================
void ControlCenter::setAliasTranslator (AliasTranslator* translator)
{
    aliasTranslator.store (translator);
}

AliasTranslator* ControlCenter::getAliasTranslator() const
{
    return aliasTranslator.load();
}

void ControlCenter::toggleRandomCommandTester()
{
    if (impl->tester != nullptr)
    {
        impl->tester.reset();
        return;
    }

    if (auto* translator = aliasTranslator.load())
    {
        impl->tester = std::make_unique<MonkeyQuest> (*this, *translator);
        impl->tester->startThread();
    }
}

bool ControlCenter::isRandomCommandTesterRunning() const
{
    return impl->tester != nullptr;
}

} // namespace control
