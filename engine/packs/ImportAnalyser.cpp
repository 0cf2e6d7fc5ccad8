#include "engine/packs/ImportAnalyser.h"

#include "base/vice/PictureFromOutside.h"
#include "engine/media/MediaLoader.h"
#include "engine/packs/MediaFilters.h"
#include "engine/packs/MediaTempo.h"
#include "engine/session/PadSequenceFile.h"

#include <cmath>

namespace marlowfen_engine
{

namespace import_analyser
{
/** Larger picture files are not read into memory for a still. */
constexpr juce::int64 maxPictureFileBytes = 256 * 1024 * 1024;
/** The length and tempo given to media that has no sound of its own. */
constexpr double stillSeconds = 2.0, stillBpm = 120.0;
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
        kind = generator;
    else if (MediaFilters::isPicture (file))
        kind = still;

    // Decoding a picture opens the file's container: a sound file is not opened for one (its cover
    // picture would be no video anyway), which keeps a folder of sounds from paying for it.
    if (! MediaFilters::isSoundOnly (file))
        picture = setup.stillFrame ? setup.stillFrame (file) : loadPicture (file);

    if (kind == live || kind == generator)
    {
        width = height = -1;
    }
    else if (picture.isValid())
    {
        if (kind == none)
            kind = video;

        width = picture.getWidth();
        height = picture.getHeight();
    }
    else
    {
        width = height = 0;
        kind = audio;
    }
}

bool ImportAnalyser::measure()
{
    if (measureSound())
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

    if (MediaFilters::isPicture (file) || MediaFilters::isGenerator (file))
        bpm = -1.0;
    else if (beats == 1)
        bpm = 0.0;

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
        case video:
        case still: takeStill (stillSeconds, stillBpm, false); return true;
        case live:
        case generator: takeStill (stillSeconds, stillBpm, true); return true;
        case sequence: return measureSequence();
        default: return false;
    }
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
