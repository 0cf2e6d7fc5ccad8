#include "maquillage/scripting/ScriptRuntime.h"

#include "base/vice/TextUtilities.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/scripting/ScriptArrayBufferAllocator.h"
#include "maquillage/scripting/ScriptBoundsExtension.h"
#include "maquillage/scripting/ScriptRuntimeAccess.h"
#include "maquillage/scripting/ScriptWatchdog.h"
#include "services/notices/UserNotices.h"

#include <libplatform/libplatform.h>
#include <v8.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>

namespace maquillage
{

namespace script_runtime
{

/** The platform lives as long as the process: V8 cannot be initialised a second time. Skins need
    no WebAssembly, whose memories would live outside every limit set here: it is switched off. */
v8::Platform& getPlatform()
{
    static std::unique_ptr<v8::Platform> platform = []
    {
        v8::V8::SetFlagsFromString ("--no-expose-wasm");
        auto made = v8::platform::NewDefaultPlatform (2);
        v8::V8::InitializePlatform (made.get());
        v8::V8::Initialize();
        return made;
    }();
    return *platform;
}

v8::Local<v8::String> makeString (v8::Isolate* isolate, const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    const auto size = (int) text.getNumBytesAsUTF8();
    v8::Local<v8::String> made;

    if (v8::String::NewFromUtf8 (isolate, utf8, v8::NewStringType::kNormal, size).ToLocal (&made))
        return made;

    return v8::String::Empty (isolate);
}

juce::String toText (v8::Isolate* isolate, v8::Local<v8::Value> value)
{
    if (value.IsEmpty())
        return {};

    const v8::String::Utf8Value utf8 (isolate, value);

    if (*utf8 == nullptr)
        return {};

    return vice::stringFromUtf8 (*utf8, (std::size_t) utf8.length());
}

/** The longest text a script may hand the program in one argument, itself or as the JSON of an
    object: converting it runs in one step, deaf to the time limit (a text of 512M characters
    took 12 s to reach the console). */
constexpr int maxHandedCharacters = 16 * 1024 * 1024;

/** Nothing, with a RangeError thrown to the script, for a text too long to hand over. */
std::optional<juce::var> refuseHanded (v8::Isolate* isolate, const v8::Local<v8::String>& text)
{
    if (text->Length() <= maxHandedCharacters)
        return juce::var();

    isolate->ThrowException (v8::Exception::RangeError (makeString (isolate, "a text of more than " + juce::String (maxHandedCharacters)
                                                                               + " characters cannot be handed to the program")));
    return std::nullopt;
}

std::optional<juce::var> toVar (v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Value> value)
{
    if (value.IsEmpty() || value->IsUndefined())
        return juce::var::undefined();

    if (value->IsNull())
        return juce::var();

    if (value->IsBoolean())
        return value->BooleanValue (isolate);

    if (value->IsInt32())
        return value.As<v8::Int32>()->Value();

    if (value->IsNumber())
        return value.As<v8::Number>()->Value();

    if (value->IsString() && ! refuseHanded (isolate, value.As<v8::String>()))
        return std::nullopt;

    if (value->IsString() || value->IsFunction())
        return toText (isolate, value);

    v8::Local<v8::String> json;

    if (! v8::JSON::Stringify (context, value).ToLocal (&json))
        return juce::var();

    if (! refuseHanded (isolate, json))
        return std::nullopt;

    return juce::JSON::parse (toText (isolate, json));
}

v8::Local<v8::Value> makeObjectWithMethods (v8::Isolate*, v8::Local<v8::Context>, const juce::var& object);

bool hasMethods (const juce::var& value)
{
    if (auto* object = value.getDynamicObject())
        for (auto& property : object->getProperties())
            if (property.value.isMethod())
                return true;

    return false;
}

v8::Local<v8::Value> toValue (v8::Isolate* isolate, v8::Local<v8::Context> context, const juce::var& value)
{
    if (hasMethods (value))
        return makeObjectWithMethods (isolate, context, value);

    if (value.isVoid() || value.isUndefined())
        return v8::Undefined (isolate);

    if (value.isBool())
        return v8::Boolean::New (isolate, (bool) value);

    if (value.isInt() || value.isInt64() || value.isDouble())
        return v8::Number::New (isolate, (double) value);

    if (value.isString())
        return makeString (isolate, value.toString());

    v8::Local<v8::Value> parsed;

    if (v8::JSON::Parse (context, makeString (isolate, juce::JSON::toString (value, true))).ToLocal (&parsed))
        return parsed;

    return v8::Undefined (isolate);
}

bool isStopping (v8::Isolate* isolate);
void refuseCall (v8::Isolate* isolate);

/** Calls native code with the call's arguments as vars; a C++ exception becomes a script one. A
    script being stopped calls nothing more: V8 sees the stop only at its next check. */
template <typename Native>
void callNative (const v8::FunctionCallbackInfo<v8::Value>& info, Native&& native)
{
    auto* isolate = info.GetIsolate();
    auto context = isolate->GetCurrentContext();

    if (isStopping (isolate))
    {
        refuseCall (isolate);
        return;
    }

    juce::Array<juce::var> arguments;

    for (int i = 0; i < info.Length(); ++i)
    {
        const auto argument = toVar (isolate, context, info[i]);

        if (! argument)
            return;

        arguments.add (*argument);
    }

    try
    {
        info.GetReturnValue().Set (toValue (isolate, context, native (arguments)));
    }
    catch (const std::exception& e)
    {
        isolate->ThrowException (v8::Exception::Error (makeString (isolate, e.what())));
    }
    catch (...)
    {
        isolate->ThrowException (v8::Exception::Error (makeString (isolate, "internal error")));
    }
}

/** A method of an object handed to a script; lives while the script can reach its function. */
struct ObjectMethod
{
    juce::var object;
    juce::Identifier name;
    v8::Global<v8::Function> handle;
    std::map<ObjectMethod*, std::unique_ptr<ObjectMethod>>* owner = nullptr;
};

void callObjectMethod (const v8::FunctionCallbackInfo<v8::Value>& info)
{
    auto* method = static_cast<ObjectMethod*> (info.Data().As<v8::External>()->Value());

    callNative (info, [method] (const juce::Array<juce::var>& arguments) {
        const juce::var::NativeFunctionArgs call (method->object, arguments.begin(), arguments.size());
        return method->object.getDynamicObject()->invokeMethod (method->name, call);
    });
}

void forgetObjectMethod (const v8::WeakCallbackInfo<ObjectMethod>& info)
{
    auto* method = info.GetParameter();
    method->handle.Reset();
    method->owner->erase (method);
}

/** Which kept functions and object methods an isolate has; its data slot 0. */
struct IsolateState
{
    std::map<ObjectMethod*, std::unique_ptr<ObjectMethod>> methods;
    std::map<int, v8::Global<v8::Function>> keptFunctions;
    int nextKeptFunction = 0;
    const v8::FunctionCallbackInfo<v8::Value>* currentCall = nullptr;
    std::atomic<bool> stopping { false };
    /** A native call refused while stopping: the run did not do what it meant to. Script thread. */
    bool callRefused = false;

