// The pad's media: classifying a file, asking the media loader for its reader (in the background when
// it is not cached) and handing the resulting source to the pad's audio processor.
#include "engine/session/Pad.h"

#include "services/notices/UserNotices.h"
#include "engine/media/MediaLoader.h"
#include "engine/session/Session.h"
#include "ombra/sources/MediaSource.h"
#include "samples/SampleTrack.h"
#include "services/notices/UserNotices.h"

#include <cmath>

namespace marlowfen_engine
{

namespace pad_media
{
bool isMidiFile (const juce::String& path)
{
    return juce::File::createFileWithoutCheckingPath (path).getFileExtension().equalsIgnoreCase (".mid");
}

/** Tempos outside 50..300 BPM are not handed to the processor. */
double usableTempo (double bpm)
{
    return bpm > 50.0 && bpm < 300.0 ? bpm : 0.0;
}

double sessionTempo()
{
    auto* session = Session::getInstance();
    auto* controller = session != nullptr ? session->getBeatDeviceController() : nullptr;
    return controller != nullptr ? controller->getBpm() : 0.0;
}

double packTempo()
{
    auto* session = Session::getInstance();
    return session != nullptr ? session->getSamplePackBpm() : 0.0;
}
} // namespace pad_media

void Pad::loadMedia (const juce::String& path)
{
    auto* processor = getAudioProcessor();
    const bool hasClip = processor != nullptr && processor->getSource() != nullptr;
    const bool sameMedia = (audioSubstitutePath.isNotEmpty() && audioSubstitutePath == path)
                           || (mediaPath == path && ! substituteRemoved);

    if (sameMedia)
    {
        if (hasClip)
            refreshFromRows();

        return;
    }

    // The take in play read back from its file: the file's clip takes its place as it plays, and
    // what the pad waits to do on the beat still waits.
    const bool inPlaceOfTake = takeReadBack && hasClip;
    if (isQuantizePending() && ! inPlaceOfTake)
        setRequestedPlayState (-1);

    // A shader that does not draw keeps its word while only the sound under it changes: the
    // renderer does not build it again for that, so nothing else would say it again.
    const bool keepsFailedShader = showsShaderFailure && mediaTrack != nullptr && mediaTrack->getFilePath() == mediaPath;
    const auto shaderFailure = keepsFailedShader ? getMediaError() : juce::String();

    if (hasClip && ! inPlaceOfTake)
        unloadMedia();

    // Why the last media could not be played says nothing of this one.
    clearMediaError();

    cancelLoading();
    clipInPlaceOfTake = inPlaceOfTake;
    durationMs = -1.0;
    hasPicture = isSequence = false;
    noAudio = isSequence = pad_media::isMidiFile (path);

    // Only pads that own a sequencer take sequence files; the sequence gives the clip its length.
    if (isSequence)
    {
        if (! loadSequence (path))
        {
            updatePadState (false);
            return;
        }
    }
    else
    {
        if (sequencer != nullptr)
            sequencer->clearSequence();
        readMediaOf (audioSubstituteTrack != nullptr ? audioSubstituteTrack.get() : mediaTrack.get());
    }

    if (audioSubstituteTrack != nullptr)
    {
        mediaPath = mediaTrack != nullptr ? mediaTrack->getFilePath() : juce::String();
        audioSubstitutePath = path;
    }
    else
    {
        mediaPath = path;
    }

    if (keepsFailedShader)
        reportShaderFailure (shaderFailure);

    startLoading();
    updatePadState (false);
}

void Pad::readMediaOf (const samples::SampleTrack* track)
{
    if (track != nullptr)
    {
        readTrack (*track);
        return;
    }

    bpm = 0.0;
    beats = 0;
    regionStart = -1.0;
}

bool Pad::loadSequence (const juce::String& path)
{
    if (sequencer == nullptr || ! juce::File::isAbsolutePath (path) || ! sequencer->load (juce::File (path)))
        return false;

    // The pad plays a silent clip as long as the sequence, looping on the clock at 120 BPM: its
    // progress through the clip is the sequence's position.
    regionStart = 0.0;
    regionLength = 1.0;
    beats = juce::jmax (1, (int) sequencer->getLengthBeats());
    bpm = sequenceBpm;
    durationMs = 60000.0 / sequenceBpm * beats;
    return true;
}

double Pad::tempoOf (const samples::SampleTrack& track)
{
    // A hand-edited row may hold a tempo beyond any number (1e999 reads as infinity): no tempo.
    return std::isfinite (track.getBpm()) ? track.getBpm() : 0.0;
}

void Pad::readTrack (const samples::SampleTrack& track)
{
    bpm = tempoOf (track);
    beats = track.getBeats();
    // Likewise a region beyond any number is the whole clip.
    const bool region = std::isfinite (track.getPartialStart()) && std::isfinite (track.getPartialLength());
    regionStart = region ? track.getPartialStart() : 0.0;
    regionLength = region ? track.getPartialLength() : 1.0;

    // A clip that follows the clock (tempo -1) lasts its beats at the pack's tempo.
    const double packBpm = pad_media::packTempo();
    durationMs = std::nearbyint (bpm) == -1.0 && packBpm > 0.0 && beats > 0 ? 60000.0 / packBpm * beats
                                                                             : track.getDuration() * 1000.0;

    if (mediaTrack != nullptr)
    {
        const int type = mediaTrack->getMediaType();
        using T = samples::SampleTrack;
        hasPicture = type == T::video || type == T::live || type == T::picture || type == T::generator;
        noAudio = (type == T::live || type == T::generator) && audioSubstituteTrack == nullptr;
        isSequence = type == T::sequence;
    }
    else
    {
        hasPicture = noAudio = isSequence = false;
    }
}

bool Pad::unloadMedia()
{
    // A reader still on its way would otherwise fill the emptied pad when it arrives.
    cancelLoading();
    mediaPath.clear();
    audioSubstitutePath.clear();
    clearMediaError();
    setPlayingFlag (false);
    hasPicture = isSequence = false;
    notifyPlayState();

    auto* processor = getAudioProcessor();

    if (audioSubstituteTrack != nullptr || substituteRemoved)
    {
        substituteRemoved = false;
        reloadWhilePlaying = processor != nullptr && processor->isActive();
    }

    if (processor == nullptr)
        return false;

    const bool unloaded = processor->unloadSource();
    setSourceReady (processor->getSource() != nullptr);
    updatePadState (false);
    return unloaded;
}

void Pad::startLoading()
{
    const juce::ScopedLock sl (lock);
    const bool readerCame = requestReader();

    // Nothing is on its way when the loader neither had the reader nor started a job for it.
    setLoading (! readerCame && loadingJobId != 0);

    // Presses meanwhile wait for the clip, save on a take in play, which its file's clip goes on from.
    if (loading.load() && ! clipInPlaceOfTake)
        if (auto* processor = getAudioProcessor())
            processor->setAwaitingSource();
}

bool Pad::requestReader()
{
    const bool partial = regionStart >= 0.0 && regionLength > 0.0 && durationMs > 0.0
                         && (regionStart != 0.0 || regionLength != 1.0) && ! regionMode;
    readerRequestPath = getAudioFilePath();
    readerPartial = partial;
    readerNoAudio = noAudio;

    double startMs = -1.0, lengthMs = 0.0;

    if (partial || noAudio)
    {
        startMs = durationMs * regionStart;
        lengthMs = durationMs * regionLength;
    }

    auto* loader = MediaLoader::getInstance();

    if (loader == nullptr)
        return false;

    int errorCode = MediaLoader::noError;
    loadingJobId = 0;
    auto* reader = loader->createReader (readerRequestPath, errorCode, hasPicture, readerNoAudio, readerPartial, startMs,
                                        lengthMs, ! noAudio, this, loadingJobId);

    if (reader == nullptr)
        return false;

    asyncReaderCreated (reader, MediaLoader::noError, {});
    return true;
}

void Pad::setLoading (bool isLoading)
{
    if (loading.load() == isLoading)
        return;

    loading.store (isLoading);
    publishState (mediaLoadingCommand, control::ControlValue::logic (isLoading));
    notifyMediaChanged();
}

void Pad::cancelLoading()
{
    if (! loading.load() && loadingJobId == 0)
        return;

    if (loadingJobId != 0)
        MediaLoader::getInstance()->cancelJobs (loadingJobId);

    loadingJobId = 0;
    movedClipArriving.reset();
    clipInPlaceOfTake = false;
    setLoading (false);
}

void Pad::asyncReaderCreated (juce::AudioFormatReader* reader, int errorCode, const juce::String& errorText)
{
    const juce::ScopedLock sl (lock);
    loadingJobId = 0;
    setLoading (false);
    auto* processor = getAudioProcessor();
    const auto moved = std::exchange (movedClipArriving, std::nullopt);
    const bool inPlaceOfTake = std::exchange (clipInPlaceOfTake, false);

    if (reader == nullptr)
    {
        reportUnplayableMedia (errorCode, errorText);
        return;
    }

    // The sound's reader says nothing of a shader that does not draw: only its next build does.
    if (! showsShaderFailure)
        publishString (mediaErrorCommand, {});

    if (processor == nullptr)
    {
        MediaLoader::releaseReader (reader);
        return;
    }

    double startMs = -1.0, lengthMs = 0.0;

    if (readerPartial)
    {
        startMs = durationMs * regionStart;
        lengthMs = durationMs * regionLength;
    }

    int sourceError = MediaLoader::noError;
    auto* source = MediaLoader::getInstance()->createMediaSource (readerRequestPath, reader, sourceError, readerNoAudio,
                                                                  readerPartial, startMs, lengthMs, 0);

    if (source == nullptr)
        return;

    if (std::exchange (reloadWhilePlaying, false))
    {
        processor->setAwaitingSource();
        processor->start (true);
    }

    processor->setLengthFollowsClock (std::abs (bpm + 1.0) < 0.1);
    if (auto* player = playProcessor.load(); inPlaceOfTake && player != nullptr)
        player->setSourceInPlaceOfPlaying (source, pad_media::usableTempo (bpm), beats);
    else
        processor->setSource (source, pad_media::usableTempo (bpm), beats);
    processor->setClockTempo (pad_media::sessionTempo());

    const double lengthOfClip = processor->getLengthMs();

    if (! readerPartial)
        durationMs = lengthOfClip;

    processorLengthMs = lengthOfClip;
    publishString (mediaDurationCommand, timeText ((int) std::nearbyint (lengthOfClip / 1000.0)));

    setSourceReady (true);
    refreshFromRows();
    scheduleLoadedEnvelope();

    if (moved.has_value())
        continueMovedClip (*moved);

    if (auto* session = Session::getInstance())
        session->notifyPadChanged (this, column + 1, row + 1);
}

void Pad::reportUnplayableMedia (int errorCode, const juce::String& errorText)
{
    if (errorCode == MediaLoader::userCanceled)
        return;

    const auto why = errorText.isNotEmpty() ? errorText : MediaLoader::getErrorText (errorCode);
    showsShaderFailure = false;
    // The face names the media that failed, as it would have named it playing.
    publishString (mediaNameCommand, mediaTrack != nullptr ? mediaTrack->getName() : juce::File (readerRequestPath).getFileNameWithoutExtension());
    publishString (mediaErrorCommand, why);
    notices::UserNotices::getInstance().post ({ juce::File (readerRequestPath).getFileName(), why });
}

void Pad::clearMediaError()
{
    showsShaderFailure = false;
    publishString (mediaErrorCommand, {});
}

void Pad::reloadMedia()
{
    if (mediaPath.isNotEmpty() || audioSubstitutePath.isNotEmpty())
        notifyAllListeners();
}

} // namespace marlowfen_engine
