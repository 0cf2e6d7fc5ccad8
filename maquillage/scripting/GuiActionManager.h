#pragma once

#include "base/vice/MessageListener.h"
#include "control/AliasTranslator.h"
#include "control/ControlAction.h"
#include "control/StateChangeListener.h"
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManagerListener.h"
#include "maquillage/layout/ScriptRunner.h"
#include "maquillage/scripting/ScriptRuntime.h"
#include "maquillage/scripting/TimeoutLedger.h"
#include "services/settings/SettingsListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace settings
{
class SettingsManager;
}

namespace maquillage
{

class ChangedStateThread;
class DelayedScripts;
class InternalSettings;
class LayoutManager;
class ScriptDebugServer;
class ScriptInspector;
class SelectionHandlers;

/** Joins the skin, its scripts and the control space. User events on skin elements become element
    scripts and control actions; control states and setting changes reach the handlers that scripts
    registered; and the skin's JavaScript runs on V8 on one script thread owned here.

    Message thread unless a member says otherwise. The handler registries and the delayed scripts
    are changed only on the message thread: calls from other threads (script functions run on the
    script thread) are posted there. The message thread never waits on a script without a bound. */
class GuiActionManager : public juce::KeyListener,
                         public control::StateChangeListener,
                         public settings::SettingsListener,
                         public juce::ComponentListener,
                         public juce::Button::Listener,
                         public juce::Slider::Listener,
                         public juce::TextEditor::Listener,
                         public LayoutComponent::Listener,
                         public vice::MessageListener,
                         public LayoutManagerListener,
                         public ScriptRunner
{
public:
    /** The process-wide manager, made on first use (on the message thread). */
    static GuiActionManager& getInstance();
    static GuiActionManager* getInstanceWithoutCreating() noexcept;
    /** Deletes the manager (at shutdown, or between tests). */
    static void deleteInstance();

    ~GuiActionManager() override;

    //============================================================================================
    // Wiring

    void setLayoutManager (LayoutManager* manager, juce::ApplicationCommandManager* commandManager);
    /** Set before any script runs, so script functions may read it. Any thread. */
    LayoutManager* getLayoutManager() const noexcept { return layoutManager; }

    /** Resolves the pending handlers, replays the pending dispatches in call order, then broadcasts
        states and settings; nothing when the translator is the one already set. */
    void setAliasTranslator (control::AliasTranslator* translator);
    control::AliasTranslator* getAliasTranslator() const noexcept { return aliasTranslator.load(); }

    /** The settings whose changes reach setting handlers; the manager listens to them. */
    void setSettingsManager (settings::SettingsManager* manager);

    /** Every control state and every setting is published again to the handlers. */
    void broadcastStatesAndSettings();

    /** Forgets the skin: delayed scripts, every handler, and the script isolate. */
    void reset();

    //============================================================================================
    // Handler registries. Any thread; applied on the message thread.

    /** The handler hears the command's current state as it is registered, then each new one. */
    void registerCommandHandler (const juce::String& alias, const juce::String& handler);
    void unregisterCommandHandler (const juce::String& alias, const juce::String& handler);
    void registerKeyPressHandler (const juce::String& keyDescription, const juce::String& handler);
    void unregisterKeyPressHandler (const juce::String& keyDescription, const juce::String& handler);
    /** The handler hears the setting's value as it is registered, then each change. */
    void registerSettingHandler (const juce::String& key, const juce::String& handler);
    void unregisterSettingHandler (const juce::String& key, const juce::String& handler);
    /** The handler is called with (URI, first selected index) when the source's selection changes. */
    void registerDatasourceSelectionHandler (const juce::String& uri, const juce::String& handler);
    void unregisterDatasourceSelectionHandler (const juce::String& uri, const juce::String& handler);

    //============================================================================================
    // Control dispatch and readings for scripts. Any thread. Before an alias translator exists the
    // dispatches are kept, in call order, and made when it arrives.

    void dispatchAppControl (const juce::String& address);
    void dispatchIntegerControl (const juce::String& alias, int value);
    void dispatchLogicControl (const juce::String& alias, bool value);
    void dispatchNormalControl (const juce::String& alias, double value);
    void dispatchRealControl (const juce::String& alias, double value);
    void dispatchStringControl (const juce::String& alias, const juce::String& value);
    void dispatchTriggerControl (const juce::String& alias);
    void toggleLogicControl (const juce::String& alias);

    /** The control's current value; 0, false or the empty text without a translator or a value. */
    int getIntegerControlState (const juce::String& alias);
    bool getLogicControlState (const juce::String& alias);
    double getNormalControlState (const juce::String& alias);
    juce::String getStringControlState (const juce::String& alias);

    int getMonitorCount() const noexcept { return displayCount.load(); }

    /** Lays out from the component with that id (or the component), stamped with the current time. */
    void updateLayout (const juce::String& componentId, bool animate);
    void updateLayout (LayoutComponent* component, bool animate);

    //============================================================================================
    // Scripts

    /** The one entry for skin JavaScript. Without a script context: -1, and the text is dropped.
        With a delay: stored, run once after it; answers the timer id. Without wait: queued, 1.
        With wait: run and waited for (with a bound); its result text; 0, or -1 when it did not
        finish in time. Any thread, but only the message thread may wait. */
    int runScript (const juce::String& text, juce::String& result, const juce::String& suffix = {}, int delayMs = 0,
                   bool wait = false);

    /** Queues a call of the handler (script text that evaluates to a function) with the arguments
        as script values: texts are never spliced into source. -1 without a script context. Any thread. */
    int callHandler (const juce::String& handler, const juce::Array<juce::var>& arguments, const juce::String& suffix);

    /** A skin's own script; the first of a load creates the context. */
    void executeSkinScript (const juce::String& text, const juce::String& name);

    void queueScript (const juce::String& text, const juce::String& name);
    bool evaluateScriptAndWait (const juce::String& text, const juce::String& name, juce::String& result);

    /** Forgets a delayed script, and the function it would have called with its closure. Any thread. */
    void cancelDelayedScript (juce::int64 timerId);

    /** Makes a global function of every script context created from now on (the skin API); it
        replaces an earlier one of that name. */
    void addScriptFunction (const juce::String& name, ScriptRuntime::Function function);

    /** A script run right after each new context is created, before any skin script. */
    void addContextScript (const juce::String& name, const juce::String& text);

    /** The longest a script may run before it is terminated, and so the bound of every wait. Any thread. */
    void setScriptTimeLimit (int milliseconds);

    /** Runs the function on the message thread and waits for it; for script functions that need
        the message thread (dialogs). Fails at once, with a developer-log error, while the message
        thread itself waits for a script. The wait is not counted against the script's time
        limit. Script thread. */
    bool callOnMessageThread (const juce::String& what, std::function<void()> function);

    /** As callOnMessageThread, for a question that only reads what the message thread owns (a
        class, a value of the layout): while the message thread waits for a script queued behind
        the asker, it answers from inside that wait rather than refusing. A click's handler that
        asks whether a pane is hidden gets the true answer while the layout runs an element's
        load script. Script thread. */
    bool askOnMessageThread (const juce::String& what, std::function<void()> question);

    /** Runs the function on the message thread without waiting: at once there, elsewhere posted,
        after every change posted before it by any part of the skin engine. Any thread. */
    void postToMessageThread (std::function<void()> function);

    /** Whether the message thread waits for a script right now. Any thread. */
    bool isMessageThreadWaitingForScript() const noexcept { return messageThreadWaiting.load(); }

    /** Waits for a user's answer (the event), the time not counted against the script's limit.
        False when the waiter gave up: the message thread began waiting for a script or the skin's
        scripts were dropped. Script thread. */
    bool waitForAnswer (juce::WaitableEvent& answered);

    /** The runtime, for the script functions' own needs (call stacks, kept functions). Script thread. */
    ScriptRuntime& getScriptRuntime() noexcept { return *runtime; }

    /** The skin's settings store, which scripts read and write; null until the layout manager
        gives it. Any thread. */
    void setInternalSettings (InternalSettings* store) noexcept { internalSettings = store; }
    InternalSettings* getInternalSettings() const noexcept { return internalSettings.load(); }

    /** The identifier of the skin whose scripts run now (empty before a skin with scripts has
        loaded): its values in the store are kept under it. Any thread. */
    juce::String getSkinIdentifier() const;

    //============================================================================================
    // Script debugger: off until switched on

    /** Switches the script debugger on or off, on the script thread: the DevTools protocol on
        127.0.0.1 at the port of the setting "scriptDebuggerPort" (9222 without it; 0 picks a free
        port), logged with the port it got. */
    void enableDebugger (bool on);

    /** The body of the switch. Script thread. */
    void switchDebugAgent (bool on, int port, const juce::String& name);

    static constexpr int defaultDebuggerPort = 9222;
    static constexpr const char* debuggerPortKey = "scriptDebuggerPort";

    // LayoutManagerListener: a fresh script isolate for a load that runs scripts.
    void layoutWillLoad (LayoutManager*, SkinSource*) override;

    // ScriptRunner: the layout's handlers and scripts.
    juce::String callHandler (const juce::String& handler, const juce::var& arguments, const juce::String& label,
                              bool synchronous) override;
    void runScriptAsync (const juce::String& script, const juce::String& label) override;

    /** Hears the element's mouse events, and its size and visibility when it has scripts for them,
        until either dies. */
    void listenTo (LayoutComponent& element);

    //============================================================================================
    // Events (message thread)

    static juce::String escapeScriptString (const juce::String& text);
    /** The text as a one-argument call list: "(" + the text as a string literal + ");". */
    static juce::String quoteScriptArgument (const juce::String& text);

    control::ControlAddress parseControlAddress (const juce::String& text) const;
    bool dispatchSelectedValue (int value, const control::ControlAddress& address);

    /** A slider's value changed: dispatches to its value-changed addresses, runs its script. */
    virtual void sliderChanged (juce::Slider* slider, bool runScript, bool dispatch);

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    void leftMouseUp (LayoutComponent*) override;
    void leftMouseDown (LayoutComponent*) override;
    void rightMouseUp (LayoutComponent*) override;
    void rightMouseDown (LayoutComponent*) override;
    void mouseEntered (LayoutComponent*) override;
    void mouseExited (LayoutComponent*) override;
    void mouseDoubleClicked (LayoutComponent*) override;
    void mouseDragged (LayoutComponent*) override;
    void itemDragEntered (LayoutComponent*) override;
    void itemDragExited (LayoutComponent*) override;

    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    bool keyStateChanged (bool isKeyDown, juce::Component*) override { return isKeyDown; }

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;

    //============================================================================================
    // States and settings

    /** Any thread: off the message thread the state is queued and delivered there in order. */
    void stateChanged (const control::ControlState& state) override;

    /** Delivers every queued state, in arrival order. */
    virtual void processPendingStates();

    void settingChanged (settings::SettingsManager* manager, int id) override;

    // vice::MessageListener
    void handleMessage (const vice::MessageListener::Message& message) override;

private:
    GuiActionManager();

    struct PendingDispatch;
    struct ScriptJob;
    struct ScriptProgress;
    struct QueuedScript;
    struct MergedState;
    struct Registration;

    /** Messages this manager posts to itself. */
    enum MessageKind
    {
        registerCommandMessage = 0,
        unregisterCommandMessage = 1,
        registerKeyMessage,
        unregisterKeyMessage,
        registerSettingMessage,
        unregisterSettingMessage,
        storeDelayedScriptMessage,
        cancelDelayedScriptMessage,
        callFunctionMessage,
        registerSelectionMessage,
        unregisterSelectionMessage
    };

    // Registries
    /** Applies the change on the message thread, or posts it there. */
    void changeRegistry (MessageKind kind, const juce::String& key, const juce::String& handler);
    void applyRegistration (MessageKind kind, const juce::String& key, const juce::String& handler);
    void resolvePendingCommandHandlers();

    // Dispatch
    void dispatchForScript (int queueKind, const juce::String& alias, const juce::var& value);
    void dispatchNow (int queueKind, const juce::String& alias, const juce::var& value);
    void dispatch (const control::ControlAddress& address, const control::ControlAction& action);
    bool readControlValue (const juce::String& alias, control::ControlValue& value);
    /** The value's text; empty when it holds none. */
    static juce::String textOf (const control::ControlValue& value);

    // Scripts
    /** How much longer than the script time limit a waiter waits: queued work ahead of it. */
    static constexpr int waitMarginMs = 5000;
    /** How much longer than the script time limit the message thread may wait for scripts in all
        during one of its tasks (a skin load's conditions and onLoad scripts, say). */
    static constexpr int messageThreadWaitMarginMs = 200;

    /** Adds V8 work to the script thread; with wait, waits for it (bounded): 0 done, -1 not in
        time; 1 when not waited for. */
    int addJob (const juce::String& name, std::function<void()> work, bool wait);
    int waitFor (const std::shared_ptr<ScriptProgress>& progress, const juce::String& name, bool abandonOnTimeout,
                 int limitMs);
    /** The message thread's wait for a script, answering the questions scripts ask meanwhile. */
    bool waitAnsweringQuestions (juce::WaitableEvent& done, int limitMs);
    bool callOnMessageThread (const juce::String& what, std::function<void()> function, bool isQuestion);
    /** Hands a question to the message thread's wait under way, or the next one. Script thread. */
    void askDuringWait (std::function<void()> question);
    void answerQuestionsDuringWait();
    /** What is left of the message thread's waiting time for the task it runs now; the first call
        in a task starts its account. Message thread. */
    int remainingWaitBudget();
    /** Runs the function on the message thread after what was posted before; even from there. */
    void postToMessageThreadLater (std::function<void()> function);
    /** Scripts run in the order queued, many per wake-up of the script thread. */
    void enqueue (QueuedScript script);
    void drainScripts();
    bool hasScriptContext() const noexcept { return contextExists.load(); }
    int queueExecute (const juce::String& text, const juce::String& name, std::unique_ptr<juce::Array<juce::var>> arguments);
    void queueStateHandler (const juce::String& handler, std::shared_ptr<MergedState> state);
    void storeDelayedScript (juce::int64 id, const juce::String& script, int delayMs, int generation);
    void postDelayedScript (juce::int64 id, const juce::String& script, int delayMs, int generation);
    /** A delayed script fell due: it keeps its place among the skin's pending ones until it runs. */
    void queueDueScript (juce::int64 id, const juce::String& script);
    /** Lets the runtime forget the function a dropped delayed script would have called. */
    void forgetKeptFunction (const juce::String& script);
    void createContextNow();
    /** Drops the queued scripts, stops the running one and disposes the isolate, waiting for it:
        with a bound, or until done (at destruction). */
    void disposeIsolateNow (bool boundedWait = true);
    void runElementScript (const juce::String& script, const juce::String& suffix);
    /** Queues the script and waits for it (bounded); false when it did not finish or was stopped. */
    bool runAndWait (const juce::String& text, const juce::String& name, std::shared_ptr<juce::Array<juce::var>> arguments,
                     juce::String& result);
    void stopListeningToElements();
    void log (const juce::String& text, int level);

    // Debugger
    int readDebuggerPort() const;
    void stopDebugAgent();
    void queueDebugMessages();

    // Events
    void runMouseEvent (LayoutComponent* element, const juce::String& script, const juce::String& suffix,
                        const juce::String& addressText, int event);
    void dispatchValueChangedAddresses (LayoutComponent& element);
    static LayoutComponent* layoutParentOf (juce::Component& component);

    // States
    void deliverState (const control::ControlState& state);
    /** Calls a handler just registered with its control's current state: states are published
        when they change, and one published before the skin's scripts registered their handlers
        (they run on their own thread, while the skin's first broadcast travels on others) would
        otherwise stay unknown to them until it changes again. Nothing for a control that holds no
        value. Message thread. */
    void tellCurrentState (const control::ControlAddress& address, const juce::String& handler);
    /** Calls a setting handler with the setting's value, when scripts can take its kind. */
    void tellSetting (settings::SettingsManager& manager, int id, const juce::String& key, const juce::String& handler);
    static juce::Array<juce::var> stateArguments (const juce::String& alias, const control::ControlValue& value, bool& callable);

    /** JUCE 7 tells nobody about display changes: the count is read at construction and before
        each skin load. */
    void displaysChanged();

    std::atomic<control::AliasTranslator*> aliasTranslator { nullptr };
    LayoutManager* layoutManager = nullptr;
    juce::ApplicationCommandManager* commandManager = nullptr;
    settings::SettingsManager* settingsManager = nullptr;

    std::multimap<control::ControlAddress, juce::String> commandHandlers;
    std::multimap<juce::String, juce::String> pendingCommandHandlers;
    std::vector<std::pair<juce::KeyPress, juce::String>> keyPressHandlers;
    std::multimap<juce::String, juce::String> settingHandlers;
    std::unique_ptr<SelectionHandlers> selectionHandlers;
    std::atomic<InternalSettings*> internalSettings { nullptr };
    mutable std::mutex skinIdentifierLock;
    juce::String skinIdentifier;

    std::mutex pendingLock;
    std::deque<PendingDispatch> pendingDispatches;

    std::unique_ptr<DelayedScripts> delayedScripts;
    std::atomic<bool> delayedRefusalReported { false };
    std::atomic<juce::int64> nextTimerId { 0 };
    TimeoutLedger timeouts;
    std::atomic<int> skinGeneration { 0 };

    bool deliveringStates = false;
    /** The message thread's account of script waits in its current task. */
    bool waitBudgetOpen = false;
    bool waitBudgetReported = false;
    double waitBudgetSpentMs = 0;

    /** Per control, the newest state not yet handed to its handlers. Message thread. */
    std::map<control::ControlAddress, std::shared_ptr<MergedState>> mergedStates;
    /** Each address's text, as the layout's index is keyed: states of a few addresses arrive
        thousands of times a second. Message thread. */
    std::map<control::ControlAddress, juce::String> addressTexts;
    const juce::String& addressText (const control::ControlAddress& address);

    std::mutex stateLock;
    std::deque<control::ControlState> pendingStates;
    std::unique_ptr<ChangedStateThread> stateThread;

    std::mutex scriptQueueLock;
    std::deque<QueuedScript> scriptQueue;
    bool drainScheduled = false;

    std::vector<ScriptRuntime::GlobalFunction> scriptFunctions;
    std::vector<std::pair<juce::String, juce::String>> contextScripts;
    std::unique_ptr<ScriptRuntime> runtime;
    std::atomic<bool> contextExists { false };
    std::atomic<bool> messageThreadWaiting { false };
    std::mutex questionsLock;
    std::vector<std::function<void()>> questionsDuringWait;
    /** Off while the manager goes: its scripts' questions are refused then, as everything else. */
    std::atomic<bool> questionsAnswered { true };
    // Made and dropped on the script thread; the inspector outlives the server, which calls it.
    std::unique_ptr<ScriptInspector> inspector;
    std::unique_ptr<ScriptDebugServer> debugServer;
    std::atomic<bool> debugMessagesQueued { false };
    juce::ThreadPool scriptPool { 1 };

    std::atomic<int> displayCount { 0 };
    std::vector<juce::WeakReference<LayoutComponent>> listenedElements;

    JUCE_DECLARE_NON_COPYABLE (GuiActionManager)
};

} // namespace maquillage
