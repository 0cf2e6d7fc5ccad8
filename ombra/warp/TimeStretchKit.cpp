#include "ombra/warp/TimeStretchKit.h"

#include <juce_core/juce_core.h>
#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace ombra
{

namespace time_stretch_kit
{

using Stretcher = RubberBand::RubberBandStretcher;

constexpr int maxChannels = 2;
constexpr float maxTempo = 4.0f;
// Two octaves either way: the range the stretcher's buffers are grown for.
constexpr double minPitch = 0.25, maxPitch = 4.0;
// Input asked beyond the estimate, so that the stretcher's uneven output rarely falls short.
constexpr double inputMargin = 1.25;
// How far a start's stretch may lie from the one a kit was primed at for the priming to stand.
constexpr float primedStretchTolerance = 0.02f;

/** How the stretcher shifts pitch. At unity pitch the stretcher needs no resampler, which is
    about half its work; the method made for changing pitch resamples always, so that its window,
    and with it its delay, stays put however far the pitch moves. A kit uses the first while its
    pitch is unity and changes to the second when the pitch moves, until its next reset. */
enum class PitchMethod { unityOnly, changing };

Stretcher::Options pitchOption (PitchMethod method)
{
    return method == PitchMethod::unityOnly ? Stretcher::OptionPitchHighSpeed : Stretcher::OptionPitchHighConsistency;
}

Stretcher::Options optionsFor (PitchMethod method)
{
    // The faster engine, with both channels stretched as one mid/side pair: eight stretched
    // pads must fit well inside one core. Phases are reset at transients in the highs only:
    // resetting them across the whole spectrum smears steady tones by several hertz.
    return Stretcher::OptionProcessRealTime | Stretcher::OptionEngineFaster | Stretcher::OptionThreadingNever
         | Stretcher::OptionChannelsTogether | Stretcher::OptionTransientsMixed | pitchOption (method);
}

/** Where a value lies on a row of points, for interpolating between them: the point below it,
    clamped into the row, and how far it lies towards the next. */
template <int size>
std::pair<int, double> locate (const double (&points)[size], double value) noexcept
{
    value = std::clamp (value, points[0], points[size - 1]);
    int i = 0;
    while (i < size - 2 && value > points[i + 1])
        ++i;
    return { i, (value - points[i]) / (points[i + 1] - points[i]) };
}

/** How far the input fed runs ahead of the input heard, in steady state, beyond the stretcher's
    available output converted to input less the input it still wants: a delay that depends
    on the stretch (tempo / pitch), the rate and the stretcher's build, not on the channels. It is
    measured at a few stretches, by where impulses come out, and interpolated between them. */
class Delays
{
public:
    static constexpr int numPoints = 5;
    static constexpr double stretches[numPoints] { 0.25, 0.5, 1.0, 2.0, 4.0 };

    double measured[numPoints] {};

    double at (double stretch) const noexcept
    {
        const auto [i, f] = locate (stretches, stretch);
        return measured[i] + f * (measured[i + 1] - measured[i]);
    }

    Delays scaled (double factor) const noexcept
    {
        Delays result;
        for (int i = 0; i < numPoints; ++i)
            result.measured[i] = factor * measured[i];
        return result;
    }
};

/** Keeps the stretcher's output aligned with its input while feeding it from a queue. */
class Feeder
{
public:
    Feeder (Stretcher& s, int channels, int queueCapacity)
        : stretcher (s), numChannels (channels), capacity (queueCapacity)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            queue[(size_t) c].assign ((size_t) capacity, 0.0f);
            discard[(size_t) c].assign (discardSize, 0.0f);
        }
        pad.assign ((size_t) std::max<size_t> (stretcher.getPreferredStartPad(), 1), 0.0f);
    }

    /** Starts afresh; the start pad goes in at the next feed, or at once with feedStartPad. */
    void start()
    {
        padLeft = (int) stretcher.getPreferredStartPad();
        pendingDrop = (int) stretcher.getStartDelay();
        aligning = true;
        queued = 0;
        lead = blockLead = 0;
        sounding = passedOver = false;
    }

    /** Feeds what is left of the start pad, stopping once the hops of this feed reach maxHops. */
    void feedStartPad (int maxHops = unlimitedHops)
    {
        if (padLeft == 0)
            return;

        // The pad goes through at unity stretch, as the start delay dropped after it assumes.
        const double ratio = stretcher.getTimeRatio();
        stretcher.setTimeRatio (1.0);
        const float* zeros[maxChannels] { pad.data(), pad.data() };
        while (padLeft > 0 && hops < maxHops)
        {
            const auto required = (int) stretcher.getSamplesRequired();
            const int piece = std::min ({ required > 0 ? required : minimumPiece, padLeft, (int) pad.size() });
            process (zeros, piece);
            padLeft -= piece;
        }
        stretcher.setTimeRatio (ratio);
    }

    /** The hops a start may work out in a block of outputFrames while it gets through its start
        delay: the block's own share and startHopsPerBlock more. */
    int startHopsFor (int outputFrames) const noexcept
    {
        return TimeStretchKit::startHopsPerBlock + (knowsHop() ? outputFrames / hop : 0);
    }

    /** Output kept ready beyond each block's: the turn's share of a hop (see TimeStretchKit::setTurn),
        of the last hop seen, as the stretcher sizes hops by the stretch and pitch. The lead grows a
        little each block, so that a start costs no more. */
    void setTurn (int turn) noexcept { leadTurn = std::clamp (turn, 0, TimeStretchKit::numTurns - 1); }
    /** A start prepared off the audio thread costs the audio thread nothing, and takes its whole lead at once. */
    void takeFullLead() noexcept { lead = targetLead(); }
    // Leads are shares of at most a hop at unity at 44.1 and 48 kHz, the longest there: at higher
    // rates, whose hops are longer, they spread over part of a hop, which is still many blocks.
    static constexpr int largestSpreadHop = 512, maxLead = largestSpreadHop * (TimeStretchKit::numTurns - 1) / TimeStretchKit::numTurns;

    /** Output frames dropped after a start beyond the start delay (fewer if negative), so that the
        output heard plays the input frame the output's count at the tempo says: taken at a start's
        first feed of input, when its stretch is set. */
    void setStartAlignment (int frames) noexcept { alignment = frames; }
    /** Whether the start has not been fed yet, so that an alignment set now applies to it. */
    bool isAligning() const noexcept { return aligning; }

    /** Whether a hop was seen, which a lead is a share of. */
    bool knowsHop() const noexcept { return hop > 0; }
    /** The hops the last feed worked out: what the block's stretching cost. */
    int hopsOfLastFeed() const noexcept { return hops; }

    int framesNeeded (int outputFrames, double tempo)
    {
        blockLead = std::min (targetLead(), lead + leadStep);
        const int shortfall = outputFrames + blockLead + pendingDrop - stretcher.available();
        if (shortfall <= 0)
            return 0;

        const auto wanted = (int) std::ceil (shortfall * tempo * inputMargin + inputBeforeNextOutput());
        return std::clamp (wanted - queued, 0, capacity - queued);
    }

    /** The input the stretcher asks for before it gives more output. Above unity pitch its count
        falls short of what its pitch's resampling takes: a kit keeping little output ready (turn 0
        keeps none) used up its input a few dozen frames short of a block now and then, and played
        silence there. */
    double inputBeforeNextOutput() const
    {
        const auto required = (double) stretcher.getSamplesRequired();
        const auto pitch = stretcher.getPitchScale();
        return pitch > 1.0 ? required * pitch * inputMargin : required;
    }

    /** Queues the input and feeds it, after what is left of the start pad, until the output frames
        are there or the hops of this feed reach maxHops; returns the input frames fed. */
    int feed (const float* const* input, int inputFrames, int outputFrames, int maxHops = unlimitedHops)
    {
        const int taken = std::clamp (inputFrames, 0, capacity - queued);
        for (int c = 0; c < numChannels; ++c)
            copyFinite (input[c], queue[(size_t) c].data() + queued, taken);
        queued += taken;

        lead = blockLead;
        hops = 0;
        if (std::exchange (aligning, false))
            pendingDrop = std::max (0, pendingDrop + alignment);
        feedStartPad (maxHops);
        int fed = 0;
        while (fed < queued && stretcher.available() < outputFrames + lead + pendingDrop && hops < maxHops && padLeft == 0)
        {
            const auto required = (int) stretcher.getSamplesRequired();
            const int piece = std::min ({ required > 0 ? required : minimumPiece, queued - fed, maxPiece });
            const float* from[maxChannels] { queue[0].data() + fed, queue[(size_t) (numChannels - 1)].data() + fed };
            process (from, piece);
            fed += piece;
        }

        for (int c = 0; c < numChannels; ++c)
            std::copy (queue[(size_t) c].begin() + fed, queue[(size_t) c].begin() + queued, queue[(size_t) c].begin());
        queued -= fed;
        dropStartDelay();
        return fed;
    }

    /** Writes what the stretcher has of the output frames and silence for the rest. The first output
        after blocks passed over fades in over what came: the output before it was dropped, so it
        would come in mid-wave at its full level, a click. */
    int retrieve (float* const* output, int outputFrames)
    {
        const int got = pendingDrop > 0 ? 0 : (int) stretcher.retrieve (output, (size_t) std::min (outputFrames, stretcher.available()));
        for (int c = 0; c < numChannels; ++c)
            std::fill (output[c] + got, output[c] + outputFrames, 0.0f);
        if (got > 0 && passedOver && ! sounding)
            fadeIn (output, got);
        sounding = sounding || got > 0;
        return got;
    }

    /** Whether output came since the start. */
    bool hasSounded() const noexcept { return sounding; }
    /** Whether a whole block of outputFrames is there to play, the start delay dropped. */
    bool holdsBlock (int outputFrames) const noexcept { return pendingDrop == 0 && stretcher.available() >= outputFrames; }
    /** Writes a block of silence in place of the output the stretcher will make first: that output is
        dropped when it comes, so that what plays after it stays where a start played whole would put it. */
    void passOver (float* const* output, int outputFrames)
    {
        for (int c = 0; c < numChannels; ++c)
            std::fill (output[c], output[c] + outputFrames, 0.0f);
        pendingDrop += outputFrames;
        passedOver = true;
    }

    static constexpr int maxPiece = 8192, unlimitedHops = std::numeric_limits<int>::max();

private:
    static constexpr int minimumPiece = 64;
    static constexpr size_t discardSize = 4096;
    static constexpr int leadStep = 32;

    Stretcher& stretcher;
    const int numChannels, capacity;
    std::vector<float> queue[maxChannels], discard[maxChannels], pad;
    int queued = 0, pendingDrop = 0, padLeft = 0;
    int lead = 0, blockLead = 0, leadTurn = 0, hop = 0, hops = 0, alignment = 0;
    bool sounding = false, passedOver = false, aligning = false;

    /** A linear rise from silence to the full level over the frames, as the pads fade a start's first block. */
    void fadeIn (float* const* output, int frames) const noexcept
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < frames; ++i)
                output[c][i] *= (float) i / (float) frames;
    }

    /** A piece is at most the input the stretcher asks for, which works out one hop. */
    void process (const float* const* from, int piece)
    {
        const int before = stretcher.available();
        stretcher.process (from, (size_t) piece, false);
        noteHop (stretcher.available() - before);
    }

    int targetLead() const noexcept { return leadTurn * std::min (hop, largestSpreadHop) / TimeStretchKit::numTurns; }

    void noteHop (int grown) noexcept
    {
        if (grown <= 0)
            return;
        hop = grown;
        ++hops;
    }

    void dropStartDelay()
    {
        float* into[maxChannels] { discard[0].data(), discard[(size_t) (numChannels - 1)].data() };
        while (pendingDrop > 0 && stretcher.available() > 0)
            pendingDrop -= (int) stretcher.retrieve (into, (size_t) std::min ({ pendingDrop, stretcher.available(), (int) discardSize }));
    }

    /** A NaN or infinity would stay in the stretcher's state until the next reset. */
    static void copyFinite (const float* from, float* to, int frames) noexcept
    {
        for (int i = 0; i < frames; ++i)
            to[i] = std::isfinite (from[i]) ? from[i] : 0.0f;
    }
};

