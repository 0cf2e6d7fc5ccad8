/*
 * Carries a debugger client's messages from the socket thread to V8's inspector on the script
 * thread, and V8's replies back through the sender. Events go through post into a locked queue.
 * processMessages empties it between scripts, and runMessageLoopOnPause does so while a script
 * sits at a breakpoint; both pass each event to handle. The inspector lives as long as one script
 * context, which the runtime announces through the observer calls, and a session needs both an
 * inspector and a client. The queue and the terminating flag are shared between threads; the
 * client number, the session and the pause flags belong to the script thread.
 */
#include "maquillage/scripting/ScriptInspector.h"

#include "base/vice/TextUtilities.h"
#include "maquillage/scripting/ScriptRuntimeAccess.h"

#include <v8-inspector.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace maquillage
{

namespace script_inspector
{

// contextCreated and connect must name the same group, or the session would not see the skin's
// context.
constexpr int contextGroupId = 1;

// Expects a code point that is no surrogate and at most 0x10ffff, which toUtf8 sees to. For
// example 0xe9 gives the bytes c3 a9, and 0x20ac gives e2 82 ac.
void appendUtf8 (std::string& out, std::uint32_t c)
{
    if (c < 0x80)
    {
        out += (char) c;
    }
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}

/** Replies go to the client as UTF-8. V8 hands over 8-bit text (UTF-8 or Latin-1) or UTF-16;
    an unpaired surrogate becomes U+FFFD. */
std::string toUtf8 (const v8_inspector::StringView& view)
{
    std::string out;

    if (view.is8Bit())
    {
        const auto* bytes = view.characters8();

        // Plain ASCII reads the same either way. Text that fails this test is taken as Latin-1,
        // where each byte is its own code point.
        if (vice::isStrictlyValidUtf8 (bytes, view.length()))
            return { reinterpret_cast<const char*> (bytes), view.length() };

        for (std::size_t i = 0; i < view.length(); ++i)
            appendUtf8 (out, bytes[i]);

        return out;
    }

    const auto* units = view.characters16();

    for (std::size_t i = 0; i < view.length(); ++i)
    {
        std::uint32_t c = units[i];

        // The bound is tested before the next unit is read, and ++i consumes the low half. The
        // pair d83d de00 gives 0x10000 + (0x3d << 10) + 0x200 = 0x1f600. A high half at the end of
        // the text falls to the next branch.
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < view.length() && units[i + 1] >= 0xdc00 && units[i + 1] < 0xe000)
            c = 0x10000 + ((c - 0xd800) << 10) + (units[++i] - 0xdc00);
        else if (c >= 0xd800 && c < 0xe000)
            c = 0xfffd;

        appendUtf8 (out, c);
    }

    return out;
}

/** Something the client did, queued by the socket thread. */
struct ClientEvent
{
    enum Kind
    {
        opened,
        message,
        closed
    };

    Kind kind;
    // Impl uses 0 for "no client", so a real client needs another number.
    int client;
    std::string text;
};

} // namespace script_inspector

using namespace script_inspector;