    void clear()
    {
        for (auto& method : methods)
            method.second->handle.Reset();

        methods.clear();
        keptFunctions.clear();
    }
};

IsolateState& stateOf (v8::Isolate* isolate)
{
    return *static_cast<IsolateState*> (isolate->GetData (0));
}

bool isStopping (v8::Isolate* isolate)
{
    return stateOf (isolate).stopping.load();
}

/** V8 sees the stop only at its next check, which a script that is about to end may never reach. */
void refuseCall (v8::Isolate* isolate)
{
    stateOf (isolate).callRefused = true;
    isolate->TerminateExecution();
}

v8::Local<v8::Value> makeObjectWithMethods (v8::Isolate* isolate, v8::Local<v8::Context> context, const juce::var& value)
{
    auto made = v8::Object::New (isolate);
    auto& methods = stateOf (isolate).methods;

    for (auto& property : value.getDynamicObject()->getProperties())
    {
        v8::Local<v8::Value> propertyValue;

        if (property.value.isMethod())
        {
            auto method = std::make_unique<ObjectMethod>();
            method->object = value;
            method->name = property.name;
            method->owner = &methods;

            v8::Local<v8::Function> function;

            if (! v8::Function::New (context, &callObjectMethod, v8::External::New (isolate, method.get())).ToLocal (&function))
                continue;

            method->handle.Reset (isolate, function);
            method->handle.SetWeak (method.get(), &forgetObjectMethod, v8::WeakCallbackType::kParameter);
            methods.emplace (method.get(), std::move (method));
            propertyValue = function;
        }
        else
        {
            propertyValue = toValue (isolate, context, property.value);
        }

        made->Set (context, makeString (isolate, property.name.toString()), propertyValue).Check();
    }

    return made;
}

void callGlobalFunction (const v8::FunctionCallbackInfo<v8::Value>& info)
{
    auto* function = static_cast<ScriptRuntime::Function*> (info.Data().As<v8::External>()->Value());
    auto& state = stateOf (info.GetIsolate());
    const auto* outerCall = std::exchange (state.currentCall, &info);
    callNative (info, *function);
    state.currentCall = outerCall;
}

/** The text that keepFunctionArgument answers: no script source can begin with this character. */
const juce::String keptFunctionPrefix = juce::String::charToString (0x01) + "kept function ";

} // namespace script_runtime

using namespace script_runtime;

class ScriptRuntime::Impl
{
public:
    explicit Impl (Reporter r)
        : reporter (std::move (r)),
          watchdog ([this] { terminateIsolate(); })
    {
    }

