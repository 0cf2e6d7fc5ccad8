#pragma once

#include "ombra/warp/LiveInstances.h"
#include "ombra/warp/TimeStretchKit.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace ombra
{

/** Owns a time-stretching kit instance with its tempo and pitch, guards it with a lock that the
    audio thread only tries, and counts the input frames it consumes.

    The audio thread brackets each block with beginBlock and endBlock; a block that did not get
    the lock (prepare is exchanging the instance) comes out silent.

    A reset on the audio thread costs a pointer swap: a spare instance, reset and primed by the
    priming thread, takes the place of the one in play, which the priming thread then resets for
    the next time, primed with the last start's input (see TimeStretchKit::primeWithLastStart).
    Emptying an instance where it plays costs several blocks' time in one block, so a reset that
    comes before the priming thread is done with the last one (a few milliseconds) waits for the
    spare, the blocks until then silent and consuming no input: the start is late by that wait. An
    owner that has another way to play meanwhile asks with resetIfReady, which never waits.

    Locks, outermost first: prepareLock (a prepare, a change of use, the kits the StretchKitMaker puts
    in or gives up), then the StretcherPrimingThread's (its add and remove), then the StretchKitMaker's
    queue (its request and hurry); nothing is locked inside the instance's lock or expectedLock. The
    priming thread holds its own lock for a whole pass over every stretcher: there it waits for no
    lock but the StretchKitMaker's, which lives as long as the process, and only tries expectedLock
    (a start being expected meanwhile is given to the spare on the next pass). The audio thread only
    tries the instance's lock. */
class StretcherPrimingThread;

class ElastiqueStretcher
{
public:
    explicit ElastiqueStretcher (int channels);
    ~ElastiqueStretcher();

    /** The turn its kits take at keeping their hops apart from other stretchers' (see
        TimeStretchKit::setTurn), in place of the next in the order stretchers are made: a pad takes
        its place's, so that what it plays does not hang on what the program made before it. Before
        prepare. */
    void setTurn (int newTurn) noexcept { turn = juce::jlimit (0, TimeStretchKit::numTurns - 1, newTurn); }

    /** (Re)creates the instance and its spare when the rate or the kit block length (a quarter of
        blockSize, at most 256) changes. Any thread but the audio thread; it holds the lock only to
        exchange the instances. Inside a device's callback lock (DeviceLockedPrepare) the kits are
        made on the StretchKitMaker's worker instead, and blocks come out silent until they are in. */
    void prepare (double sampleRate, int blockSize);
    /** Makes the kits the last prepare or the priming thread asked the StretchKitMaker for and puts
        them in, unless a later prepare changed what it asks; asked for none, gives up kits no longer
        wanted. The StretchKitMaker's worker. */
    void makeRequestedKits();
    /** Whether the kits wanted are in place: none on their way, and some there if the stretcher is in
        use and wants them. Any thread. */
    bool hasKits() const noexcept
    {
        return ! awaitingKits.load() && (spareState.load() != noSpare || ! (inUse.load() && wanted.load()));
    }
    /** Whether kits are there to stretch with (they may be on their way to replace them). Any thread. */
    bool hasKitsInPlace() const noexcept { return spareState.load (std::memory_order_acquire) != noSpare; }
    /** Whether kits are there, or on their way, or made by the next prepare. Any thread; for tests. */
    bool holdsKits() const noexcept { return spareState.load() != noSpare || awaitingKits.load(); }

    /** Whether the owner may stretch: kits are made only while it may and wants them (by prepare, or
        here once prepared), and given up when it may no longer, so that an owner without anything to
        stretch holds no more than the stretcher itself. Blocks come out silent while there are no kits.
        In use from the start. Any thread but the audio thread; deletes kits on the calling thread. */
    void setInUse (bool inUse);
    /** Whether the owner's sound needs stretching, now or soon enough that kits could not be made in
        time once it does (a tempo asked for the next beat, a loop playing at a tempo that may change):
        kits are made only while they are wanted and the stretcher is in use. The priming thread notices
        the wish and the StretchKitMaker's worker makes them, a few milliseconds later; kits no longer
        wanted are given up there once they have not been for kitsKeptMs, so that a wish that comes and
        goes (a tempo drifting about the clip's own) does not make them again and again. Wanted from the
        start. An owner that plays (inPlay) stretches as soon as its kits are in: they are made before
        those of owners that do not. Any thread, the audio thread too: atomic stores. */
    void setKitsWanted (bool want, bool inPlay = false) noexcept
    {
        wanted.store (want, std::memory_order_relaxed);
        wantedInPlay.store (want && inPlay, std::memory_order_relaxed);
    }
    static constexpr juce::uint32 kitsKeptMs = 2000;

    /** The owner plays at unity pitch: its kits need not shift pitch, which saves most of their memory
        and making. A pitch asked later plays once kits that shift pitch have replaced them, made on the
        StretchKitMaker's worker (a few blocks later; the sound starts afresh then). Before prepare. */
    void sizeForUnityPitch() noexcept { kitsShiftPitch = false; }
    /** Whether the kits in place shift pitch. Any thread; for tests. */
    bool shiftsPitch() const noexcept { return kitsShiftPitch.load(); }

    /** Input frames to supply for outputFrames; applies changed parameters first. Audio thread. */
    int getInputFramesNeeded (int outputFrames);

    /** Stretches input.numSamples frames into output.numSamples frames (the count last asked of
        getInputFramesNeeded); the output is cleared when the block does not hold the lock. Both
        blocks start at their startSample. Audio thread. */
    void process (const juce::AudioSourceChannelInfo& input, const juce::AudioSourceChannelInfo& output);

    /** What a reset stands for: a start from silence, which the kit may spread over its first blocks
        while they stay silent, or a jump where the clip plays (a hand-over from the resampler, a
        seek, a turn of direction), which sounds at once: a silent catch-up would cut the sound off. */
    enum class Reset { start, inPlay };
    /** Empties the instance so that the next output starts at the next input frame; while prepare
        holds the lock, at the next block instead, and without a spare ready once the priming thread
        has made it ready. Audio thread. */
    void reset (Reset kind = Reset::start);
    /** Resets as reset does when that costs no wait: a spare is ready, or the instance has played
        nothing since its last reset. Otherwise it leaves the instance as it is, waits for nothing and
        returns false: an owner with sound to play meanwhile (a start, a hand-over from the resampler)
        plays it without the stretcher and asks again at a later block. Audio thread. */
    bool resetIfReady (Reset kind);
    /** The runs of resetIfReady calls that found no spare ready, since the stretcher was made, and
        the calls in them: an owner asks once a block, each a block it played without the stretcher.
        Any thread; for tests and benchmarks. */
    int getResetsPutOff() const noexcept { return resetsPutOff.load (std::memory_order_relaxed); }
    int getBlocksPutOff() const noexcept { return blocksPutOff.load (std::memory_order_relaxed); }
    /** Whether the last resetIfReady found no spare ready. The audio thread; for tests. */
    bool isResetPutOff() const noexcept { return puttingOff; }
    /** Whether a reset waits for its spare. The audio thread; for tests. */
    bool isAwaitingSpare() const noexcept { return resetPending; }
    /** The blocks that emptied a stretcher where it plays, on the audio thread, since the stretcher
        was made: each cost several blocks' time. Any thread; for tests. */
    int getResetsInPlay() const noexcept { return resetsInPlay.load (std::memory_order_relaxed); }
    /** The resets that found no spare ready and waited for the priming thread, since the stretcher
        was made, and the blocks they waited in all (each played silent, the start late by it). Any
        thread; for tests and benchmarks. */
    int getSpareWaits() const noexcept { return spareWaits.load (std::memory_order_relaxed); }
    int getBlocksWaitedForSpare() const noexcept { return blocksWaitedForSpare.load (std::memory_order_relaxed); }
    /** The resets asked for jumps in play (Reset::inPlay) since the stretcher was made. Any thread;
        for tests and benchmarks. */
    int getJumpsInPlay() const noexcept { return jumpsInPlay.load (std::memory_order_relaxed); }

    /** Asks for the kits wanted, or for those no longer wanted to be given up (see setKitsWanted); then
        resets the spare once the audio thread has given it back, and primes it with the input of the
        last start it knows of: a start from there with the same tempo and pitch then costs no more
        than a block. The priming thread. */
    void primeSpare();
    /** The input the starts are expected to come with, from where the owner will start them, at the
        tempo and pitch they will have: the priming thread primes each spare with it, so that these
        starts cost a block as a start primed with the last one does. It stands until a start that was
        not expected hands its own input to the spare; a start that comes otherwise stretches from
        scratch. A buffer lacking a channel gives its last one for it. Any thread but the audio thread. */
    void expectStarts (const juce::AudioBuffer<float>& input, float startTempo, float startPitch);
    /** Whether a reset now would only swap instances. Any thread; for tests. */
    bool isSpareReady() const noexcept { return spareState.load() == spareReady; }
    /** Whether a reset now would take a spare primed with a start's input. The audio thread; for tests. */
    bool isSparePrimed() const noexcept { return ! expecting.load() && isSpareReady() && spare->isPrimed(); }
    /** The stretcher's hops the last process call worked out. The audio thread; for tests. */
    int getHopsOfLastProcess() const noexcept { return instance != nullptr ? instance->getHopsOfLastProcess() : 0; }

    /** Tempo from 0.1 to 4; the pitch is brought back inside the stretcher's range. Audio thread. */
    void setTempo (float tempo);
    /** Returns whether the pitch changed; it is kept so that pitch / tempo lies in [0.1, 10]. */
    bool setPitch (float pitch);
    bool setPitchSemitones (int semitones);

    /** Called on the audio thread around each block. */
    void beginBlock();
    void endBlock();
    /** Whether the current block holds the lock: only then may it touch the parameters. */
    bool holdsLock() const noexcept { return locked; }

    /** The output still to play before a tempo set now is heard, as the instance had it by the end
        of the last block that held the lock (TimeStretchKit::getOutputBeforeNewStretch); 0 after
        one that did not. Audio thread. */
    double getOutputBeforeNewTempo() const noexcept { return outputBeforeNewTempo; }

    /** Input frames consumed since last taken. Audio thread; prepare may zero it meanwhile. */
    int takeConsumedFrames() noexcept;

    int getMaxInputFrames() const noexcept { return maxInputFrames; }
    /** The largest output block one process call writes; larger blocks go in pieces. */
    int getMaxOutputFrames() const noexcept { return maxOutputFrames; }
    float getAppliedPitch() const noexcept { return appliedPitch; }
    float getAppliedTempo() const noexcept { return appliedTempo; }

    static bool isWithinStretchLimits (float pitch, float tempo) noexcept;

private:
    enum SpareState { noSpare, spareStale, spareReady, spareInUse };

    bool locked = false;
    juce::int64 blockStartPosition = 0;
    std::atomic<int> consumed { 0 };
    juce::CriticalSection lock;
    /** The instance has processed input since its reset. */
    bool touched = false;
    bool dirty = true;
    bool resetPending = false;
    // The pending reset found no spare ready: it waits for the priming thread.
    bool waitingForSpare = false;
    // The reset waiting or being served is a jump in play (Reset::inPlay).
    bool resetInPlay = false;
    // The instance's restarts when the last block ended, or when another took its place.
    std::int64_t restartsBefore = 0;
    std::atomic<int> resetsInPlay { 0 }, spareWaits { 0 }, blocksWaitedForSpare { 0 }, jumpsInPlay { 0 };
    std::atomic<int> resetsPutOff { 0 }, blocksPutOff { 0 };
    // The last resetIfReady found no spare: the next one that does not continues the run.
    bool puttingOff = false;
    std::unique_ptr<TimeStretchKit> instance;
    // The audio thread uses the spare only when it took it from ready to in use; the priming thread
    // resets it only when stale, taking it back from ready when a start is expected.
    std::unique_ptr<TimeStretchKit> spare;
    std::atomic<int> spareState { noSpare };
    /** The input of an expected start, kept for the priming thread; the audio thread never touches it. */
    struct ExpectedInput
    {
        std::vector<float> input[2];

        void take (const juce::AudioBuffer<float>& from, int channels);
        void giveTo (TimeStretchKit& kit, int channels, float stretch, float startPitch) const noexcept;
    };
    std::mutex expectedLock;
    ExpectedInput expected;
    float expectedStretch = 1.0f, expectedPitch = 1.0f;
    // Starts expected and not yet given to the spare; given once, still expected.
    std::atomic<bool> expecting { false }, expectedStands { false };
    // Set under the lock by a prepare that handed the making of its kits to the StretchKitMaker,
    // cleared when they are put in.
    std::atomic<bool> awaitingKits { false };
    std::atomic<bool> inUse { true }, kitsShiftPitch { true }, wanted { true }, wantedInPlay { false };
    // When the priming thread first saw kits no longer wanted; 0 while they are.
    juce::uint32 unwantedSinceMs = 0;
    // Set by the audio thread when a pitch comes that the kits cannot shift; the priming thread asks
    // the StretchKitMaker for kits that can, unless the stretcher is being destroyed.
    std::atomic<bool> pitchKitsWanted { false }, closing { false };
    // One prepare at a time, and none while the StretchKitMaker puts kits in.
    std::mutex prepareLock;
    StretcherPrimingThread* const primer;
    // Both kits take this stretcher's turn: they take each other's place at every start.
    int turn;
    float appliedPitch = 1.0f, pitch = 1.0f, appliedTempo = 1.0f, tempo = 1.0f, inverseTempo = 1.0f;
    double outputBeforeNewTempo = 0.0;
    double sampleRate = 44100.0;
    const int channels;
    bool framesQueried = false;
    int framesPerCall = 0, maxOutputFrames = 0;
    // Read where a pad reads a clip's start for an expected start, which need not be where it was prepared.
    std::atomic<int> maxInputFrames { 0 };
    const int kitMode = 1;

    void applyParameters (TimeStretchKit* kit = nullptr);
    /** Notes what the reset asked for stands for: a jump in play, or a start. */
    void noteReset (Reset kind) noexcept;
    void resetInstance();
    /** Starts the instance afresh, in place of the spare claimed if one was. */
    void restartInstance (bool spareClaimed);
    /** Gives the input of the start just made to a ready spare, which is then primed with it. */
    void handStartToSpare();
    /** Takes a ready spare for the audio thread; it then stores the state it leaves it in. */
    bool claimSpare() noexcept;
    /** Makes the expected start, if one is, the spare's record; while one is being expected, does
        nothing and returns false. The priming thread. */
    bool giveExpectedStartToSpare();
    /** Sizes the stretcher for kits at the rate and length and gives up the kits it has; kitsToCome
        tells whether new ones are on their way. */
    std::vector<std::unique_ptr<TimeStretchKit>> resize (double rate, int length, bool kitsToCome);
    /** Asks the StretchKitMaker for kits wanted and not there, or that can shift a pitch asked, or to
        give up kits unwanted for kitsKeptMs. The priming thread. */
    void askForKitsAsWanted (bool pitchAsked);
    /** Gives up kits that are still unwanted. The StretchKitMaker's worker. */
    void giveUpUnwantedKits();
    /** Kits made again (given up while unwanted, or resized) get the start expected at load, as the
        first ones did: the start the last kits recorded went with them. Unprimed, a press would start
        late, and a loop in play handed over to them from its resampler at a change of tempo was heard
        jumping off its curve. */
    void expectStartAgain();
    /** Makes kits for the rate and length, or asks the StretchKitMaker for them inside a device's
        callback lock. Under prepareLock. */
    void provideKits (double rate, int length, std::vector<std::unique_ptr<TimeStretchKit>> givenUp);
    std::unique_ptr<TimeStretchKit> makeKit (double rate, int length) const;
    /** Puts in kits made for the rate and length, if it still asks for those; under prepareLock. */
    void installKits (std::unique_ptr<TimeStretchKit> kit, std::unique_ptr<TimeStretchKit> spareKit, double rate, int length);
    /** Empties a kit for a start, as a new kit at the given pitch. */
    static void resetKit (TimeStretchKit& kit, float pitchInUse);
    /** A channel the block lacks reads channel 0 on input and is written aside on output. */
    void fillPointers (const juce::AudioSourceChannelInfo& info, float** pointers, bool isOutput);

    std::vector<float> discardChannel;
    LiveInstances<ElastiqueStretcher> live;
};

} // namespace ombra