// V8 and the runtime hold plain pointers to this object, so the inspector and the observer
// registration must be gone before it is. The destructor sees to that by switching debugging off,
// which means the runtime must still exist then.
class ScriptInspector::Impl : public v8_inspector::V8InspectorClient,
                              public v8_inspector::V8Inspector::Channel,
                              private ScriptRuntime::Observer
{
public:
    Impl (ScriptRuntime& r, Sender s, std::function<void()> w)
        : runtime (r), sender (std::move (s)), wake (std::move (w))
    {
    }

    ~Impl() override { setEnabled (false); }

    //==============================================================================================
    // Socket thread

    void post (ClientEvent event)
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            events.push_back (std::move (event));
        }
        // The notification reaches a script thread that is blocked in the pause loop; wake is for
        // one that is not. Both come after the lock is released, so neither has to wait for it.
        arrived.notify_all();
        wake();
    }

    //==============================================================================================
    // Script thread

    void setEnabled (bool on)
    {
        if (on == enabled)
            return;

        enabled = on;
        // If a context already exists, setObserver calls contextCreated before it returns, so
        // attach runs inside this call. Switching off brings no contextWillBeDropped, hence the
        // explicit detach below.
        runtime.setObserver (on ? this : nullptr);

        if (! on)
        {
            detach();
            client = 0;
            savedState.clear();
            std::lock_guard<std::mutex> guard (lock);
            events.clear();
        }
    }

    void processMessages()
    {
        // Bounded by what is queued now, or a client that keeps sending would keep the skin's
        // scripts and the manager's shutdown waiting. Events are taken one by one because a
        // breakpoint hit while handling one runs a pause loop that takes events itself.
        for (auto count = queuedCount(); count > 0; --count)
        {
            auto event = takeEvent();

            // With three events counted, the first may start a pause that takes the other two; the
            // next turn then finds the queue empty.
            if (! event)
                break;

            // A message can make V8 run script, such as an expression to evaluate, so it gets a
            // time limit like any other run.
            if (event->kind == ClientEvent::message && ! paused)
                runtime.runWithTimeLimit ([&] { handle (*event); });
            else
                handle (*event);
        }
    }

