#include "maquillage/scripting/GuiActionManager.h"

#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/Modifiers.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/ChangedStateThread.h"
#include "maquillage/scripting/DelayedScripts.h"
#include "maquillage/scripting/ScriptDebugServer.h"
#include "maquillage/scripting/ScriptInspector.h"
#include "maquillage/scripting/SelectionHandlers.h"
#include "maquillage/scripting/SkinScriptFunctions.h"
#include "services/settings/SettingsManager.h"

#include <algorithm>

namespace maquillage
{

namespace gui_action_manager
{

GuiActionManager* instance = nullptr;

/** A handler change carried to the message thread; the texts go with the message. */
struct RegistrationMessage : public vice::MessageListener::Message
{
    RegistrationMessage (int kind, const juce::String& k, const juce::String& h) : key (k), handler (h)
    {
        intParameter1 = kind;
    }

    juce::String key, handler;
};

/** A function run on the message thread for the script thread, unless the caller gave up. */
class FunctionMessage : public vice::MessageListener::Message
{
public:
    FunctionMessage (int kind, std::function<void()> f) : function (std::move (f))
    {
        intParameter1 = kind;
    }

    void run() const
    {
        if (! abandoned.exchange (true))
        {
            function();
            ran = true;
        }
    }

    /** False when the function has already begun: the caller must wait for its end. */
    bool abandon() const { return ! abandoned.exchange (true); }
    bool hasRun() const { return ran.load(); }

private:
    std::function<void()> function;
    mutable std::atomic<bool> abandoned { false }, ran { false };
};

/** The kinds of dispatch kept before an alias translator exists. */
enum DispatchKind
{
    logicDispatch,
    stringDispatch,
    integerDispatch,
    realDispatch,
    triggerDispatch,
    normalDispatch,
    applicationDispatch
};

juce::KeyPress keyPressFrom (const juce::String& description)
{
    return juce::KeyPress::createFromDescription (description);
}

template <typename Map, typename Key>
void eraseEntries (Map& map, const Key& key, const juce::String& handler)
{
    auto [first, last] = map.equal_range (key);

    while (first != last)
        first = first->second == handler ? map.erase (first) : std::next (first);
}

/** A script's clock stops while it waits for the message thread or for a person: the limit is
    there to stop a script stuck in a loop of its own, and a message thread held up for a few
    seconds on a loaded machine must not stop a click's handler halfway, losing the click. */
struct ScopedTimeLimitPause
{
    explicit ScopedTimeLimitPause (ScriptRuntime& r) : runtime (r) { runtime.pauseTimeLimit (true); }
    ~ScopedTimeLimitPause() { runtime.pauseTimeLimit (false); }

