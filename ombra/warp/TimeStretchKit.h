#pragma once

#include "ombra/warp/LiveInstances.h"

#include <cstdint>
#include <memory>

namespace ombra
{

/** The time-stretching kit behind ElastiqueStretcher: Rubber Band in real-time mode, fed through
    a small input queue so that a block always gets the output frames it asks for.

    Use: ask getFramesNeeded for a block's output frames, supply that many input frames to
    process, which writes the block. The output is time-aligned with the input (the stretcher's
    start delay is padded and dropped after every reset, with the offset of its first hops at the
    start's tempo where that is known), and getPosition counts the input frames that the output
    written so far has played: the output played at the tempo, which is where the input is heard
    from such a start while the tempo stays near the start's at unity pitch; otherwise pulled slowly
    towards the input fed less what is still inside the stretcher from a few blocks after each
    start on. Rubber Band's output length is only approximate, and what it holds wobbles with its
    hops, so neither count alone will do in general.

    Created and reset off or on the audio thread; everything else on the audio thread, never
    concurrently. After construction nothing allocates. */
class TimeStretchKit
{
public:
    /** framesPerCall sets the largest output block a process call serves (4 x framesPerCall);
        mode 1, the only one, favours smooth changes of tempo and pitch. A kit that shifts pitch holds
        about six times the memory of one that does not and takes seven times as long to make (the
        pitch resampler's tables are grown for every ratio): one made without plays at unity pitch
        whatever it is asked. */
    TimeStretchKit (int framesPerCall, int channels, float sampleRate, int mode, bool shiftsPitch = true);
    ~TimeStretchKit();

    TimeStretchKit (const TimeStretchKit&) = delete;
    TimeStretchKit& operator= (const TimeStretchKit&) = delete;

    /** Input frames to supply so that the next process call can write outputFrames. */
    int getFramesNeeded (int outputFrames);
    /** The most getFramesNeeded ever asks for. */
    int getLargestFramesNeeded() const noexcept;
    /** The largest output block one process call writes. */
    int getMaxOutputFrames() const noexcept;
    /** What getLargestFramesNeeded and getMaxOutputFrames give for a kit made with these arguments,
        without making one: buffers are sized while the kit is still being made elsewhere. The first
        call at a rate makes a bare stretcher (a small part of a kit's cost). Any thread. */
    static int largestFramesNeededFor (int framesPerCall, int channels, float sampleRate);
    static int maxOutputFramesFor (int framesPerCall) noexcept;

    /** stretch = 1 / tempo; the pitch factor is applied independently, by a kit that shifts pitch. */
    void setStretchAndPitch (float stretch, float pitch);

    /** Takes inputFrames frames and writes the output frames last asked of getFramesNeeded.
        Returns 0; output the stretcher could not yet give is written as silence. */
    int process (const float* const* input, int inputFrames, float* const* output);

    /** Empties the stretcher and its queue; the next output starts at the next input frame. At
        unity pitch the kit goes back to its cheaper way of shifting pitch, which it leaves when
        the pitch next moves. */
    void reset();
    float getPitch() const noexcept;
    bool shiftsPitch() const noexcept;

    /** A start costs as much stretching as a few dozen blocks: the stretcher has to work through its
        start delay before the first block can play. The kit records the input of the first blocks
        after each reset, and this starts it afresh and feeds it that input, at the stretch and
        pitch the first came with, until a largest block and the kit's lead are ready. A start then
        given the same input, bit for bit, at the same pitch and about the same stretch finds it
        stretched already, and sounds as it would from a reset; any other start stretches from
        scratch. Returns false, leaving the kit as it was, when there is no record.
        Off the audio thread, while the kit is out of play. */
    bool primeWithLastStart();
    /** Whether the last process call completed the record of a start's input. */
    bool hasRecordedAStart() const noexcept;
    /** Takes the record of another kit made with the same arguments; never allocates. */
    void takeLastStartOf (const TimeStretchKit& other) noexcept;
    /** Makes frames of input, given at the stretch and pitch a start will come with, the record of
        a start: primed with it, the kit spares the first start from that place the stretcher's start
        delay. The input has a channel for each of the kit's; what does not fit the record is left
        out. Never allocates. Off the audio thread, while the kit is out of play. */
    void recordStart (const float* const* input, int frames, float stretch, float pitch) noexcept;
    /** Primed and not yet started. */
    bool isPrimed() const noexcept;
    /** A start at the primed pitch and another stretch than the primed one plays its first block as
        primed and the stretch from the next, rather than stretching from scratch: an owner that makes
        up for a late start with its tempo keeps it a block's cost. Before use. */
    void keepPrimingAtAnyStretch() noexcept;
    /** A start the priming did not stand for (a reset of the kit in play, or a primed kit given
        another start) works through the stretcher's pad and start delay startHopsPerBlock hops a
        block beyond the block's own share, rather than in its first block, which would cost several
        blocks' time: its blocks are silent meanwhile, and the output that follows plays where the
        start played whole would play it (the output such a start would have played meanwhile is
        dropped, and the first block heard fades in from silence), and the position moves on
        meanwhile as if they had played. At 48 kHz in blocks of
        128 frames the first sound comes two to four blocks (5 to 11 ms) late. A start the kit was
        reset or primed for off the audio thread plays at once as before. Before use. */
    void spreadUnforeseenStarts() noexcept;
    /** Whether the starts the kit makes from now on (its resets, and a primed start given another
        input) are worked out whole in their first block even if it spreads unforeseen starts: a
        jump where its owner plays has sound before it, which a silent catch-up would cut off.
        The owner says so at each reset; the audio thread. */
    void playNextStartWhole (bool whole) noexcept;
    static constexpr int startHopsPerBlock = 2;
    /** A running count of the times the stretcher was emptied, by a reset, a priming, or a start the
        priming did not stand for (another input, pitch or stretch): each sets it to work through its
        start delay again, several blocks' time. Only differences between readings mean anything.
        The thread using the kit. */
    std::int64_t getRestarts() const noexcept;

    /** The stretcher works in hops, each far costlier than a block's other work, some blocks apart.
        Kits started together would work out their hops in the same blocks: each keeps a share of a
        hop ready by its turn (0 to numTurns - 1), so that the hops of kits at one tempo with
        different turns fall in different blocks. Kits made one after the other take turns;
        an owner whose kits take each other's place gives them the same. Positions do not depend on it. */
    static constexpr int numTurns = 8;
    void setTurn (int turn) noexcept;
    /** The hops the last process call worked out. For tests. */
    int getHopsOfLastProcess() const noexcept;

    /** A running count of input frames played; only differences between readings mean anything. */
    std::int64_t getPosition() const noexcept;
    /** The output frames still to play, made or in the making at the stretch in effect, before a
        stretch set now is heard: an owner that knows of a change of tempo that far ahead sets it
        then, and is heard changing on time. 0 before any input. */
    double getOutputBeforeNewStretch() const;

    /** Positions are estimated with tables of the stretcher's delays. Those of the rates sessions
        mostly run at ship with the code; at any other rate a worker measures them once per process
        when the first kit is made there, never the thread making it, and positions are coarser
        until then. This waits until a rate's tables are there, asking for them if no kit has.
        Off the audio thread. */
    static void waitForDelays (float sampleRate);
    /** Whether kits at this rate estimate positions with its own measured tables. Off the audio thread. */
    static bool hasDelays (float sampleRate);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    LiveInstances<TimeStretchKit> live;
};

} // namespace ombra
