#include "engine/audio/SessionAudioProcessor.h"
#include "engine/audio/VirtualAudioIO.h"

#include "tests/engine/FakeAudioDevice.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/engine/audio/GuardedWorkers.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace session_workers_tests
{

using marlowfen_engine::ColumnWorkers;
using marlowfen_engine::PadAudioProcessor;
using Session = marlowfen_engine::SessionAudioProcessor;
using Guard = test_support::AllocationGuard;

constexpr int columns = 8, block = pad_tests::block;

/** An 8 x 8 session of the engine's own pad processors, every clip at 120 BPM on a clock at 132:
    stretched, or resampled when the stretcher is off. */
struct GridSession
{
    Session session { columns, [] (const juce::String& name, bool mainColumn) -> marlowfen_engine::PadProcessor* {
        return new PadAudioProcessor (name, mainColumn);
    } };

    GridSession (int workers, bool stretching)
    {
        session.prepareToPlay (pad_tests::rate, block);
        session.setSessionParameter (Session::activeColumns, 1.0f, false);
        session.setSessionParameter (Session::activePadsPerColumn, 1.0f, false);
        session.setMasterVolume (1.0f);
        session.getMasterClock().setBpm (132.0);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < columns; ++r)
            {
                auto& p = pad (c, r);
                p.setBeatClock (&session.getMasterClock());
                const int beats = 1 << ((c + r) % 3);
                p.setSource (pad_tests::makeToneClip ((juce::int64) beats * pad_tests::beatSamples, 110.0 * (1 + r), 0.05f), 120.0, beats);
                p.setPlayMode (PadAudioProcessor::loopMode);
                if (! stretching)
                    p.setParameterById (PadAudioProcessor::timeStretchId, 0.0f, false);
            }
        session.setNumColumnWorkers (workers);
    }

    PadAudioProcessor& pad (int column, int row) { return static_cast<PadAudioProcessor&> (*session.getGroup (column)->getPad (row)); }

    /** A pad starts from a stretcher primed for it, as it does a moment after its clip loaded; a press
        that finds none starts late, which would make two takes differ for a reason of their own. */
    void awaitPrimed (int column)
    {
        if (pad (column, 0).getParameterById (PadAudioProcessor::timeStretchId) < 0.5f)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        for (int r = 0; r < columns; ++r)
            while (! pad (column, r).isStretcherPrimed() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
};

/** The blocks of a performance: columns started and stopped, pads pressed again from their start,
    a column muted, soloed and filtered. Returns both channels of every block. The stretcher is left
    out: its own output depends on when its priming thread got ready, so that two takes of stretched
    pads differ slightly whatever renders them. */
std::vector<float> renderTake (int workers)
{
    GridSession grid (workers, false);
    grid.session.setRealTime (false);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    std::vector<float> take;

    for (int b = 0; b < 1200; ++b)
    {
        if (b % 60 == 0)
        {
            const int column = (b / 60) % columns;
            grid.awaitPrimed (column);
            for (int r = 0; r < columns; ++r)
            {
                grid.session.setPadPlayState (column, r, true);
                grid.session.setPadPlayState ((column + 5) % columns, r, false);
            }
        }
        if (b % 60 == 30)
            for (int r = 0; r < columns; r += 2)
            {
                auto& again = grid.pad ((b / 60) % columns, r);
                again.seekTo (again.getParameterById (PadAudioProcessor::startOffsetId));
                again.start (false);
            }
        if (b == 300)
            grid.session.getGroup (2)->setMuteFlag (true);
        if (b == 500)
            grid.session.setSolo (3, true);
        if (b == 700)
        {
            grid.session.setSolo (3, false);
            grid.session.getGroup (1)->setGroupParameter (marlowfen_engine::GroupAudioProcessor::biFilter, 0.8f, false);
        }

        buffer.clear();
        grid.session.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            take.insert (take.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + block);
    }
    return take;
}

TEST (SessionWorkers, ATakeIsTheSameSampleForSampleWithAndWithoutWorkers)
{
    const auto alone = renderTake (0);
    ASSERT_GT (juce::FloatVectorOperations::findMaximum (alone.data(), (int) alone.size()), 0.01f) << "the take is heard";

    for (int workers : { 1, ColumnWorkers::maxWorkers })
    {
        const auto spread = renderTake (workers);
        ASSERT_EQ (spread.size(), alone.size());
        size_t firstDifference = 0;
        while (firstDifference < alone.size() && std::memcmp (&alone[firstDifference], &spread[firstDifference], sizeof (float)) == 0)
            ++firstDifference;
        EXPECT_EQ (firstDifference, alone.size()) << workers << " workers: first differing sample " << firstDifference
                                                  << " (block " << firstDifference / (2 * block) << ")";
    }
}

using engine_tests::GuardedWorkers;

// Through the device callback, with the block's deadline: neither the audio thread nor a worker
// allocates, waits for a lock or makes a system call but the semaphores' while stretched pads start
// and play in every column.
TEST (SessionWorkers, StretchedColumnsOnWorkersNeverTouchTheHeapNorWaitForALock)
{
    GridSession grid (ColumnWorkers::maxWorkers, true);
    GuardedWorkers guarded;
    grid.session.getColumnWorkers().setWorkerSection (&guarded);
    for (int c = 0; c < columns; ++c)
        grid.awaitPrimed (c);

    engine_tests::FakeAudioDevice device (pad_tests::rate, block);
    marlowfen_engine::VirtualAudioIO io (2, 2);
    io.setProcessor (&grid.session);
    io.audioDeviceAboutToStart (&device);

    std::vector<float> left (block), right (block);
    float* outputs[] = { left.data(), right.data() };
    float loudest = 0.0f;
    Guard::resetViolations();
    for (int b = 0; b < 3000; ++b)
    {
        if (b % 200 == 0)
            for (int r = 0; r < columns; ++r)
                grid.session.setPadPlayState ((b / 200) % columns, r, true);
        {
            Guard::ScopedRealTimeSection realTime;
            io.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, block, {});
        }
        loudest = std::max (loudest, std::abs (left[10]));
    }
    EXPECT_EQ (Guard::getViolations(), 0) << Guard::getReport();
    EXPECT_GT (loudest, 0.0f);
    io.audioDeviceStopped();
    grid.session.getColumnWorkers().setWorkerSection (nullptr);
}

} // namespace session_workers_tests