    ScriptRuntime& runtime;
    JUCE_DECLARE_NON_COPYABLE (ScopedTimeLimitPause)
};

} // namespace gui_action_manager

using namespace gui_action_manager;

struct GuiActionManager::PendingDispatch
{
    int kind;
    juce::String alias;
    juce::var value;
};

//==================================================================================================
GuiActionManager& GuiActionManager::getInstance()
{
    if (instance == nullptr)
        new GuiActionManager();

    return *instance;
}

GuiActionManager* GuiActionManager::getInstanceWithoutCreating() noexcept
{
    return instance;
}

void GuiActionManager::deleteInstance()
{
    delete instance;
}

GuiActionManager::GuiActionManager()
    : LayoutManagerListener (true),
      selectionHandlers (std::make_unique<SelectionHandlers> ([this] (auto& handler, auto& uri, int index) {
          callHandler (handler, { uri, index }, "datasourceSelectionChanged");
      })),
      delayedScripts (std::make_unique<DelayedScripts> ([this] (juce::int64 id, const juce::String& script) { queueDueScript (id, script); })),
      runtime (std::make_unique<ScriptRuntime> ([] (const juce::String& text, int level) {
          DeveloperConsole::getInstance().log (text, level);
      }))
{
    instance = this;
    addSkinScriptFunctions (*this);

    if (auto* centre = control::ControlCenter::getInstance())
        centre->addListener (this);

    displaysChanged();
}

GuiActionManager::~GuiActionManager()
{
    if (instance == this)
        instance = nullptr;

    stopListeningToElements();

    setSettingsManager (nullptr);

    if (auto* centre = control::ControlCenter::getInstance())
        centre->removeListener (this);

    delayedScripts->clear();
    timeouts.forgetAll();
    addJob ("EnableDebuggerJob", [this] { stopDebugAgent(); }, false);

    // The isolate is disposed on the thread that entered it. Everything queued ahead is dropped
    // or stopped by the watchdog, and script functions give up calling the message thread, so
    // this wait ends.
    questionsAnswered = false;
    messageThreadWaiting = true;
    disposeIsolateNow (false);

    {
        std::lock_guard<std::mutex> guard (stateLock);
        pendingStates.clear();
    }

    stateThread.reset();
}

//==================================================================================================
void GuiActionManager::setLayoutManager (LayoutManager* manager, juce::ApplicationCommandManager* newCommandManager)
{
    layoutManager = manager;
    commandManager = newCommandManager;
}

void GuiActionManager::listenTo (LayoutComponent& element)
{
    // Dead elements are dropped whenever the list has doubled, so it stays as long as the tree.
    if (listenedElements.size() >= 64 && juce::isPowerOfTwo (listenedElements.size()))
        listenedElements.erase (std::remove_if (listenedElements.begin(), listenedElements.end(),
                                                [] (auto& e) { return e.get() == nullptr; }),
                                listenedElements.end());

    element.addListener (this);

    if (element.onResized.isNotEmpty() || element.onVisibilityChanged.isNotEmpty())
        element.addComponentListener (this);

    listenedElements.emplace_back (&element);
}

void GuiActionManager::stopListeningToElements()
{
    for (auto& weak : listenedElements)
    {
        if (auto* element = weak.get())
        {
            element->removeListener (this);
            element->removeComponentListener (this);
        }
    }

    listenedElements.clear();

    if (auto* manager = LayoutManager::getInstanceWithoutCreating(); manager != nullptr && manager->getScriptRunner() == this)
        manager->setScriptRunner (nullptr);
}

void GuiActionManager::setSettingsManager (settings::SettingsManager* manager)
{
    if (settingsManager != nullptr)
        settingsManager->removeListener (this);

    settingsManager = manager;

    if (settingsManager != nullptr)
        settingsManager->addListener (this);
}

void GuiActionManager::setAliasTranslator (control::AliasTranslator* translator)
{
    std::deque<PendingDispatch> replay;
    {
        std::lock_guard<std::mutex> guard (pendingLock);

        if (translator == aliasTranslator.load())
            return;

        aliasTranslator = translator;
        replay.swap (pendingDispatches);
    }

    resolvePendingCommandHandlers();

    for (auto& d : replay)
        dispatchNow (d.kind, d.alias, d.value);

    broadcastStatesAndSettings();
}

void GuiActionManager::broadcastStatesAndSettings()
{
    if (auto* centre = control::ControlCenter::getInstance())
        centre->broadcastAllStates();

    if (settingsManager != nullptr)
        settingsManager->visitSettings (*this);
}

void GuiActionManager::reset()
{
    delayedScripts->clear();
    timeouts.forgetAll();
    delayedRefusalReported = false;
    keyPressHandlers.clear();
    commandHandlers.clear();
    pendingCommandHandlers.clear();
    settingHandlers.clear();
    selectionHandlers->clear();
    mergedStates.clear();
    disposeIsolateNow();
}

void GuiActionManager::displaysChanged()
{
    displayCount = juce::Desktop::getInstance().getDisplays().displays.size();
}

void GuiActionManager::log (const juce::String& text, int level)
{
    DeveloperConsole::getInstance().log (text, level);
}

//==================================================================================================
// Registries

void GuiActionManager::registerCommandHandler (const juce::String& alias, const juce::String& handler)
{
    changeRegistry (registerCommandMessage, alias, handler);
}

void GuiActionManager::unregisterCommandHandler (const juce::String& alias, const juce::String& handler)
{
    changeRegistry (unregisterCommandMessage, alias, handler);
}

void GuiActionManager::registerKeyPressHandler (const juce::String& description, const juce::String& handler)
{
    changeRegistry (registerKeyMessage, description, handler);
}

void GuiActionManager::unregisterKeyPressHandler (const juce::String& description, const juce::String& handler)
{
    changeRegistry (unregisterKeyMessage, description, handler);
}

void GuiActionManager::registerSettingHandler (const juce::String& key, const juce::String& handler)
{
    changeRegistry (registerSettingMessage, key, handler);
}

void GuiActionManager::unregisterSettingHandler (const juce::String& key, const juce::String& handler)
{
    changeRegistry (unregisterSettingMessage, key, handler);
}

void GuiActionManager::registerDatasourceSelectionHandler (const juce::String& uri, const juce::String& handler)
{
    changeRegistry (registerSelectionMessage, uri, handler);
}

void GuiActionManager::unregisterDatasourceSelectionHandler (const juce::String& uri, const juce::String& handler)
{
    changeRegistry (unregisterSelectionMessage, uri, handler);
}


void GuiActionManager::changeRegistry (MessageKind kind, const juce::String& key, const juce::String& handler)
{
    // Command handlers are walked while a state is delivered: changes wait for its end.
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    const auto isCommandHandler = kind == registerCommandMessage || kind == unregisterCommandMessage;

    if (onMessageThread && ! (isCommandHandler && deliveringStates))
        applyRegistration (kind, key, handler);
    else
        postMessage (this, new RegistrationMessage (kind, key, handler));
}

void GuiActionManager::applyRegistration (MessageKind kind, const juce::String& key, const juce::String& handler)
{
    auto* translator = aliasTranslator.load();

    switch (kind)
    {
        case registerCommandMessage:
            if (translator == nullptr)
            {
                pendingCommandHandlers.emplace (key, handler);
                break;
            }
            {
                control::ControlAddress address;
                translator->findAddress (key, address);
                commandHandlers.emplace (address, handler);
                tellCurrentState (address, handler);
            }
            break;

        case unregisterCommandMessage:
            if (translator != nullptr)
            {
                control::ControlAddress address;
                translator->findAddress (key, address);
                eraseEntries (commandHandlers, address, handler);
            }
            break;

        case registerKeyMessage:
            if (const auto pressed = keyPressFrom (key); pressed.getKeyCode() != 0)
                keyPressHandlers.emplace_back (pressed, handler);
            break;

        case unregisterKeyMessage:
            if (const auto pressed = keyPressFrom (key); pressed.isValid())
                keyPressHandlers.erase (std::remove_if (keyPressHandlers.begin(), keyPressHandlers.end(), [&] (auto& entry) {
                    return entry.first == pressed && entry.first.getTextCharacter() == pressed.getTextCharacter()
                           && entry.second == handler;
                }), keyPressHandlers.end());
            break;

        case registerSettingMessage:
            settingHandlers.emplace (key, handler);
            // As for a command handler: the setting's value now, then each change.
            if (settingsManager != nullptr)
                if (const auto id = settingsManager->getIdForKey (key); settingsManager->hasSetting (id))
                    tellSetting (*settingsManager, id, key, handler);
            break;

        case unregisterSettingMessage:
            eraseEntries (settingHandlers, key, handler);
            break;

        case registerSelectionMessage:
            selectionHandlers->add (key, handler);
            break;

        case unregisterSelectionMessage:
            selectionHandlers->remove (key, handler);
            break;

        case storeDelayedScriptMessage:
        case cancelDelayedScriptMessage:
        case callFunctionMessage:
            break;
    }
}

void GuiActionManager::resolvePendingCommandHandlers()
{
    auto* translator = aliasTranslator.load();

    for (auto i = pendingCommandHandlers.begin(); i != pendingCommandHandlers.end();)
    {
        control::ControlAddress address;

        if (translator->findAddress (i->first, address))
        {
            commandHandlers.emplace (address, i->second);
            i = pendingCommandHandlers.erase (i);
        }
        else
        {
            ++i;
        }
    }
}

//==================================================================================================
// Dispatch for scripts

void GuiActionManager::dispatchAppControl (const juce::String& address)
{
    dispatchForScript (applicationDispatch, address, {});
}

void GuiActionManager::dispatchIntegerControl (const juce::String& alias, int value)
{
    dispatchForScript (integerDispatch, alias, value);
}

void GuiActionManager::dispatchLogicControl (const juce::String& alias, bool value)
{
    dispatchForScript (logicDispatch, alias, value);
}

void GuiActionManager::dispatchNormalControl (const juce::String& alias, double value)
{
    dispatchForScript (normalDispatch, alias, value);
}

void GuiActionManager::dispatchRealControl (const juce::String& alias, double value)
{
    dispatchForScript (realDispatch, alias, value);
}

void GuiActionManager::dispatchStringControl (const juce::String& alias, const juce::String& value)
{
    dispatchForScript (stringDispatch, alias, value);
}

void GuiActionManager::dispatchTriggerControl (const juce::String& alias)
{
    dispatchForScript (triggerDispatch, alias, {});
}


void GuiActionManager::toggleLogicControl (const juce::String& alias)
{
    if (auto* translator = aliasTranslator.load())
    {
        control::ControlAddress address;
        translator->findAddress (alias, address);
        dispatch (address, control::ControlAction::toggleAction());
    }
}

void GuiActionManager::dispatchForScript (int kind, const juce::String& alias, const juce::var& value)
{
    {
        std::lock_guard<std::mutex> guard (pendingLock);

        if (aliasTranslator.load() == nullptr)
        {
            pendingDispatches.push_back ({ kind, alias, value });
            return;
        }
    }

    dispatchNow (kind, alias, value);
}

void GuiActionManager::dispatchNow (int kind, const juce::String& alias, const juce::var& value)
{
    using control::ControlAction;
    using control::ControlValue;

    control::ControlAddress address;

    if (auto* translator = aliasTranslator.load())
        translator->findAddress (alias, address);

    auto set = [&] (int type, const ControlValue& v) { dispatch (address, ControlAction (type, v)); };

    switch (kind)
    {
        case applicationDispatch:
        {
            control::ControlAddress parsed;

            if (parsed.parse (alias))
                address = parsed;

            dispatch (address, ControlAction::triggerAction());
            break;
        }
        case logicDispatch:   set (ControlAction::setLogicType, ControlValue::logic ((bool) value)); break;
        case stringDispatch:  set (ControlAction::setStringType, ControlValue::string (value.toString())); break;
        case integerDispatch: set (ControlAction::setIntegerType, ControlValue::integer ((int) value)); break;
        case realDispatch:    set (ControlAction::setRealType, ControlValue::real ((double) value)); break;
        case normalDispatch:  set (ControlAction::setNormalType, ControlValue::normal ((double) value)); break;
        case triggerDispatch: dispatch (address, ControlAction::triggerAction()); break;
        default: break;
    }
}

void GuiActionManager::dispatch (const control::ControlAddress& address, const control::ControlAction& action)
{
    if (auto* centre = control::ControlCenter::getInstance())
    {
        const control::Modifiers none;
        centre->dispatchCommand (control::ControlCommand (address, action), none);
    }
}

//==================================================================================================
// Readings for scripts

bool GuiActionManager::readControlValue (const juce::String& alias, control::ControlValue& value)
{
    auto* translator = aliasTranslator.load();
    auto* centre = control::ControlCenter::getInstance();

    if (translator == nullptr || centre == nullptr)
        return false;

    control::ControlAddress address;

    if (! translator->findAddress (alias, address))
        return false;

    // The control centre reads values through their owners' getters, on the message thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
        return centre->getControlValue (address, value);

    auto found = false;
    callOnMessageThread ("reading a control state", [&] { found = centre->getControlValue (address, value); });
    return found;
}

int GuiActionManager::getIntegerControlState (const juce::String& alias)
{
    control::ControlValue value;
    return readControlValue (alias, value) ? value.getInteger() : 0;
}

bool GuiActionManager::getLogicControlState (const juce::String& alias)
{
    control::ControlValue value;
    return readControlValue (alias, value) && value.getLogic();
}

double GuiActionManager::getNormalControlState (const juce::String& alias)
{
    control::ControlValue value;
    return readControlValue (alias, value) ? value.getNormal() : 0.0;
}

juce::String GuiActionManager::getStringControlState (const juce::String& alias)
{
    control::ControlValue value;
    return readControlValue (alias, value) ? textOf (value) : juce::String();
}

juce::String GuiActionManager::textOf (const control::ControlValue& value)
{
    return value.getString() != nullptr ? *value.getString() : juce::String();
}

//==================================================================================================
// Layout

void GuiActionManager::updateLayout (const juce::String& componentId, bool animate)
{
    if (layoutManager != nullptr)
        if (auto* component = layoutManager->findComponent (componentId))
            updateLayout (component, animate);
}

void GuiActionManager::updateLayout (LayoutComponent* component, bool animate)
{
    if (layoutManager != nullptr)
        layoutManager->updateLayout (component, animate, false, false, (int) juce::Time::getMillisecondCounter());
}

//==================================================================================================
void GuiActionManager::handleMessage (const vice::MessageListener::Message& message)
{
    const auto kind = message.intParameter1;

    if (kind == callFunctionMessage)
    {
        static_cast<const FunctionMessage&> (message).run();
        return;
    }

    auto& texts = static_cast<const RegistrationMessage&> (message);

    if (kind == storeDelayedScriptMessage)
        storeDelayedScript (texts.key.getLargeIntValue(), texts.handler, message.intParameter2, message.intParameter3);
    else if (kind == cancelDelayedScriptMessage)
        cancelDelayedScript (texts.key.getLargeIntValue());
    else
        changeRegistry ((MessageKind) kind, texts.key, texts.handler);
}

void GuiActionManager::postDelayedScript (juce::int64 id, const juce::String& script, int delayMs, int generation)
{
    auto* message = new RegistrationMessage (storeDelayedScriptMessage, juce::String (id), script);
    message->intParameter2 = delayMs;
    message->intParameter3 = generation;
    postMessage (this, message);
}

void GuiActionManager::cancelDelayedScript (juce::int64 timerId)
{
    // At once, for a timeout already due and queued; on the message thread, for one still waiting.
    timeouts.clear (timerId);

    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        postMessage (this, new RegistrationMessage (cancelDelayedScriptMessage, juce::String (timerId), {}));
        return;
    }

