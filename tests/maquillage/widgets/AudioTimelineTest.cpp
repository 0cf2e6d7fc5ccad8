/*
 * Drives the audio timeline with a synthetic sine clip and checks its pictures, timers and reader
 * handling. A worker thread hands a reader over, the message loop installs it, the waveform's own
 * thread computes peaks from it, and snapshots show the result. The timeline subclass deletes the
 * readers it is given back and records them, while the remaining tests look at marker position,
 * missing length and use inside a skin.
 */
#include "maquillage/widgets/StylableAudioTimelineComponent.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"

#include <atomic>
#include <thread>

using namespace maquillage;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

/** One second of a 2 Hz sine at 1 kHz; notes whether the message thread ever read it. */
class SineReader : public juce::AudioFormatReader
{
public:
    SineReader() : juce::AudioFormatReader (nullptr, "sine")
    {
        sampleRate = 1000.0;
        bitsPerSample = 32;
        lengthInSamples = 1000;
        numChannels = 1;
        usesFloatingPointData = true;
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                      int numSamples) override
    {
        // Called on whichever thread reads, so this catches any sample access that would block the
        // message thread.
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            readOnMessageThread = true;

        // The buffers are declared as int but hold floats, as usesFloatingPointData announces, and
        // a null channel is skipped. The phase comes from the position in the file, so separately
        // read blocks join up: one period is 500 samples and the first crest is at sample 125.
        for (int c = 0; c < numDestChannels; ++c)
            if (auto* out = reinterpret_cast<float*> (destChannels[c]))
                for (int i = 0; i < numSamples; ++i)
                    out[startOffsetInDestBuffer + i] = (float) std::sin (juce::MathConstants<double>::twoPi * 2.0 * (double) (startSampleInFile + i) / sampleRate);

        return true;
    }

    // Static, so the answer outlives the readers, which the timeline deletes; atomic, because the
    // peak thread writes it.
    static inline std::atomic<bool> readOnMessageThread { false };
};

/** Peaks per 10 ms, computed by a thread of its own, drawn as vertical bars. */
class PeakWaveform : public StylableAudioTimelineComponent::Waveform, private juce::Thread
{
public:
    PeakWaveform() : juce::Thread ("peaks") {}
    // The thread uses the members below, so it has to end before they are destroyed.
    ~PeakWaveform() override { stopThread (5000); }

    void setReader (juce::AudioFormatReader* newReader, juce::int64) override
    {
        // The old pass must be over before the pointer changes. run() does not look for a stop
        // request, so this waits for its 100 blocks to finish, for up to 5 seconds.
        stopThread (5000);
        reader = newReader;
        startThread();
    }

    void drawChannels (juce::Graphics& g, juce::Rectangle<int> area, double, double, float) override
    {
        const juce::ScopedLock guard (lock);

        // Without peaks the loop is not entered, which also keeps the divisions by their number
        // from being by zero.
        for (int i = 0; i < peaks.size(); ++i)
        {
            const auto x = area.getX() + area.getWidth() * i / peaks.size();
            // Half the bar's height: a peak of 1.0 in an area 96 high gives 48, so the bar runs 48
            // up and 48 down from the centre.
            const auto h = (int) (peaks[i] * area.getHeight() / 2.0f);
            g.fillRect (x, area.getCentreY() - h, juce::jmax (1, area.getWidth() / peaks.size()), 2 * h);
        }
    }

    double getTotalLength() const override { return 1.0; }

    /** How many readers' peaks are known. */
    int getPeaksDone() const
    {
        const juce::ScopedLock guard (lock);
        return done;
    }

private:
    void run() override
    {
        // Collected locally and stored under the lock in one go, so drawing sees either the old
        // set or the complete new one and does not wait for the reading.
        juce::Array<float> found;

        for (int block = 0; block < 100; ++block)
        {
            juce::Range<float> levels;
            reader->readMaxLevels (block * 10, 10, &levels, 1);
            // The larger distance from zero counts, whether above or below. Block 12 covers
            // samples 120 to 129 and so includes the crest at 125, giving 1.0.
            found.add (juce::jmax (std::abs (levels.getStart()), std::abs (levels.getEnd())));
        }

        {
            const juce::ScopedLock guard (lock);
            peaks = found;
            ++done;
        }

        sendChangeMessage();
    }

    // Not owned; the timeline deletes it in releaseReader.
    juce::AudioFormatReader* reader = nullptr;
    juce::Array<float> peaks;
    // Rises once per finished pass, under the lock, so a test can wait for a particular reader's
    // peaks.
    int done = 0;
    juce::CriticalSection lock;
};

/** What a clip's timeline does: shows its waveform and disposes of the readers it is done with. */
class ClipTimeline : public StylableAudioTimelineComponent
{
public:
    ClipTimeline()
    {
        setWaveform (&peaks);
        length = 1.0;
        markerColour = juce::Colours::white;
    }

    ~ClipTimeline() override
    {
        // The waveform is a member here and dies before the base class does, so the base must have
        // let go of it by then. The reader is released here too, since a call from the base's
        // destructor would no longer reach the override below.
        setWaveform (nullptr);
        releaseReader (&currentReader);
    }

    void releaseReader (juce::AudioFormatReader** reader) override
    {
        // Noted before deletion, null included. The stored pointers serve for counting and must
        // not be followed.
        released.add (*reader);
        delete *reader;
        *reader = nullptr;
    }

    void sourceChanged() override { ++sourceChanges; }

    bool isTimerOn (int id) const { return isTimerRunning (id); }
    void setLength (double seconds) { length = seconds; }

    PeakWaveform peaks;
    juce::Array<juce::AudioFormatReader*> released;
    int sourceChanges = 0;
};

