/*
 * Keeps decoded pictures ready around a moving play position, on a thread that wake starts or
 * rouses. Each cycle may swap lists, then seeks if the position has left the buffered range,
 * decodes up to a horizon, and finally handles the loop wrap (one list) or the other list (two
 * lists). Three time lines meet here: clip time starts at 0, server time adds the server's start
 * time, and loop comparisons also add the iteration times the duration. Other threads set the loop
 * points through atomics, while slots change only under serversLock.
 */
#include "video/media/SourceVideoServerPool.h"

#include "base/vice/StoppableThread.h"
#include "video/media/DecodingClient.h"
#include "video/media/SourceVideoClientImageCache.h"

#include <algorithm>
#include <cmath>

namespace video
{

namespace source_video_server_pool
{
// Shared by the whole process: the last pool to run computeSpans sets the margins that every pool
// then reads.
std::atomic<double> backOffMargin { 80.0 };
std::atomic<double> listMargin { 80.0 };
constexpr double parkWindow = 1000.0;

} // namespace source_video_server_pool

double SourceVideoServerPool::getBackOffMargin() noexcept { return source_video_server_pool::backOffMargin.load(); }
double SourceVideoServerPool::getListMargin() noexcept { return source_video_server_pool::listMargin.load(); }

SourceVideoServerPool::SourceVideoServerPool (DecodingClient& client, int pixelFormat, bool twoLists)
    : juce::Thread ("ServerPool"), source (client), singleList (! twoLists), outputPixelFormat (pixelFormat)
{
    makeServersFor ({});
}

void SourceVideoServerPool::makeServersFor (const std::string& uri)
{
    const auto* current = getCurrentServer();
    if (current != nullptr && current->decodesKindOf (uri))
        return;
    // The thread and the seek jobs work with plain pointers to the servers, so both must be at
    // rest before a slot is replaced.
    stop(); // no cycle may be using a server that goes
    for (int slot = 0; slot < numSlots; ++slot)
        if (! singleList || slot == 0 || slot == loopSlot)
        {
            // The new server is made before the lock is taken, and the old one, swapped into made,
            // is destroyed after the lock is released. Threads asking for a server therefore wait
            // only for the swap.
            auto made = SourceVideoServer::makeFor (uri, outputPixelFormat);
            const juce::ScopedLock sl (serversLock);
            std::swap (servers[(size_t) slot], made);
        }
}

SourceVideoServerPool::~SourceVideoServerPool()
{
    // The thread uses the members of this class, which are destroyed before the juce::Thread base,
    // so it has to end here.
    stop();
}

SourceVideoServer* SourceVideoServerPool::getServer (int slot) const
{
    const juce::ScopedLock sl (serversLock);
    return slot >= 0 && slot < numSlots ? servers[(size_t) slot].get() : nullptr;
}

SourceVideoServer* SourceVideoServerPool::getCurrentServer() const { return getServer (currentIndex.load()); }
SourceVideoServer* SourceVideoServerPool::getNextServer() const { return getServer (nextIndex.load()); }

bool SourceVideoServerPool::openAll (const std::string& uri, bool)
{
    inLoopWrap = false;
    makeServersFor (uri);
    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto* server = getServer (slot);
        if (server == nullptr)
            continue;
        // Only the current server decides whether opening succeeded; the answers of the others are
        // ignored. It is opened directly, so its pending seek is started by hand, which
        // openWithJob does for the others.
        if (slot == currentIndex.load())
        {
            if (! server->open (uri))
                return false;
            server->startPendingSeek();
        }
        else
            server->openWithJob (uri);
        juce::Thread::sleep (1);
    }
    return true;
}

void SourceVideoServerPool::closeAll()
{
    for (int slot = 0; slot < numSlots; ++slot)
        if (auto* server = getServer (slot))
            server->close();
    // A span of 0 makes the next cycle call computeSpans again, with the rate and picture size of
    // the file open by then.
    listSpan = 0.0;
    framePeriod = 0.0;
}

void SourceVideoServerPool::stop()
{
    // Waited for, never killed: a thread ended by force inside the decoder would leave the
    // codec's state half changed, and the next call into it (its close among them) would free
    // what it never allocated. The thread looks at its exit flag between packets.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
    // Each server takes its own exact seeks out of the shared seek pool when it closes; here they
    // are interrupted without closing: a seek asks this pool's servers only.
    for (int slot = 0; slot < numSlots; ++slot)
        if (auto* server = getServer (slot))
            server->cancelSeeks();
}

