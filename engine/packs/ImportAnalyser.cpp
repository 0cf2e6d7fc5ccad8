#include "engine/packs/ImportAnalyser.h"

#include "base/vice/PictureFromOutside.h"
#include "engine/media/MediaLoader.h"
#include "engine/packs/MediaFilters.h"
#include "engine/packs/MediaTempo.h"
#include "engine/session/PadSequenceFile.h"
#include "ombra/media/MediaProbe.h"

#include <cmath>

namespace marlowfen_engine
{

namespace import_analyser
{
/** Larger picture files are not read into memory for a still. */
constexpr juce::int64 maxPictureFileBytes = 256 * 1024 * 1024;
/** The length and tempo given to media that has no sound of its own. */
constexpr double stillSeconds = 2.0, stillBpm = 120.0;
// A clip this close to one beat of its pack's tempo was cut to that beat.
constexpr double oneBeatToleranceSeconds = 0.001;

/** A one-beat loop of a pack with a tempo (a kick of a drum kit): it keeps its tempo so that it
    follows the clock as the pack's longer loops do. */
bool isOneBeatOf (double seconds, double packBpm)
{
    return packBpm > 0.0 && std::abs (seconds - 60.0 / packBpm) <= oneBeatToleranceSeconds;
}
constexpr int stillBeats = 4;
} // namespace import_analyser

ImportAnalyser::ImportAnalyser (const juce::File& f, Setup s) : file (f), setup (std::move (s)) {}

juce::Image ImportAnalyser::loadPicture (const juce::File& file)
{
    if (! MediaFilters::isPicture (file) || file.getSize() > import_analyser::maxPictureFileBytes)
        return {};

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return {};

    return vice::loadPictureFromOutside (bytes.getData(), bytes.getSize());
}

void ImportAnalyser::detectKind()
{
    if (! setup.videoProduct)
    {
        kind = MediaFilters::isSequence (file) ? sequence : audio;
        return;
    }

    if (MediaFilters::isGenerator (file))
    {
        kind = generator;
        width = height = -1;
        return;
    }

    // The file is judged by the streams in it, whatever its name says.
    probe = media::MediaProbe::of (file);

    switch (probe.getKind())
    {
        case core::MediaKind::video:   kind = video; break;
        case core::MediaKind::picture: kind = still; break;
        case core::MediaKind::sound:   kind = audio; break;
        default:                       kind = none; break;
    }

    // A sound file is not decoded for a picture (its cover would be no video anyway), which keeps
    // a folder of sounds from paying for it.
    if (kind == video || kind == still)
        picture = setup.stillFrame ? setup.stillFrame (file) : loadPicture (file);

    if (picture.isValid())
    {
        width = picture.getWidth();
        height = picture.getHeight();
    }
    else if (kind == video || kind == still)
    {
        // Stood upright, as it is shown.
        const bool turned = probe.rotation % 180 != 0;
        width = turned ? probe.height : probe.width;
        height = turned ? probe.width : probe.height;
    }
}

bool ImportAnalyser::measure()
{
    if (kind == none && setup.videoProduct && ! MediaFilters::isGenerator (file))
        return false;

    // A video's sound is measured only when the file has one: a silent clip is not opened for it.
    if ((kind != video || probe.hasSound) && measureSound())
        return true;

    return measureWithoutSound();
}

bool ImportAnalyser::measureSound()
{
    juce::String decoderError;
    // Only the header is read: through a buffer, not a system call for every few bytes.
    std::unique_ptr<juce::AudioFormatReader> reader (
        MediaLoader::getInstance()->openFile (file, decoderError, MediaLoader::Reading::buffered));

    if (reader == nullptr || reader->lengthInSamples <= 0 || ! (reader->sampleRate > 0.0))
        return false;

    const auto seconds = (double) reader->lengthInSamples / reader->sampleRate;

    if (! std::isfinite (seconds))
        return false;

    silent = false;
    duration = seconds;
    bpm = 0.0;
    media_tempo::estimateTempo (duration, bpm, beats, setup.packBpm);

    if (kind == still || kind == generator)
        bpm = -1.0;
    else if (beats == 1 && ! import_analyser::isOneBeatOf (duration, setup.packBpm))
        bpm = 0.0;   // a hit or a phrase: one beat of any tempo is no tempo

    return true;
}

void ImportAnalyser::takeStill (double seconds, double tempo, bool noTempo)
{
    duration = seconds;
    bpm = noTempo ? -1.0 : tempo;
    beats = import_analyser::stillBeats;
    silent = true;
}

bool ImportAnalyser::measureWithoutSound()
{
    using namespace import_analyser;

    switch (kind)
    {
        case video: return measureSilentClip();
        case still: takeStill (stillSeconds, stillBpm, false); return true;
        case live:
        case generator: takeStill (stillSeconds, stillBpm, true); return true;
        case sequence: return measureSequence();
        default: return false;
    }
}

bool ImportAnalyser::measureSilentClip()
{
    // A clip without sound (most visual loops) lasts as long as its pictures, with a tempo as a
    // sound of that length would have.
    if (! (probe.seconds > 0.0) || ! std::isfinite (probe.seconds))
        return false;

    duration = probe.seconds;
    bpm = 0.0;
    media_tempo::estimateTempo (duration, bpm, beats, setup.packBpm);

    if (beats == 1)
        bpm = 0.0;

    silent = true;
    return true;
}

bool ImportAnalyser::measureSequence()
{
    const auto loaded = PadSequenceFile::load (file);

    if (! loaded.has_value())
        return false;

    const auto wholeBeats = std::round (loaded->lengthTicks / PadSequence::ticksPerBeat);

    if (! (wholeBeats > 0.0) || wholeBeats > 1.0e6)
        return false;

    beats = (int) wholeBeats;
    bpm = -1.0;
    duration = beats * 0.5;
    return true;
}

bool ImportAnalyser::analyse()
{
    detectKind();
    const auto measured = measure();
    analysed = true;
    return measured;
}

} // namespace marlowfen_engine