/** The input frames heard by the end of the output played. The input that the stretcher holds
    wobbles with the phase of its hops, by more than a block away from unity pitch, so the input fed
    less what is inside tells the position only on average. The output played, each frame worth the
    tempo's input, tells it smoothly but drifts, as the stretcher's output length is only
    approximate, and misses the shift of a change of pitch method while playing: it is pulled
    towards the input's reading over settleFrames of output. */
class HeardEstimate
{
public:
    void restart (double at) noexcept { heard = at; }

    /** After a block that played silence in place of output worth playedInput, while the stretcher
        holds nothing to read the position from. */
    double pass (double playedInput) noexcept { return heard += playedInput; }

    /** After a block that played `played` frames worth `playedInput` input frames, fromInput being
        the input fed less what the stretcher holds; pulled towards it unless `pulled` is false. */
    double advance (int played, double playedInput, double fromInput, bool pulled) noexcept
    {
        heard += playedInput;
        if (pulled)
            heard += (fromInput - heard) * std::min (1.0, played / settleFrames);
        return heard;
    }

    static constexpr double settleFrames = 8192.0;
    /** Right after a start the stretcher's reading lies tens of frames from the output's count, and
        by how much depends on the blocks its start was worked out in: a start worked out whole and one
        spread over blocks reach the same state by different roads. The estimate goes by the count
        alone for a start's first process calls, as many as a spread start may take to catch up, so
        that both are heard at one position once they play the same. */
    static constexpr int unpulledCalls = 8;

private:
    double heard = 0.0;
};