    const auto cancelled = delayedScripts->cancel (timerId);

    if (cancelled.isNotEmpty())
        timeouts.forget (timerId);

    forgetKeptFunction (cancelled);
}

void GuiActionManager::postToMessageThread (std::function<void()> function)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        function();
    else
        postToMessageThreadLater (std::move (function));
}

void GuiActionManager::postToMessageThreadLater (std::function<void()> function)
{
    postMessage (this, new FunctionMessage (callFunctionMessage, std::move (function)));
}

bool GuiActionManager::callOnMessageThread (const juce::String& what, std::function<void()> function)
{
    return callOnMessageThread (what, std::move (function), false);
}

bool GuiActionManager::askOnMessageThread (const juce::String& what, std::function<void()> question)
{
    return callOnMessageThread (what, std::move (question), true);
}

bool GuiActionManager::callOnMessageThread (const juce::String& what, std::function<void()> function, bool isQuestion)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        function();
        return true;
    }

    juce::ReferenceCountedObjectPtr<FunctionMessage> message = new FunctionMessage (callFunctionMessage, std::move (function));
    const auto done = std::make_shared<juce::WaitableEvent>();
    message->setCompletionEvent (done);
    postMessage (this, message.get());

    const ScopedTimeLimitPause notScriptTime (*runtime);
    auto handedToTheWait = false;
    while (! done->wait (20))
    {
        if (! messageThreadWaiting.load())
            continue;

        // The message thread waits for a script queued behind this one: a question is answered
        // from inside that wait (it runs once, there or from the queue, whichever comes first).
        if (isQuestion && questionsAnswered.load())
        {
            if (! std::exchange (handedToTheWait, true))
                askDuringWait ([message, done] { message->run(); done->signal(); });
            continue;
        }

        // Anything else cannot run inside that wait: fail fast. A function already running (a
        // nested loop under the wait) may write to the caller's locals: it is waited for, which
        // the message thread's own bounded wait ends.
        if (message->abandon())
        {
            log (what + " was refused: the program is waiting for this script to finish", DeveloperConsole::error);
            return false;
        }
    }

    return message->hasRun();
}

void GuiActionManager::askDuringWait (std::function<void()> question)
{
    std::lock_guard<std::mutex> guard (questionsLock);
    questionsDuringWait.push_back (std::move (question));
}

void GuiActionManager::answerQuestionsDuringWait()
{
    std::vector<std::function<void()>> questions;
    {
        std::lock_guard<std::mutex> guard (questionsLock);
        questions.swap (questionsDuringWait);
    }

    for (auto& question : questions)
        question();
}

bool GuiActionManager::waitForAnswer (juce::WaitableEvent& answered)
{
    auto gaveUp = false;
    {
        const ScopedTimeLimitPause notScriptTime (*runtime);
        while (! answered.wait (20))
            if (messageThreadWaiting.load() || ! contextExists.load())
            {
                gaveUp = true;
                break;
            }
    }

    // A dropped skin's script must not go on: it would register handlers with the next skin.
    if (! contextExists.load())
        runtime->terminateRunningScript();

    return ! gaveUp;
}

} // namespace maquillage