private:
    std::size_t queuedCount()
    {
        std::lock_guard<std::mutex> guard (lock);
        return events.size();
    }

    std::optional<ClientEvent> takeEvent()
    {
        std::lock_guard<std::mutex> guard (lock);

        if (events.empty())
            return {};

        auto event = std::move (events.front());
        events.pop_front();
        return event;
    }

    void handle (const ClientEvent& event)
    {
        if (! enabled)
            return;

        switch (event.kind)
        {
            case ClientEvent::opened:
                // The old session goes first, and its state with it, so a new client does not
                // inherit the previous one's breakpoints. Without a context no session is made
                // here; attach makes it later.
                session.reset();
                client = event.client;
                savedState.clear();
                connectSession();
                break;

            case ClientEvent::closed:
                // If client 2 has taken over from client 1, a late close from 1 must not end the
                // session of 2.
                if (event.client == client)
                {
                    // Dropping the session resumes a paused script.
                    session.reset();
                    client = 0;
                    savedState.clear();
                    quitPause = true;
                }
                break;

            case ClientEvent::message:
                if (event.client == client && session != nullptr)
                    dispatch (event.text);
                break;
        }
    }

    void dispatch (const std::string& utf8)
    {
        // The socket side already refused anything that is not strict UTF-8; V8 wants UTF-16.
        const auto text = vice::stringFromUtf8 (utf8.data(), utf8.size());
        // The UTF-16 units lie in text's own storage, so text must outlive the dispatch.
        const auto utf16 = text.toUTF16();
        v8::HandleScope scope (ScriptRuntimeAccess::isolateOf (runtime));
        session->dispatchProtocolMessage ({ reinterpret_cast<const std::uint16_t*> (utf16.getAddress()), utf16.length() });
    }

    void connectSession()
    {
        if (inspector != nullptr && client != 0)
            session = inspector->connect (contextGroupId, this, { savedState.data(), savedState.size() });
    }

    void attach()
    {
        auto* isolate = ScriptRuntimeAccess::isolateOf (runtime);
        v8::HandleScope scope (isolate);
        const auto context = ScriptRuntimeAccess::contextOf (runtime);

        if (context.IsEmpty())
            return;

        static constexpr char contextName[] = "skin";
        inspector = v8_inspector::V8Inspector::create (isolate, this);
        // The context is announced before the session connects, so a session restored from saved
        // state finds it there. The name's length leaves out the closing zero.
        inspector->contextCreated ({ context, contextGroupId,
                                     { reinterpret_cast<const std::uint8_t*> (contextName), sizeof (contextName) - 1 } });
        connectSession();
    }

    void detach()
    {
        // The session refers to the inspector and so has to go before it.
        session.reset();

        if (inspector == nullptr)
            return;

        v8::HandleScope scope (ScriptRuntimeAccess::isolateOf (runtime));
        const auto context = ScriptRuntimeAccess::contextOf (runtime);

        if (! context.IsEmpty())
            inspector->contextDestroyed (context);

        inspector.reset();
    }

    // ScriptRuntime::Observer
    void contextCreated() override { attach(); }

    void contextWillBeDropped() override
    {
        // Keep the session's state so that the next context starts with the client's breakpoints
        // and enabled domains.
        if (session != nullptr)
            savedState = session->state();

        // The client number is kept, unlike in setEnabled, so that attach can reconnect the same
        // client to the next context.
        detach();
    }

    void terminationRequested() override
    {
        // The runtime calls this from its watchdog's callback with its isolate lock held, so it
        // touches neither V8 nor the fields of the script thread.
        terminating = true;
        {
            // Taking the lock orders the flag against a waiter between its check and its sleep.
            std::lock_guard<std::mutex> guard (lock);
        }
        arrived.notify_all();
    }

    // V8InspectorClient (script thread)
    void runMessageLoopOnPause (int) override
    {
        // An expression evaluated during a pause can hit a breakpoint itself; the loop that is
        // already running goes on serving the client.
        if (paused)
            return;

        paused = true;
        quitPause = false;
        terminating = runtime.isTerminationRequested();
        runtime.suspendTimeLimit();

        while (! quitPause && session != nullptr)
        {
            std::unique_lock<std::mutex> guard (lock);
            // Once the test for terminating below has passed, the queue cannot be empty, so front
            // is valid.
            arrived.wait (guard, [this] { return ! events.empty() || terminating.load(); });

            if (terminating.load())
                break;

            auto event = std::move (events.front());
            events.pop_front();
            // Handling can take long, and post and terminationRequested need the lock meanwhile.
            guard.unlock();
            handle (event);
        }

        runtime.resumeTimeLimit();
        paused = false;
    }

    // V8 calls this while a message is being dispatched, so it just sets the flag; the loop ends
    // after handle returns.
    void quitMessageLoopOnPause() override { quitPause = true; }

    v8::Local<v8::Context> ensureDefaultContextInGroup (int) override { return ScriptRuntimeAccess::contextOf (runtime); }

    double currentTimeMS() override { return (double) juce::Time::currentTimeMillis(); }

    // Channel (script thread)
    void sendResponse (int, std::unique_ptr<v8_inspector::StringBuffer> message) override { send (*message); }
    void sendNotification (std::unique_ptr<v8_inspector::StringBuffer> message) override { send (*message); }
    void flushProtocolNotifications() override {}

    void send (v8_inspector::StringBuffer& message)
    {
        if (client != 0)
            sender (client, toUtf8 (message.string()));
    }

    ScriptRuntime& runtime;
    Sender sender;
    std::function<void()> wake;

    std::mutex lock;
    std::condition_variable arrived;
    std::deque<ClientEvent> events;
    std::atomic<bool> terminating { false };

    // Script thread only
    bool enabled = false;
    bool paused = false;
    bool quitPause = false;
    int client = 0;
    std::vector<std::uint8_t> savedState;
    std::unique_ptr<v8_inspector::V8Inspector> inspector;
    // Declared after the inspector, so that it is destroyed before it.
    std::unique_ptr<v8_inspector::V8InspectorSession> session;

    friend class ScriptInspector;
};

ScriptInspector::ScriptInspector (ScriptRuntime& runtime, Sender sender, std::function<void()> wake)
    : impl (std::make_unique<Impl> (runtime, std::move (sender), std::move (wake)))
{
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that class.
ScriptInspector::~ScriptInspector() = default;

// These three just queue, also while debugging is off; handle then discards the event.
void ScriptInspector::clientOpened (int client)                          { impl->post ({ ClientEvent::opened, client, {} }); }
void ScriptInspector::messageReceived (int client, std::string message)  { impl->post ({ ClientEvent::message, client, std::move (message) }); }
void ScriptInspector::clientClosed (int client)                          { impl->post ({ ClientEvent::closed, client, {} }); }
void ScriptInspector::setEnabled (bool on)                               { impl->setEnabled (on); }
void ScriptInspector::processMessages()                                  { impl->processMessages(); }

} // namespace maquillage