/** The output the stretcher made at earlier tempos and has not played yet. A new tempo applies to
    the input the stretcher analyses from then on; what it has made already (the output ready and
    its output-side delay, tens of milliseconds) still plays at the tempo it was made at, each frame
    worth that tempo's input. Counted at the new tempo, the heard position lagged or led by the
    difference (hundreds of frames after a slow-down by a third) until the pull towards the input's
    reading caught up, half a second later; a pad mending its phase meanwhile was heard off the beat. */
class EarlierTempos
{
public:
    /** The output the stretcher has made beyond what it has ready, in its start delays: where clicks
        are heard after a change between 0.75 and 1.17 of the tempo (and 0.75 and 1), half again
        the start delay leaves the position heard closest to them. */
    static constexpr double outputMadeAhead = 1.5;
    /** Where a new stretch is first heard, beyond the output ready, in start delays: an owner that
        sets a tempo change that far ahead of the beat it falls on is heard changing on the beat.
        Measured by the hits of a loop stretched through changes between 0.75 and 1.25 of the tempo
        (of 0, 0.25, 0.5, 0.75, 1 and 1.5, half left the changing beat and the ones after it
        closest to the grid): sooner than the old output has all played, by the count above, as
        the frames analysed next overlap what was made before. */
    static constexpr double newStretchHeardAfter = 0.5;

    void clear() noexcept { frames = worth = 0.0; }

    /** The tempo changes from `from`, with `made` output frames made and not played. */
    void change (double from, double made) noexcept
    {
        const double atFrom = std::max (0.0, made - frames);
        worth += atFrom * from;
        frames += atFrom;
    }

    /** The input frames that `played` frames of output are worth: the output of earlier tempos plays first. */
    double play (int played, double tempo) noexcept
    {
        const double earlier = std::min ((double) played, frames);
        const double earlierWorth = frames > 0.0 ? worth * earlier / frames : 0.0;
        frames -= earlier;
        worth -= earlierWorth;
        return earlierWorth + (played - earlier) * tempo;
    }

    /** How much more input the output still to play holds than it would all at tempo. */
    double excess (double tempo) const noexcept { return worth - frames * tempo; }

private:
    // Several changes in a row (a pad mends its phase through small ones) are kept as one, at their mean tempo.
    double frames = 0.0, worth = 0.0;
};

/** A stretcher grows its buffers the first time it meets a larger stretch or pitch; this makes
    it meet the extremes at once with either pitch method, off the audio thread, so that rendering
    and a change of method never allocate. The stretch times the pitch stays within [0.1, 10], as
    the stretcher keeps it: beyond that the stretcher would change its window, and with it its
    delay, for good. The method for unity pitch only meets the stretches at unity: away from it,
    that method would change its window. A kit that never shifts pitch meets only the stretches at
    unity, which leave the pitch resampler's tables small. Leaves the stretcher empty, at unity, with
    the given method. */
void growBuffers (Stretcher& stretcher, PitchMethod method, bool shiftsPitch)
{
    constexpr double changingCorners[][2] { { 0.25, 0.4 }, { 0.25, maxPitch }, { 2.5, maxPitch },
                                            { 10.0, 1.0 }, { 10.0, minPitch }, { 0.4, minPitch } };
    constexpr double unityCorners[][2] { { 0.25, 1.0 }, { 10.0, 1.0 } };
    // The resampler that shifts the pitch keeps a table of one entry per phase, as many as the
    // numerator of the fraction nearest its ratio (1 / pitch), and grows it when a ratio needs more:
    // any pitch, a semitone as much as an odd value, may. Numerators stay within the resampler's
    // denominator limit plus the ratio, so ratios just under 6.25 need more than any pitch in range;
    // one each for the resampler's two states (it takes turns at a change) sizes both tables for good.
    constexpr double phaseTableCorners[][2] { { 6.25, 0.16000007 }, { 6.25, 0.16000018 } };
    std::vector<float> silence ((size_t) Feeder::maxPiece, 0.0f);
    const float* input[maxChannels] { silence.data(), silence.data() };

    const auto meet = [&] (PitchMethod each, const auto& corners)
    {
        stretcher.setPitchOption (pitchOption (each));
        for (const auto& corner : corners)
        {
            stretcher.setTimeRatio (corner[0]);
            stretcher.setPitchScale (corner[1]);
            stretcher.process (input, std::min<size_t> (stretcher.getSamplesRequired(), Feeder::maxPiece), false);
        }
        stretcher.reset();
    };
    if (shiftsPitch)
    {
        meet (PitchMethod::changing, changingCorners);
        meet (PitchMethod::changing, phaseTableCorners);
        stretcher.setPitchScale (1.0);
    }
    meet (PitchMethod::unityOnly, unityCorners);

    stretcher.setPitchOption (pitchOption (method));
    stretcher.reset();
    stretcher.setTimeRatio (1.0);
    stretcher.setPitchScale (1.0);
}

