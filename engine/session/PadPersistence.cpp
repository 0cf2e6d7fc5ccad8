// The pad's rows in the library: attaching a track or a pad row, following their changes, applying
// them to the pad and writing the pad's settings back.
#include "engine/session/Pad.h"

#include "control/ControlCenter.h"
#include "engine/media/MediaLoader.h"
#include "engine/session/Session.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"

#include <cmath>

namespace marlowfen_engine
{

namespace pad_persistence
{
// The library is reached through the rows themselves, never through the collection's instance lock:
// a row change arrives with the library's own lock held.
template <typename Row>
std::unique_ptr<Row> readRow (samples::Database::ItemPtr item)
{
    return item != nullptr ? std::make_unique<Row> (item) : nullptr;
}

std::unique_ptr<samples::SampleTrack> readTrack (samples::Database& database, juce::int64 id)
{
    return id >= 0 ? readRow<samples::SampleTrack> (database.getSampleTrack (id)) : nullptr;
}

/** The beat counts of repeat indexes 5..9; a clip of one of them repeats at its own length. */
float repeatForBeats (int beats)
{
    static constexpr int counts[] { 1, 2, 4, 8, 16 };

    // The position in the table gives the stored value: 4 beats are found at i = 2, which gives (2
    // + 5) / 10 = 0.7. A count that is not in the table, such as 3, gives 0.0.
    for (int i = 0; i < 5; ++i)
        if (counts[i] == beats)
            return (float) (i + 5) / 10.0f;

    return 0.0f;
}

/** A path stored relative to the default packs folder must stay inside it; "../" may not lead out. */
bool staysInItsFolder (const samples::SampleTrack& track, const juce::String& resolved)
{
    // Equal strings mean that nothing was resolved against the packs folder, so the folder rule
    // does not apply. A stored "../x.wav" resolves to a different string and has to pass the test
    // below.
    if (track.getStoredFilePath() == resolved)
        return true;

    return juce::File (resolved).isAChildOf (samples::SampleTrack::getDefaultSamplePacksDirectory());
}
} // namespace pad_persistence

Pad::~Pad()
{
    if (auto* session = Session::getInstance())
        session->forgetSamplingPad (this);
    setAudioProcessor (nullptr);

    // A reader still on its way is never delivered.
    if (loadingJobId != 0)
        MediaLoader::getInstance()->cancelJobs (loadingJobId);

    // The listeners come off before the rows are let go: stopListeningToRows finds them through
    // the pad's own pointers, and a row still holding this pad as listener would later call into a
    // destroyed object.
    stopListeningToRows();
    rowSlots.release();
}

bool Pad::attachRow (samples::Database::ItemPtr item, bool fillNew, bool resetSubstitute)
{
    if (item == nullptr || attaching)
        return false;

    // Writing to the pad row below can come back through elementChanged, which calls attachRow
    // again. While the flag is up, that inner call returns false at once; the setter restores the
    // flag on every way out.
    const juce::ScopedValueSetter<bool> guard (attaching, true);
    bool isSubstitute = false;

    if (item->getTable() == samples::SampleTrack::tableName)
        attachTrack (item, resetSubstitute, fillNew, isSubstitute);
    else if (item->getTable() != samples::SamplePad::tableName || ! attachPadRow (item, isSubstitute))
        return false;

    return takeMedia (fillNew, isSubstitute);
}

void Pad::attachTrack (samples::Database::ItemPtr item, bool resetSubstitute, bool fillNew, bool& isSubstitute)
{
    auto track = std::make_unique<samples::SampleTrack> (item);
    // A sound dropped on a pad that shows a picture, say an audio track on a video, replaces only
    // the sound and leaves mediaTrack alone. In other cases the track becomes the main media, and
    // a substitute held for the previous one is let go.
    isSubstitute = hasPicture && track->getMediaType() == samples::SampleTrack::audio;

    if (isSubstitute)
    {
        if (audioSubstituteTrack == nullptr || audioSubstituteTrack->getId() != track->getId())
        {
            rowSlots.replace (audioSubstituteTrack, std::move (track), this);
            publishState (hasSubstituteCommand, control::ControlValue::logic (true));
        }
    }
    else if (mediaTrack == nullptr || mediaTrack->getId() != track->getId())
    {
        rowSlots.empty (audioSubstituteTrack, this);
        rowSlots.replace (mediaTrack, std::move (track), this);
    }

    if (! hasGridPosition())
        return;

    // Insertion can fail and leave padRow null. The track then stays attached to the pad and can
    // still play, but nothing about its place is stored, hence the second test.
    if (padRow == nullptr)
        insertPadRow (item->getDatabase(), fillNew);

    if (padRow == nullptr)
        return;

    double duration = 0.0;

    if (isSubstitute)
    {
        padRow->setAudioSubstituteSampleTrackId (audioSubstituteTrack->getId(), saveToDatabase);
        duration = audioSubstituteTrack->getDuration();
    }
    else
    {
        // Without resetSubstitute a main track leaves duration at 0, so its length is not held
        // against the one-shot threshold and a play mode chosen for the row is not overwritten on
        // that account.
        if (resetSubstitute)
        {
            padRow->setAudioSubstituteSampleTrackId (-1, saveToDatabase);
            duration = mediaTrack->getDuration();
        }

        padRow->setSampleTrackId (mediaTrack->getId(), saveToDatabase);
    }

    if (duration > oneShotThresholdSeconds)
        padRow->setPlayModeId (1, true);
}

int Pad::getRowMixerChannel() const
{
    if (kind != drummingPad)
        return getColumn();

    // A drumming pad plays through the first or the last channel, by the half of the grid it sits in.
    auto* session = Session::getInstance();
    const int columns = session != nullptr ? session->getColumnCount() : 0;

    if (columns <= 0)
        return 0;

    // With 8 columns half is 4, so columns 0 to 3 give channel 0 and 4 to 7 give channel 7. An odd
    // count rounds to the even neighbour in the default rounding mode: 5 columns give 2.5, hence
    // 2, and columns 2 to 4 go to the last channel.
    const int half = juce::roundToInt (std::nearbyint (columns / 2.0));
    return getColumn() < half ? 0 : columns - 1;
}

juce::int64 Pad::getRowGridId() const
{
    auto* session = Session::getInstance();

    if (session == nullptr)
        return -1;

    return kind == drummingPad ? session->getDrumGridId() : session->getMainGridId();
}

// Length decides first: a clip over the threshold becomes a one-shot on either kind of pad. Only a
// shorter one, or one exactly at the threshold, gets the mode that depends on the kind.
int Pad::newRowPlayMode (double seconds) const noexcept
{
    if (seconds > oneShotThresholdSeconds)
        return PadAudioProcessor::oneShotMode;
    return kind == drummingPad ? PadAudioProcessor::oneShotRetriggerMode : PadAudioProcessor::loopMode;
}

// Inserting, overwriting and duplicating a pad row all take their place from here, so a row
// written in one of these ways lands in the same cell. The grid id is -1 while there is no
// session.
juce::NamedValueSet Pad::placeOfThisPad() const
{
    return { { "sampleGridId", getRowGridId() }, { "columnNo", getColumn() }, { "rowNo", row },
             { "mixerChannel", getRowMixerChannel() } };
}

void Pad::insertPadRow (samples::Database& database, bool fillNew)
{
    if (mediaTrack == nullptr)
        return;

    auto values = placeOfThisPad();
    values.set ("sampleTrackId", mediaTrack->getId());

    // With fillNew the mode already set on the pad is carried into the new row; -1 means that none
    // is set, and the length of the main track then picks one, even where a substitute supplies
    // the sound.
    values.set ("playModeId", fillNew && playModeId != -1 ? playModeId.load() : newRowPlayMode (mediaTrack->getDuration()));

    const auto* clip = audioSubstituteTrack != nullptr ? audioSubstituteTrack.get() : mediaTrack.get();

    if (clip->getBpm() == 0.0)
        values.set ("repeat", (double) pad_persistence::repeatForBeats (clip->getBeats()));

    const auto id = database.insertOrFail (samples::SamplePad::tableName, values);

    // The row is read back by its new id, so the object held also has the columns the database
    // filled in. A negative id leaves padRow as it was, which attachTrack checks for.
    if (id >= 0)
        rowSlots.replace (padRow, pad_persistence::readRow<samples::SamplePad> (database.getSamplePad (id)), this);
}

bool Pad::attachPadRow (samples::Database::ItemPtr item, bool& isSubstitute)
{
    auto& database = item->getDatabase();
    auto stored = std::make_unique<samples::SamplePad> (item);
    const auto gridId = stored->getSampleGridId();
    auto* session = Session::getInstance();
    const bool inGrid = session != nullptr && gridId >= 0
                        && (gridId == session->getMainGridId() || gridId == session->getDrumGridId());
    // The column member of a drumming pad lies getMaxColumnCount() above the stored number. Were
    // that maximum 16, a stored column 3 would match a drumming pad whose column is 19.
    const int storedColumn = stored->getColumnNo() + (kind == drummingPad ? Session::getMaxColumnCount() : 0);
    const bool atPlace = storedColumn == column && stored->getRowNo() == row;

    // Three cases follow. A row that belongs to this cell, or one given to a pad without a grid
    // position, is taken as the pad's own. A row from elsewhere is copied into the row the pad
    // already has or, if it has none, duplicated into this cell. In the last two the foreign row
    // itself stays where it is.
    if ((inGrid && atPlace) || ! hasGridPosition())
    {
        // The object of the row already held has followed the change itself (and may be telling it now).
        const bool sameRow = padRow != nullptr && padRow->getId() == stored->getId();

        if (! sameRow && (padRow == nullptr || inGrid || stored->getColumnNo() != column || stored->getRowNo() != row))
            rowSlots.replace (padRow, std::move (stored), this);
    }
    else if (padRow != nullptr)
    {
        // The place is set after the copied values so that it wins. Taking the row of column 2,
        // row 0 onto a pad at column 5, row 3 brings its settings along but keeps 5 and 3;
        // otherwise two rows would claim one cell.
        auto values = stored->toValues();

        for (const auto& entry : placeOfThisPad())
            values.set (entry.name, entry.value);

        padRow->loadFromValues (values, saveToDatabase);
    }
    else
    {
        const auto id = stored->duplicate (placeOfThisPad());
        rowSlots.replace (padRow, id >= 0 ? pad_persistence::readRow<samples::SamplePad> (database.getSamplePad (id)) : nullptr,
                          this);
    }

    if (padRow == nullptr)
        return false;

    if (mediaTrack == nullptr || mediaTrack->getId() != padRow->getSampleTrackId())
        rowSlots.replace (mediaTrack, pad_persistence::readTrack (database, padRow->getSampleTrackId()), this);

    auto substitute = pad_persistence::readTrack (database, padRow->getAudioSubstituteSampleTrackId());
    // True only for a substitute the pad did not hold yet. For one already held it is false, and
    // the freshly read object is dropped, so the existing one stays in its slot with its listener.
    isSubstitute = substitute != nullptr
                   && (audioSubstituteTrack == nullptr || audioSubstituteTrack->getId() != substitute->getId());

    if (substitute == nullptr || isSubstitute)
    {
        rowSlots.replace (audioSubstituteTrack, std::move (substitute), this);
        publishState (hasSubstituteCommand, control::ControlValue::logic (audioSubstituteTrack != nullptr));
    }

    return true;
}

bool Pad::takeMedia (bool fillNew, bool isSubstitute)
{
    // The sound that will be heard decides which file is looked for: with a substitute attached,
    // its path is tested and loaded, not that of the main track.
    const auto* track = audioSubstituteTrack != nullptr ? audioSubstituteTrack.get() : mediaTrack.get();
    const auto path = track != nullptr ? track->getFilePath() : juce::String();
    const bool allowed = track == nullptr || pad_persistence::staysInItsFolder (*track, path);
    // Live inputs are named by their device, never a file, even where device names look like paths.
    const bool isFileName = allowed && juce::File::isAbsolutePath (path)
                            && (track == nullptr || track->getMediaType() != samples::SampleTrack::live);
    const bool fileExists = isFileName && MediaLoader::isLocalFileName (path);

    // A pad without a track arrives here with an empty path, and a live input with a device name;
    // neither is a file name, so both go to loadMedia without a search on disk. A file that is
    // gone falls through to the missing-file branch.
    if (allowed && ! fillNew && (! isFileName || fileExists))
    {
        loadMedia (path);
        return true;
    }

    if (fileExists)
    {
        takeMediaWithoutReload (*track, isSubstitute, path);
        return fillNew;
    }

    // The pad row stays in the library, so the pad comes back when the file does.
    if (auto* session = Session::getInstance(); session != nullptr && track != nullptr)
        session->addMissingFile (allowed ? path : track->getStoredFilePath());

    unloadMedia();
    refreshFromRows();
    return false;
}

void Pad::takeMediaWithoutReload (const samples::SampleTrack& source, bool isSubstitute, const juce::String& path)
{
    mediaPath = mediaTrack != nullptr ? mediaTrack->getFilePath() : path;

    if (isSubstitute)
        audioSubstitutePath = path;

    const double newDuration = source.getDuration() * 1000.0;
    // Worked out before the assignments below, which would turn each difference into 0. The
    // track's seconds become milliseconds first, so 4.0 s is compared as 4000 with durationMs.
    const bool changed = std::abs (newDuration - durationMs) > DBL_EPSILON
                         || std::abs (source.getPartialStart() - regionStart) > DBL_EPSILON
                         || std::abs (source.getPartialLength() - regionLength) > DBL_EPSILON;
    bpm = source.getBpm();
    beats = source.getBeats();
    durationMs = newDuration;
    regionStart = source.getPartialStart();
    regionLength = source.getPartialLength();

    // In region mode requestReader does not ask for a partial reader, so moving the region's
    // bounds is no reason to load again.
    if (changed && ! regionMode)
        startLoading();
}

void Pad::elementChanged (samples::CollectionGenericElement* element)
{
    // Both flags are false, so the change takes the loading path of takeMedia. If only a name
    // changed, loadMedia sees the same path and merely publishes the states again, without
    // interrupting a loaded clip.
    if (element != nullptr && (element == mediaTrack.get() || element == audioSubstituteTrack.get() || element == padRow.get()))
        attachRow (element->getItem(), false, false);
}

void Pad::elementDeleted (samples::CollectionGenericElement* element)
{
    if (element == nullptr)
        return;

    // Losing the main track leaves the pad row pointing at nothing, so that row is removed too.
    // When the pad row itself was deleted there is none left to remove, hence false.
    if (element == mediaTrack.get())
        clear (true);
    else if (element == audioSubstituteTrack.get())
        unloadAudioSubstitute();
    else if (element == padRow.get())
        clear (false);
}

void Pad::unloadAudioSubstitute()
{
    if (padRow == nullptr || audioSubstituteTrack == nullptr)
        return;

    // Must be up before elementChanged leads to loadMedia. mediaPath still equals the main track's
    // path, and without the flag loadMedia would take it for the same media and leave the
    // substitute's sound in the processor.
    substituteRemoved = true;
    padRow->setAudioSubstituteSampleTrackId (-1, true);
    rowSlots.empty (audioSubstituteTrack, this);
    publishState (hasSubstituteCommand, control::ControlValue::logic (false));
    elementChanged (padRow.get());
}

bool Pad::clear (bool deleteRow)
{
    setRequestedPlayState (-1);
    const bool unloaded = unloadMedia();

    // The rows are given up only once the source is out. If the pad has no processor, or the
    // processor reports that it did not unload, they stay attached and the library is left alone.
    if (unloaded)
    {
        if (deleteRow && padRow != nullptr)
            padRow->removeAndPurgeTracks (false, false);

        releaseRows();
        refreshFromRows();
    }

    notifyMediaChanged();
    return unloaded;
}

void Pad::releaseRows()
{
    rowSlots.empty (mediaTrack, this);
    rowSlots.empty (audioSubstituteTrack, this);
    rowSlots.empty (padRow, this);
}

std::array<samples::CollectionGenericElement*, 3> Pad::getRowObjects() const
{
    return { mediaTrack.get(), audioSubstituteTrack.get(), padRow.get() };
}

void Pad::listenToRows()
{
    for (auto* element : getRowObjects())
        if (element != nullptr)
            element->addListener (this);
}

void Pad::stopListeningToRows()
{
    for (auto* element : getRowObjects())
        if (element != nullptr)
            element->removeListener (this);
}

void Pad::moveRow (bool temporary)
{
    if (padRow == nullptr)
        return;

    // The same offset goes on the column and the row. Were the maximum 16, a temporary move would
    // store column 2, row 1 as 18 and 17, outside the grid; a call with false writes the real
    // place.
    const int offset = temporary ? Session::getMaxColumnCount() : 0;
    padRow->setColumnNo (getColumn() + offset, saveToDatabase);
    padRow->setRowNo (row + offset, saveToDatabase);
    padRow->savePendingChanges();
}

void Pad::setPlayModeId (int id)
{
    // Out-of-range ids are clamped, not refused: 7 becomes 3 and -5 becomes -1.
    playModeId = juce::jlimit (-1, 3, id);

    // The stored play mode names a row of the play-mode table: -1 stays with the pad.
    if (padRow != nullptr && playModeId >= 0)
        padRow->setPlayModeId (playModeId, saveToDatabase);

    // A pad that plays takes the new mode at once: a loop made a one-shot ends with its pass.
    if (auto* processor = playProcessor.load(); processor != nullptr && playModeId >= 0 && isPlaying())
        givePlayModeTo (*processor, playModeId.load());

    publishState (playModeCommand, control::ControlValue::integer (playModeId));
}

void Pad::refreshFromRows()
{
    // Every state of the pad is published again: posted together.
    const control::ControlCenter::StateBatch batch;

    // Name, id and type describe the main track even when a substitute plays; beats and tempo come
    // from the clip that is heard.
    if (mediaTrack != nullptr)
    {
        const auto& clip = audioSubstituteTrack != nullptr ? *audioSubstituteTrack : *mediaTrack;
        publishString (mediaNameCommand, mediaTrack->getName());
        publishString (mediaIdCommand, mediaTrack->getDescription());
        publishTempoStates (clip.getBeats(), tempoOf (clip));
        publishState (mediaTypeCommand, control::ControlValue::integer (mediaTrack->getMediaType()));
    }
    else
    {
        // A web path keeps the text after its last slash, extension included, so one ending in
        // "/kick.wav" shows "kick.wav"; a local file of that name shows "kick".
        const bool web = juce::URL::isProbablyAWebsiteURL (mediaPath);
        publishString (mediaNameCommand, mediaPath.isEmpty() ? juce::String()
                                         : web ? mediaPath.fromLastOccurrenceOf ("/", false, false)
                                               : juce::File (mediaPath).getFileNameWithoutExtension());
        publishString (mediaIdCommand, mediaPath.isEmpty() ? juce::String() : "filesystem|" + mediaPath);
        publishTempoStates (0, 0.0);
        publishState (mediaTypeCommand, control::ControlValue::integer (0));
    }

    publishString (mediaPathCommand, mediaPath);
    publishString (substitutePathCommand, audioSubstituteTrack != nullptr ? audioSubstitutePath : juce::String());
    publishString (substituteNameCommand, audioSubstituteTrack != nullptr ? audioSubstituteTrack->getName() : juce::String());
    updatePadState (true);

    const int storedPlayMode = padRow != nullptr ? padRow->getPlayModeId() : -1;

    // An unchanged mode is only published. Going through setPlayModeId would also write it back to
    // the row it was just read from and hand it to a playing processor again.
    if (storedPlayMode == playModeId)
        publishState (playModeCommand, control::ControlValue::integer (playModeId));
    else
        setPlayModeId (storedPlayMode);

    publishState (hasSubstituteCommand, control::ControlValue::logic (audioSubstituteTrack != nullptr));
    loadSettingsFromRows();

    if (auto* session = Session::getInstance(); session != nullptr && session->getFeatures().isEnabled ("Calderwave"))
    {
        publishVideoSettings();
        publishGeneratorControls();
    }
}

void Pad::publishTempoStates (int beatCount, double tempo)
{
    publishState (mediaBeatsCommand, control::ControlValue::integer (beatCount));
    publishState (mediaBpmCommand, control::ControlValue::real (tempo));
    // A skin greys the double and halve buttons from these, as soon as a pad has loaded too.
    publishState (doubleBpmEnabledCommand, control::ControlValue::logic (canDoubleBpm()));
    publishState (halveBpmEnabledCommand, control::ControlValue::logic (canHalveBpm()));
}

} // namespace marlowfen_engine
