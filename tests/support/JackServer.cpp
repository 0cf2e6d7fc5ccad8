#include "tests/support/JackServer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test_support
{

namespace jack_server
{
std::atomic<int> serverCount { 0 };

/** Starts a program with its output and errors going to the file given, or nowhere. */
pid_t spawn (const juce::StringArray& arguments, const juce::File& output = {})
{
    std::vector<std::string> strings;
    for (auto& a : arguments)
        strings.push_back (a.toStdString());

    std::vector<char*> argv;
    for (auto& s : strings)
        argv.push_back (s.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto outputPath = output == juce::File() ? std::string ("/dev/null") : output.getFullPathName().toStdString();
    posix_spawn_file_actions_addopen (&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);

    pid_t pid = -1;
    const auto result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    return result == 0 ? pid : -1;
}

bool hasExited (pid_t pid, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    do
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
            return true;
        juce::Thread::sleep (10);
    }
    while (juce::Time::getMillisecondCounter() < end);
    return false;
}
} // namespace jack_server

juce::String JackServer::makeUniqueName()
{
    return "calderwave-test-" + juce::String (getpid()) + "-" + juce::String (jack_server::serverCount++) + "-"
         + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
}

void JackServer::tellClientsOf (const juce::String& serverName)
{
    setenv ("JACK_DEFAULT_SERVER", serverName.toRawUTF8(), 1);
    setenv ("JACK_NO_START_SERVER", "1", 1);
}

JackServer::JackServer (int rate, int block) : JackServer (makeUniqueName(), rate, block)
{
}

JackServer::JackServer (const juce::String& serverName, int rate, int block, Cycles cycles)
    : name (serverName), sampleRate (rate), blockSize (block)
{
    // Synchronous mode (the tests' unless they ask otherwise): every client finishes its cycle before the next one reads its ports, so
    // a slow client (a sanitizer build on a loaded machine) is late rather than read half-written,
    // and every client of a cycle reads the same frame time (the frame-exact tests rely on both).
    // In this mode the driver waits ten client timeouts for a cycle to end, and every request
    // (a client opening, activating, closing, a listing) waits behind it. A cycle the server loses
    // holds them all that long: a client that ends without closing, or a process's second client
    // whose first wake-up never comes as it joins on a loaded machine (both process threads idle,
    // the driver waiting for the graph). A timeout of two seconds still lets a callback take 20 s
    // (a session preparing its pads on a loaded core), and the server answers again within 20 s
    // of a lost cycle: within a test's minute, where a timeout of a minute held it for ten or
    // twenty. A client killed mid-cycle held one server 40 s and another more than three minutes.
    //
    // JACK keeps eight servers at most on a machine, in one registry for every user: a server that
    // finds it full (other suites' servers, or entries left by servers killed before they could
    // leave it) waits for a place, since the suites beside it end their servers within minutes.
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::minutes (10);

    for (;;)
    {
        const auto log = juce::File::createTempFile ("jackd.log");
        juce::StringArray command { "jackd", "--no-realtime", "-t", "2000", "-n", name, "-d", "dummy",
                                    "-r", juce::String (rate), "-p", juce::String (block) };
        if (cycles == Cycles::synchronous)
            command.insert (2, "-S");
        pid = jack_server::spawn (command, log);
        if (pid <= 0)
            return;

        tellClientsOf (name);
        running = waitUntilAnswering (30000);
        if (! running)
            stop();

        const bool registryFull = ! running && log.loadFileAsString().contains ("Too many servers already active");
        log.deleteFile(); // jackd keeps writing to it, unlinked, while it runs
        if (! registryFull)
            return;
        if (clock::now() > end)
        {
            std::fprintf (stderr, "JACK's registry of servers stayed full for ten minutes; servers killed before they "
                                  "left it keep their places until /dev/shm/jack-shm-registry is removed with no jackd running\n");
            return;
        }
        juce::Thread::sleep (1000);
    }
}

JackServer::~JackServer()
{
    stop();
}

juce::String JackServer::listPorts (const juce::StringArray& options, std::chrono::seconds patience)
{
    // A listing that meets a lost cycle fails (the server refuses a client once it has not cycled
    // for five seconds) or waits: it is tried again until the server answers again.
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + patience;

    for (auto left = end - clock::now(); left > clock::duration::zero(); left = end - clock::now())
    {
        juce::StringArray command { "timeout", juce::String (std::chrono::duration_cast<std::chrono::seconds> (left).count() + 1), "jack_lsp" };
        command.addArray (options);
        juce::ChildProcess lister;
        if (! lister.start (command))
            return {};
        const auto listed = lister.readAllProcessOutput();
        if (lister.waitForProcessToFinish (1000) && lister.getExitCode() == 0)
            return listed;
        juce::Thread::sleep (200);
    }

    return {};
}

bool JackServer::waitUntilAnswering (int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        const auto lsp = jack_server::spawn ({ "timeout", "10", "jack_lsp" });
        int status = 0;
        if (lsp > 0 && waitpid (lsp, &status, 0) == lsp && WIFEXITED (status) && WEXITSTATUS (status) == 0)
            return true;

        int serverStatus = 0;
        if (waitpid (pid, &serverStatus, WNOHANG) == pid)
            return false;   // jackd gave up (e.g. the name was taken)
        juce::Thread::sleep (50);
    }
    return false;
}

void JackServer::stop()
{
    if (pid <= 0)
        return;

    kill (pid, SIGTERM);
    if (! jack_server::hasExited (pid, 10000))
    {
        kill (pid, SIGKILL);
        jack_server::hasExited (pid, 10000);
    }
    pid = -1;
    running = false;
}

} // namespace test_support