/** The start delay of the method with the longer one, at unity. */
size_t longestStartDelay (Stretcher& stretcher)
{
    size_t longest = 0;
    for (auto each : { PitchMethod::unityOnly, PitchMethod::changing })
    {
        stretcher.setPitchOption (pitchOption (each));
        longest = std::max (longest, stretcher.getStartDelay());
    }
    return longest;
}

/** What sizes a kit's buffers: the start delay of a fresh stretcher (the longer of its methods')
    and the input it first asks for. They depend on the rate alone, so they are found once per
    rate and channel count with a bare stretcher, and kits can be sized before they are made. */
struct KitShape
{
    int startDelay = 0, samplesRequired = 0;

    static KitShape of (float sampleRate, int channels)
    {
        static std::mutex lock;
        static std::map<std::pair<int, int>, KitShape> shapes;
        const std::lock_guard<std::mutex> hold (lock);
        auto& shape = shapes[{ (int) sampleRate, channels }];
        if (shape.startDelay == 0)
        {
            Stretcher stretcher ((size_t) sampleRate, (size_t) channels, optionsFor (PitchMethod::changing));
            shape.startDelay = (int) longestStartDelay (stretcher);
            shape.samplesRequired = (int) stretcher.getSamplesRequired();
        }
        return shape;
    }

    int largestFramesNeeded (int maxOutput) const noexcept
    {
        return (int) std::ceil ((maxOutput + Feeder::maxLead + startDelay) * time_stretch_kit::maxTempo * inputMargin) + samplesRequired;
    }
};

int maxOutputFor (int framesPerCall) noexcept { return 4 * std::max (framesPerCall, 1); }

/** Runs a stretcher at a steady tempo over a row of impulses and returns how far, on average
    when an impulse is heard, a HeardEstimate of the input fed less the parts that getPosition
    reads from the stretcher itself ran ahead of it. The impulses come once the estimate has
    settled, and fall at different phases of the stretcher's hops. */
double measureExcess (float sampleRate, int channels, double tempo, double pitch, PitchMethod method, const std::atomic<bool>& abandon)
{
    constexpr int block = 128, impulses = 6, spacing = 8192, drift = 97;
    const auto settled = (std::int64_t) std::ceil (6 * HeardEstimate::settleFrames * tempo);
    const auto impulseAt = [settled] (int j) { return settled + (std::int64_t) spacing * (j + 1) + drift * j; };

    Stretcher stretcher ((size_t) sampleRate, (size_t) channels, optionsFor (method));
    stretcher.setMaxProcessSize (Feeder::maxPiece);
    growBuffers (stretcher, method, true);
    // A kit's start goes through at unity stretch and the pitch it plays at: the delay it drops is that one's.
    stretcher.setPitchScale (pitch);
    Feeder feeder (stretcher, channels, 1 << 16);
    feeder.start();
    feeder.feedStartPad();
    stretcher.setTimeRatio (1.0 / tempo);

    std::vector<float> in ((size_t) (1 << 16), 0.0f), out ((size_t) block), otherChannel ((size_t) block);
    const float* input[maxChannels] { in.data(), in.data() };
    float* output[maxChannels] { out.data(), otherChannel.data() };
    std::int64_t supplied = 0, fed = 0, emitted = 0;
    HeardEstimate estimate;
    float loudest[impulses] {};
    double excess[impulses] {};

    while (supplied < impulseAt (impulses) && ! abandon.load (std::memory_order_relaxed))
    {
        const int needed = feeder.framesNeeded (block, tempo);
        std::fill (in.begin(), in.begin() + needed, 0.0f);
        for (int j = 0; j < impulses; ++j)
            if (supplied <= impulseAt (j) && impulseAt (j) < supplied + needed)
                in[(size_t) (impulseAt (j) - supplied)] = 1.0f;

        supplied += needed;
        fed += feeder.feed (input, needed, block);
        const int played = feeder.retrieve (output, block);
        const double estimated = estimate.advance (played, played * tempo, (double) fed - stretcher.available() * tempo
                                                                    + (double) stretcher.getSamplesRequired(), true);

        for (int i = 0; i < block; ++i)
        {
            // The impulse nearest to where this output sample roughly plays.
            const auto j = std::clamp ((int) std::lround (((double) (emitted + i) * tempo - (double) settled) / (spacing + drift)) - 1,
                                       0, impulses - 1);
            if (std::abs (out[(size_t) i]) > loudest[j])
            {
                // Heard by the end of this block: the impulse and the output after it.
                loudest[j] = std::abs (out[(size_t) i]);
                excess[j] = estimated - ((double) impulseAt (j) + (block - i) * tempo);
            }
        }
        emitted += block;
    }

    double sum = 0.0;
    for (auto e : excess)
        sum += e;
    return sum / impulses;
}

/** The input a start was fed in its first blocks after a reset, and the stretch and pitch of its
    first block: a start given the same input again can find it stretched already. */
struct RecordedStart
{
    std::vector<float> input[maxChannels];
    int frames = 0;
    float stretch = 1.0f, pitch = 1.0f;

    RecordedStart (int channels, int capacity)
    {
        for (int c = 0; c < channels; ++c)
            input[(size_t) c].assign ((size_t) capacity, 0.0f);
    }

    void begin (float atStretch, float atPitch) noexcept
    {
        frames = 0;
        stretch = atStretch;
        pitch = atPitch;
    }

    /** Adds a block's input; returns false once the record is full. */
    bool append (const float* const* from, int count, int channels) noexcept
    {
        const int taken = std::clamp (count, 0, (int) input[0].size() - frames);
        for (int c = 0; c < channels; ++c)
            std::copy (from[c], from[c] + taken, input[(size_t) c].begin() + frames);
        frames += taken;
        return frames < (int) input[0].size();
    }

    /** Copies another kit's record; both kits were made alike, so nothing grows. */
    void copy (const RecordedStart& other, int channels) noexcept
    {
        frames = std::min (other.frames, (int) input[0].size());
        for (int c = 0; c < channels; ++c)
            std::copy (other.input[(size_t) c].begin(), other.input[(size_t) c].begin() + frames, input[(size_t) c].begin());
        stretch = other.stretch;
        pitch = other.pitch;
    }