void SourceVideoServerPool::wake()
{
    // A running thread is cut short in its wait between cycles; one that has ended is started
    // below, unless held.
    notify();
    const juce::ScopedLock sl (startLock);
    if (! held && ! isThreadRunning())
        startThread();
}

void SourceVideoServerPool::holdStopped()
{
    {
        const juce::ScopedLock sl (startLock);
        // Set before stopping, so that no wake can start the thread again in between. The lock is
        // released first, because stop may wait long and wake needs this lock.
        held = true;
    }
    stop();
}

void SourceVideoServerPool::release()
{
    const juce::ScopedLock sl (startLock);
    held = false;
}

void SourceVideoServerPool::setCuePosition (double time, bool reverse)
{
    if (auto* cue = getServer (cueSlot))
        cue->seekToAsync (std::max (0.0, time), reverse);
}

void SourceVideoServerPool::setLocatorPosition (int index, double time, bool reverse)
{
    if (index >= 0 && index < 4)
        if (auto* locator = getServer (firstLocatorSlot + index))
            locator->seekToAsync (std::max (0.0, time), reverse);
}

void SourceVideoServerPool::setLoopStart (double time, int iteration, bool reverse)
{
    const auto s = std::max (0.0, time);
    if (auto* loop = getServer (loopSlot))
        if (std::abs (loop->getCurrentTime() - (loop->getStartTime() + s)) > 1.0)
            loop->seekToAsync (s, reverse);
    loopStart = s;
    loopStartIteration = iteration;
}

void SourceVideoServerPool::setLoopEnd (double time, int iteration)
{
    loopEnd = time;
    loopEndIteration = iteration;
}

void SourceVideoServerPool::setLoopActive (bool active)
{
    loopActive = active;
}

// Example: iteration 1 of a 10000 ms clip with a loop start of 2000 gives 12000.
double SourceVideoServerPool::absoluteLoopStart() const { return loopStartIteration.load() * source.getDuration() + loopStart.load(); }
double SourceVideoServerPool::absoluteLoopEnd() const { return loopEndIteration.load() * source.getDuration() + loopEnd.load(); }
double SourceVideoServerPool::loopLength() const { return absoluteLoopEnd() - absoluteLoopStart(); }

double SourceVideoServerPool::serverPosition() const
{
    const auto* current = getCurrentServer();
    return (current != nullptr ? current->getStartTime() : 0.0) + source.getPosition();
}

SourceVideoServerPool::Range SourceVideoServerPool::readRange (int list)
{
    const juce::ScopedReadLock rl (source.getDecodingLock());
    return source.getImageCache().getRange (list, source.getFrameRate());
}

void SourceVideoServerPool::run()
{
    do
    {
        cycle();
        cycles.fetch_add (1);
        // The wait answers true when wake notifies and false after 1000 ms of silence, which ends
        // the thread.
        juce::Thread::yield();
    } while (! threadShouldExit() && wait (1000));
}

void SourceVideoServerPool::computeSpans()
{
    const auto rate = source.getFrameRate();
    const auto size = source.getPictureSize();
    if (rate <= 0.0 || size <= 0)
        return;
    auto& cache = source.getImageCache();
    // The span is the time from the first to the last picture of a full list: room for 11 pictures
    // at 25 fps gives (11 - 1) * 40 = 400 ms. It is never less than one frame period.
    const auto span = ((double) cache.getBudget (0) / size - 1.0) * 1000.0 / rate;
    listSpan = std::max (span, 1000.0 / rate);
    framePeriod = 1000.0 / rate;
    // A tenth of the span, at most 80 ms: the 400 ms above give 40. When the second list has no
    // budget, the list margin is raised to 80 if the span allows, while the back-off margin stays
    // at 40.
    auto margin = std::min (listSpan.load() / 10.0, 80.0);
    source_video_server_pool::backOffMargin = margin;
    if (cache.getBudget (1) == 0)
        margin = std::max (margin, std::min (listSpan.load(), 80.0));
    source_video_server_pool::listMargin = margin;
}

