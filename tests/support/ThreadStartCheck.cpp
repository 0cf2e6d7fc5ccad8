#include "tests/support/ThreadStartCheck.h"

#include "tests/support/BuildPaths.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define CALDERWAVE_THREAD_CHECK_UNDER_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define CALDERWAVE_THREAD_CHECK_UNDER_SANITIZER 1
 #endif
#endif

#if CALDERWAVE_THREAD_CHECK_UNDER_SANITIZER

namespace test_support
{
// The sanitizer's runtime stands in for pthread_create itself; the plain build checks every suite.
void installThreadStartCheck (const char*) {}
} // namespace test_support

#else

#include <dlfcn.h>
#include <pthread.h>

namespace thread_start_check
{
/** System libraries that start threads for their own work, whichever thread calls them: what runs
    there is theirs, not a hand-over between our threads that ThreadSanitizer could judge. */
constexpr std::string_view ownWorkLibraries[] = {
    "swrast_dri.so", "libgallium", "libLLVM",               // the software renderer's rasteriser and shader cache
    "libglib-2.0.so", "libgio-2.0.so", "libdbus-1.so",      // GLib's main context and D-Bus workers (GTK, file icons)
};

std::atomic<int> starts { 0 };

// Where the latest counted threads were asked for, for the failure's message.
constexpr int keptCallers = 4;
std::atomic<const void*> callers[keptCallers];

std::string_view libraryOf (const void* code)
{
    Dl_info info {};
    if (dladdr (code, &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string_view path (info.dli_fname);
    return path.substr (path.find_last_of ('/') + 1);
}

bool startedForTheLibrarysOwnWork (const void* caller)
{
    const auto library = libraryOf (caller);
    for (const auto prefix : ownWorkLibraries)
        if (library.substr (0, prefix.size()) == prefix)
            return true;
    return false;
}

std::string describeCallers (int startsNow, int started)
{
    std::set<std::string> libraries;
    for (int index = startsNow - juce::jmin (started, keptCallers); index < startsNow; ++index)
    {
        const auto library = libraryOf (callers[index % keptCallers].load());
        libraries.insert (library.empty() ? "unknown code" : library.substr (0, 9) == "libstdc++" ? "std::thread" : std::string (library));
    }
    std::string text;
    for (const auto& library : libraries)
        text += (text.empty() ? "" : ", ") + library;
    return text;
}

std::set<std::string> listedSuites()
{
    std::set<std::string> suites;
    std::ifstream list (std::string (test_support::sourceFolder()) + "/tests/thread-suites.txt");
    for (std::string line; std::getline (list, line);)
    {
        const auto start = line.find_first_not_of (" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        suites.insert (line.substr (start, line.find_last_not_of (" \t\r") + 1 - start));
    }
    return suites;
}

class Check : public testing::EmptyTestEventListener
{
public:
    explicit Check (const std::string& program) : listed (listedSuites()), everySuiteListed (listed.count (program) != 0) {}

    void OnTestSuiteStart (const testing::TestSuite&) override { counted = starts.load(); }
    void OnTestEnd (const testing::TestInfo& test) override { check (test.test_suite_name()); }
    // Threads started by the suite's own tear-down.
    void OnTestSuiteEnd (const testing::TestSuite& suite) override { check (suite.name()); }

private:
    const std::set<std::string> listed;
    const bool everySuiteListed;   // the list names the test program itself
    int counted = 0;

    void check (const std::string& suite)
    {
        const auto now = starts.load();
        const auto started = now - counted;
        counted = now;

        if (started == 0 || everySuiteListed || listed.count (suite) != 0)
            return;

        ADD_FAILURE() << "This test started " << started << " thread(s) (asked for by " << describeCallers (now, started)
                      << "), but its suite is not labelled \"threads\", so ThreadSanitizer never runs it. Add the line\n    "
                      << suite << "\nto tests/thread-suites.txt: CTest then gives the suite the label \"threads\" and "
                      << "`make tsan` runs it.";
    }
};

struct IdleTimer : juce::Timer
{
    void timerCallback() override {}
};

/** JUCE's timer thread, started at a first timer's first message-loop turn and kept until the end,
    is started here, before any test: it only calls timers back on the message thread. */
void startJuceTimerThread()
{
    const auto before = starts.load();
    IdleTimer timer;
    timer.startTimer (60000);
    test_support::runMessageLoopUntil ([before] { return starts.load() > before; }, 30000);
    timer.stopTimer();
}
} // namespace thread_start_check

extern "C" int pthread_create (pthread_t* thread, const pthread_attr_t* attributes, void* (*start) (void*), void* argument)
{
    using Create = int (*) (pthread_t*, const pthread_attr_t*, void* (*) (void*), void*);
    static const auto next = reinterpret_cast<Create> (dlsym (RTLD_NEXT, "pthread_create"));
    const void* caller = __builtin_return_address (0);

    if (! thread_start_check::startedForTheLibrarysOwnWork (caller))
    {
        const auto index = thread_start_check::starts.fetch_add (1);
        thread_start_check::callers[index % thread_start_check::keptCallers].store (caller);
    }
    return next (thread, attributes, start, argument);
}

namespace test_support
{
void installThreadStartCheck (const char* programPath)
{
    const std::string_view path (programPath);
    thread_start_check::startJuceTimerThread();
    testing::UnitTest::GetInstance()->listeners().Append (
        new thread_start_check::Check (std::string (path.substr (path.find_last_of ('/') + 1))));
}
} // namespace test_support

#endif