    /** Bit for bit: only the very same input leaves the stretcher as a fresh start would. */
    bool begins (const float* const* with, int count, int channels) const noexcept
    {
        if (count > frames)
            return false;
        for (int c = 0; c < channels; ++c)
            if (std::memcmp (with[c], input[(size_t) c].data(), sizeof (float) * (size_t) count) != 0)
                return false;
        return true;
    }
};

/** The delays of the stretcher of RUBBERBAND_VERSION shippedVersion at 48 kHz, for each pitch method
    at Delays::stretches, as measureExcess gives them; 44.1 kHz gives the same within nine frames.
    Another build of the stretcher has its delays measured. */
constexpr std::string_view shippedVersion = "3.1.2";
constexpr double shippedStartDelay = 1024.0;
const Delays shippedDelays[2] { { { 1073.9, 1075.2, 2047.5, 3880.4, 7531.1 } },
                                { { 1105.8, 1138.8, 2174.5, 4135.1, 8031.1 } } };

/** How far the input heard, once the stretcher has settled, lies ahead of the output's count at the
    tempo from a start at unity pitch (negative: behind it), for the stretcher of shippedVersion with
    the output dropped after the start delay alone: the stretcher's first hops at a new stretch are
    not worth the tempo's input. Measured at 48 kHz as the settled position less the count over 1200
    blocks of noise, for three turns (44.1 kHz has the same window and hops); clicks are heard where
    the settled position says, within their scatter. The stretch changes the hops, and the offset
    with them, so it is interpolated between close points. */
class StartOffsets
{
public:
    static constexpr int numPoints = 16;
    static constexpr double tempos[numPoints] { 0.5, 0.6, 0.75, 0.8, 0.9, 0.95, 0.99, 1.0, 1.01, 1.05, 1.1, 1.2, 1.25, 1.33, 1.5, 1.75 };

    /** Below half the tempo the offset swings from point to point, and dropping it made it no
        smaller; above 1.75 the frames dropped would delay a start spread over blocks by a block more. */
    static bool knows (double tempo) noexcept { return tempo >= tempos[0] && tempo <= tempos[numPoints - 1]; }

    static double at (double tempo) noexcept
    {
        const auto [i, f] = locate (tempos, tempo);
        return frames[i] + f * (frames[i + 1] - frames[i]);
    }

private:
    static constexpr double frames[numPoints] { 215.3, 172.7, 104.7, 85.8, 41.2, 20.8, 2.5, 0.0, -5.0,
                                                -16.9, -32.8, -60.4, -79.6, -103.6, -173.4, -275.3 };
};

/** Below unity pitch the stretcher's delay is not the one at unity pitch and the same stretch
    (tempo / pitch), which is all a Delays table tells, but shorter, the more so the faster and the
    lower: this is the difference, for the method made for changing pitch, as measureExcess gives
    it at 48 kHz over thirty impulses (the delay also wanders with the phase of the stretcher's
    resampler, by up to three hundred frames either way at tempo 1.25 and pitch 0.5, which six
    impulses do not average out). Beyond tempo 2 it wanders by thousands of frames, and the last
    tempo's stands for them; from unity pitch up it is within the table's own error. */
class PitchCorrection
{
public:
    static constexpr int numPitches = 5, numTempos = 7;
    static constexpr double pitches[numPitches] { 0.5, 0.625, 0.75, 0.875, 1.0 };
    static constexpr double tempos[numTempos] { 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0 };

    /** Scaled for a stretcher whose window is factor times the one measured. */
    explicit PitchCorrection (double factor) noexcept
    {
        for (int p = 0; p < numPitches; ++p)
            for (int t = 0; t < numTempos; ++t)
                frames[p][t] = factor * shipped[p][t];
    }

    double at (double tempo, double pitch) const noexcept
    {
        const auto [p, pitchFraction] = locate (pitches, pitch);
        const auto tempoPlace = locate (tempos, tempo);
        const auto along = [this, tempoPlace] (int row)
        {
            const auto [t, tempoFraction] = tempoPlace;
            return frames[row][t] + tempoFraction * (frames[row][t + 1] - frames[row][t]);
        };
        return along (p) + pitchFraction * (along (p + 1) - along (p));
    }

private:
    static constexpr double shipped[numPitches][numTempos] {
        { -1.2, 1.0, -42.2, -94.7, -151.6, -196.8, -314.5 },
        { 11.0, 3.4, -18.6, -66.3, -122.0, -162.1, -237.3 },
        { 338.2, 2.5, -0.1, -40.2, -90.3, -130.7, -200.2 },
        { 141.1, -1.1, 4.8, -16.3, -60.4, -101.4, -171.1 },
        { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 }
    };
    double frames[numPitches][numTempos] {};
};

/** A rate's delays for one pitch method, as kits read them: measured is written once, before
    isMeasured is set. */
struct DelayTable
{
    Delays measured;
    std::atomic<bool> isMeasured { false };
};

/** The delay tables of the process, one per rate and pitch method. Measuring one costs about half
    a second of a core, in every process that plays stretched pads, and kits are made where pads are
    prepared: so the tables of the rates sessions run at mostly ship with the code, and any other is
    measured once per process on a worker of its own, never on the thread that asks. */
class DelayTables
{
public:
    static DelayTables& get()
    {
        static DelayTables tables;
        return tables;
    }

    ~DelayTables()
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            stopping = true;
        }
        changed.notify_all();
        if (worker.joinable())
            worker.join();
    }

    /** The table for kits at this rate; one not measured yet is queued for the worker. */
    const DelayTable& request (float sampleRate, PitchMethod method)
    {
        const std::lock_guard<std::mutex> hold (lock);
        const Key key { (int) sampleRate, method };
        auto& table = tables[key];
        if (table == nullptr)
        {
            table = std::make_unique<DelayTable>();
            if (shipsFor (key.first))
            {
                table->measured = shippedDelays[(int) method];
                table->isMeasured = true;
                return *table;
            }

            queue.push_back (key);
            if (! worker.joinable())
                worker = std::thread ([this] { run(); });
            changed.notify_all();
        }
        return *table;
    }

    void waitUntilMeasured (const DelayTable& table)
    {
        std::unique_lock<std::mutex> hold (lock);
        changed.wait (hold, [&] { return table.isMeasured.load() || stopping.load(); });
    }

    bool isMeasured (float sampleRate)
    {
        if (shipsFor ((int) sampleRate))
            return true;

        const std::lock_guard<std::mutex> hold (lock);
        for (auto method : { PitchMethod::unityOnly, PitchMethod::changing })
        {
            const auto found = tables.find ({ (int) sampleRate, method });
            if (found == tables.end() || ! found->second->isMeasured.load())
                return false;
        }
        return true;
    }

    /** Whether the tables of this rate ship with the code for the stretcher built in. */
    static bool shipsFor (int rate) noexcept
    {
        return (rate == 44100 || rate == 48000) && std::string_view (RUBBERBAND_VERSION) == shippedVersion;
    }

