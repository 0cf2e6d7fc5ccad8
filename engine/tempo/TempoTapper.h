#pragma once

#include <functional>
#include <vector>

namespace marlowfen_engine
{

/** Turns the times of the user's taps into a tempo: the average tempo of the longest run of
    trailing taps whose tempi agree within 10 % of their mean. There is no time-out: a pause breaks
    the agreement, so old taps drop out once four new ones agree. Message thread. */
class TempoTapper
{
public:
    /** The time of a tap in milliseconds; by default when the user's event happened, on JUCE's
        high-resolution counter (control::EventTime). */
    using Clock = std::function<double()>;

    static constexpr double rangeStart = 20.0, rangeLength = 999.0;
    static constexpr int maxTaps = 16;

    explicit TempoTapper (Clock clock = {});
    virtual ~TempoTapper() = default;

    /** Records a tap at the clock's time; true when a tempo inside 20..1019 BPM results. */
    bool tap();
    double getBpm() const noexcept { return computedBpm; }
    /** Forgets the tempo (the taps stay). */
    void clear() noexcept { computedBpm = 0.0; }

private:
    Clock now;
    double computedBpm = 0.0;
    std::vector<double> taps;

    int countConsistentTaps() const;
    void update();
};

} // namespace marlowfen_engine
