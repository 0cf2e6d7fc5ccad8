#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/GuiActionManagerMergedState.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/DelayedScripts.h"
#include "maquillage/scripting/ScriptFunctionTable.h"
#include "maquillage/scripting/SkinSource.h"

namespace maquillage
{

/** How far a piece of script-thread work got. Whoever waits for it shares it, so a waiter that
    gives up leaves nothing dangling: abandoned work that has not started never runs. */
struct GuiActionManager::ScriptProgress
{
    juce::WaitableEvent done { true };
    std::atomic<bool> abandoned { false };
    std::atomic<bool> started { false };

    /** Runs the work unless abandoned, then signals. Script thread. */
    void run (const std::function<void()>& work)
    {
        if (! abandoned.load())
        {
            started = true;
            work();
        }

        done.signal();
    }
};

/** One piece of V8 work for the script thread. */
struct GuiActionManager::ScriptJob : public juce::ThreadPoolJob
{
    ScriptJob (const juce::String& name, std::function<void()> w, std::shared_ptr<ScriptProgress> p)
        : juce::ThreadPoolJob (name), work (std::move (w)), progress (std::move (p))
    {
    }

    JobStatus runJob() override
    {
        progress->run (work);
        return jobHasFinished;
    }

    std::function<void()> work;
    std::shared_ptr<ScriptProgress> progress;
};

/** A script waiting in the queue; waited-for scripts carry their progress and take their result. */
struct GuiActionManager::QueuedScript
{
    juce::String text, name;
    std::shared_ptr<juce::Array<juce::var>> arguments;
    int generation = 0;
    std::shared_ptr<ScriptProgress> progress;
    std::shared_ptr<juce::String> output;
    std::shared_ptr<ScriptRuntime::Outcome> outcome;
    /** For a control state's handler: the arguments are the newest state's when it runs. */
    std::shared_ptr<MergedState> state;
    /** A delayed script that fell due: it counts among the skin's pending ones until taken. */
    bool pendingTimeout = false;
    /** The timeout's id, for a delayed script. */
    juce::int64 timeoutId = -1;
};

namespace gui_action_manager_scripts
{

juce::String scriptName (const juce::String& suffix)
{
    return suffix.isEmpty() ? juce::String ("native") : "native:" + suffix;
}

} // namespace gui_action_manager_scripts

using namespace gui_action_manager_scripts;

int GuiActionManager::addJob (const juce::String& name, std::function<void()> work, bool wait)
{
    auto progress = std::make_shared<ScriptProgress>();
    scriptPool.addJob (new ScriptJob (name, [this, w = std::move (work)] {
        w();
        runtime->pumpMessageLoop();
    }, progress), true);

    return wait ? waitFor (progress, name, false, runtime->getTimeLimit() + waitMarginMs) : 1;
}

int GuiActionManager::remainingWaitBudget()
{
    // The account closes when the message loop gets to this message: the task has ended.
    if (! std::exchange (waitBudgetOpen, true))
    {
        waitBudgetSpentMs = 0;
        waitBudgetReported = false;
        postToMessageThreadLater ([this] { waitBudgetOpen = false; });
    }

    return runtime->getTimeLimit() + messageThreadWaitMarginMs - (int) waitBudgetSpentMs;
}

bool GuiActionManager::waitAnsweringQuestions (juce::WaitableEvent& done, int limitMs)
{
    for (const auto end = juce::Time::getMillisecondCounterHiRes() + limitMs;;)
    {
        answerQuestionsDuringWait();
        if (done.wait (2))
            return true;
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;
    }
}

int GuiActionManager::waitFor (const std::shared_ptr<ScriptProgress>& progress, const juce::String& name,
                               bool abandonOnTimeout, int limitMs)
{
    // The script thread waiting for itself would only time out.
    if (juce::ThreadPoolJob::getCurrentThreadPoolJob() != nullptr)
    {
        progress->abandoned = true;
        log (name + " cannot be waited for from a script", DeveloperConsole::error);
        return -1;
    }

    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();

    if (onMessageThread)
        messageThreadWaiting = true;

    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto finished = onMessageThread && questionsAnswered.load() ? waitAnsweringQuestions (progress->done, juce::jmax (0, limitMs))
                                          : progress->done.wait (juce::jmax (0, limitMs));

    if (onMessageThread)
    {
        messageThreadWaiting = false;
        waitBudgetSpentMs += juce::Time::getMillisecondCounterHiRes() - started;
    }

    if (finished)
        return 0;

    // A script that did not run in time is dropped or stopped; the isolate's own work still runs,
    // later, in its turn.
    if (abandonOnTimeout)
    {
        progress->abandoned = true;

        if (progress->started.load())
            runtime->terminateRunningScript();
    }

    log (name + " did not finish in time", DeveloperConsole::error);
    return -1;
}

void GuiActionManager::enqueue (QueuedScript script)
{
    std::lock_guard<std::mutex> guard (scriptQueueLock);
    scriptQueue.push_back (std::move (script));

    if (! drainScheduled)
    {
        drainScheduled = true;
        addJob ("ExecuteV8Job", [this] { drainScripts(); }, false);
    }
}

void GuiActionManager::drainScripts()
{
    for (;;)
    {
        QueuedScript script;
        {
            std::lock_guard<std::mutex> guard (scriptQueueLock);

            if (scriptQueue.empty())
            {
                drainScheduled = false;
                return;
            }

            script = std::move (scriptQueue.front());
            scriptQueue.pop_front();
        }

        if (script.state != nullptr)
            script.arguments = script.state->take();

        if (script.pendingTimeout)
            delayedScripts->release();

        // A timeout cleared after it fell due never runs.
        if (script.timeoutId >= 0 && ! timeouts.takeForRun (script.timeoutId))
        {
            forgetKeptFunction (script.text);
            continue;
        }

        auto execute = [&] {
            juce::String ignored;
            auto outcome = ScriptRuntime::Outcome::failed;

            if (script.generation == skinGeneration.load())
                outcome = runtime->execute (script.text, script.name, script.arguments.get(),
                                            script.output != nullptr ? *script.output : ignored);

            if (script.outcome != nullptr)
                *script.outcome = outcome;

            // A script that exhausted the heap took the context with it.
            if (! runtime->hasContext())
                contextExists = false;
        };

        if (script.progress != nullptr)
            script.progress->run (execute);
        else
            execute();
    }
}

//==================================================================================================
int GuiActionManager::runScript (const juce::String& text, juce::String& result, const juce::String& suffix, int delayMs,
                                 bool wait)
{
    if (! hasScriptContext())
        return -1;

    const auto script = text + "\n";

    if (delayMs > 0)
    {
        if (! delayedScripts->reserve())
        {
            // Once per skin: a flood of refusals must not become a flood of log lines.
            if (! delayedRefusalReported.exchange (true))
                log ("Delayed script refused: the skin has " + juce::String (DelayedScripts::maxPending)
                     + " waiting already", DeveloperConsole::error);

            return -1;
        }

        const auto id = nextTimerId++;
        timeouts.started (id);

        if (juce::MessageManager::existsAndIsCurrentThread())
            storeDelayedScript (id, script, delayMs, skinGeneration.load());
        else
            postDelayedScript (id, script, delayMs, skinGeneration.load());

        return (int) id;
    }

    if (! wait)
        return queueExecute (script, scriptName (suffix), nullptr);

    return evaluateScriptAndWait (script, scriptName (suffix), result) ? 0 : -1;
}

int GuiActionManager::callHandler (const juce::String& handler, const juce::Array<juce::var>& arguments,
                                   const juce::String& suffix)
{
    if (! hasScriptContext())
        return -1;

    return queueExecute (handler + "\n", scriptName (suffix), std::make_unique<juce::Array<juce::var>> (arguments));
}

void GuiActionManager::executeSkinScript (const juce::String& text, const juce::String& name)
{
    if (! hasScriptContext())
        createContextNow();

    queueScript (text, name);
}

void GuiActionManager::queueScript (const juce::String& text, const juce::String& name)
{
    queueExecute (text, name, nullptr);
}

int GuiActionManager::queueExecute (const juce::String& text, const juce::String& name,
                                    std::unique_ptr<juce::Array<juce::var>> arguments)
{
    enqueue ({ text, name, std::move (arguments), skinGeneration.load(), nullptr, nullptr, nullptr, nullptr });
    return 1;
}

void GuiActionManager::queueStateHandler (const juce::String& handler, std::shared_ptr<MergedState> state)
{
    enqueue ({ handler + "\n", scriptName ("controlstateChanged"), nullptr, skinGeneration.load(), nullptr, nullptr,
               nullptr, std::move (state) });
}

bool GuiActionManager::evaluateScriptAndWait (const juce::String& text, const juce::String& name, juce::String& result)
{
    return runAndWait (text, name, nullptr, result);
}

bool GuiActionManager::runAndWait (const juce::String& text, const juce::String& name,
                                   std::shared_ptr<juce::Array<juce::var>> arguments, juce::String& result)
{
    // The message thread's waits in one task are bounded together: scripts past the bound run
    // later, without it.
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    const auto limit = onMessageThread ? remainingWaitBudget() : runtime->getTimeLimit() + waitMarginMs;

    if (limit <= 0)
    {
        if (onMessageThread && ! std::exchange (waitBudgetReported, true))
            log (name + " runs later, and those after it: the program waited for scripts long enough in this step",
                 DeveloperConsole::warning);

        enqueue ({ text, name, std::move (arguments), skinGeneration.load(), nullptr, nullptr, nullptr, nullptr });
        return false;
    }

    // A failing script yields an empty result; one stopped for running too long is a failure.
    QueuedScript script { text, name, std::move (arguments), skinGeneration.load(), std::make_shared<ScriptProgress>(),
                          std::make_shared<juce::String>(),
                          std::make_shared<ScriptRuntime::Outcome> (ScriptRuntime::Outcome::failed), nullptr };
    auto progress = script.progress;
    auto output = script.output;
    auto outcome = script.outcome;
    enqueue (std::move (script));

    if (waitFor (progress, "ExecuteV8Job", true, limit) != 0)
        return false;

    result = *output;
    return *outcome != ScriptRuntime::Outcome::terminated;
}

void GuiActionManager::addScriptFunction (const juce::String& name, ScriptRuntime::Function function)
{
    for (auto& existing : scriptFunctions)
        if (existing.name == name)
        {
            existing.function = std::move (function);
            return;
        }

    scriptFunctions.push_back ({ name, std::move (function) });
}

void GuiActionManager::addContextScript (const juce::String& name, const juce::String& text)
{
    contextScripts.emplace_back (name, text);
}

void GuiActionManager::setScriptTimeLimit (int milliseconds)
{
    runtime->setTimeLimit (milliseconds);
}

//==================================================================================================
// Life of the isolate and the context

void GuiActionManager::layoutWillLoad (LayoutManager* manager, SkinSource* source)
{
    displaysChanged();

    // A skin loaded without its scripts (a layout or style reload) goes on with those running.
    if (manager != nullptr && ! manager->isLoadingScripts())
        return;

    // A skin may be loaded without a clear first: the old skin's timers and handlers must not
    // outlive it.
    reset();
    {
        std::lock_guard<std::mutex> guard (skinIdentifierLock);
        skinIdentifier = source != nullptr ? source->getSkinIdentifier() : juce::String();
    }
    addJob ("InitV8Job", [this] { runtime->createIsolate(); }, true);
}

juce::String GuiActionManager::getSkinIdentifier() const
{
    std::lock_guard<std::mutex> guard (skinIdentifierLock);
    return skinIdentifier;
}

juce::String GuiActionManager::callHandler (const juce::String& handler, const juce::var& arguments, const juce::String& label,
                                            bool synchronous)
{
    juce::Array<juce::var> values;

    if (const auto* list = arguments.getArray())
        values = *list;

    if (! synchronous)
    {
        callHandler (handler, values, label);
        return {};
    }

    juce::String result;

    if (hasScriptContext())
        runAndWait (handler + "\n", scriptName (label), std::make_shared<juce::Array<juce::var>> (values), result);

    return result;
}

void GuiActionManager::runScriptAsync (const juce::String& script, const juce::String& label)
{
    juce::String ignored;
    runScript (script, ignored, label);
}

void GuiActionManager::createContextNow()
{
    addJob ("CreateV8ContextJob", [this, functions = ScriptFunctionTable::inInstallationOrder (scriptFunctions),
                                   scripts = contextScripts] {
        ScriptFunctionTable::setInstalled (functions);
        contextExists = runtime->createContext (functions);

        // Skin scripts queue behind this job on the same thread: they find what these define.
        for (auto& [name, text] : scripts)
        {
            juce::String ignored;
            runtime->execute (text, name, nullptr, ignored);
        }
    }, true);
}

void GuiActionManager::disposeIsolateNow (bool boundedWait)
{
    // Scripts still queued belong to the skin being dropped; the running one is stopped.
    contextExists = false;
    ++skinGeneration;
    runtime->terminateRunningScript();

    auto progress = std::make_shared<ScriptProgress>();
    scriptPool.addJob (new ScriptJob ("DisposeV8Job", [this] { runtime->disposeIsolate(); }, progress), true);

    if (boundedWait)
        waitFor (progress, "DisposeV8Job", false, runtime->getTimeLimit() + waitMarginMs);
    else
        progress->done.wait (-1);
}

//==================================================================================================
// Delayed scripts: message thread

void GuiActionManager::storeDelayedScript (juce::int64 id, const juce::String& script, int delayMs, int generation)
{
    if (generation != skinGeneration.load())
    {
        delayedScripts->release();
        timeouts.forget (id);
        return;
    }

    delayedScripts->add (id, script, delayMs);
}

void GuiActionManager::queueDueScript (juce::int64 id, const juce::String& script)
{
    if (! hasScriptContext())
    {
        delayedScripts->release();
        timeouts.forget (id);
        return;
    }

    enqueue ({ script, scriptName ("timerCallback"), nullptr, skinGeneration.load(), nullptr, nullptr, nullptr, nullptr,
               true, id });
}

void GuiActionManager::forgetKeptFunction (const juce::String& script)
{
    if (ScriptRuntime::isKeptFunction (script))
        addJob ("ForgetV8FunctionJob", [this, script] { runtime->dropKeptFunction (script); }, false);
}

void GuiActionManager::runElementScript (const juce::String& script, const juce::String& suffix)
{
    if (script.isNotEmpty())
    {
        juce::String ignored;
        runScript (script, ignored, suffix);
    }
}

} // namespace maquillage