private:
    using Key = std::pair<int, PitchMethod>;

    std::mutex lock;
    std::condition_variable changed;
    std::map<Key, std::unique_ptr<DelayTable>> tables;
    std::vector<Key> queue;
    // Also read by a measurement in progress, which it cuts short.
    std::atomic<bool> stopping { false };
    std::thread worker;

    void run()
    {
        juce::Thread::setCurrentThreadName ("StretchDelays");
        std::unique_lock<std::mutex> hold (lock);
        for (;;)
        {
            changed.wait (hold, [this] { return stopping.load() || ! queue.empty(); });
            if (stopping)
                return;

            const auto key = queue.front();
            queue.erase (queue.begin());
            hold.unlock();
            const auto delays = measure (key);
            hold.lock();
            // A measurement cut short is no table.
            if (stopping)
                return;

            auto& table = *tables[key];
            table.measured = delays;
            table.isMeasured.store (true, std::memory_order_release);
            changed.notify_all();
        }
    }

    Delays measure (Key key) const
    {
        Delays delays;
        for (int i = 0; i < Delays::numPoints; ++i)
            delays.measured[i] = measureExcess ((float) key.first, maxChannels, Delays::stretches[i], 1.0, key.second, stopping);
        return delays;
    }
};

} // namespace time_stretch_kit

using namespace time_stretch_kit;

struct TimeStretchKit::Impl
{
    Impl (int framesPerCall, int channelCount, float rate, int /*mode*/, bool pitchShifting)
        : channels (std::clamp (channelCount, 1, maxChannels)), shiftsPitch (pitchShifting),
          maxOutput (maxOutputFor (framesPerCall)),
          shape (KitShape::of (rate, channels)),
          stretcher ((size_t) rate, (size_t) channels, optionsFor (PitchMethod::changing)),
          tables { &DelayTables::get().request (rate, PitchMethod::unityOnly), &DelayTables::get().request (rate, PitchMethod::changing) },
          estimates { estimateFor (PitchMethod::unityOnly), estimateFor (PitchMethod::changing) },
          belowUnity ((double) shape.startDelay / shippedStartDelay),
          largest (shape.largestFramesNeeded (maxOutput)),
          feeder (stretcher, channels, largest),
          alignsStarts (DelayTables::shipsFor ((int) rate)),
          lastStart (channels, largest)
    {
        stretcher.setMaxProcessSize (Feeder::maxPiece);
        growBuffers (stretcher, method, shiftsPitch);
        feeder.setTurn (nextTurn());
        feeder.start();
        feeder.feedStartPad();
    }

    /** Kits made one after the other take turns, unless their owner gives them one. */
    static int nextTurn() noexcept
    {
        static std::atomic<int> made { 0 };
        return made.fetch_add (1, std::memory_order_relaxed) % TimeStretchKit::numTurns;
    }

    const int channels;
    const bool shiftsPitch;
    const int maxOutput;
    const KitShape shape;
    Stretcher stretcher;
    const DelayTable* const tables[2];
    // Until a table is measured: the shipped one, scaled to this stretcher's window.
    const Delays estimates[2];
    const PitchCorrection belowUnity;
    const int largest;
    Feeder feeder;
    PitchMethod method = PitchMethod::unityOnly;
    const bool alignsStarts;
    double tempo = 1.0, pitch = 1.0;
    // The tempo the last start's output was aligned for; 0 when it was not, or the tempo has left it since.
    double alignedTempo = 0.0;
    float stretch = 1.0f;
    int requestedOutput = 0;
    std::int64_t fed = 0, base = 0, position = 0;
    HeardEstimate estimate;
    EarlierTempos earlierTempos;

    // The input after a restart is recorded until the record is full; recordedNow tells the owner
    // that the last block filled it. Blocks come in pieces of any length, so the record goes by frames.
    RecordedStart lastStart;
    bool recording = true, recordBegun = false, recordedNow = false;
    // Primed: lastStart's first primedAsk frames went in already, which fed primedFed to the stretcher.
    bool primed = false;
    int primedAsk = 0, primedFed = 0;
    // Hops worked out by the last process call; none when it found them done by priming.
    int hopsNow = 0;
    // A stretch asked of a primed kit that would give up its priming; 0 when none is.
    float stretchAfterPrimedStart = 0.0f;
    bool primingOutlastsStretch = false;
    // A start the priming did not stand for gets through its start delay a few hops a block.
    bool spreadsStarts = false, startsWhole = false;
    // Process calls since the last start, counted up to HeardEstimate::unpulledCalls.
    int callsSinceStart = 0;
    std::int64_t restarts = 0;

    void setStretchAndPitch (float newStretch, float newPitch)
    {
        // A pitch the buffers were not grown for would grow them on the audio thread.
        const double clamped = shiftsPitch ? std::clamp ((double) newPitch, minPitch, maxPitch) : 1.0;
        if (primed && primingOutlastsStretch && clamped == pitch && ! keepsPriming (newStretch, clamped))
        {
            // The first block plays the primed output, the stretch from the block after it.
            stretchAfterPrimedStart = newStretch;
            return;
        }
        if (primed && ! keepsPriming (newStretch, clamped))
            discardPriming();
        stretchAfterPrimedStart = 0.0f;

        if (fed > 0 && 1.0 / newStretch != tempo)
            earlierTempos.change (tempo, stretcher.available() + EarlierTempos::outputMadeAhead * (double) stretcher.getStartDelay());
        stretch = newStretch;
        tempo = 1.0 / newStretch;
        pitch = clamped;
        if (pitch != 1.0)
            usePitchMethod (PitchMethod::changing);
        stretcher.setTimeRatio (newStretch);
        stretcher.setPitchScale (pitch);
        feeder.setStartAlignment (startAlignment());
        if (feeder.isAligning())
            noteStartAlignment();
        else if (! countIsHeard())
            alignedTempo = 0.0;
        restartIfStartedOtherwise();
    }