bool SourceVideoServerPool::shouldSwitchLists (double p)
{
    if (singleList)
        return false;
    const auto a = readRange (currentIndex.load());
    const auto b = readRange (nextIndex.load());
    auto moved = b;
    // A next list that starts later than the current one is taken to lie one loop length ahead, so
    // it is moved back, and p with it when p falls inside. Both ranges can then be compared on one
    // line.
    if (b.second > b.first && b.first > a.first)
    {
        moved.first -= loopLength();
        moved.second -= loopLength();
        if (b.first < p && p <= b.second)
            p -= loopLength();
    }
    const auto margin = getListMargin();
    // The switch needs p before the current list and more than a margin before the end of the
    // other. With lists at 4000..6000 and 1000..4000 and a margin of 80, p = 3900 switches (3920 >
    // 3900) but p = 3950 does not yet.
    return a.first != a.second && moved.first != moved.second && b.second > b.first && p < a.first
           && moved.second - moved.first > margin && moved.second - margin > p;
}

void SourceVideoServerPool::swapLists (bool clear)
{
    auto& cache = source.getImageCache();
    if (cache.getBudget (nextIndex.load()) == 0)
        return;
    if (clear)
        cache.reset (currentIndex.load());
    // An index names both a server and its list, so exchanging the two indices swaps both
    // together.
    const juce::ScopedLock sl (serversLock);
    const auto current = currentIndex.load();
    currentIndex = nextIndex.load();
    nextIndex = current;
}

SourceVideoServer* SourceVideoServerPool::findParked (double time) const
{
    for (int slot : { cueSlot, firstLocatorSlot, firstLocatorSlot + 1, firstLocatorSlot + 2, firstLocatorSlot + 3, loopSlot })
        if (auto* server = getServer (slot))
        {
            const auto c = server->getCurrentTime();
            if (c != -1.0 && c <= time && time <= c + source_video_server_pool::parkWindow)
                return server;
        }
    return nullptr;
}

bool SourceVideoServerPool::hotSwap (double position, bool reverse)
{
    auto* current = getCurrentServer();
    if (reverse || current == nullptr)
        return false;
    const auto t = position + current->getStartTime();
    const auto c = current->getCurrentTime();
    // Decoding on from here reaches the target within the window, so no exchange is needed.
    if (c != -1.0 && c <= t && t <= c + source_video_server_pool::parkWindow)
        return false;
    auto* parked = findParked (t);
    if (parked == nullptr)
        return false;
    {
        const juce::ScopedLock sl (serversLock);
        auto& currentSlot = servers[(size_t) currentIndex.load()];
        for (auto& slot : servers)
            if (slot.get() == parked)
            {
                // Only the owners change places: current still points at the displaced server,
                // which now stands in the parked slot.
                std::swap (slot, currentSlot);
                break;
            }
    }
    // The displaced server takes over the parked role where the parked one stood.
    current->seekToAsync (parked->getCurrentTime() - parked->getStartTime(), false);
    current->setMark (t);
    return true;
}

double SourceVideoServerPool::seekCurrent (double x, bool backOff)
{
    auto* current = getCurrentServer();
    const auto start = current->getStartTime();
    if (! source.playsBackwards() && hotSwap (std::max (0.0, x - start), false))
    {
        {
            // Taken and released at once: it only waits until no writer holds the decoding lock.
            const juce::ScopedReadLock rl (source.getDecodingLock()); // no reader keeps an image of the old server
        }
        return getCurrentServer()->getCurrentTime();
    }
    const auto c = current->getCurrentTime();
    // A decoder at most 500 ms behind the target gets there by decoding on, which spares the seek.
    if (c >= 0.0 && c <= x && x - c <= 500.0)
        return c;
    // Starting a little early leaves pictures before the position too: with a margin of 80, a
    // target of 5000 seeks to 4920, but never before the start of the file.
    if (backOff)
        x = std::max (x - getBackOffMargin(), start);
    vice::StoppableThread stopper (*this);
    current->seekTo (x - start, false, &stopper);
    return x - start;
}

