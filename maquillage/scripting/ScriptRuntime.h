#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace maquillage
{

/** One V8 isolate with one context for the skin's scripts. Every operation except
    terminateRunningScript runs on the script thread only (the GUI action manager's one-thread
    pool); V8's own types stay inside the implementation so that no other file compiles its
    headers.

    Values cross as juce::var: texts travel as UTF-8 (checked strictly on the way back), numbers
    and booleans as themselves, arrays and objects as JSON. A script that runs longer than the time
    limit is terminated by a watchdog, and the runtime stays usable for the next script. One that
    exhausts the heap is terminated too, and the context is dropped with everything it held: the
    skin's scripts stop until a new context is made. ArrayBuffers share a cap of their own, and
    WebAssembly is switched off. */
class ScriptRuntime
{
public:
    /** A global function of the context: gets the call's arguments, answers the result (void for
        undefined). It must not throw; a C++ exception is turned into a script exception. A result
        object with methods (juce::DynamicObject) reaches the script with them as functions. */
    using Function = std::function<juce::var (const juce::Array<juce::var>& arguments)>;

    struct GlobalFunction
    {
        juce::String name;
        Function function;
    };

    /** Receives the runtime's error reports as (text, developer-log level). */
    using Reporter = std::function<void (const juce::String& text, int level)>;

    explicit ScriptRuntime (Reporter reporter);
    ~ScriptRuntime();

    /** Makes V8 ready once per process, then a new isolate, entered on the calling thread until
        disposeIsolate. Any isolate made before is disposed first. */
    void createIsolate();

    /** Builds the global object with the functions and makes the context; false without an
        isolate. */
    bool createContext (const std::vector<GlobalFunction>& functions);

    /** Drops the context and leaves and disposes the isolate; nothing without one. */
    void disposeIsolate();

    bool hasIsolate() const noexcept;
    bool hasContext() const noexcept;

    enum class Outcome
    {
        ran,
        failed,
        terminated
    };

    /** Compiles and runs the script under the name. With arguments, the script must evaluate to a
        function, which is then called with them as script values (never spliced into source).
        Errors are reported with the script's name and line. The result's text is set when the
        script ran (empty for undefined). */
    Outcome execute (const juce::String& script, const juce::String& name, const juce::Array<juce::var>* arguments,
                  juce::String& result);

    /** The script call stack, innermost first, at most depth frames: one line each,
        " index function(script:line/column)". Empty outside a script. Script thread. */
    juce::String stackText (int depth);

    /** Keeps the argument of the global function being called when it is a script function, so
        that it can run later: answers a script text that calls it once (closures intact), or the
        empty text. Kept functions are dropped with the context. Script thread, inside a call. */
    juce::String keepFunctionArgument (int index);

    /** Whether the text is one that keepFunctionArgument answered. Any thread. */
    static bool isKeptFunction (const juce::String& script);

    /** Forgets the kept function that the text calls, with its closure: it will not run. Script
        thread. */
    void dropKeptFunction (const juce::String& script);

    /** While paused, the running script's time limit does not count: it waits for a user. Script
        thread. */
    void pauseTimeLimit (bool paused);

    /** Runs the tasks that V8's platform posted for this isolate. */
    void pumpMessageLoop();

    /** Stops the running script, if any. Any thread. */
    void terminateRunningScript();

    /** The longest a script may run before it is terminated. Any thread. */
    void setTimeLimit (int milliseconds);
    int getTimeLimit() const noexcept;

    static constexpr int defaultTimeLimitMs = 2000;

    //============================================================================================
    // For the script debugger

    /** Hears of the context's life (script thread) and of requests to stop the running script
        (any thread, which must not block). */
    class Observer
    {
    public:
        virtual ~Observer() = default;
        virtual void contextCreated() = 0;
        virtual void contextWillBeDropped() = 0;
        virtual void terminationRequested() = 0;
    };

    /** One observer or none; told of the current context at once. Script thread. */
    void setObserver (Observer* observer);

    /** The time limit stops counting while a script stands paused in the debugger. Script thread. */
    void suspendTimeLimit();
    void resumeTimeLimit();

    /** Whether the running script was told to stop. Script thread. */
    bool isTerminationRequested();

    /** Runs work that may run script (a debugger command) under the time limit, outside any
        script. Script thread. */
    void runWithTimeLimit (const std::function<void()>& work);

private:
    friend struct ScriptRuntimeAccess;

    class Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (ScriptRuntime)
};

} // namespace maquillage