    /** Whether the count of the output played is where the input is heard: from a start at a tempo
        whose offset is known, while the tempo stays within a phase correction of it and the pitch at
        unity. The input's reading wobbles with the stretcher's hops, and settles a few frames from
        the count by the sound (6 frames at tempo 1.1 on a 220 Hz tone, 10 on one of 1 kHz, none on
        noise): pulled towards it, the position moved by as much, and the owner's phase correction
        moved the sound. Once the tempo or the pitch leaves the start's, the count drifts, and the
        reading keeps the position until the next start. */
    bool countIsHeard() const noexcept
    {
        return alignedTempo > 0.0 && method == PitchMethod::unityOnly && std::abs (tempo / alignedTempo - 1.0) <= primedStretchTolerance;
    }

    /** The output dropped after a start beyond the start delay, so that the start is heard where the
        count of its output puts it, the position it reports from its first block: counted from the
        start and pulled to the input's reading later, the position moved by the offset (33 frames at
        tempo 1.1), and its owner's phase correction moved the sound after it. Only the offsets of
        unity pitch at the rates whose delays ship are known; any other start is dropped after the
        start delay alone and its position pulled onto the input's reading. */
    int startAlignment() const noexcept
    {
        return alignsStartAtTempo() ? (int) std::lround (-StartOffsets::at (tempo) / tempo) : 0;
    }

    bool alignsStartAtTempo() const noexcept
    {
        return alignsStarts && method == PitchMethod::unityOnly && StartOffsets::knows (tempo);
    }

    /** The start not fed yet is aligned for the tempo now, if it is known. */
    void noteStartAlignment() noexcept { alignedTempo = alignsStartAtTempo() ? tempo : 0.0; }

    /** The output to play before a new stretch is heard. Before any input, a new stretch applies to all the output. */
    double outputBeforeNewStretch() const
    {
        return fed > 0 ? stretcher.available() + EarlierTempos::newStretchHeardAfter * (double) stretcher.getStartDelay() : 0.0;
    }

    void reset()
    {
        if (pitch == 1.0 && method != PitchMethod::unityOnly)
        {
            method = PitchMethod::unityOnly;
            stretcher.setPitchOption (pitchOption (method));
        }
        restart();
        base = position;
        estimate.restart ((double) position);
        fed = 0;
    }

    /** A start as the owner makes one: the start pad goes through at unity stretch, then the
        stretch of the block applies. */
    void startAt (float newStretch, float newPitch)
    {
        setStretchAndPitch (1.0f, newPitch);
        reset();
        setStretchAndPitch (newStretch, newPitch);
    }

    /** The kit's state unless it had been primed: reset at unity stretch with the pitch in use. */
    void discardPriming()
    {
        primed = false;
        const float kept = stretch;
        startAt (kept, (float) pitch);
    }

    /** A pad corrects its phase through its speed, so a start rarely comes at exactly the stretch
        of the last one. Priming still stands for a start within a small fraction of it: the new
        stretch applies from the next hop, and only the output the kit holds ready (a block and its
        lead) was stretched at the old one, a few frames' difference. Positions count input frames,
        so they stay exact. */
    bool keepsPriming (float newStretch, double newPitch) const noexcept
    {
        return newPitch == pitch && std::abs (newStretch / lastStart.stretch - 1.0f) <= primedStretchTolerance;
    }

    void prime()
    {
        // A kit's lead is its turn's share of the last hop it saw: one that never hopped would be
        // primed with no lead, and kits of every turn primed so would all hop in the same blocks.
        // A first priming shows it the hop.
        if (! feeder.knowsHop())
            primeOnce();
        primeOnce();
    }

    void primeOnce()
    {
        primed = false;
        startAt (lastStart.stretch, lastStart.pitch);
        feeder.feedStartPad();
        // Ready for the largest block: a start's first block may come in a piece of any length.
        requestedOutput = maxOutput;
        feeder.takeFullLead();
        const int asked = feeder.framesNeeded (requestedOutput, tempo);
        // A record shorter than the start asks for cannot stand for it: the kit stays merely reset.
        if (asked == 0 || asked > lastStart.frames)
            return;

        const float* input[maxChannels] { lastStart.input[0].data(), lastStart.input[(size_t) (channels - 1)].data() };
        primedFed = feeder.feed (input, asked, requestedOutput);
        primedAsk = asked;
        primed = true;
        recording = false;
    }

    int framesNeeded() { return primed ? primedAsk : feeder.framesNeeded (requestedOutput, tempo); }

    /** Feeds a block's input; returns the input frames the stretcher took. */
    int feed (const float* const* input, int inputFrames)
    {
        recordedNow = false;
        hopsNow = 0;
        if (primed)
        {
            if (inputFrames == primedAsk && lastStart.begins (input, inputFrames, channels))
            {
                primed = false;
                return primedFed;
            }
            // Another start than the one recorded: it stretches from scratch, as without priming.
            discardPriming();
            feeder.framesNeeded (requestedOutput, tempo);
        }

        if (recording)
            record (input, inputFrames);
        const int taken = feeder.feed (input, inputFrames, requestedOutput,
                                       isCatchingUp() ? feeder.startHopsFor (requestedOutput) : Feeder::unlimitedHops);
        hopsNow = feeder.hopsOfLastFeed();
        return taken;
    }

    /** A spread start not yet heard. */
    bool isCatchingUp() const noexcept { return spreadsThisStart() && ! feeder.hasSounded(); }

    bool spreadsThisStart() const noexcept { return spreadsStarts && ! startsWhole; }

    /** Plays the block, or silence in its place while a spread start has not got through its start
        delay: the position then moves on as if the block had played, so that the output heard once
        the start catches up is where a start played whole would have it. */
    void play (float* const* output)
    {
        if (isCatchingUp() && ! feeder.holdsBlock (requestedOutput))
        {
            feeder.passOver (output, requestedOutput);
            position = std::max (position, (std::int64_t) std::llround (estimate.pass (earlierTempos.play (requestedOutput, tempo))));
        }
        else
        {
            updatePosition (feeder.retrieve (output, requestedOutput));
        }
        callsSinceStart = std::min (callsSinceStart + 1, HeardEstimate::unpulledCalls);
    }