void SourceVideoServerPool::cycle()
{
    if (listSpan.load() == 0.0)
        computeSpans();
    if (listSpan.load() == 0.0 || source.getPosition() < 0.0)
        return;
    auto* current = getCurrentServer();
    if (current == nullptr)
        return;
    auto p = serverPosition();
    if (current->getStartTime() > p)
        return;
    if (shouldSwitchLists (p))
        swapLists (true);

    // The swap may have changed the current server, so it is fetched again before its time and
    // range are read.
    current = getCurrentServer();
    const auto c = current->getCurrentTime();
    auto a = readRange (currentIndex.load());
    juce::Thread::yield();

    const auto duration = source.getDuration();
    const auto o = source.getIteration() * duration;
    const auto t = o + p;
    const auto startTime = current->getStartTime();
    const bool inLoop = loopActive.load() && startTime + absoluteLoopStart() <= t && t <= startTime + absoluteLoopEnd();
    const auto period = framePeriod.load();
    const auto margin = getListMargin();
    const auto bufferedStart = o + a.first;

    if (source.playsBackwards() && inLoop)
        return;
    // Two cases need no seek although the position is near the end of the list: the decoder is
    // less than 100 ms behind, or the position is at most just past the buffer. With pictures at
    // 1000..2000 and the decoder at 1960, p = 2050 decodes on, whereas p = 5000 seeks.
    const bool decoderClose = t - 100.0 < o + c && o + c <= t;
    const bool coveredAhead = t > bufferedStart && c <= a.second && p < a.second + 100.0;
    if ((t > o + a.second - margin || bufferedStart > t + period) && ! decoderClose && ! coveredAhead && ! inLoopWrap)
    {
        seekCurrent (p, true);
        source.getImageCache().reset (-1);
        // No list starts at -1, so the next backwards prefetch is not mistaken for one already
        // done.
        prefetchTarget = -1.0;
    }

    // During a wrap the decoder is already back at the loop start while the position still nears
    // the end. Adding the loop length puts it ahead again: in a loop from 2000 to 6000, a decoder
    // at 2200 counts as 6200.
    auto decodePosition = getCurrentServer()->getCurrentTime();
    if (inLoopWrap)
        decodePosition += loopLength();
    const bool decoded = decodeAhead (p, decodePosition, a) >= 0.0;
    // Unlike the horizon in decodeAhead, this one is not held at the loop end, because
    // wrapAtLoopEnd has to see it cross.
    const auto horizon = p + std::max (0.0, std::min (listSpan.load() - period, 3.0 * margin));

    if (singleList)
        wrapAtLoopEnd (o, horizon, decodePosition, a);
    else if (source.playsBackwards())
        prefetchBackwards (a);
    else if (decoded)
    {
        source.getImageCache().reset (nextIndex.load());
        prefetchTarget = -1.0;
    }
}

double SourceVideoServerPool::decodeAhead (double p, double& decodePosition, Range& a)
{
    const auto period = framePeriod.load();
    // Looks ahead three margins, but less than a full list holds: a span of 3960, a period of 40
    // and a margin of 80 give min(3920, 240) = 240 ms.
    const auto horizonFrom = [this, period] (double position)
    { return limitToLoopEnd (position + std::max (0.0, std::min (listSpan.load() - period, 3.0 * getListMargin())), position); };
    auto horizon = horizonFrom (p);
    double last = -1.0;
    while (! threadShouldExit() && horizon >= decodePosition)
    {
        auto* current = getCurrentServer();
        int count = 1;
        // More than 500 ms behind, decoding every picture in between would cost more than a seek.
        // The list restarts at p with several pictures at once: at 25 fps and 240 ms ahead,
        // min(12, 6) = 6.
        if (decodePosition < p - 500.0)
        {
            vice::StoppableThread stopper (*this);
            current->seekTo (p - current->getStartTime(), false, &stopper);
            source.getImageCache().reset (currentIndex.load());
            count = std::max (1, std::min ((int) (source.getFrameRate() / 2.0), (int) ((horizon - p) / period)));
        }
        double answer;
        {
            // The lock is held for one batch at a time, so it is free between batches.
            const juce::ScopedReadLock rl (source.getDecodingLock());
            answer = current->decodeFrames (&source.getImageCache(), count, currentIndex.load(), this);
        }
        // End of file, a stop or an error. Pictures may still have gone in, so the range is read
        // again; last keeps the time of an earlier batch, if there was one.
        if (answer < 0.0)
        {
            a = readRange (currentIndex.load());
            break;
        }
        last = answer;
        decodePosition = current->getCurrentTime();
        // The same shift as in cycle, folded into the clip's duration.
        if (inLoopWrap && source.getDuration() > 0.0)
            decodePosition = std::fmod (absoluteLoopEnd() + decodePosition - absoluteLoopStart(), source.getDuration());
        a = readRange (currentIndex.load());
        const auto p2 = serverPosition();
        // The position went backwards or leapt ahead, so the next cycle decides afresh whether to
        // seek; otherwise the horizon moves along with it.
        if (p2 < p || p2 > p + 1000.0)
            break;
        p = p2;
        horizon = horizonFrom (p);
    }
    return last;
}

