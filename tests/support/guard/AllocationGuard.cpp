/*
 * Counts what threads do inside real-time sections and turns the counts into a report. A
 * ScopedRealTimeSection raises a depth held per thread, and the note functions, called from the
 * replaced entry points, count only while it is above zero. The counters are shared by all
 * threads. The first offence also keeps its backtrace as raw addresses; getReport resolves them to
 * names later, since that work allocates and starts processes.
 */
#include "tests/support/guard/GuardRecord.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <execinfo.h>
#include <vector>

namespace test_support
{

namespace allocation_guard
{
// Plain thread-locals of the program itself: reading them never allocates, unlike the lazily
// made thread-locals of a shared library.
thread_local int realTimeDepth = 0;
// Set per thread, so other threads' offences still count while one thread takes its backtrace.
thread_local bool takingBacktrace = false;

std::array<std::atomic<std::int64_t>, AllocationGuard::numKinds> counts {};
std::atomic<std::int64_t> uncontendedLocks { 0 }, semaphoreCalls { 0 };
std::atomic<bool> firstTaken { false };
std::atomic<bool> firstReady { false };
// The pointer is kept, not a copy of the text, so callers must pass text that lives on, as string
// literals do.
const char* firstCall = nullptr;
constexpr int maxFrames = 48;
std::array<void*, maxFrames> firstFrames {};
int firstFrameCount = 0;

void keepFirstOffence (const char* call) noexcept
{
    // The one thread that flips the flag writes firstCall and the frames, which are plain
    // variables; later offences are just counted.
    if (firstTaken.exchange (true))
        return;

    // The replaced calls run this before forwarding, so a changed errno could surprise their
    // callers, for instance after free.
    const auto savedErrno = errno;
    takingBacktrace = true;
    firstCall = call;
    firstFrameCount = backtrace (firstFrames.data(), maxFrames);
    takingBacktrace = false;
    // Release pairs with the acquire in getReport: a reader that sees true also sees the finished
    // name and frames.
    firstReady.store (true, std::memory_order_release);
    errno = savedErrno;
}

void note (AllocationGuard::Kind kind, const char* call) noexcept
{
    if (realTimeDepth <= 0 || takingBacktrace)
        return;

    counts[(size_t) kind].fetch_add (1, std::memory_order_relaxed);
    keepFirstOffence (call);
}

bool isInRealTimeSection() noexcept { return realTimeDepth > 0 && ! takingBacktrace; }

void noteUncontendedLock() noexcept
{
    if (isInRealTimeSection())
        uncontendedLocks.fetch_add (1, std::memory_order_relaxed);
}

void noteSemaphoreCall() noexcept
{
    if (isInRealTimeSection())
        semaphoreCalls.fetch_add (1, std::memory_order_relaxed);
}

/** backtrace loads its unwinder on first use, allocating: done here, before any real-time section. */
[[maybe_unused]] const int backtraceLoaded = []
{
    std::array<void*, 2> frames {};
    return backtrace (frames.data(), (int) frames.size());
}();

/** The frames as "function at file:line [module]", through one addr2line run per module. */
juce::StringArray describeFrames (void* const* frames, int count)
{
    juce::StringArray lines, modules;
    std::vector<juce::StringArray> offsets;
    std::vector<std::vector<int>> lineOfOffset;
    for (int i = 0; i < count; ++i)
    {
        Dl_info info {};
        if (dladdr (frames[i], &info) == 0 || info.dli_fname == nullptr)
        {
            // Keeps one line per frame, so index i stays valid for the replacement below.
            lines.add (juce::String::toHexString ((juce::pointer_sized_int) frames[i]));
            continue;
        }
        lines.add ((info.dli_sname != nullptr ? juce::String (info.dli_sname) : juce::String ("??"))
                   + "  [" + juce::File (info.dli_fname).getFileName() + "]");
        auto m = modules.indexOf (info.dli_fname);
        if (m < 0)
        {
            m = modules.size();
            modules.add (info.dli_fname);
            offsets.emplace_back();
            lineOfOffset.emplace_back();
        }
        // A return address: the call itself is the byte before.
        const auto offset = (juce::pointer_sized_int) frames[i] - (juce::pointer_sized_int) info.dli_fbase - 1;
        // A return address 0x1235 above the module's base gives 0x1234.
        offsets[(size_t) m].add ("0x" + juce::String::toHexString (offset));
        lineOfOffset[(size_t) m].push_back (i);
    }

    for (int m = 0; m < modules.size(); ++m)
    {
        // With -p, function and position share one line per address, so answer k belongs to offset
        // k.
        juce::StringArray command { "addr2line", "-f", "-C", "-p", "-e", modules[m] };
        command.addArray (offsets[(size_t) m]);
        juce::ChildProcess addr2line;
        if (! addr2line.start (command, juce::ChildProcess::wantStdOut))
            continue;
        const auto answers = juce::StringArray::fromLines (addr2line.readAllProcessOutput().trim());
        // Frames without a usable answer keep the line made from dladdr.
        for (int k = 0; k < answers.size() && k < (int) lineOfOffset[(size_t) m].size(); ++k)
            if (! answers[k].startsWith ("??"))
                lines.set (lineOfOffset[(size_t) m][(size_t) k], answers[k] + "  [" + juce::File (modules[m]).getFileName() + "]");
    }
    return lines;
}
} // namespace allocation_guard

// A depth, not a flag, so sections nest: 0, 1, 2, 1, 0, and counting stops only at the outermost
// end. Each section must end on the thread that began it.
AllocationGuard::ScopedRealTimeSection::ScopedRealTimeSection() noexcept { ++allocation_guard::realTimeDepth; }
AllocationGuard::ScopedRealTimeSection::~ScopedRealTimeSection() noexcept { --allocation_guard::realTimeDepth; }

std::int64_t AllocationGuard::getViolations() noexcept
{
    std::int64_t total = 0;
    for (const auto& count : allocation_guard::counts)
        total += count.load();
    return total;
}

std::int64_t AllocationGuard::getViolations (Kind kind) noexcept
{
    return allocation_guard::counts[(size_t) kind].load();
}

void AllocationGuard::resetViolations() noexcept
{
    for (auto& count : allocation_guard::counts)
        count.store (0);
    allocation_guard::uncontendedLocks.store (0);
    allocation_guard::semaphoreCalls.store (0);
    // Cleared before firstTaken: in the other order a new offence could publish its frames and
    // then have them hidden by this store.
    allocation_guard::firstReady.store (false);
    allocation_guard::firstTaken.store (false);
}

std::int64_t AllocationGuard::getUncontendedLocks() noexcept
{
    return allocation_guard::uncontendedLocks.load();
}

std::int64_t AllocationGuard::getSemaphoreCalls() noexcept
{
    return allocation_guard::semaphoreCalls.load();
}

bool AllocationGuard::seesLocksAndSystemCalls() noexcept
{
    return allocation_guard::interposesLocksAndSystemCalls();
}

// Call it outside a real-time section, as building the text allocates and would itself be counted.
std::string AllocationGuard::getReport()
{
    if (getViolations() == 0)
        return {};

    juce::String report;
    report << "heap use " << (juce::int64) getViolations (heapUse) << ", lock use " << (juce::int64) getViolations (lockUse)
           << ", system calls " << (juce::int64) getViolations (systemCall) << " on a real-time thread (and "
           << (juce::int64) getUncontendedLocks() << " locks of free mutexes, " << (juce::int64) getSemaphoreCalls()
           << " semaphore posts and bounded waits)";
    // A violation is counted before its backtrace is complete, so there may be no frames to show
    // yet; the counts are then returned alone.
    if (! allocation_guard::firstReady.load (std::memory_order_acquire))
        return report.toStdString();

    report << "; first " << allocation_guard::firstCall << " from (the guard's own frames first):\n";
    const auto frames = allocation_guard::describeFrames (allocation_guard::firstFrames.data(), allocation_guard::firstFrameCount);
    for (int i = 0; i < frames.size(); ++i)
        report << "  #" << i << " " << frames[i] << "\n";
    return report.toStdString();
}

} // namespace test_support