    ~Impl() { disposeIsolate(); }

    void createIsolate()
    {
        disposeIsolate();
        getPlatform();

        allocator = std::make_unique<ScriptArrayBufferAllocator> (maxArrayBufferBytes, maxOneArrayBufferBytes);
        v8::Isolate::CreateParams params;
        params.array_buffer_allocator = allocator.get();
        params.constraints.ConfigureDefaultsFromHeapSize (0, maxHeapBytes);

        auto* made = v8::Isolate::New (params);
        made->AddNearHeapLimitCallback (&Impl::nearHeapLimit, this);
        made->SetAllowWasmCodeGenerationCallback ([] (v8::Local<v8::Context>, v8::Local<v8::String>) { return false; });
        made->SetData (0, &isolateState);
        isolateScope = std::make_unique<v8::Isolate::Scope> (made);

        std::lock_guard<std::mutex> guard (isolateLock);
        isolate = made;
    }

    bool createContext (const std::vector<GlobalFunction>& newFunctions)
    {
        if (isolate == nullptr)
            return false;

        dropContext();
        functions = std::make_unique<std::vector<GlobalFunction>> (newFunctions);

        v8::HandleScope handleScope (isolate);
        auto global = v8::ObjectTemplate::New (isolate);

        for (auto& f : *functions)
            global->Set (makeString (isolate, f.name),
                         v8::FunctionTemplate::New (isolate, &callGlobalFunction, v8::External::New (isolate, &f.function)));

        // The built-ins that cannot be stopped are replaced before any skin script runs.
        const char* extensions[] = { ScriptBoundsExtension::registeredName() };
        v8::ExtensionConfiguration bounds (1, extensions);
        auto made = v8::Context::New (isolate, &bounds, global);

        if (made.IsEmpty())
        {
            jassertfalse; // the bounds did not compile
            return false;
        }

        context.Reset (isolate, made);

        if (auto* o = observer.load())
            o->contextCreated();

        return true;
    }

    void disposeIsolate()
    {
        if (isolate == nullptr)
            return;

        dropContext();
        pumpMessageLoop();
        isolateScope.reset();

        v8::Isolate* disposed = nullptr;
        {
            std::lock_guard<std::mutex> guard (isolateLock);
            std::swap (disposed, isolate);
        }
        disposed->Dispose();
        allocator.reset();
        functions.reset();
    }

    bool hasContext() const noexcept { return isolate != nullptr && ! context.IsEmpty(); }

