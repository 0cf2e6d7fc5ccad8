// The clip's tempo and beats: kept in its track, given to the processor that stretches the loop to
// the clock, and measured again from the loop's length when the loop changes or the performer asks.
#include "engine/session/Pad.h"

#include "engine/packs/MediaTempo.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/FocusedPad.h"
#include "engine/session/Sequencer.h"
#include "engine/session/Session.h"
#include "samples/SampleTrack.h"

#include <cmath>

namespace marlowfen_engine
{

namespace pad_tempo
{
// The processor stretches a clip to the clock only strictly between these tempos, so a doubled or
// halved tempo must stay inside them to be of use.
constexpr double slowestStretched = 50.0, fastestStretched = 300.0;
constexpr int mostBeatsDoubled = 32;
// An estimate below this found no tempo in the loop: it is too short to hold a beat.
constexpr double lowestTempo = 10.0;
constexpr int mostBeats = 1024;

double packTempo()
{
    auto* session = Session::getInstance();
    return session != nullptr ? session->getSamplePackBpm() : 0.0;
}
} // namespace pad_tempo

void Pad::setMediaBpmAndBeats (double tempo, int beatCount)
{
    tempo = juce::jlimit (0.0, PadAudioProcessor::maxMediaBpm, tempo);
    beatCount = juce::jlimit (0, pad_tempo::mostBeats, beatCount);
    bpm = tempo;
    beats = beatCount;

    if (mediaTrack != nullptr && saveToDatabase)
    {
        mediaTrack->setBpm (tempo, true);
        mediaTrack->setBeats (beatCount, true);
    }

    giveTempoToProcessor();
    publishTempoStates (beatCount, tempo);
}

void Pad::giveTempoToProcessor()
{
    auto* processor = playProcessor.load();
    if (processor == nullptr)
        return;

    // A region being edited plays over the whole file, not stretched to the clock, and so does a
    // clip whose tempo the processor cannot stretch. The processor stretches by its "Media BPM"
    // as well: left at the tempo the clip loaded with, a doubled clip kept its old speed.
    const double tempo = regionMode ? 0.0 : media_tempo::validBpm (bpm);
    processor->setTempo (tempo, beats);
    processor->setParameterById (PadAudioProcessor::mediaBpmId, (float) (tempo / PadAudioProcessor::maxMediaBpm), false);
}

void Pad::recalcBpm (bool force)
{
    auto* processor = playProcessor.load();
    const double clipMs = processor != nullptr ? processor->getLengthMs() : 0.0;

    // The loop that plays; while the region is edited, the region, near the clip's earlier tempo.
    const double start = regionMode ? regionStart : getSetting (startCommand);
    const double end = regionMode ? juce::jmin (1.0, regionStart + regionLength) : getSetting (endCommand);
    const double loopMs = (end - start) * clipMs;
    const bool measurable = loopMs > 0.0 && std::isfinite (loopMs);

    // Forcing leaves a recorded sequence's tempo alone while its length stays; one without a tempo
    // takes its own back.
    const bool holdsSequence = sequencer != nullptr && sequencer->hasSequence();
    double tempo = regionMode ? baseBpm : bpm;
    bool estimate = force && (! holdsSequence || tempo <= 0.0);
    int beatCount = beats;

    if (measurable && std::abs (loopMs - processorLengthMs) > 1.0e-9)
    {
        processorLengthMs = loopMs;
        estimate = force || tempo > 0.0;
    }

    // A sequence's clip is silent and of a known tempo: guessed from its length, a loop of three
    // beats would read as four at 160 BPM and its hits would fall off the clock's beats.
    if (estimate && measurable && holdsSequence)
    {
        countSequenceLoop (loopMs, tempo, beatCount);
    }
    else if (estimate && measurable && ! media_tempo::estimateTempo (loopMs / 1000.0, tempo, beatCount, pad_tempo::packTempo()))
    {
        // The loop holds the tempo and beats it had: only a pad without a tempo takes them.
        if (bpm == 0.0)
        {
            if (baseBpm <= 0.0)
                baseBpm = tempo;
            setMediaBpmAndBeats (tempo, beatCount);
        }
        return;
    }

    // A loop too short for any tempo keeps the clip's, cut to one beat of it. A region that short
    // is left without a tempo: it plays unstretched while it is edited, and the envelope it would
    // cut is not what plays.
    if (bpm > 0.0 && tempo < pad_tempo::lowestTempo && measurable && ! regionMode)
    {
        cutLoopToOneBeat (clipMs);
        tempo = bpm;
        beatCount = 1;
    }
    else if (baseBpm <= 0.0)
    {
        baseBpm = tempo;
    }

    setMediaBpmAndBeats (tempo, beatCount);
}

void Pad::countSequenceLoop (double loopMs, double& tempo, int& beatCount)
{
    if (tempo <= 0.0)
        tempo = sequenceBpm;

    // A loop edited by snap steps may hold part of a beat more or less: the nearest whole count.
    const double held = loopMs / 60000.0 * tempo;
    beatCount = juce::jmax (1, (int) std::floor (juce::jmin (held, (double) pad_tempo::mostBeats) + 0.5));

    if (held < 1.0 - 1.0e-9)
        tempo = 0.0;
}

void Pad::cutLoopToOneBeat (double clipMs)
{
    // Near the clip's end the beat ends with it; a clip shorter than a beat plays whole.
    const double beat = juce::jmin (1.0, 60000.0 / bpm / clipMs);
    double start = getSetting (startCommand);
    double end = start + beat;

    if (end > 1.0)
    {
        end = 1.0;
        start = 1.0 - beat;
    }

    setSetting (startCommand, start);
    setSetting (endCommand, end);

    // The focused pad's views draw the new loop.
    auto* session = Session::getInstance();
    auto* focused = session != nullptr && hasGridPosition() ? session->getFocusedPad (kind) : nullptr;

    if (focused != nullptr && focused->getSourcePad() == this)
        select();
}

double Pad::endFromControl (double requested)
{
    auto* processor = playProcessor.load();
    const double clipMs = processor != nullptr ? processor->getTotalLengthMs() : 0.0;

    if (! std::isfinite (requested))
        return requested;   // refused by the setting

    if (bpm <= 0.0 || beats <= 0 || clipMs <= 0.0)
        return stepFrom (getSetting (endCommand), requested);

    // A control only says which way: the loop halves or doubles from its start. A loop of less than
    // a beat, or one that would end past the clip, is no loop of whole beats, and the end stays.
    const double start = getSetting (startCommand), end = getSetting (endCommand);

    if (requested == end)
        return end;

    const double next = start + (requested < end ? (end - start) / 2.0 : (end - start) * 2.0);
    const double oneBeat = 60000.0 / bpm / clipMs;
    return next - start < oneBeat * (1.0 - 1.0e-9) || next > 1.0 ? end : next;
}

bool Pad::canDoubleBpm() const noexcept
{
    return bpm > 0.0 && bpm * 2.0 < pad_tempo::fastestStretched && beats * 2 <= pad_tempo::mostBeatsDoubled;
}

bool Pad::canHalveBpm() const noexcept
{
    return bpm > 0.0 && bpm / 2.0 > pad_tempo::slowestStretched && beats > 1;
}

void Pad::doubleBpm()
{
    if (! canDoubleBpm())
        return;

    // The new tempo is published before the loop is measured: a measure that confirms it changes
    // nothing more.
    setMediaBpmAndBeats (bpm * 2.0, beats * 2);
    baseBpm = bpm;
    recalcBpm (false);
}

void Pad::halveBpm()
{
    if (! canHalveBpm())
        return;

    setMediaBpmAndBeats (bpm / 2.0, beats / 2);
    baseBpm = bpm;
    recalcBpm (false);
}

void Pad::calcBpm()
{
    if (bpm == 0.0)
        recalcBpm (true);
}

void Pad::dropBpm()
{
    baseBpm = bpm = 0.0;
    beats = 0;
    recalcBpm (false);
}

void Pad::toggleBpm()
{
    bpm != 0.0 ? dropBpm() : calcBpm();
}

} // namespace marlowfen_engine
