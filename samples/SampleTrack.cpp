/*
 * Keeps one row of the sampleTracks table in memory, together with the media file, reset file and
 * artwork that belong to it. Paths inside the default packs folder are stored behind a
 * placeholder, which makeStoredFilePath writes and resolveFilePath turns back into a real path.
 * toValues feeds the table while toExportValues builds a separate set with names in place of some
 * ids. Removing a track deletes its row first and then its files, through helpers that are given
 * the samples folder. The table statements include the video columns only for the video product.
 */
#include "samples/SampleTrack.h"

#include "samples/ArtworkFiles.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "samples/OwnedFiles.h"
#include "samples/SamplePad.h"

namespace samples
{

namespace sample_track_cpp
{
// Stands in for the folder's real location in stored paths, so they stay valid when the library is
// moved. It ends in a slash, so what follows it is a relative path.
const juce::String defaultPacksPrefix ("%DEFAULTSAMPLEPACKSPATH%/");

bool videoProduct()
{
    return getEnvironment().videoProduct;
}

/** Deletes a file the library keeps in "Samples", then its folder when nothing is left there. */
bool deleteWithEmptyFolder (const juce::File& file)
{
    const auto samplesFolder = getSamplesFolder();
    // When the file is not deleted, its folder is left alone too.
    if (! OwnedFiles::deleteFile (file, samplesFolder))
        return false;
    // The result tells whether the folder went, not the file: removeWithFiles relies on this to
    // decide about the artworks folder.
    return OwnedFiles::deleteFolderIfEmpty (file.getParentDirectory(), samplesFolder);
}
} // namespace sample_track_cpp

using namespace sample_track_cpp;

// SamplePad's foreign key spells this name out in its own SQL, so a new name has to be changed
// there as well.
const juce::String SampleTrack::tableName ("sampleTracks");

SampleTrack::SampleTrack (Database::ItemPtr item) : CollectionGenericElement (std::move (item))
{
    // Called from this class, so the fields are already initialised and its overrides are in
    // force.
    attach();
}

SampleTrack::~SampleTrack()
{
    // Has to happen before the fields are destroyed, which the base destructor would be too late
    // for.
    detach();
}

void SampleTrack::setName (const juce::String& v, bool s) { assign (name, v, s); }
void SampleTrack::setFilePath (const juce::String& v, bool s) { assign (filePath, v, s); }
void SampleTrack::setDuration (double v, bool s) { assignReal (duration, v, s); }
void SampleTrack::setBpm (double v, bool s) { assignReal (bpm, v, s); }
void SampleTrack::setTypeId (juce::int64 v, bool s) { assign (typeId, v, s); }
void SampleTrack::setBeats (int v, bool s) { assign (beats, v, s); }
void SampleTrack::setStyleId (juce::int64 v, bool s) { assign (styleId, v, s); }
void SampleTrack::setInstrumentId (juce::int64 v, bool s) { assign (instrumentId, v, s); }
void SampleTrack::setKeyId (juce::int64 v, bool s) { assign (keyId, v, s); }
// These and several video setters hand assign's result back; the others drop it.
bool SampleTrack::setStart (double v, bool s) { return assignReal (start, v, s); }
bool SampleTrack::setEnd (double v, bool s) { return assignReal (end, v, s); }
bool SampleTrack::setAttack (double v, bool s) { return assignReal (attack, v, s); }
bool SampleTrack::setDecay (double v, bool s) { return assignReal (decay, v, s); }
bool SampleTrack::setSustain (double v, bool s) { return assignReal (sustain, v, s); }
bool SampleTrack::setRelease (double v, bool s) { return assignReal (release, v, s); }
void SampleTrack::setSampleGenreId (juce::int64 v, bool s) { assign (sampleGenreId, v, s); }
void SampleTrack::setSampleSourceId (juce::int64 v, bool s) { assign (sampleSourceId, v, s); }
void SampleTrack::setMediaType (int v, bool s) { assign (mediaType, v, s); }
void SampleTrack::setResetFile (const juce::String& v, bool s) { assign (resetFile, v, s); }
void SampleTrack::setArtworkId (const juce::String& v, bool s) { assign (artworkId, v, s); }
void SampleTrack::setIsSilent (bool v, bool s) { assign (silent, v, s); }
void SampleTrack::setPartialStart (double v, bool s) { assignReal (partialStart, v, s); }
void SampleTrack::setPartialLength (double v, bool s) { assignReal (partialLength, v, s); }
void SampleTrack::setVideoWidth (int v, bool s) { assign (videoWidth, v, s); }
void SampleTrack::setVideoHeight (int v, bool s) { assign (videoHeight, v, s); }
bool SampleTrack::setVideoContrast (float v, bool s) { return assignFloat (videoContrast, v, s); }
bool SampleTrack::setVideoBrightness (float v, bool s) { return assignFloat (videoBrightness, v, s); }
bool SampleTrack::setVideoSaturation (float v, bool s) { return assignFloat (videoSaturation, v, s); }
bool SampleTrack::setVideoKeyEnabled (bool v, bool s) { return assign (videoKeyEnabled, v, s); }
bool SampleTrack::setVideoKeyColor (int v, bool s) { return assign (videoKeyColor, v, s); }
bool SampleTrack::setVideoKeyParam1 (float v, bool s) { return assignFloat (videoKeyParam1, v, s); }
bool SampleTrack::setVideoKeyParam2 (float v, bool s) { return assignFloat (videoKeyParam2, v, s); }
void SampleTrack::setVideoCategoryId (juce::int64 v, bool s) { assign (videoCategoryId, v, s); }
bool SampleTrack::setVideoScale (float v, bool s) { return assignFloat (videoScale, v, s); }
bool SampleTrack::setVideoXPosition (float v, bool s) { return assignFloat (videoXPosition, v, s); }
bool SampleTrack::setVideoYPosition (float v, bool s) { return assignFloat (videoYPosition, v, s); }
bool SampleTrack::setVideoHue (float v, bool s) { return assignFloat (videoHue, v, s); }
void SampleTrack::setIsUser (bool v, bool s) { assign (user, v, s); }

// Gives a path ready to open, while the field and toValues hold the stored form. Passing this
// result to setFilePath would replace the placeholder with one machine's absolute path. A live
// source's path is not a file path and is returned as it stands.
juce::String SampleTrack::getFilePath() const
{
    return mediaType == live ? filePath : resolveFilePath (filePath);
}

juce::String SampleTrack::getMediaTypeName() const
{
    return getMediaTypeName (mediaType);
}

juce::String SampleTrack::getMediaTypeName (int type)
{
    // The position in the list is the media type's number, so a new name goes at the end. Type 3
    // gives "Live", while 7 or -1 falls through to "Unknown (7)" or "Unknown (-1)".
    static const char* const names[] = { "Invalid", "Audio", "Video", "Live", "Picture", "Generator", "Sequence" };
    if (juce::isPositiveAndBelow (type, (int) std::size (names)))
        return names[type];
    return "Unknown (" + juce::String (type) + ")";
}

// The ids are 64-bit here and narrowed to int for these lookups.
juce::String SampleTrack::getInstrumentName() const { return Collection::getInstance()->getSampleInstrumentName ((int) instrumentId); }
juce::String SampleTrack::getKeyName() const { return Collection::getInstance()->getSampleKeyName ((int) keyId); }
juce::String SampleTrack::getVideoCategoryName() const { return Collection::getInstance()->getSampleVideoCategoryName ((int) videoCategoryId); }

// Builds the path from the artwork id alone, without checking that the file exists. An empty id
// gives an empty string.
juce::String SampleTrack::getArtworkFile (bool thumbnail) const
{
    if (artworkId.isEmpty())
        return {};
    return ArtworkFiles::getFile (getSampleArtworkFolder(), artworkId, thumbnail).getFullPathName();
}

juce::Image SampleTrack::getArtworkImage (bool thumbnail) const
{
    if (artworkId.isEmpty())
        return {};
    // The cache hands out shared pixels, so a caller that wants to draw on the image should copy
    // it first. A file that can't be read gives an invalid image.
    return juce::ImageCache::getFromFile (juce::File (getArtworkFile (thumbnail)));
}

void SampleTrack::setArtwork (const juce::File& imageFile, bool saveLater)
{
    // Leaves the present artwork untouched when the new image does not exist.
    if (! imageFile.existsAsFile())
        return;
    // Deletes by the current artworkId, so it has to come before the new id is set; the other way
    // round, the old files would stay behind.
    deleteArtworkFiles();
    setArtworkId (createArtworkFiles (imageFile), saveLater);
}

// Leaves artworkId as it is. setArtwork replaces it straight afterwards, and removeWithFiles has
// deleted the row by then.
void SampleTrack::deleteArtworkFiles()
{
    ArtworkFiles::deleteFiles (getSampleArtworkFolder(), artworkId);
}

juce::String SampleTrack::createArtworkFiles (const juce::File& imageFile)
{
    return ArtworkFiles::createFromFile (getSampleArtworkFolder(), imageFile, ArtworkFiles::decimalStem (imageFile));
}

// filePath goes in as stored, placeholder included, not as getFilePath returns it. dateAdded is
// not among the keys, as the table fills it in itself.
juce::NamedValueSet SampleTrack::toValues() const
{
    juce::NamedValueSet values;
    values.set ("name", name);
    values.set ("filePath", filePath);
    values.set ("duration", duration);
    values.set ("bpm", bpm);
    values.set ("typeId", typeId);
    values.set ("beats", beats);
    values.set ("styleId", styleId);
    values.set ("instrumentId", instrumentId);
    values.set ("keyId", keyId);
    values.set ("start", start);
    values.set ("end", end);
    values.set ("attack", attack);
    values.set ("decay", decay);
    values.set ("sustain", sustain);
    values.set ("release", release);
    // Zero counts as not set for these three and the key is left out, so an insert built from the
    // keys gets the column defaults: 0 for the genre, 3 for the source and 1 for the media type.
    if (sampleGenreId != 0)
        values.set ("sampleGenreId", sampleGenreId);
    if (sampleSourceId != 0)
        values.set ("sampleSourceId", sampleSourceId);
    if (mediaType != 0)
        values.set ("mediaTypeId", mediaType);
    values.set ("resetFile", resetFile);
    values.set ("artworkId", artworkId);
    values.set ("isSilent", silent);
    values.set ("partialStart", partialStart);
    values.set ("partialLength", partialLength);
    // The table has these columns only when it was made for the video product.
    if (videoProduct())
    {
        values.set ("videoWidth", videoWidth);
        values.set ("videoHeight", videoHeight);
        values.set ("videoContrast", (double) videoContrast);
        values.set ("videoBrightness", (double) videoBrightness);
        values.set ("videoSaturation", (double) videoSaturation);
        values.set ("videoKeyEnabled", videoKeyEnabled);
        values.set ("videoKeyColor", videoKeyColor);
        values.set ("videoKeyParam1", (double) videoKeyParam1);
        values.set ("videoKeyParam2", (double) videoKeyParam2);
        values.set ("videoCategoryId", videoCategoryId);
        values.set ("videoScale", (double) videoScale);
        values.set ("videoXPosition", (double) videoXPosition);
        values.set ("videoYPosition", (double) videoYPosition);
        values.set ("videoHue", (double) videoHue);
    }
    values.set ("isUser", user);
    return values;
}

// Builds the set for use outside this library, where row ids for type, style and key may differ,
// so those go out as names; the instrument and video category keep their ids. "name" is the media
// file's name and the track's title goes under "displayName".
juce::NamedValueSet SampleTrack::toExportValues() const
{
    auto* collection = Collection::getInstance();
    juce::NamedValueSet values;
    values.set ("name", juce::File (getFilePath()).getFileName());
    values.set ("displayName", name);
    values.set ("duration", duration);
    values.set ("bpm", bpm);
    values.set ("type", collection->getSampleTypeName (typeId));
    values.set ("beats", beats);
    values.set ("style", collection->getSampleStyleName (styleId));
    values.set ("instrumentId", instrumentId);
    values.set ("key", collection->getSampleKeyName ((int) keyId));
    values.set ("start", start);
    values.set ("end", end);
    values.set ("attack", attack);
    values.set ("decay", decay);
    values.set ("sustain", sustain);
    values.set ("releas", release);
    values.set ("mediaTypeId", mediaType);
    values.set ("artworkId", artworkId);
    values.set ("partialStart", partialStart);
    values.set ("partialLength", partialLength);
    if (videoProduct())
    {
        // Taken from toValues, so the conversion of the video fields is written in one place.
        const auto columns = toValues();
        for (const auto* key : { "videoWidth", "videoHeight", "videoContrast", "videoBrightness", "videoSaturation",
                                 "videoKeyEnabled", "videoKeyColor", "videoKeyParam1", "videoKeyParam2", "videoCategoryId",
                                 "videoScale", "videoXPosition", "videoYPosition", "videoHue" })
            values.set (key, columns[key]);
    }
    // The key is "user" here but "isUser" in the table.
    values.set ("user", user);
    return values;
}

bool SampleTrack::save()
{
    return updateRow (toValues());
}

// Fills the fields directly and does not call changed. Without a row the fields stay as they are.
void SampleTrack::loadFromItem()
{
    auto item = getItem();
    if (item == nullptr)
        return;

    const auto v = item->getValues();
    name = textOf (v, "name");
    filePath = textOf (v, "filePath");
    duration = realOf (v, "duration");
    bpm = realOf (v, "bpm");
    typeId = int64Of (v, "typeId");
    beats = intOf (v, "beats");
    styleId = int64Of (v, "styleId");
    instrumentId = int64Of (v, "instrumentId");
    keyId = int64Of (v, "keyId");
    start = realOf (v, "start");
    end = realOf (v, "end");
    attack = realOf (v, "attack");
    decay = realOf (v, "decay");
    sustain = realOf (v, "sustain");
    release = realOf (v, "release");
    sampleGenreId = int64Of (v, "sampleGenreId");
    sampleSourceId = int64Of (v, "sampleSourceId");
    // The column is called mediaTypeId although the field is mediaType; toValues uses the same
    // key.
    mediaType = intOf (v, "mediaTypeId");
    resetFile = textOf (v, "resetFile");
    artworkId = textOf (v, "artworkId");
    silent = boolOf (v, "isSilent");
    partialStart = realOf (v, "partialStart");
    partialLength = realOf (v, "partialLength");
    // Without the video product these fields keep the values they had before the load.
    if (videoProduct())
    {
        videoWidth = intOf (v, "videoWidth");
        videoHeight = intOf (v, "videoHeight");
        videoContrast = (float) realOf (v, "videoContrast");
        videoBrightness = (float) realOf (v, "videoBrightness");
        videoSaturation = (float) realOf (v, "videoSaturation");
        videoKeyEnabled = boolOf (v, "videoKeyEnabled");
        videoKeyColor = intOf (v, "videoKeyColor");
        videoKeyParam1 = (float) realOf (v, "videoKeyParam1");
        videoKeyParam2 = (float) realOf (v, "videoKeyParam2");
        videoCategoryId = int64Of (v, "videoCategoryId");
        videoScale = (float) realOf (v, "videoScale");
        videoXPosition = (float) realOf (v, "videoXPosition");
        videoYPosition = (float) realOf (v, "videoYPosition");
        videoHue = (float) realOf (v, "videoHue");
    }
    user = boolOf (v, "isUser");
}

// Deletes the row and the artwork in either case; deleteFiles decides only about the media file
// and the reset file. It does not look for pads that still use the track:
// SamplePad::removeAndPurgeTracks checks that before it calls this.
void SampleTrack::removeWithFiles (bool deleteFiles)
{
    if (getItem() == nullptr)
        return;

    // Copied before the remove, so the file steps work from the values the row had.
    const auto keptResetFile = resetFile;
    const auto keptFilePath = filePath;
    const auto keptMediaType = mediaType;

    CollectionGenericElement::remove();
    deleteArtworkFiles();

    if (! deleteFiles)
        return;

    // A live source names a device or stream, not a file, so there is nothing to delete. The
    // prefixes are tested as well, so such a path is recognised even when the media type says
    // otherwise.
    const bool liveSource = keptMediaType == live || keptFilePath.startsWith ("device://") || keptFilePath.startsWith ("syphon://");
    // The placeholder has to be resolved first, or the path would name no real file. The File is
    // created without the path check because stored text need not be absolute.
    if (! liveSource && keptFilePath.isNotEmpty())
        deleteWithEmptyFolder (juce::File::createFileWithoutCheckingPath (resolveFilePath (keptFilePath)));

    // juce::File expects an absolute path, so any other text is skipped.
    if (keptResetFile.isNotEmpty() && juce::File::isAbsolutePath (keptResetFile))
    {
        const juce::File reset (keptResetFile);
        // The artworks folder lies beside the reset file's folder: for Samples/Kit/reset/a.wav it
        // is Samples/Kit/artworks. It is emptied only once the reset folder itself has gone, so
        // other tracks with reset files there keep their artwork.
        const auto folder = reset.getParentDirectory();
        if (deleteWithEmptyFolder (reset))
            OwnedFiles::deleteFolderContent (folder.getSiblingFile ("artworks"), getSamplesFolder());
    }
}

juce::File SampleTrack::getDefaultSamplePacksDirectory()
{
    return getSamplesFolder().getChildFile ("_default packs");
}

// Meant for a file below the default packs folder: "_default packs/Kit/kick.wav" is stored as the
// placeholder followed by "Kit/kick.wav". A file elsewhere would get a path that climbs out with
// "../".
juce::String SampleTrack::makeStoredFilePath (const juce::File& file)
{
    return defaultPacksPrefix + file.getRelativePathFrom (getDefaultSamplePacksDirectory());
}

// The reverse of makeStoredFilePath; a path without the placeholder comes back unchanged.
juce::String SampleTrack::resolveFilePath (const juce::String& storedPath)
{
    if (! storedPath.startsWith (defaultPacksPrefix))
        return storedPath;
    // A path stored on Windows has backslashes, which other systems would take as part of a file
    // name; forward slashes work on both.
    const auto relative = storedPath.replace (defaultPacksPrefix, {}).replaceCharacter ('\\', '/');
    return getDefaultSamplePacksDirectory().getChildFile (relative).getFullPathName();
}

juce::String SampleTrack::getCreateStatementFor (bool videoColumns)
{
    juce::String s ("CREATE TABLE " + tableName + " (");
    // The UNIQUE rule means that no two tracks store the same path. It compares the stored text,
    // so a placeholder path and the absolute path of the same file count as different. "end" and
    // "release" are quoted because both are SQL keywords in SQLite. dateAdded defaults to the
    // insert time in seconds since 1970.
    s << "id integer PRIMARY KEY AUTOINCREMENT NOT NULL,"
      << "name text NOT NULL,"
      << "filePath text NOT NULL UNIQUE,"
      << "dateAdded integer(4) not null default (strftime('%s','now')),"
      << "duration double,"
      << "bpm double,"
      << "typeId int DEFAULT(1),"
      << "beats int,"
      << "styleId int DEFAULT(0),"
      << "instrumentId int DEFAULT(0),"
      << "keyId int DEFAULT(0),"
      << "start double DEFAULT(0),"
      << "\"end\" double DEFAULT(1.0),"
      << "attack double DEFAULT(0),"
      << "decay double DEFAULT(0.5),"
      << "sustain double DEFAULT(1.0),"
      << "\"release\" double DEFAULT(0),"
      << "sampleGenreId int DEFAULT(0),"
      << "sampleSourceId int DEFAULT(3),"
      << "resetFile text,"
      << "artworkId text,"
      << "mediaTypeId int DEFAULT(1),"
      << "isSilent int DEFAULT(0),"
      << "partialStart double DEFAULT(0.0) NOT NULL,"
      << "partialLength double DEFAULT(1.0) NOT NULL,";
    if (videoColumns)
        s << "videoWidth int,"
          << "videoHeight int,"
          << "videoContrast float DEFAULT(0.5),"
          << "videoBrightness float DEFAULT(0.5),"
          << "videoSaturation float DEFAULT(0.5),"
          << "videoKeyEnabled int DEFAULT(0),"
          << "videoKeyColor int DEFAULT(0),"
          << "videoKeyParam1 float DEFAULT(0.1),"
          << "videoKeyParam2 float DEFAULT(0.31),"
          << "videoCategoryId int DEFAULT(0),"
          << "videoScale float DEFAULT(0.5),"
          << "videoXPosition float DEFAULT(0.5),"
          << "videoYPosition float DEFAULT(0.5),"
          << "videoHue float DEFAULT(0.5),";
    // isUser always follows, so the parts before it may end with a comma. SQLite wants the foreign
    // keys after the last column.
    s << "isUser int DEFAULT(0),"
      << "FOREIGN KEY (typeId) REFERENCES sampleType (id),"
      << "FOREIGN KEY (styleId) REFERENCES sampleStyle (id),"
      << "FOREIGN KEY (instrumentId) REFERENCES sampleInstrument (id),"
      << "FOREIGN KEY (keyId) REFERENCES sampleKey (id),"
      << "FOREIGN KEY (sampleGenreId) REFERENCES sampleGenre (id),"
      << "FOREIGN KEY (sampleSourceId) REFERENCES sampleSource (id)";
    // This key may be named only when its column was created above.
    if (videoColumns)
        s << ", FOREIGN KEY (videoCategoryId) REFERENCES sampleVideoCategory (id)";
    s << ");";
    return s;
}

// The conditions are cumulative, so a table gets the columns of each later step. At version 5 the
// video product gets videoHue and isUser, and other products get isUser alone; from version 10 on
// the list is empty.
juce::StringArray SampleTrack::getUpgradeStatements (int v)
{
    juce::StringArray texts;
    if (v < 2)
        texts.addArray ({ " ADD partialStart double DEFAULT(0.0) NOT NULL", " ADD partialLength double DEFAULT(1.0) NOT NULL" });
    // The product is tested along with the version, because tables of other products have no video
    // columns.
    if (v < 3 && videoProduct())
        texts.addArray ({ " ADD videoWidth int", " ADD videoHeight int", " ADD videoContrast float DEFAULT(0.5)",
                          " ADD videoBrightness float DEFAULT(0.5)", " ADD videoSaturation float DEFAULT(0.5)",
                          " ADD videoKeyEnabled int", " ADD videoKeyColor int", " ADD videoKeyParam1 float",
                          " ADD videoKeyParam2 float" });
    if (v < 4 && videoProduct())
        texts.add (" ADD videoCategoryId int DEFAULT(0)");
    if (v < 5 && videoProduct())
        texts.addArray ({ " ADD videoScale float DEFAULT(0.5)", " ADD videoXPosition float DEFAULT(0.5)",
                          " ADD videoYPosition float DEFAULT(0.5)" });
    if (v < 7 && videoProduct())
        texts.add (" ADD videoHue float DEFAULT(0.5)");
    if (v < 10)
        texts.add (" ADD isUser int DEFAULT(0)");

    juce::StringArray statements;
    for (const auto& text : texts)
        statements.add ("ALTER TABLE " + tableName + text);
    return statements;
}

juce::StringArray SampleTrack::getRebuildStatements (int v)
{
    if (v >= 10)
        return {};

    // These columns have to exist in the old table already, so the upgrade statements for the same
    // version must run first. typeId is missing here because the copies below set it themselves.
    juce::String columns ("id, name, filePath, dateAdded, duration, bpm, beats, styleId, instrumentId, keyId, start, \"end\", "
                          "attack, decay, sustain, \"release\", sampleGenreId, sampleSourceId, resetFile, artworkId, mediaTypeId");
    if (videoProduct())
        columns << ", videoWidth, videoHeight, videoContrast, videoBrightness, videoSaturation, videoKeyEnabled, videoKeyColor, "
                   "videoKeyParam1, videoKeyParam2, videoCategoryId, videoScale, videoXPosition, videoYPosition, videoHue";

    const auto& t = tableName;
    // Type 3 of the old table becomes a flag: its rows are stored with isUser 1 and typeId 1. Rows
    // of type 1 and 2 keep their type and get isUser 0 from the column default. The three copies
    // pick their rows by these numbers, so just those types are carried over. Ids are copied too,
    // which keeps the pads' sampleTrackId values pointing at the right tracks.
    juce::StringArray statements {
        "ALTER TABLE " + t + " RENAME TO " + t + "_old;",
        getCreateStatement(),
        "INSERT INTO " + t + "(" + columns + ", isUser, typeId) SELECT " + columns + ", 1, 1 FROM " + t + "_old WHERE " + t + "_old.typeId=3",
        "INSERT INTO " + t + "(" + columns + ", typeId) SELECT " + columns + ", 1 FROM " + t + "_old WHERE " + t + "_old.typeId=1",
        "INSERT INTO " + t + "(" + columns + ", typeId) SELECT " + columns + ", 2 FROM " + t + "_old WHERE " + t + "_old.typeId=2",
        "DROP TABLE " + t + "_old;"
    };
    // Renaming a table in SQLite can make other tables' foreign keys follow it to the _old name.
    // The pad table is therefore built again at the end, with keys that name the new sampleTracks
    // table.
    statements.addArray (SamplePad::makeRebuildStatements (true));
    return statements;
}

} // namespace samples