    Outcome execute (const juce::String& script, const juce::String& name, const juce::Array<juce::var>* arguments,
                     juce::String& result)
    {
        if (! hasContext())
            return Outcome::failed;

        const ScopedCollectionOfGreatGarbage collection (isolate, context);
        v8::HandleScope handleScope (isolate);
        auto local = context.Get (isolate);
        v8::Context::Scope contextScope (local);
        v8::TryCatch tryCatch (isolate);
        isolateState.stopping = false;
        isolateState.callRefused = false;

        v8::Local<v8::Value> value;
        auto ran = false;

        if (ScriptRuntime::isKeptFunction (script))
        {
            if (! takeKeptFunction (script, value))
                return Outcome::failed;

            watchdog.begin (timeLimitMs.load());
            ran = callWith (local, value, arguments != nullptr ? *arguments : juce::Array<juce::var>(), tryCatch);
        }
        else if (arguments != nullptr && lookUpGlobalFunction (local, script, value))
        {
            watchdog.begin (timeLimitMs.load());
            ran = callWith (local, value, *arguments, tryCatch);
        }
        else
        {
            // Compiling a huge script takes long too: it counts against the time limit.
            watchdog.begin (timeLimitMs.load());
            v8::ScriptOrigin origin (isolate, makeString (isolate, name));
            v8::Local<v8::Script> compiled;

            if (! v8::Script::Compile (local, makeString (isolate, script), &origin).ToLocal (&compiled))
            {
                if (! watchdog.end() && ! tryCatch.HasTerminated())
                {
                    report ("Script error:" + toText (isolate, tryCatch.Exception()) + "\n");
                    reportLocation (tryCatch);
                    return Outcome::failed;
                }

                return endTerminatedRun (name);
            }

            ran = compiled->Run (local).ToLocal (&value);

            if (ran && arguments != nullptr)
                ran = callWith (local, value, *arguments, tryCatch);
        }

        const auto terminated = watchdog.end() || tryCatch.HasTerminated() || heapExhausted;

        // A run that ended after a call of it was refused is no more finished than one V8 stopped.
        if (terminated && (! ran || heapExhausted || isolateState.callRefused))
            return endTerminatedRun (name);

        if (terminated)
            isolate->CancelTerminateExecution();

        if (! ran)
        {
            if (tryCatch.HasCaught())
            {
                report (toText (isolate, tryCatch.Exception()));
                reportLocation (tryCatch);
            }

            return Outcome::failed;
        }

        if (! value->IsUndefined())
            result = toText (isolate, value);

        return Outcome::ran;
    }

    juce::String stackText (int depth)
    {
        if (! hasContext() || ! isolate->InContext())
            return {};

        v8::HandleScope handleScope (isolate);
        auto trace = v8::StackTrace::CurrentStackTrace (isolate, depth, v8::StackTrace::kDetailed);
        juce::String text;

        for (int i = 0; i < depth && i < trace->GetFrameCount(); ++i)
        {
            auto frame = trace->GetFrame (isolate, (juce::uint32) i);
            text << " " << i << " " << toText (isolate, frame->GetFunctionName()) << "("
                 << toText (isolate, frame->GetScriptName()) << ":" << frame->GetLineNumber() << "/"
                 << frame->GetColumn() << ")\n";
        }

        return text;
    }

    juce::String keepFunctionArgument (int index)
    {
        const auto* call = isolateState.currentCall;

        if (call == nullptr || index < 0 || index >= call->Length() || ! (*call)[index]->IsFunction())
            return {};

        const auto id = isolateState.nextKeptFunction++;
        isolateState.keptFunctions[id].Reset (isolate, (*call)[index].As<v8::Function>());
        return keptFunctionPrefix + juce::String (id);
    }

    void dropKeptFunction (const juce::String& script)
    {
        if (ScriptRuntime::isKeptFunction (script))
            if (const auto found = findKeptFunction (script); found != isolateState.keptFunctions.end())
                isolateState.keptFunctions.erase (found);
    }

    void pauseTimeLimit (bool paused)
    {
        if (paused)
            watchdog.suspend();
        else
            watchdog.resume();
    }

    void pumpMessageLoop()
    {
        if (isolate != nullptr)
            while (v8::platform::PumpMessageLoop (&getPlatform(), isolate))
            {
            }
    }