    void record (const float* const* input, int inputFrames)
    {
        if (! recordBegun)
            lastStart.begin (stretch, (float) pitch);
        recordBegun = true;

        recording = lastStart.append (input, inputFrames, channels);
        recordedNow = ! recording;
    }

    Delays estimateFor (PitchMethod each)
    {
        return shippedDelays[(int) each].scaled ((double) shape.startDelay / shippedStartDelay);
    }

    const Delays& delays() const noexcept
    {
        const auto& table = *tables[(int) method];
        return table.isMeasured.load (std::memory_order_acquire) ? table.measured : estimates[(int) method];
    }

    void updatePosition (int played)
    {
        const double playedInput = earlierTempos.play (played, tempo);
        const double ahead = stretcher.available() * tempo - (double) stretcher.getSamplesRequired()
                           + delays().at (tempo / pitch) + (method == PitchMethod::changing ? belowUnity.at (tempo, pitch) : 0.0)
                           + earlierTempos.excess (tempo);
        const double estimated = estimate.advance (played, playedInput, (double) (base + fed) - ahead,
                                                   callsSinceStart >= HeardEstimate::unpulledCalls && ! countIsHeard());
        const auto heard = std::min (base + fed, (std::int64_t) std::llround (estimated));
        // The count never runs backwards.
        position = std::max (position, heard);
    }

    void usePitchMethod (PitchMethod newMethod)
    {
        if (newMethod == method)
            return;

        // While playing, the output shifts once by the difference of the two methods' delays.
        method = newMethod;
        stretcher.setPitchOption (pitchOption (method));
    }

    void restart()
    {
        ++restarts;
        stretcher.reset();
        earlierTempos.clear();
        callsSinceStart = 0;
        feeder.start();
        noteStartAlignment();
        // On the audio thread a spread start feeds its pad with its first blocks.
        if (! spreadsThisStart())
            feeder.feedStartPad();
        startPitch = pitch;
        startMethod = method;
        primed = false;
        recording = true;
        recordBegun = false;
    }

    /** The delay dropped after a start depends on the pitch and the method it went through at:
        before any input, parameters that change them start the kit again. */
    void restartIfStartedOtherwise()
    {
        if (fed == 0 && (pitch != startPitch || method != startMethod))
            restart();
    }

    double startPitch = 1.0;
    PitchMethod startMethod = PitchMethod::unityOnly;
};

TimeStretchKit::TimeStretchKit (int framesPerCall, int channels, float sampleRate, int mode, bool shiftsPitch)
    : impl (std::make_unique<Impl> (framesPerCall, channels, sampleRate, mode, shiftsPitch))
{
}

TimeStretchKit::~TimeStretchKit() = default;

int TimeStretchKit::getFramesNeeded (int outputFrames)
{
    impl->requestedOutput = std::clamp (outputFrames, 0, impl->maxOutput);
    return impl->framesNeeded();
}

int TimeStretchKit::getLargestFramesNeeded() const noexcept { return impl->largest; }
int TimeStretchKit::getMaxOutputFrames() const noexcept { return impl->maxOutput; }

int TimeStretchKit::largestFramesNeededFor (int framesPerCall, int channels, float sampleRate)
{
    return KitShape::of (sampleRate, std::clamp (channels, 1, maxChannels)).largestFramesNeeded (maxOutputFor (framesPerCall));
}

int TimeStretchKit::maxOutputFramesFor (int framesPerCall) noexcept { return maxOutputFor (framesPerCall); }

void TimeStretchKit::setStretchAndPitch (float stretch, float pitch)
{
    impl->setStretchAndPitch (stretch, pitch);
}

int TimeStretchKit::process (const float* const* input, int inputFrames, float* const* output)
{
    impl->fed += impl->feed (input, inputFrames);
    impl->play (output);
    if (impl->stretchAfterPrimedStart > 0.0f && ! impl->primed)
        impl->setStretchAndPitch (std::exchange (impl->stretchAfterPrimedStart, 0.0f), (float) impl->pitch);
    return 0;
}

void TimeStretchKit::reset()
{
    impl->reset();
    impl->feeder.feedStartPad();
}

bool TimeStretchKit::primeWithLastStart()
{
    if (impl->lastStart.frames == 0)
        return false;

    impl->prime();
    return true;
}

bool TimeStretchKit::hasRecordedAStart() const noexcept { return impl->recordedNow; }

void TimeStretchKit::takeLastStartOf (const TimeStretchKit& other) noexcept
{
    impl->lastStart.copy (other.impl->lastStart, impl->channels);
}

void TimeStretchKit::recordStart (const float* const* input, int frames, float stretch, float pitch) noexcept
{
    impl->lastStart.begin (stretch, pitch);
    impl->lastStart.append (input, frames, impl->channels);
}

bool TimeStretchKit::isPrimed() const noexcept { return impl->primed; }

void TimeStretchKit::keepPrimingAtAnyStretch() noexcept { impl->primingOutlastsStretch = true; }

void TimeStretchKit::spreadUnforeseenStarts() noexcept { impl->spreadsStarts = true; }

void TimeStretchKit::playNextStartWhole (bool whole) noexcept { impl->startsWhole = whole; }


std::int64_t TimeStretchKit::getRestarts() const noexcept { return impl->restarts; }

void TimeStretchKit::setTurn (int turn) noexcept { impl->feeder.setTurn (turn); }

int TimeStretchKit::getHopsOfLastProcess() const noexcept { return impl->hopsNow; }

std::int64_t TimeStretchKit::getPosition() const noexcept { return impl->position; }

double TimeStretchKit::getOutputBeforeNewStretch() const { return impl->outputBeforeNewStretch(); }



void TimeStretchKit::waitForDelays (float sampleRate)
{
    auto& delayTables = DelayTables::get();
    for (auto method : { PitchMethod::unityOnly, PitchMethod::changing })
        delayTables.waitUntilMeasured (delayTables.request (sampleRate, method));
}

bool TimeStretchKit::hasDelays (float sampleRate)
{
    return DelayTables::get().isMeasured (sampleRate);
}
float TimeStretchKit::getPitch() const noexcept { return (float) impl->pitch; }
bool TimeStretchKit::shiftsPitch() const noexcept { return impl->shiftsPitch; }

} // namespace ombra
