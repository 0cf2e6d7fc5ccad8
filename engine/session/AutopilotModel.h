#pragma once

#include "engine/session/AutopilotGrid.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

namespace marlowfen_engine
{

/** A pad the autopilot starts (on) or stops, with the quantisation of the request. */
struct AutopilotAction
{
    std::int32_t column = 0, row = 0;
    bool on = false;
    std::int32_t quantizeIndex = 0;
};

/** A pattern of the autopilot: from the clock's beat count it decides which pads of the grid play.
    It steps on the audio thread and queues its actions; the autopilot hands them to the message
    thread, where they become the pads' play requests. Two queues take turns: the audio thread fills
    one and hands it over only when the message thread has emptied the other, so neither waits and
    neither allocates (the queues keep their room).

    Random choices come from a generator of the calling thread (the audio thread's in the program),
    so no generator is shared between threads; tests seed it for repeatable patterns. */
class AutopilotModel
{
public:
    static constexpr int maxQueuedActions = 512;

    explicit AutopilotModel (const juce::String& name);
    virtual ~AutopilotModel() = default;

    /** Back to the pattern's beginning. */
    virtual void reset() {}
    /** The pattern stopped. */
    virtual void stopped() {}
    /** One step at the clock's beat count x; called only when x changed. Audio thread. */
    virtual void step (double beatPosition) = 0;

    const juce::String& getName() const noexcept { return name; }
    /** Any thread. */
    void setMaxPlayingPads (int count) noexcept { maxPlayingPads.store (juce::jmax (1, count)); }
    int getMaxPlayingPads() const noexcept { return maxPlayingPads.load(); }
    void setAdvanceBeats (double beats) noexcept { advanceBeats.store (beats); }
    double getAdvanceBeats() const noexcept { return advanceBeats.load(); }
    bool isAllEmpty() const noexcept { return allEmpty; }

    /** Reads the grid (its size, the smallest quantisation of each row, whether any pad holds media)
        and, when something can play, resets the pattern and asks for every pad to stop. */
    void configure (const AutopilotGrid& grid, double advanceBeats);
    /** Stops the pattern: the pads that do not loop are stopped through queued actions; what the
        message thread has not yet taken is dropped. */
    void stop() noexcept;
    /** Steps when the position changed, then hands the queued actions over when the other queue is
        empty; true when it handed some over. Audio thread. */
    bool advance (double beatPosition) noexcept;
    /** Hands the queued actions over when the other queue is empty; true when it did. */
    bool handOver() noexcept;
    /** Carries out the actions handed over: every pad stopped first when configure asked for it.
        Message thread. */
    void deliverActions (AutopilotGrid& grid);

    /** Beats of a quantize index 0 .. 8 (1/8 .. 32); 1 for the others. */
    static double quantizeBeats (int index) noexcept;
    /** Seeds the calling thread's generator. */
    static void seedRandomForThisThread (std::uint32_t seed) noexcept;

protected:
    const AutopilotGrid* grid = nullptr;
    int rows = 0, columns = 0;
    std::array<double, 16> rowMinQuantize {};

    void queue (int column, int row, bool on, int quantizeIndex) noexcept;
    /** Uniform in 0 .. count - 1. */
    static int randomBelow (int count) noexcept;
    bool holdsMedia (int column, int row) const { return grid != nullptr && grid->holdsMedia (column, row); }

private:
    const juce::String name;
    std::atomic<double> advanceBeats { 8.0 };
    std::atomic<int> maxPlayingPads { 2 };
    double lastPosition = -1.0;
    bool allEmpty = true;
    std::atomic<bool> stopAllRequested { false }, readQueueDrained { true };
    std::vector<AutopilotAction> writeQueue, readQueue;

    static std::mt19937& generator() noexcept;
};

} // namespace marlowfen_engine