    void terminateRunningScript() { watchdog.terminateNow(); }

    void setObserver (Observer* newObserver)
    {
        observer = newObserver;

        if (newObserver != nullptr && hasContext())
            newObserver->contextCreated();
    }

    void runWithTimeLimit (const std::function<void()>& work)
    {
        watchdog.begin (timeLimitMs.load());
        work();
        const auto stopped = watchdog.end();

        if (heapExhausted)
            endTerminatedRun ("Debugger command");
        else if (stopped)
        {
            isolate->CancelTerminateExecution();
            report ("Debugger command stopped: it ran longer than " + juce::String (timeLimitMs.load())
                    + " ms, or the scripts were reset");
        }
    }

    std::atomic<int> timeLimitMs { ScriptRuntime::defaultTimeLimitMs };
    v8::Isolate* isolate = nullptr;

private:
    static constexpr std::size_t maxHeapBytes = 512u * 1024u * 1024u;
    static constexpr std::size_t unwindingHeadroomBytes = 32u * 1024u * 1024u;
    /** V8's largest array or string, which one step of a built-in may ask for whole. */
    static constexpr std::size_t largestObjectBytes = 1024u * 1024u * 1024u;
    static constexpr std::size_t maxArrayBufferBytes = 256u * 1024u * 1024u;
    /** Far above a skin's pictures or sounds; a typed array this large sorts in half a second. */
    static constexpr std::size_t maxOneArrayBufferBytes = 16u * 1024u * 1024u;
    /** A run that leaves a great deal more in the heap than it found, most likely garbage (a
        built-in's text of a gigabyte, stopped or not), is collected after it: V8 would otherwise
        hold that memory until the skin's scripts next fill the heap. ArrayBuffers count too: V8
        keeps them outside its heap, and an idle isolate never collects them. Runs that leave
        little pay one look at the heap's statistics. */
    class ScopedCollectionOfGreatGarbage
    {
    public:
        ScopedCollectionOfGreatGarbage (v8::Isolate* i, const v8::Global<v8::Context>& c)
            : isolate (i), context (c), usedBefore (heldBytes (i))
        {
        }

        ~ScopedCollectionOfGreatGarbage()
        {
            if (heldBytes (isolate) <= usedBefore + greatGrowthBytes)
                return;

            forgetLastMatch();
            isolate->LowMemoryNotification();
        }

    private:
        /** A context keeps the text its regular expressions last matched, for as long as it
            lives: one match over a text of 256 MB kept the text. An empty match takes its place. */
        void forgetLastMatch()
        {
            if (context.IsEmpty())
                return;

            v8::HandleScope handleScope (isolate);
            auto local = context.Get (isolate);
            v8::Context::Scope contextScope (local);
            v8::TryCatch ignored (isolate);
            v8::Local<v8::RegExp> empty;

            if (v8::RegExp::New (local, v8::String::Empty (isolate), v8::RegExp::kNone).ToLocal (&empty))
                (void) empty->Exec (local, v8::String::Empty (isolate));
        }

        static constexpr std::size_t greatGrowthBytes = 128u * 1024u * 1024u;

        static std::size_t heldBytes (v8::Isolate* isolate)
        {
            v8::HeapStatistics statistics;
            isolate->GetHeapStatistics (&statistics);
            return statistics.used_heap_size() + statistics.external_memory();
        }

        v8::Isolate* isolate;
        const v8::Global<v8::Context>& context;
        std::size_t usedBefore;
    };

    /** A handler that names a global function is found without compiling anything: handlers run
        for every control state. */
    bool lookUpGlobalFunction (v8::Local<v8::Context> local, const juce::String& handler, v8::Local<v8::Value>& function)
    {
        const auto name = handler.trimEnd();

        if (name.isEmpty() || ! isIdentifier (name))
            return false;

        return local->Global()->Get (local, makeString (isolate, name)).ToLocal (&function) && function->IsFunction();
    }

    static bool isIdentifier (const juce::String& text)
    {
        if (juce::CharacterFunctions::isDigit (text[0]))
            return false;

        for (auto c : text)
            if (! (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '$') || c > 127)
                return false;

        return true;
    }

