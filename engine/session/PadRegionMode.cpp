// The pad's play region: outside region mode the envelope's start and end, which reach the processor
// once the performer stops moving them; in region mode the clip's partial region, edited over the
// whole file and kept in the media's track row.
#include "engine/session/Pad.h"

#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/Session.h"
#include "samples/SampleTrack.h"

#include <cmath>

namespace marlowfen_engine
{

namespace pad_region
{
constexpr double shortestRegion = 0.01, latestRegionStart = 0.99;
constexpr int envelopeDelayMs = 50;
} // namespace pad_region

void Pad::setRegionMode (bool on)
{
    if (on == regionMode)
        return;

    regionMode = on;
    if (on && durationMs > 0.0)
        baseBpm = bpm;
    else if (! on)
        envelopeChanged = true;

    // The reader is made again: for the whole file while the region is edited, else for the region.
    if (mediaPath.isNotEmpty() || audioSubstitutePath.isNotEmpty())
        startLoading();
    if (auto* processor = playProcessor.load())
        processor->setParameterById (PadAudioProcessor::editLoopModeId, on ? 1.0f : 0.0f, false);
    publishPositions();
    tellSessionPadChanged();
}

void Pad::setRegion (double start, double end)
{
    if (! std::isfinite (start) || ! std::isfinite (end) || end - start < pad_region::shortestRegion || end > 1.0 || start < 0.0)
        return;

    setRegionStart (start);
    setRegionEnd (end);
}

void Pad::setRegionStart (double x)
{
    if (! std::isfinite (x))
        return;

    const double keptEnd = regionStart + regionLength;
    regionStart = juce::jlimit (0.0, pad_region::latestRegionStart, x);
    setRegionEnd (keptEnd);

    if (mediaTrack != nullptr)
        mediaTrack->setPartialStart (regionStart, saveToDatabase);
    if (regionMode)
        publishState (startCommand, control::ControlValue::normal (regionStart));
}

void Pad::setRegionEnd (double x)
{
    if (! std::isfinite (x))
        return;

    regionLength = juce::jlimit (pad_region::shortestRegion, 1.0, x - regionStart);
    startTimer (envelopeTimer, pad_region::envelopeDelayMs);
    tellSessionPadChanged();

    if (mediaTrack != nullptr)
        mediaTrack->setPartialLength (regionLength, saveToDatabase);
    if (regionMode)
        publishState (endCommand, control::ControlValue::normal (regionStart + regionLength));
}

double Pad::getStartPosition()
{
    return regionMode ? regionStart : getSetting (startCommand);
}

double Pad::getEndPosition()
{
    return regionMode ? regionStart + regionLength : getSetting (endCommand);
}

void Pad::publishPositions()
{
    publishState (startCommand, control::ControlValue::normal (getStartPosition()));
    publishState (endCommand, control::ControlValue::normal (getEndPosition()));
}

void Pad::scheduleEnvelope()
{
    if (auto* processor = playProcessor.load(); processor != nullptr && processor->getTotalLengthMs() > 0.0)
        startTimer (envelopeTimer, pad_region::envelopeDelayMs);
}

void Pad::scheduleLoadedEnvelope()
{
    // The processor may take the clip only at its next block, so the timer does not wait for its
    // length. A loop kept shorter than the clip, by a hand-edited row or an imported pack, counts
    // its own beats rather than the whole clip's.
    loopEdited = true;
    startTimer (envelopeTimer, pad_region::envelopeDelayMs);
}

void Pad::applyEnvelope()
{
    stopTimer (envelopeTimer);
    auto* processor = playProcessor.load();
    if (processor == nullptr)
        return;

    if (regionMode)
    {
        // The region is a loop of its own: its tempo and beats are guessed again from its length,
        // near the tempo the whole clip had.
        bpm = 0.0;
        recalcBpm (false);
        // The region plays whole, with the default envelope's shape.
        processor->setParameterById (PadAudioProcessor::startOffsetId, (float) regionStart, false);
        processor->setParameterById (PadAudioProcessor::endOffsetId, (float) juce::jmin (1.0, regionStart + regionLength), false);
        for (const auto& [id, value] : { std::pair { PadAudioProcessor::attackId, 0.0f }, { PadAudioProcessor::decayId, 0.5f },
                                         { PadAudioProcessor::sustainId, 1.0f }, { PadAudioProcessor::releaseId, 0.0f } })
            processor->setParameterById (id, value, false);
        publishPositions();
        if (baseBpm > 0.0)
            recalcBpm (true);
        return;
    }

    processor->setParameterById (PadAudioProcessor::startOffsetId, (float) getSetting (startCommand), false);
    processor->setParameterById (PadAudioProcessor::endOffsetId, (float) getSetting (endCommand), false);
    const bool wholeEnvelope = std::exchange (envelopeChanged, false);
    if (wholeEnvelope)
        for (const auto& [command, id] : { std::pair { attackCommand, PadAudioProcessor::attackId }, { decayCommand, PadAudioProcessor::decayId },
                                           { sustainCommand, PadAudioProcessor::sustainId }, { releaseCommand, PadAudioProcessor::releaseId } })
            processor->setParameterById (id, (float) getSetting (command), false);

    // A clip with a tempo keeps its loop in whole beats: back from region editing the loop is
    // estimated afresh, after a new start or end when its length changed.
    if (bpm <= 0.0)
        return;
    if (wholeEnvelope)
        recalcBpm (true);
    else if (std::exchange (loopEdited, false))
        recalcBpm (false);
}

void Pad::tellSessionPadChanged()
{
    if (auto* session = Session::getInstance(); session != nullptr && hasGridPosition())
        session->notifyPadChanged (this, column + 1, row + 1);
}

} // namespace marlowfen_engine
