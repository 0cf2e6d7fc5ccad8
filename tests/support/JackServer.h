#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <sys/types.h>

namespace test_support
{

/** A private JACK server with the dummy back end in synchronous mode, started for one test and
    stopped with it. A cycle it loses holds every request for about 20 s; a client killed while it
    plays can hold them for minutes, so a test that kills one expects no answer afterwards.
    The server gets a name of its own, so tests running in parallel never meet; clients find it
    through JACK_DEFAULT_SERVER, which the constructor sets for this process (JUCE's JACK type
    opens the default server). While JACK's registry of servers is full (eight on a machine) the
    constructor waits for a place, up to ten minutes. Message thread (the test's main thread). */
class JackServer
{
public:
    /** How the server runs its cycles. Synchronous: every client finishes a cycle before the next
        one, late or not (what the tests rely on). Asynchronous, as a performer's server runs: the
        driver keeps its own pace, and a client not done by the cycle's end is an xrun. */
    enum class Cycles
    {
        synchronous,
        asynchronous
    };

    /** Starts jackd and waits until it answers; check isRunning() afterwards. */
    explicit JackServer (int sampleRate = 48000, int blockSize = 256);
    /** The same under a name from makeUniqueName(): a program told of the server before it runs
        finds it once it does. */
    explicit JackServer (const juce::String& name, int sampleRate = 48000, int blockSize = 256,
                         Cycles cycles = Cycles::synchronous);
    ~JackServer();

    JackServer (const JackServer&) = delete;
    JackServer& operator= (const JackServer&) = delete;

    /** A name that no other test's server has. */
    static juce::String makeUniqueName();
    /** Tells this process's JACK clients, and the programs it starts from now on, to look for the
        server of that name, never starting one of their own. */
    static void tellClientsOf (const juce::String& name);

    /** What jack_lsp lists of the server this process's clients look for, with the options given
        (e.g. "-c"); empty when it could not list them within the patience given. A server in
        synchronous mode that lost a cycle answers no client until it gives the cycle up (about
        20 s): a listing refused or held meanwhile is tried again. */
    static juce::String listPorts (const juce::StringArray& options = {},
                                   std::chrono::seconds patience = std::chrono::minutes (1));

    bool isRunning() const noexcept { return running; }
    const juce::String& getName() const noexcept { return name; }
    int getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }

private:
    juce::String name;
    int sampleRate, blockSize;
    pid_t pid = -1;
    bool running = false;

    bool waitUntilAnswering (int timeoutMs) const;
    void stop();
};

} // namespace test_support