class AudioTimeline : public DisplayWidgetFixture
{
protected:
    AudioTimeline()
    {
        // The flag is shared by all tests, so each one starts it afresh.
        SineReader::readOnMessageThread = false;
        timeline.setSize (200, 60);
    }

    /** A reader handed over by a worker thread, installed and its peaks drawn. */
    void showSine()
    {
        // The pass to wait for is one more than those already finished, which lets a test call
        // this repeatedly.
        const auto shown = timeline.peaks.getPeaksDone() + 1;
        // A thread of our own, joined: the toolkit's self-deleting launched thread frees its lock
        // while the launcher may still hold it.
        std::thread worker ([this] { timeline.handReaderOver (new SineReader()); });
        worker.join();
        // The loop has to run here for the handed over reader to be installed. A timeout ends this
        // helper but not the calling test, whose own checks then fail.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return timeline.peaks.getPeaksDone() == shown; }, 60000));
        test_support::runPostedMessages();
    }

    ClipTimeline timeline;
};

TEST_F (AudioTimeline, MeasuresItsMarginsAndRendersAtTwiceTheInnerSize)
{
    EXPECT_FLOAT_EQ (timeline.getMarginX(), 6.0f);
    snapshot (timeline);
    // 200 less two margins of 6 is 188, doubled 376; likewise 60 less 12 is 48, doubled 96.
    EXPECT_EQ (timeline.getWaveformImage().getWidth(), 376);
    EXPECT_EQ (timeline.getWaveformImage().getHeight(), 96);
}

TEST_F (AudioTimeline, DrawsTheWaveformFromPeaksReadOffTheMessageThread)
{
    showSine();
    EXPECT_EQ (timeline.getReaderCount(), 1);
    EXPECT_FALSE (SineReader::readOnMessageThread.load());
    expectLooksLike (snapshot (timeline), "audio-timeline-sine");

    // A second clip: the first reader goes to the owner, once.
    showSine();
    EXPECT_EQ (timeline.getReaderCount(), 2);
    EXPECT_EQ (timeline.released.size(), 2) << "the empty first slot, then the first reader";
    EXPECT_FALSE (SineReader::readOnMessageThread.load());

    timeline.setMirrored (true);
    expectLooksLike (snapshot (timeline), "audio-timeline-sine-mirrored");
}

TEST_F (AudioTimeline, DrawsTheMarkerOnlyWithinTheClip)
{
    // The marker's column is the margin plus the share of the inner width: 6 + 0.5 * 188 = 100,
    // and at the end 6 + 188 = 194. Position 0 counts as not playing and shows no marker, just
    // like positions outside the clip.
    const struct
    {
        double position;
        int column; // -1: no marker anywhere
    } cases[] = { { 0.0, -1 }, { 0.5, 100 }, { 1.0, 194 }, { 1.5, -1 }, { -0.2, -1 } };

    for (const auto& c : cases)
    {
        timeline.setPosition (c.position);
        const auto picture = snapshot (timeline);
        auto whiteColumns = 0;

        // Scans the middle row over the full width, so a second or wider marker would be noticed
        // too.
        for (int x = 0; x < 200; ++x)
            whiteColumns += picture.getPixelAt (x, 30) == juce::Colour (juce::Colours::white) ? 1 : 0;

        EXPECT_EQ (whiteColumns, c.column < 0 ? 0 : 1) << c.position;

        if (c.column >= 0)
        {
            EXPECT_EQ (picture.getPixelAt (c.column, 30), juce::Colour (juce::Colours::white)) << c.position;
        }
    }
}

TEST_F (AudioTimeline, AStillPositionEndsWithOneRefresh)
{
    timeline.setPosition (0.25);
    EXPECT_TRUE (timeline.isTimerOn (StylableAudioTimelineComponent::positionTimer));
    // The same position a second time means playback stands still: the running timer gives way to
    // one that fires once and stops itself.
    timeline.setPosition (0.25);
    EXPECT_FALSE (timeline.isTimerOn (StylableAudioTimelineComponent::positionTimer));
    EXPECT_TRUE (timeline.isTimerOn (StylableAudioTimelineComponent::refreshOnceTimer));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! timeline.isTimerOn (StylableAudioTimelineComponent::refreshOnceTimer); }, 60000));

    timeline.setPosition (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (timeline.getPosition(), 0.25) << "NaN is no position";
}

TEST_F (AudioTimeline, WithoutLengthPaintsOnlyItsBackgroundAndKeepsItsSource)
{
    timeline.setLength (0.0);
    timeline.setPosition (0.5);
    const auto picture = snapshot (timeline);
    EXPECT_EQ (picture.getPixelAt (100, 30).getAlpha(), 0);

    timeline.setSource ("pad 1", false, false, false);
    timeline.setSource ("pad 1", true, true, true);
    // The second call differs just in its flags; the same source name must not count as a new
    // source.
    EXPECT_EQ (timeline.sourceChanges, 1);
}

TEST_F (AudioTimeline, FollowsThePlayPositionStateInASkin)
{
    load ("<lane width='200' height='40' background-color='ff000000' color='ff00ff00'/>",
          "<audioTimeline id='lane' class='lane' controlAddressIn='1/2/3'/>");
    auto* lane = widget<StylableAudioTimelineComponent> ("lane");
    ASSERT_NE (lane, nullptr);
    holder ("lane")->setControlValue ({}, control::ControlValue::normal (0.75));
    // The value set on the holder reaches the widget unchanged as its position.
    EXPECT_EQ (lane->getPosition(), 0.75);
    EXPECT_EQ (snapshot (*lane).getPixelAt (100, 20), juce::Colour (0xff000000)) << "no clip: the background only";
}

} // namespace
