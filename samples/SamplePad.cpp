/*
 * Keeps one row of the samplePads table in memory and moves it between fields, named values and
 * SQL. loadFromItem and loadFromValues fill the fields, the setters change them singly, and
 * toValues gathers them for save and duplicate. Deleting goes through removeAndPurgeTracks, which
 * removes the row first and then checks whether its tracks still have a user. The statement
 * methods only return SQL text; the upgrade texts have to run before the rebuild texts, which name
 * columns the upgrade adds.
 */
#include "samples/SamplePad.h"

#include "base/vice/JsonFromOutside.h"

#include "samples/Collection.h"
#include "samples/SampleTrack.h"

namespace samples
{

const juce::String SamplePad::tableName ("samplePads");

SamplePad::SamplePad (Database::ItemPtr item) : CollectionGenericElement (std::move (item))
{
    // Called here and not from the base constructor: by now the fields hold their initial values
    // and virtual calls reach this class's overrides.
    attach();
}

SamplePad::~SamplePad()
{
    detach();
}

// The setters go through the base class's assign helpers, with separate ones for double and float,
// and pass on s, the saveLater choice. loadFromValues writes the fields directly instead.
void SamplePad::setSampleTrackId (juce::int64 v, bool s) { assign (sampleTrackId, v, s); }
void SamplePad::setSampleGridId (juce::int64 v, bool s) { assign (sampleGridId, v, s); }
void SamplePad::setColumnNo (int v, bool s) { assign (columnNo, v, s); }
void SamplePad::setRowNo (int v, bool s) { assign (rowNo, v, s); }
void SamplePad::setGain (double v, bool s) { assignReal (gain, v, s); }
void SamplePad::setPlayModeId (int v, bool s) { assign (playModeId, v, s); }
void SamplePad::setQuantize (double v, bool s) { assignReal (quantize, v, s); }
void SamplePad::setRepeat (float v, bool s) { assignFloat (repeat, v, s); }
void SamplePad::setReverse (int v, bool s) { assign (reverse, v, s); }
void SamplePad::setPan (double v, bool s) { assignReal (pan, v, s); }
void SamplePad::setPitch (double v, bool s) { assignReal (pitch, v, s); }
void SamplePad::setTimeStretch (int v, bool s) { assign (timeStretch, v, s); }
void SamplePad::setTempoFollow (int v, bool s) { assign (tempoFollow, v, s); }
void SamplePad::setSpeedFactor (double v, bool s) { assignReal (speedFactor, v, s); }
void SamplePad::setMuteAudio (int v, bool s) { assign (muteAudio, v, s); }
void SamplePad::setAudioSubstituteSampleTrackId (juce::int64 v, bool s) { assign (audioSubstituteSampleTrackId, v, s); }
void SamplePad::setMixerChannel (int v, bool s) { assign (mixerChannel, v, s); }
void SamplePad::setReplaySequenceQuantize (double v, bool s) { assignReal (replaySequenceQuantize, v, s); }
bool SamplePad::setGeneratorState (const juce::String& v, bool s) { return assign (generatorState, v, s); }

// Parses the text anew on each call and caches nothing, so a caller that reads several settings
// does better to keep the returned var.
juce::var SamplePad::getGeneratorState() const
{
    if (generatorState.isEmpty())
        return {};
    // Packs carry this text from anywhere: a deep one would take the recursive parser off the stack.
    return vice::JsonFromOutside::parse (generatorState).value_or (juce::var());
}

// Overwrites all the fields, so a key absent from v does not leave the old value standing: the
// field takes what the helper returns for it.
void SamplePad::loadFromValues (const juce::NamedValueSet& v, bool saveLater)
{
    sampleTrackId = int64Of (v, "sampleTrackId");
    sampleGridId = int64Of (v, "sampleGridId");
    columnNo = intOf (v, "columnNo");
    rowNo = intOf (v, "rowNo");
    gain = realOf (v, "gain");
    playModeId = intOf (v, "playModeId");
    quantize = realOf (v, "quantize");
    repeat = (float) realOf (v, "repeat");
    reverse = intOf (v, "reverse");
    pan = realOf (v, "pan");
    pitch = realOf (v, "pitch");
    timeStretch = intOf (v, "timeStretch");
    tempoFollow = intOf (v, "tempoFollow");
    speedFactor = realOf (v, "speedFactor");
    muteAudio = intOf (v, "muteAudio");
    audioSubstituteSampleTrackId = int64Of (v, "audioSubstituteSampleTrackId");
    colorId = intOf (v, "colorId");
    mixerChannel = intOf (v, "mixerChannel");
    replaySequenceQuantize = realOf (v, "replaySequenceQuantize");
    generatorState = textOf (v, "generatorState");
    // One call after the last field covers the whole load; placed earlier, it could act on a
    // half-filled pad.
    changed (saveLater);
}

void SamplePad::loadFromItem()
{
    // Passes false because the values have just come from the row and need no writing back.
    if (auto item = getItem())
        loadFromValues (item->getValues(), false);
}

// Neither the id nor colorId is among the keys, so duplicate does not hand the source's id to the
// copy.
juce::NamedValueSet SamplePad::toValues() const
{
    juce::NamedValueSet values;
    values.set ("sampleTrackId", sampleTrackId);
    values.set ("sampleGridId", sampleGridId);
    values.set ("columnNo", columnNo);
    values.set ("rowNo", rowNo);
    values.set ("gain", gain);
    values.set ("playModeId", playModeId);
    values.set ("quantize", quantize);
    values.set ("repeat", (double) repeat);
    values.set ("reverse", reverse);
    values.set ("pan", pan);
    values.set ("pitch", pitch);
    values.set ("timeStretch", timeStretch);
    values.set ("tempoFollow", tempoFollow);
    values.set ("speedFactor", speedFactor);
    values.set ("muteAudio", muteAudio);
    values.set ("audioSubstituteSampleTrackId", audioSubstituteSampleTrackId);
    values.set ("mixerChannel", mixerChannel);
    values.set ("replaySequenceQuantize", replaySequenceQuantize);
    values.set ("generatorState", generatorState);
    return values;
}

bool SamplePad::save()
{
    return updateRow (toValues());
}

// The table allows one pad per grid, column and row, so the overrides have to put the copy in
// another cell or grid; without them it clashes with its source.
juce::int64 SamplePad::duplicate (const juce::NamedValueSet& overrides)
{
    return insertCopy (toValues(), overrides);
}

float SamplePad::quantizeValueForIndex (int index)
{
    // From index 1 on, each entry is twice the one before: index 3 gives 0.25 and index 9 gives
    // 16.
    static constexpr float values[] = { -1.0f, 0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f };
    return values[juce::jlimit (0, 9, index)];
}

juce::NamedValueSet SamplePad::getLegacyValues() const
{
    juce::NamedValueSet values;
    values.set ("col", columnNo);
    values.set ("line", rowNo);
    values.set ("gain", gain);
    values.set ("playMode", playModeId);
    values.set ("quantize", quantize);
    values.set ("reverse", reverse);
    values.set ("pan", pan);
    values.set ("pitch", pitch);
    // Here repeat is read as a table index in tenths: 0.3 becomes index 3 and so 0.25, 0 becomes
    // index 0 and so -1, and 1.0 becomes 10, which is clamped to 9 and gives 16. quantize goes out
    // unconverted.
    values.set ("repeat", (double) quantizeValueForIndex ((int) (repeat * 10.0f)));
    values.set ("timeStretch", timeStretch);
    values.set ("tempoFollow", tempoFollow);
    values.set ("speedFactor", speedFactor);
    values.set ("muteAudio", muteAudio);
    values.set ("mixerChannel", mixerChannel);
    values.set ("replaySequenceQuantize", replaySequenceQuantize);
    values.set ("generatorState", generatorState);
    return values;
}

void SamplePad::removeAndPurgeTracks (bool purgeTracks, bool deleteTrackFiles)
{
    if (getItem() == nullptr)
        return;

    // Both ids and the database are taken while the pad still has its row; the purge below works
    // from these copies.
    const juce::int64 trackIds[] = { sampleTrackId, audioSubstituteSampleTrackId };
    auto& database = *getDatabase();
    // The row has to go before the searches below, or they would find this very pad and keep its
    // tracks.
    CollectionGenericElement::remove();

    if (! purgeTracks)
        return;

    for (auto trackId : trackIds)
    {
        // A track can be the main sound of one pad and the substitute of another, so both columns
        // are searched. Deleting a track still in use would take other pads with it through the
        // cascade on sampleTrackId, or leave a substitute id that points at nothing.
        if (! database.getItems (tableName, { { "sampleTrackId", trackId } }).isEmpty()
            || ! database.getItems (tableName, { { "audioSubstituteSampleTrackId", trackId } }).isEmpty())
            continue;
        // Covers ids without a track, such as the substitute's -1, and a pad whose two ids are
        // equal: the first pass deletes the track and the second finds none.
        if (auto trackItem = database.getSampleTrack (trackId))
            SampleTrack (trackItem).removeWithFiles (deleteTrackFiles);
    }
}

juce::String SamplePad::getCreateStatement (bool withForeignKeys)
{
    juce::String s ("CREATE TABLE " + tableName + " (");
    // The UNIQUE rule gives each cell of a grid one pad at most. Pads left at column -1 and row -1
    // count too, so a grid holds just one of those.
    s << "id integer PRIMARY KEY AUTOINCREMENT NOT NULL,"
      << "sampleTrackId integer NOT NULL,"
      << "sampleGridId integer NOT NULL,"
      << "columnNo integer,"
      << "rowNo integer,"
      << "gain double NOT NULL DEFAULT(1),"
      << "playModeId int NOT NULL,"
      << "quantize double DEFAULT(-1),"
      << "repeat double,"
      << "reverse integer,"
      << "pan double DEFAULT(0.5),"
      << "pitch double,"
      << "timeStretch integer DEFAULT(1) NOT NULL,"
      << "tempoFollow integer DEFAULT(1) NOT NULL,"
      << "speedFactor double DEFAULT(1),"
      << "muteAudio integer DEFAULT(0) NOT NULL,"
      << "audioSubstituteSampleTrackId integer DEFAULT(-1),"
      << "mixerChannel integer, "
      << "replaySequenceQuantize double DEFAULT(-1),"
      << "generatorState text,"
      << "UNIQUE(sampleGridId,columnNo,rowNo)";
    // The column part ends without a comma, so this part brings its own.
    if (withForeignKeys)
        s << ",FOREIGN KEY (sampleTrackId) REFERENCES sampleTracks (id) ON DELETE CASCADE,"
          << "FOREIGN KEY (sampleGridId) REFERENCES sampleGrids (id) ON DELETE CASCADE,"
          << "FOREIGN KEY (playModeId) REFERENCES samplePlayMode (id)";
    s << ");";
    return s;
}

juce::StringArray SamplePad::getUpgradeStatements (int v)
{
    juce::StringArray texts;
    if (v == 1)
        texts.add (" ADD timeStretch integer DEFAULT(1) NOT NULL");
    if (v < 6)
        texts.addArray ({ " ADD tempoFollow integer DEFAULT(1) NOT NULL", " ADD speedFactor double DEFAULT(1) NOT NULL",
                          " ADD muteAudio integer DEFAULT(0) NOT NULL" });
    if (v < 8)
        texts.add (" ADD audioSubstituteSampleTrackId integer DEFAULT(-1)");
    // SQLite refuses to add a NOT NULL column without a default, so sampleGridId is added as
    // nullable and existing rows start with NULL there.
    if (v < 10)
        texts.addArray ({ " ADD sampleGridId integer", " ADD mixerChannel integer", " ADD replaySequenceQuantize double DEFAULT(-1)" });
    if (v < 14)
        texts.add (" ADD generatorState text");

    juce::StringArray statements;
    for (const auto& text : texts)
        statements.add ("ALTER TABLE " + tableName + text);
    return statements;
}

juce::StringArray SamplePad::getRebuildStatements (int v)
{
    if (v >= 13)
        return {};
    // Below version 10 the table is copied without foreign keys; SampleTrack::getRebuildStatements
    // adds a second pad rebuild, with keys, for those same versions.
    return makeRebuildStatements (v >= 10);
}

juce::StringArray SamplePad::makeRebuildStatements (bool withForeignKeys)
{
    // The names are listed because the old and new tables may order their columns differently.
    // generatorState is left out and becomes NULL in the copy; tables old enough to be rebuilt had
    // no such column before the upgrade. Each old row needs a sampleGridId by now, since the new
    // layout rejects NULL.
    const juce::String columns ("id, sampleTrackId, sampleGridId, columnNo, rowNo, mixerChannel, gain, playModeId, quantize, "
                                "replaySequenceQuantize, repeat, reverse, pan, pitch, timeStretch, tempoFollow, speedFactor, "
                                "muteAudio, audioSubstituteSampleTrackId");
    const auto& t = tableName;
    // The order matters: the rename frees the table's name for the new layout, and the old table
    // is dropped only after its rows are copied.
    return { "ALTER TABLE " + t + " RENAME TO " + t + "_old;",
             getCreateStatement (withForeignKeys),
             "INSERT INTO " + t + "(" + columns + ") SELECT " + columns + " FROM " + t + "_old;",
             "DROP TABLE " + t + "_old;" };
}

} // namespace samples
