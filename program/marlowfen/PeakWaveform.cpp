/*
 * Reduces a clip to one low and high value per block of samples on a background thread, and draws
 * the part read so far. setReader sizes the points and starts the thread, run fills them in order
 * and reports each batch, and drawChannels stops at the first point not yet read. The lock guards
 * the points and their count, while the reader must stay alive until clear has stopped the thread.
 */
#include "program/marlowfen/PeakWaveform.h"

namespace marlowfen_program
{

namespace peak_waveform
{
constexpr int pointsPerRead = 64, stopWaitMs = 5000;
// A clip longer than this many points (about 3 hours at 48 kHz) is drawn from its beginning only.
constexpr juce::int64 maxPoints = 1 << 20;
} // namespace peak_waveform

PeakWaveform::PeakWaveform() : juce::Thread ("TimelinePeaks")
{
}

PeakWaveform::~PeakWaveform()
{
    clear();
}

void PeakWaveform::setReader (juce::AudioFormatReader* newReader, juce::int64)
{
    // Stops the earlier run, so reader and points can be replaced without the thread using them.
    clear();
    if (newReader == nullptr || newReader->sampleRate <= 0.0 || newReader->lengthInSamples <= 0)
        return;
    {
        const juce::ScopedLock sl (lock);
        reader = newReader;
        seconds = (double) newReader->lengthInSamples / newReader->sampleRate;
        // The extra point covers the samples left after the last full block, and gives even a very
        // short clip one point.
        points.assign ((size_t) juce::jmin (peak_waveform::maxPoints, newReader->lengthInSamples / samplesPerPoint + 1), {});
        pointsRead = 0;
    }
    startThread();
}

void PeakWaveform::clear()
{
    // Stopped before the lock is taken: run needs the same lock to store its points, and holding
    // it here would keep the thread from finishing.
    stopThread (peak_waveform::stopWaitMs);
    const juce::ScopedLock sl (lock);
    reader = nullptr;
    points.clear();
    pointsRead = 0;
    seconds = 0.0;
}

double PeakWaveform::getTotalLength() const
{
    const juce::ScopedLock sl (lock);
    return seconds;
}

bool PeakWaveform::isComplete() const
{
    const juce::ScopedLock sl (lock);
    return reader != nullptr && pointsRead == (int) points.size();
}

void PeakWaveform::run()
{
    // Read without the lock, as reader and the number of points change only while this thread is
    // stopped.
    const auto total = (int) points.size();
    juce::AudioBuffer<float> block ((int) juce::jmax (1u, reader->numChannels), samplesPerPoint * peak_waveform::pointsPerRead);
    for (int first = 0; first < total && ! threadShouldExit(); first += peak_waveform::pointsPerRead)
    {
        const int count = juce::jmin (peak_waveform::pointsPerRead, total - first);
        block.clear();
        reader->read (&block, 0, count * samplesPerPoint, (juce::int64) first * samplesPerPoint, true, true);
        // Taken after the slow read, so painting waits only while finished levels are stored.
        const juce::ScopedLock sl (lock);
        for (int p = 0; p < count; ++p)
        {
            Point point;
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
            {
                const auto range = juce::FloatVectorOperations::findMinAndMax (block.getReadPointer (ch, p * samplesPerPoint), samplesPerPoint);
                point.low = juce::jmin (point.low, range.getStart());
                point.high = juce::jmax (point.high, range.getEnd());
            }
            points[(size_t) (first + p)] = point;
        }
        pointsRead = first + count;
        // Change messages are delivered asynchronously, so no listener runs under the lock.
        sendChangeMessage();
    }
}

void PeakWaveform::drawChannels (juce::Graphics& g, juce::Rectangle<int> area, double startSeconds, double endSeconds, float verticalZoom)
{
    const juce::ScopedLock sl (lock);
    if (pointsRead == 0 || seconds <= 0.0 || endSeconds <= startSeconds || area.isEmpty())
        return;
    const auto middle = (float) area.getCentreY(), half = area.getHeight() * 0.5f * verticalZoom;
    const auto pointsPerSecond = (double) points.size() / seconds;
    for (int x = 0; x < area.getWidth(); ++x)
    {
        const auto at = startSeconds + (endSeconds - startSeconds) * x / area.getWidth();
        // Points beyond pointsRead are still empty, so the rest of the area stays blank until a
        // later batch.
        const auto index = (int) (at * pointsPerSecond);
        if (index >= pointsRead)
            break;
        const auto& point = points[(size_t) juce::jlimit (0, (int) points.size() - 1, index)];
        // The limits make every line touch the middle, and the added pixel keeps silence visible.
        // With middle 50 and half 40, levels of 0.5 and -0.25 draw from 30 to 61.
        g.drawVerticalLine (area.getX() + x, middle - juce::jlimit (0.0f, 1.0f, point.high) * half,
                            middle - juce::jlimit (-1.0f, 0.0f, point.low) * half + 1.0f);
    }
}

} // namespace marlowfen_program
