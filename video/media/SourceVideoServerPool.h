#pragma once

#include "base/vice/StoppableObject.h"
#include "video/media/SourceVideoServer.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <utility>

namespace video
{

class DecodingClient;

/** The decoder servers of one video file source and the thread ("ServerPool") that keeps the
    source's picture lists filled around the play position: it decodes ahead, seeks when the
    position jumps, hands a jump to a server already parked at the target (cue, locators, loop
    start), wraps at a loop end and, playing backwards, fills the next list with the pictures
    before the current ones. The thread runs while it is woken and ends after 1000 ms without.

    Slots: current and next (0 and 1, exchanged as lists swap), 2 the cue, 3..6 locators 0..3,
    7 opened only, 8 the loop start. Without a second frame cache only slots 0 and 8 exist. The
    servers are of the kind that decodes the file opened (SourceVideoServer::makeFor). */
class SourceVideoServerPool final : public juce::Thread, public vice::StoppableObject
{
public:
    static constexpr int numSlots = 9;
    static constexpr int cueSlot = 2, firstLocatorSlot = 3, loopSlot = 8;

    SourceVideoServerPool (DecodingClient& source, int outputPixelFormat, bool twoLists);
    ~SourceVideoServerPool() override;

    bool openAll (const std::string& uri, bool flag);
    void closeAll();
    /** Ends the thread, waiting for it however long its decoding takes, and the servers' exact seeks. */
    void stop();
    /** Any thread: the position changed. Starts the thread when it does not run and is not held. */
    void wake();
    /** Ends the thread as stop() does and keeps wake() from starting it again until release(): for
        a caller about to take the decoding lock for writing and then stop the thread, which waits
        for that lock. */
    void holdStopped();
    void release();

    void setCuePosition (double time, bool reverse);
    void setLocatorPosition (int index, double time, bool reverse);
    void setLoopStart (double time, int iteration, bool reverse);
    void setLoopEnd (double time, int iteration);
    void setLoopActive (bool active);

    SourceVideoServer* getCurrentServer() const;
    SourceVideoServer* getNextServer() const;
    int getCurrentListIndex() const noexcept { return currentIndex.load(); }
    SourceVideoServer* getServer (int slot) const;

    bool shouldStop() override { return isThreadRunning() && threadShouldExit(); }
    void requestStop() override { signalThreadShouldExit(); }

    /** The two process-wide look-ahead margins (ms). */
    static double getBackOffMargin() noexcept;
    static double getListMargin() noexcept;
    double getListSpan() const noexcept { return listSpan.load(); }

    /** Cycles run so far (tests). */
    int getNumCycles() const noexcept { return cycles.load(); }

private:
    using Range = std::pair<double, double>;

    void run() override;
    void cycle();
    void computeSpans();
    double serverPosition() const;
    Range readRange (int list);
    bool shouldSwitchLists (double p);
    void swapLists (bool clear);
    /** Exchanges the current server with one parked within 1000 ms before the server time; true when done. */
    bool hotSwap (double position, bool reverse);
    SourceVideoServer* findParked (double time) const;
    /** Makes the servers anew when the file needs another kind than they are. */
    void makeServersFor (const std::string& uri);
    double seekCurrent (double serverTime, bool backOff);
    double decodeAhead (double p, double& decodePosition, Range& a);
    /** The horizon, held at the last picture of an active loop on one list while the decoder
        plays towards it (p, server time, not beyond it). */
    double limitToLoopEnd (double horizon, double p) const;
    /** Half a frame after an active loop's end (server time with the iteration's offset): a
        decoder beyond it has decoded the loop's last picture. */
    double pastLoopEnd() const;
    void wrapAtLoopEnd (double o, double horizon, double decodePosition, Range a);
    void prefetchBackwards (Range a);
    double loopLength() const;
    double absoluteLoopStart() const;
    double absoluteLoopEnd() const;

    DecodingClient& source;
    std::array<std::unique_ptr<SourceVideoServer>, numSlots> servers;
    std::atomic<int> currentIndex { 0 }, nextIndex { 1 };
    const bool singleList;
    const int outputPixelFormat;
    std::atomic<double> listSpan { 0.0 }, framePeriod { 0.0 };
    std::atomic<bool> loopActive { false };
    juce::CriticalSection startLock; // held only to start the thread or change held
    bool held = false;
    std::atomic<double> loopStart { 0.0 }, loopEnd { 0.0 };
    std::atomic<int> loopStartIteration { 0 }, loopEndIteration { 0 };
    bool inLoopWrap = false;
    double prefetchSpan = 0.0;
    double prefetchTarget = -1.0;
    std::atomic<int> cycles { 0 };
    juce::CriticalSection serversLock; // guards slot exchanges against the render thread's queries

    JUCE_DECLARE_NON_COPYABLE (SourceVideoServerPool)
};

} // namespace video
