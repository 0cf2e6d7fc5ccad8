#pragma once

#include "base/core/Notifier.h"
#include "control/ControllerMapping.h"
#include "control/Controllable.h"
#include "control/Modifiable.h"
#include "control/PackedAddressIndex.h"
#include "control/RegistersListener.h"
#include "control/StateChangeListener.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace control
{

class AliasTranslator;
class DeviceChoiceList;
class NormalValueControl;

/** The hub of every command of the program, one per process. It routes each command by its address space
    (application commands to JUCE, modifier channels, registers, or the chain of controllable objects),
    keeps the catalogue of every registered command, publishes control states to listeners on its own
    thread "ControlCenterImplControlStateOut", runs take-over notices and answers lookups.
    Message thread unless said otherwise. */
class ControlCenter : public Controllable,
                      private core::Notifier<ControlCenter, StateChangeListener>,
                      public Modifiable,
                      public RegistersListener,
                      private juce::AsyncUpdater,
                      private juce::MultiTimer
{
public:
    /** Told when a controller's requested value has not caught up with a command's current value
        (requested != current) and when it has (requested == current). Message thread. */
    class TakeOverListener
    {
    public:
        virtual void takeOverChanged (const ControlAddress& address, const ControlValue& requested,
                                      const ControlValue& current) = 0;

    protected:
        ~TakeOverListener() = default;
    };

    ControlCenter();
    ~ControlCenter() override;

    /** The centre of the process, or null when none exists. Any thread. */
    static ControlCenter* getInstance() noexcept;

    //==============================================================================
    // Registration
    /** Copies every description of the controllable into the catalogue; application commands also
        become JUCE commands. */
    void addControllable (Controllable& controllable);
    /** Registers every JUCE command of the target with the command manager. */
    void registerApplicationCommands (juce::ApplicationCommandTarget& target);
    /** The head of the dispatch chain and the command manager's first target; rebuilds the instance names. */
    void setFirstCommandTarget (Controllable* controllable);
    juce::ApplicationCommandManager& getApplicationCommandManager();

    //==============================================================================
    // The whole control space as one controllable
    int getNumControls() override;
    bool getControlDescription (int index, ControlDescription& description) override;
    /** Routes the command by its address space; answers whether something handled it. Any thread: dispatch
        runs on the message thread, so a command from another thread (OSC, scripts) is handed over to it, in
        order and with no modifiers, and the answer is then whether it was handed over. */
    bool dispatchCommand (const ControlCommand& command, const Modifiers& modifiers) override;
    bool handleCommand (const ControlCommand& command, const Modifiers& modifiers) override;
    Controllable* getNextControllable() override;
    /** Any thread (the state-out thread asks it). */
    bool describeControl (const ControlAddress& address, ControlDescription& description) override;
    /** Reads the value through the owner's getters. */
    bool getControlValue (const ControlAddress& address, ControlValue& value) override;
    using Controllable::isEnabled;
    /** Whether the address's owner is enabled. */
    bool isEnabled (const ControlAddress& address);
    /** The value kind of the command, -1 when nothing describes it. */
    int getControlKind (const ControlAddress& address);

    //==============================================================================
    // Modifiers and registers
    void defineModifier (int channel, const juce::String& identifier, const juce::String& displayName, int kind);
    std::vector<ControlAddress> getModifierAddresses();
    void resetModifier (int channel);
    void addModifiersListener (Modifiable* listener);
    void removeModifiersListener (Modifiable* listener);
    void defineRegister (int number, const juce::String& identifier, const juce::String& displayName, int kind);
    Modifiers& getModifiers();

    //==============================================================================
    // Controller mappings
    /** Inserts the mapping, or replaces the first registered mapping of its kind. */
    void addControllerMapping (core::Ref<ControllerMapping> mapping);
    core::Ref<ControllerMapping> getControllerMapping (int kind, int index);
    int getControllerMappingCount (int kind);
    /** Counts through the keyboard (0) and then the MIDI (1) mappings. */
    core::Ref<ControllerMapping> getControllerMappingByPosition (int position);
    void clearControllerMappings();

    //==============================================================================
    // Take-over
    /** Switches the take-over rule on; nothing switches it off again. */
    void enableTakeOver();
    bool isTakeOverEnabled() const;
    /** Applies a command to a Normal value control, following the take-over rule when it is on. */
    void processTakeOver (const ControlCommand& command, NormalValueControl& control, ControlValue& cachedValue);
    /** The next take-over action on the address starts a new movement. Message thread. */
    void resetTakeOverStamp (const ControlAddress& address) { trackOf (address).stamp = 0; }
    /** Queues a notice that the controller asked for `requested`. */
    void postTakeOverNotice (const ControlAddress& address, const ControlValue& requested);
    void addTakeOverListener (TakeOverListener* listener);
    void removeTakeOverListener (TakeOverListener* listener);

    //==============================================================================
    // State publishing
    /** Queues the state for delivery to every state-change listener, in posting order. Never blocks for
        longer than one append (and, once per maxWaitingStates posts at most, a pass over what waits);
        states of commands that nothing publishes (neither an output nor a trigger),
        whose owner or description is disabled, or whose owner is gone, are dropped before delivery. Deciding
        that calls no owner: the posted state holds what listeners need. Any thread. On a thread inside
        RealTimeStatePoster::ScopedRealTimeThread (the audio callback) it takes the lock-free way of that
        poster instead: no allocation or lock, repeated states of an address coalesce into the newest, and
        what it refuses (a text state, or an address more than it has room for) makes the centre publish
        every state again from its owner on the message thread. */
    void postControlState (const ControlState& state);
    /** The bound on what waits for delivery: once this many states wait (posting outpaces the listeners),
        only the newest waiting state of each address is kept, where it was posted, and the kept ones
        keep their order. A listener then misses intermediate states, never an address's newest, and the
        memory follows the number of addresses rather than of posts. */
    static constexpr int maxWaitingStates = 1 << 16;
    /** As above; the state is moved into the queue. */
    void postControlState (ControlState&& state);
    /** Posts the state to the centre of the process, if there is one. Unlike posting through
        getInstance, safe while the centre is being destroyed on another thread: the destructor
        waits for a post it let in. On a real-time thread it neither allocates nor locks. Any thread. */
    static void publish (const ControlState& state);
    static void publish (ControlState&& state);

    /** While one lives on a thread, what publish is given there is held, in order, and posted in one go
        when the outermost ends: an owner that republishes a whole table of states takes the queue's
        lock once rather than once per state. Only around work that runs no message loop and waits for
        no delivery, as the states wait for the batch's end. Never on a real-time thread. */
    class StateBatch
    {
    public:
        StateBatch();
        ~StateBatch();

    private:
        const bool outermost;

        JUCE_DECLARE_NON_COPYABLE (StateBatch)
    };
    /** Listeners may be added and removed from any thread while states are delivered, and from inside
        stateChanged, without waiting for other listeners (the notifier's rules apply). A removed listener
        hears nothing more once removeListener returns and, unless it removed itself from its own
        stateChanged, its running call has ended: it may be destroyed. */
    void addListener (StateChangeListener* listener, bool atFront = false);
    void removeListener (StateChangeListener* listener);
    /** Re-publishes every readable output state with the refresh tag. */
    void broadcastAllStates (int refreshTag = 0);
    /** The value a broadcast would publish for the described control: false for one that is not
        an output, is disabled or holds no value. */
    bool getPublishedValue (const ControlDescription& description, ControlValue& value);

    void modifierChanged (std::uint8_t channel, const ControlValue& value) override;
    void registerChanged (std::uint8_t registerNumber, const ControlValue& value) override;

    //==============================================================================
    // Random command tester
    void setAliasTranslator (AliasTranslator* translator);
    AliasTranslator* getAliasTranslator() const;
    /** Starts the tester thread "MonkeyQuest" when none runs, else stops and deletes it. */
    void toggleRandomCommandTester();
    bool isRandomCommandTesterRunning() const;

    //==============================================================================
    // Lookups
    juce::String getControlName (const ControlAddress& address);
    bool isControlAlert (const ControlAddress& address);
    juce::String getControlFamilyName (const ControlAddress& address);
    juce::String getControlPresetText (const ControlAddress& address);
    juce::StringArray getFamilyNames();
    std::vector<int> getDevicesOfFamily (int family);
    std::vector<int> getDevicesOfFamilyName (const juce::String& familyName);
    std::vector<ControlAddress> getAddressesOfFamily (const juce::String& familyName, int device);
    std::vector<ControlAddress> searchControls (int device, const juce::String& presetText);
    /** The devices of the command's family as choices labelled with the family name and their position;
        the address's own device is selected. The mapping layer calls it for an entry that is not a modifier
        mapping and holds exactly one command. Leaves the list unchanged when there are no devices. */
    void getDeviceChoices (const ControlAddress& command, DeviceChoiceList& choices);
    void rebuildInstanceNames();
    juce::String getInstanceName (int family, int device);
    std::vector<ControlAddress> getApplicationCommandsInCategory (const juce::String& category);
    void addCommandItem (juce::PopupMenu& menu, juce::CommandID commandID, const juce::String& name);

private:
    class Impl;
    class StateChanged;
    struct TakeOverNotice
    {
        ControlAddress address;
        ControlValue requested, current;
    };

    std::unique_ptr<Impl> impl;
    std::atomic<bool> takeOverBypassed { true };
    std::atomic<bool> republishPending { false };   // set by the state-out thread, answered on the message thread
    std::deque<TakeOverNotice> noticeQueue;
    std::vector<std::pair<ControlAddress, int>> pendingTakeOvers;
    struct TakeOverTrack
    {
        ControlValue lastOperand;
        int stamp = 0;
    };

    // Looked up for every Normal command dispatched: positions by packed address in a flat index. A deque,
    // as a setter may dispatch further commands while its own track is in use, and adding must not move it.
    std::deque<TakeOverTrack> takeOverTracks;
    PackedAddressIndex takeOverPositions;
    juce::CriticalSection noticeLock;
    core::Notifier<ControlCenter, TakeOverListener> takeOverListeners;
    std::atomic<AliasTranslator*> aliasTranslator { nullptr };

    void handleAsyncUpdate() override;
    void timerCallback (int timerID) override;
    void trackPendingTakeOver (const TakeOverNotice& notice);
    /** The address's track, added when it has none. Message thread. */
    TakeOverTrack& trackOf (const ControlAddress& address);

    template <typename State>
    static void publishState (State&& state);

    /** The first member of the chain that answers getControlValue, or null. */
    Controllable* findValueOwner (const ControlAddress& address, ControlValue& value);
    /** State-out thread: reads the centre's own catalogue, modifiers and registers, and of the owner only
        the enabled flag of its Controllable base. The structure lock is held (read). */
    bool shouldDeliver (const ControlState& state);
    bool isOwnerEnabled (const ControlAddress& address);
    /** State-out thread: judges and delivers one state. */
    void deliver (const ControlState& state);
    /** State-out thread: whether shouldDeliver lets each state of the batch through, judged under one lock. */
    void judgeStates (const std::vector<ControlState>& states, std::vector<bool>& deliverable);
    /** State-out thread: tells every listener of a state already judged. */
    void notifyStateListeners (const ControlState& state);
    /** State-out thread: tells every listener of each state of the batch that was judged deliverable, in
        order, until the thread is asked to stop. */
    void notifyStateListeners (const std::vector<ControlState>& states, const std::vector<bool>& deliverable);
    /** State-out thread, listenerLock held: calls the listener with the lock released. */
    void callStateListener (StateChangeListener& listener, const ControlState& state);
    void postAll (Controllable& space, int refreshTag);

    /** Takes a destroyed controllable out of the owners of the catalogued commands. Message thread. */
    static void forgetControllable (Controllable& controllable);

    friend class Controllable;
    friend class ControlCenterImplAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlCenter)
};

} // namespace control