double SourceVideoServerPool::pastLoopEnd() const
{
    const auto* current = getCurrentServer();
    return (current != nullptr ? current->getStartTime() : 0.0) + absoluteLoopEnd() + framePeriod.load() / 2.0;
}

double SourceVideoServerPool::limitToLoopEnd (double horizon, double p) const
{
    // On one list the wrap recycles the oldest pictures for the loop start's; pictures decoded
    // past the end would be shown never, and their room would be taken from those still to be
    // shown, the one at the play position among them.
    const bool loopEndSet = loopEnd.load() > 0.0 || loopEndIteration.load() > 0;
    if (! singleList || inLoopWrap || ! loopActive.load() || ! loopEndSet)
        return horizon;
    // Taking off the iteration's offset brings the limit to the time line of p. With a loop end of
    // 6000 and a period of 40 the limit is 6020, so p = 5900 has its horizon cut from 6140 to
    // 6020. A position already beyond the limit keeps its horizon.
    const auto limit = pastLoopEnd() - source.getIteration() * source.getDuration();
    return p <= limit ? std::min (horizon, limit) : horizon;
}

void SourceVideoServerPool::wrapAtLoopEnd (double o, double horizon, double decodePosition, Range a)
{
    auto* current = getCurrentServer();
    const auto startTime = current->getStartTime();
    const bool loopEndSet = loopEnd.load() > 0.0 || loopEndIteration.load() > 0;
    const auto end = startTime + absoluteLoopEnd();
    if (a.second > a.first && loopEndSet && loopActive.load() && o + horizon > end)
    {
        // The horizon crosses the end before the decoder does, so the jump waits until the loop's
        // last picture is decoded. The flag then makes the jump happen once per pass, and
        // seekCurrent may take over the server that setLoopStart parked there.
        if (o + decodePosition > pastLoopEnd() || inLoopWrap)
        {
            if (! inLoopWrap)
            {
                inLoopWrap = true;
                seekCurrent (startTime + loopStart.load(), true);
            }
        }
        return;
    }
    if (inLoopWrap)
    {
        // The horizon no longer reaches past the end, usually because the position itself has
        // wrapped, so decoder times need no more shifting.
        source.getImageCache().rotate (currentIndex.load());
        inLoopWrap = false;
    }
}

void SourceVideoServerPool::prefetchBackwards (Range a)
{
    const auto next = nextIndex.load();
    const auto b = readRange (next);
    if (b.second > b.first && b.first <= a.first && a.first <= b.second)
        return; // the pictures before the current list are there already
    const auto span = listSpan.load();
    // At most 3000 ms and at most one list's span. If the span grows later, the prefetch follows
    // by doubling, for example 1000, 2000, 3000.
    prefetchSpan = prefetchSpan <= 0.0 ? std::min (3000.0, span) : std::min (3000.0, std::min (2.0 * prefetchSpan, span));
    const auto target = a.first;
    // Each target is tried once: it is recorded before the seek, so a failed or interrupted fill
    // is not repeated every cycle.
    if (target == prefetchTarget)
        return;
    prefetchTarget = target;

    auto* server = getNextServer();
    if (server == nullptr)
        return;
    source.getImageCache().reset (next);
    vice::StoppableThread stopper (*this);
    // With the current list starting at 5000 and a prefetch of 3000, the next server seeks to 2000
    // and decodes up to 5000, where the two lists meet.
    if (! server->seekTo (std::max (0.0, target - prefetchSpan - server->getStartTime()), false, &stopper))
        return;
    const auto clipEnd = server->getStartTime() + source.getDuration();
    while (! threadShouldExit() && server->getCurrentTime() < target && server->getCurrentTime() < clipEnd)
    {
        const juce::ScopedReadLock rl (source.getDecodingLock());
        if (server->decodeFrames (&source.getImageCache(), 1, next, this) < 0.0)
            break;
    }
}

} // namespace video