    /** A kept function runs once: it is forgotten as it is taken. */
    bool takeKeptFunction (const juce::String& script, v8::Local<v8::Value>& function)
    {
        const auto found = findKeptFunction (script);

        if (found == isolateState.keptFunctions.end())
            return false;

        function = found->second.Get (isolate);
        isolateState.keptFunctions.erase (found);
        return true;
    }

    std::map<int, v8::Global<v8::Function>>::iterator findKeptFunction (const juce::String& script)
    {
        return isolateState.keptFunctions.find (script.substring (keptFunctionPrefix.length()).trim().getIntValue());
    }


    /** The callee is the script's value; its result replaces it. */
    bool callWith (v8::Local<v8::Context> local, v8::Local<v8::Value>& value, const juce::Array<juce::var>& arguments,
                   v8::TryCatch& tryCatch)
    {
        if (! value->IsFunction())
        {
            isolate->ThrowException (v8::Exception::TypeError (makeString (isolate, "the handler is not a function")));
            return false;
        }

        std::vector<v8::Local<v8::Value>> values;

        for (auto& a : arguments)
            values.push_back (toValue (isolate, local, a));

        return value.As<v8::Function>()->Call (local, local->Global(), (int) values.size(), values.data()).ToLocal (&value);
    }

    /** A script near the heap limit is stopped. V8 has no answer that fails an allocation: a limit
        that is not above what the heap already holds ends the whole program. What it holds can be
        far above the limit when V8 asks (a large object is let in whole and counted afterwards), so
        the limit grows past that by a little, so that the script can unwind, each time V8 asks
        while it does, and the first time by V8's largest object too, which one step of a built-in
        may ask for whole. The run's end restores the limit. */
    static std::size_t nearHeapLimit (void* data, std::size_t currentLimit, std::size_t)
    {
        auto& impl = *static_cast<Impl*> (data);
        const auto first = ! std::exchange (impl.heapExhausted, true);
        impl.isolateState.stopping = true;
        impl.isolate->TerminateExecution();

        v8::HeapStatistics statistics;
        impl.isolate->GetHeapStatistics (&statistics);
        const auto held = std::max (currentLimit, statistics.total_heap_size());
        return held + unwindingHeadroomBytes + (first ? largestObjectBytes : 0);
    }

    /** After a stopped run. A script that filled the heap still holds what it filled it with, in
        its globals and closures: the context goes, and with it the skin's scripts, and the heap
        is collected and its limit set back. */
    Outcome endTerminatedRun (const juce::String& name)
    {
        isolate->CancelTerminateExecution();

        if (! std::exchange (heapExhausted, false))
        {
            // A script stopped because its skin went or its caller gave up did not overrun: saying
            // so would send the skin's author hunting for a slow loop that is not there.
            report ("Script terminated: " + name
                    + (watchdog.wasStoppedOnRequest() ? juce::String (" was stopped before it finished")
                                                      : " ran longer than " + juce::String (timeLimitMs.load()) + " ms"));
            return Outcome::terminated;
        }

        report ("Script terminated: " + name + " ran out of memory; the skin's scripts are stopped");
        notices::UserNotices::getInstance().post ({ juce::translate ("Skin scripts"),
                                                    juce::translate ("%s ran out of memory: the skin's scripts are stopped").replace ("%s", name) });
        dropContext();
        isolate->LowMemoryNotification();
        isolate->RemoveNearHeapLimitCallback (&Impl::nearHeapLimit, maxHeapBytes);
        isolate->AddNearHeapLimitCallback (&Impl::nearHeapLimit, this);
        return Outcome::terminated;
    }

    /** Called by the watchdog while a script runs. */
    void terminateIsolate()
    {
        std::lock_guard<std::mutex> guard (isolateLock);

        if (isolate != nullptr)
        {
            isolateState.stopping = true;
            isolate->TerminateExecution();
        }

        if (auto* o = observer.load())
            o->terminationRequested();
    }

    void dropContext()
    {
        if (auto* o = observer.load(); o != nullptr && hasContext())
            o->contextWillBeDropped();

        context.Reset();
        isolateState.clear();
    }

    void report (const juce::String& text) { reporter (text, DeveloperConsole::error); }

    void reportLocation (const v8::TryCatch& tryCatch)
    {
        auto message = tryCatch.Message();

        if (message.IsEmpty())
            return;

        auto local = isolate->GetCurrentContext();
        v8::Local<v8::String> sourceLine;
        juce::String source;

        if (message->GetSourceLine (local).ToLocal (&sourceLine))
            source = toText (isolate, sourceLine);

        report ("Filename: " + toText (isolate, message->GetScriptResourceName())
                + "\n Line: " + juce::String (message->GetLineNumber (local).FromMaybe (0))
                + "\n Exception: " + toText (isolate, tryCatch.Exception())
                + "\n Source:" + source + "\n ");
    }

    Reporter reporter;
    std::mutex isolateLock;
    std::unique_ptr<ScriptArrayBufferAllocator> allocator;
    bool heapExhausted = false;
    std::unique_ptr<v8::Isolate::Scope> isolateScope;
    std::unique_ptr<std::vector<GlobalFunction>> functions;
    IsolateState isolateState;
    v8::Global<v8::Context> context;
    std::atomic<Observer*> observer { nullptr };
    ScriptWatchdog watchdog;

    friend class ScriptRuntime;
    friend struct ScriptRuntimeAccess;
};

ScriptRuntime::ScriptRuntime (Reporter reporter) : impl (std::make_unique<Impl> (std::move (reporter))) {}
ScriptRuntime::~ScriptRuntime() = default;

void ScriptRuntime::createIsolate()                { impl->createIsolate(); }
bool ScriptRuntime::createContext (const std::vector<GlobalFunction>& functions) { return impl->createContext (functions); }
void ScriptRuntime::disposeIsolate()               { impl->disposeIsolate(); }
bool ScriptRuntime::hasIsolate() const noexcept    { return impl->isolate != nullptr; }
bool ScriptRuntime::hasContext() const noexcept    { return impl->hasContext(); }
void ScriptRuntime::pumpMessageLoop()              { impl->pumpMessageLoop(); }
juce::String ScriptRuntime::stackText (int depth)  { return impl->stackText (depth); }
juce::String ScriptRuntime::keepFunctionArgument (int index) { return impl->keepFunctionArgument (index); }
bool ScriptRuntime::isKeptFunction (const juce::String& script) { return script.startsWith (keptFunctionPrefix); }
void ScriptRuntime::dropKeptFunction (const juce::String& script) { impl->dropKeptFunction (script); }
void ScriptRuntime::pauseTimeLimit (bool paused)   { impl->pauseTimeLimit (paused); }
void ScriptRuntime::terminateRunningScript()       { impl->terminateRunningScript(); }
void ScriptRuntime::setTimeLimit (int milliseconds) { impl->timeLimitMs = juce::jmax (1, milliseconds); }
int ScriptRuntime::getTimeLimit() const noexcept   { return impl->timeLimitMs.load(); }

void ScriptRuntime::setObserver (Observer* observer) { impl->setObserver (observer); }
void ScriptRuntime::suspendTimeLimit()             { impl->watchdog.suspend(); }
void ScriptRuntime::resumeTimeLimit()              { impl->watchdog.resume(); }
bool ScriptRuntime::isTerminationRequested()       { return impl->watchdog.hasFired(); }
void ScriptRuntime::runWithTimeLimit (const std::function<void()>& work) { impl->runWithTimeLimit (work); }

v8::Isolate* ScriptRuntimeAccess::isolateOf (ScriptRuntime& runtime) { return runtime.impl->isolate; }

v8::Local<v8::Context> ScriptRuntimeAccess::contextOf (ScriptRuntime& runtime)
{
    auto& impl = *runtime.impl;
    return impl.hasContext() ? impl.context.Get (impl.isolate) : v8::Local<v8::Context>();
}

ScriptRuntime::Outcome ScriptRuntime::execute (const juce::String& script, const juce::String& name,
                                               const juce::Array<juce::var>* arguments, juce::String& result)
{
    return impl->execute (script, name, arguments, result);
}

} // namespace maquillage
