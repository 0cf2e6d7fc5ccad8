// Pack, session and track description files into rows of the library (members of ImportContext).
// Every text of a description comes from outside: names become files only when they are one plain
// component inside the pack's folder, numbers are read only when finite, and grid places only within
// the session's size.

#include "engine/packs/ImportContext.h"

#include "base/vice/PictureFromOutside.h"
#include "engine/packs/MediaFilters.h"
#include "engine/packs/PackCollection.h"
#include "engine/packs/PackJson.h"
#include "samples/ArtworkFiles.h"
#include "samples/Collection.h"
#include "samples/LookupTables.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SamplePackColumn.h"
#include "samples/SamplePad.h"
#include "samples/SampleSession.h"
#include "samples/SampleTrack.h"

#include <utility>

namespace marlowfen_engine
{

namespace pack_description_import
{
// Also the fixed side of the drumming grid, so such a grid takes up to 10 * 10 = 100 pad entries
// whatever size its session has.
constexpr int maxGridSide = 10;
constexpr int maxSessions = 32;
// Counted in UTF-8 bytes, the usual limit of a file system for one path component.
constexpr int maxFileNameBytes = 255;
// Bounds the decoded picture. importPackImage derives its limit on the text length from it, so
// raising it raises both.
constexpr std::size_t maxImageBytes = 16 * 1024 * 1024;
// Stored as sampleSourceId of the tracks that trackOfPad reads from a description file.
constexpr int trackDescriptionSource = 4;

using J = PackJson;

/** The pack "image" field: standard Base64, or the toolkit's older "<size>.<chars>" form that
    earlier packs were written in. The size of that form comes from the file: it is taken only when
    the characters can hold it, so that no text makes the decoder allocate what it declares. */
bool decodePackImage (const juce::String& text, juce::MemoryBlock& bytes)
{
    {
        // The stream writes straight into bytes and cuts the block to the written length when it
        // is destroyed, so it has to go out of scope before the block is used for the second form.
        juce::MemoryOutputStream standard (bytes, false);

        if (juce::Base64::convertFromBase64 (standard, text))
            return true;
    }

    // A failed standard decode may have left the bytes before the first bad character in the
    // block.
    bytes.reset();
    const auto size = text.upToFirstOccurrenceOf (".", false, false);
    const auto chars = text.fromFirstOccurrenceOf (".", false, false);

    // Nine digits at most keep the number well inside the integer range. The test for a dot is
    // needed because upToFirstOccurrenceOf returns the whole text when there is none, so "123"
    // alone would otherwise pass as a size.
    if (size.isEmpty() || size.length() > 9 || ! size.containsOnly ("0123456789") || ! text.containsChar ('.'))
        return false;

    // A character carries 6 bits, and the 1 makes up for rounding down. With 400 characters up to
    // 400 * 6 / 8 + 1 = 301 bytes may be declared, so "300." passes; with 300 characters the limit
    // is 226 and the same size is refused before anything of that size is allocated.
    const auto declared = (std::size_t) size.getLargeIntValue();
    return declared > 0 && declared <= maxImageBytes && declared <= (std::size_t) chars.length() * 6 / 8 + 1
           && bytes.fromBase64Encoding (text);
}

/** Copies the number under key into column, when the object has a finite one. */
void copyNumber (const juce::var& object, const char* key, juce::NamedValueSet& values, const char* column)
{
    // NaN as the fallback tells an unusable value from a real 0. The column is then left out of
    // values, so an insert uses the table's default and an update keeps what is stored.
    if (J::has (object, key) && ! std::isnan (J::getNumber (object, key, std::nan (""))))
        values.set (column, J::getNumber (object, key));
}

/** A value of -1..1 stored as 0..1, when present. */
void copySigned (const juce::var& object, const char* key, juce::NamedValueSet& values, const char* column)
{
    // -1 becomes 0, 0 becomes 0.5 and 1 becomes 1; a value of 3 is first limited to 1. An absent
    // key leaves the column out.
    if (J::has (object, key))
        values.set (column, (juce::jlimit (-1.0, 1.0, J::getNumber (object, key)) + 1.0) * 0.5);
}

// Turns a repeat length in beats into the stored 0..0.9 position: the number of steps not above
// beats, divided by ten. 1.0 reaches five steps and gives 0.5, 0.3 reaches three and gives 0.3,
// anything from 16 up gives 0.9, and a length below 0.0625, such as the -1 importPad passes for an
// absent key, gives 0. The steps must stay in ascending order, since the last one reached sets the
// index.
double repeatFromBeats (double beats)
{
    static constexpr double steps[] = { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 };
    int index = 0;

    for (int i = 0; i < (int) std::size (steps); ++i)
        if (beats >= steps[i])
            index = i + 1;

    return index / 10.0;
}

samples::Collection& lookups()
{
    return *samples::Collection::getInstance();
}

// Sessions and columns both find their effect here. The name goes through the legacy mapping
// before the lookup, so names from earlier descriptions need no handling by the callers.
juce::int64 effectIdOf (const juce::var& object)
{
    return lookups().getEffectId (samples::Effect::mapLegacyEffectName (J::getString (object, "effect_name")));
}

// Builds the pack's columns from the top of its description. Unlike copyNumber it sets them even
// when a key is absent, so reading a file into an existing pack overwrites these columns with the
// fallbacks. The artwork and the product id are added later by the callers.
juce::NamedValueSet packValues (const juce::var& object)
{
    juce::NamedValueSet values;
    values.set ("name", samples::SamplePack::removeSizeSuffix (J::getString (object, "name", "Imported pack")).trim());
    for (const auto& [key, column] : { std::pair ("short_description", "shortDescription"), std::pair ("long_description", "longDescription"),
                                       std::pair ("copyright", "copyright"), std::pair ("about_this_bank_url", "aboutUrl"),
                                       std::pair ("author_url", "authorUrl"), std::pair ("video_preview_url", "videoPreviewUrl"),
                                       std::pair ("audio_preview_url", "audioPreviewUrl") })
        values.set (column, J::getString (object, key));

    values.set ("authorId", lookups().getAuthorId (J::getString (object, "author")));
    // The version is read as text and then parsed: "1.2" gives 1.2, an absent key gives 1, and
    // text that does not start with a number gives 0.
    values.set ("version", J::getString (object, "version", "1").getDoubleValue());
    values.set ("keyId", lookups().getSampleKeyId (J::getString (object, "key")));
    // The limited tempo is also what importPackDescription puts into the analysis setup for the
    // pack's media, so a bpm of 1500 is measured against 999.
    values.set ("bpm", juce::jlimit (0.0, 999.0, J::getNumber (object, "bpm", 120.0)));
    values.set ("quantize", juce::jlimit (0.0, 64.0, J::getNumber (object, "quantize", 4.0)));
    values.set ("isUser", J::getInt (object, "user") == 1);
    return values;
}

/** The session's grid size, or nothing outside 1..10 a side. */
bool readSize (const juce::var& object, int& columns, int& rows)
{
    // Both outputs are written even when the result is false, so callers may use them only after
    // true. An absent side reads as 0 and fails the range test.
    columns = J::getInt (object, "column_number", 0);
    rows = J::getInt (object, "row_number", 0);
    return columns >= 1 && columns <= maxGridSide && rows >= 1 && rows <= maxGridSide;
}
} // namespace pack_description_import

// Decides whether a name from a description may be passed to getChildFile. That call resolves ".."
// and follows separators, so a name holding them could lead out of the folder. Names with outer
// spaces are refused rather than trimmed, so the name used is exactly the one written.
bool ImportContext::isPlainFileName (const juce::String& name)
{
    using namespace pack_description_import;

    if (name.isEmpty() || name == "." || name == ".." || name.containsAnyOf ("/\\") || name.trim() != name)
        return false;

    // Control characters and DEL are refused anywhere in the name, line breaks and tabs included.
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return false;

    // The length in characters would not do: 200 letters of two bytes each are 400 bytes and are
    // refused.
    return (int) name.getNumBytesAsUTF8() <= maxFileNameBytes;
}

// Tells whether a description file may use a product id: true when no pack holds the id yet, or
// when the pack holding it lists this exact path in its resetFile lines. finishPack writes those
// lines, so a pack accepts a file again only after an import of it has got that far. A pack row
// that cannot be loaded counts as belonging to another file.
bool ImportContext::isFileOfPack (samples::Database& database, const juce::String& id, const juce::File& file)
{
    const auto found = database.findId (samples::SamplePack::tableName, { { "productId", id } });

    if (found < 0)
        return true;

    const auto pack = database.getSamplePack (found);
    return pack != nullptr && juce::StringArray::fromLines (pack->getValue ("resetFile").toString()).contains (file.getFullPathName());
}

juce::String ImportContext::importPackImage (const juce::String& base64)
{
    using namespace pack_description_import;

    // Base64 needs four characters for three bytes, so 16 MiB of picture takes about 22.4 million
    // characters; the 4 leaves room for the last padded group. Longer text is dropped before it is
    // decoded. An empty result makes the caller leave the artwork column alone.
    if (base64.isEmpty() || (std::size_t) base64.length() > maxImageBytes * 4 / 3 + 4)
        return {};

    juce::MemoryBlock bytes;

    if (! decodePackImage (base64, bytes))
        return {};

    const auto image = vice::loadPictureFromOutside (bytes.getData(), bytes.getSize());
    // The hash of the text serves as the name, so reading the same description again yields the
    // same one instead of a new name each time.
    return samples::ArtworkFiles::createFromImage (samples::getSampleArtworkFolder(), image, juce::String (base64.hashCode64()));
}

// Reads one pack file from start to end: its own columns and artwork, then its row, then its
// sessions, then finishPack. The row must exist before the sessions because they store its id.
// Returns the pack's id, or -1 when the file was refused or no row could be written.
juce::int64 ImportContext::importPackDescription (const juce::var& object, const juce::File& file)
{
    setImportState (juce::translate ("Importing ") + file.getFileNameWithoutExtension());
    const auto path = file.getFullPathName();

    // A path already read or skipped in this import is not read twice. The methods called below
    // use library() without testing it and take the description for an object, so both tests
    // belong here.
    if (packFiles.contains (path) || skipped.contains (path) || shouldStop() || library() == nullptr || ! PackJson::isObject (object))
        return -1;

    auto values = pack_description_import::packValues (object);
    const auto base64 = PackJson::getString (object, "image");
    const auto image = writeArtwork (base64, [&base64] { return importPackImage (base64); });

    // With no usable picture the column stays out of values, so an existing pack keeps the artwork
    // it has.
    if (image.isNotEmpty())
        values.set ("artworkId", image);

    const auto pack = findOrInsertPack (object, file, values);

    if (pack < 0 || shouldStop())
        return -1;

    // The pack's own media are measured against the pack's tempo, not the one of whatever pack
    // the session holds meanwhile (none at the first start).
    const auto outerPackBpm = std::exchange (analysis.packBpm, (double) values["bpm"]);
    // A pad list at the top of the file marks the older form with a single session; otherwise the
    // sessions are separate files named in the description.
    const auto imported = PackJson::has (object, "pads") ? importSingleSessionPack (object, file, pack)
                                                          : importMultiSessionPack (object, file, pack);
    // Nothing may return between the exchange above and this line, or later files of the import
    // would be analysed with this pack's tempo.
    analysis.packBpm = outerPackBpm;

    if (imported >= 0)
        finishPack (pack, file);

    return imported;
}

// Chooses the product id and then updates the pack that holds it or inserts a new one. An id given
// to the context wins over the one in the description, which is cut to 256 characters; without a
// usable one a new id is made. values is a copy, so the changes made here do not reach the caller.
juce::int64 ImportContext::findOrInsertPack (const juce::var& object, const juce::File& file, juce::NamedValueSet values)
{
    auto& database = *library();
    const auto path = file.getFullPathName();
    auto id = productId.isNotEmpty() ? productId : PackJson::getString (object, "productId").substring (0, 256);

    // A product id belongs to the pack that holds it: the store's install (or the reload of that
    // pack) names it for this import, and a description file already read into that pack may read
    // into it again. Any other file that claims it would rewrite that pack and remove its
    // sessions; it becomes a pack of its own.
    const bool claimsAnother = productId.isEmpty() && id.isNotEmpty() && ! isFileOfPack (database, id, file);

    if (id.isEmpty() || claimsAnother)
        id = PackCollection::makeProductId (database, values["name"].toString(), "com.zentrova.import.");

    values.set ("productId", id);

    // Packs are the same only by their product id: a pack that merely shares a name is another one.
    const auto found = database.findId (samples::SamplePack::tableName, { { "productId", id } });

    if (found >= 0)
    {
        // The pack keeps its stored name: writing the description's name would undo a renaming and
        // could repeat the name of another pack.
        values.remove ("name");
        database.update (samples::SamplePack::tableName, values, { { "id", found } });
        packFiles.add (path);
        return found;
    }

    // Only a new pack needs this: the name from the description may already be taken by a pack
    // with another product id.
    values.set ("name", database.makeUniqueName (samples::SamplePack::tableName, values["name"].toString()));
    // The path is noted in either case, as read or as failed.
    const auto inserted = database.insertOrFail (samples::SamplePack::tableName, values);
    (inserted >= 0 ? packFiles : failedPacks).add (path);
    return inserted;
}

juce::int64 ImportContext::importMultiSessionPack (const juce::var& object, const juce::File& file, juce::int64 pack)
{
    using namespace pack_description_import;
    const auto folder = file.getParentDirectory();
    juce::StringArray names;

    // The names are gathered before a session is read, so that the loop below knows which is last.
    // Repeated names count once towards the limit of 32, and further names are ignored.
    for (const auto& entry : PackJson::getArray (object, "sessions"))
        if (entry.isString() && isPlainFileName (entry.toString()) && names.size() < maxSessions)
            names.addIfNotAlreadyThere (entry.toString());

    // The default session is the one whose name stands last: of three names, the one at index 2.
    // It goes by position in the list, whether or not the earlier files could be read.
    for (int i = 0; i < names.size() && ! shouldStop(); ++i)
    {
        const auto sessionFile = folder.getChildFile (names[i]);
        const auto session = PackJson::readFile (sessionFile);

        if (session.has_value() && PackJson::isObject (*session))
            importSession (*session, pack, sessionFile, i == names.size() - 1, folder.getChildFile ("samples"));
        else
            skipped.add (sessionFile.getFullPathName());
    }

    // The pack counts as imported even when session files were skipped or the import was stopped
    // between them, so finishPack still records its file.
    return pack;
}

// Rebuilds the older form as a session with one grid, so that importSession handles both forms.
juce::int64 ImportContext::importSingleSessionPack (const juce::var& object, const juce::File& file, juce::int64 pack)
{
    // The older form holds one session's keys and its pad grid at the top of the pack file.
    auto* session = new juce::DynamicObject();
    // The var holds the reference that keeps the new object alive and frees it on return; the grid
    // object below is owned in the same way by the array it is put into.
    juce::var wrapped (session);

    // The session gets the other keys unchanged, among them its size, effect and tracks. The pads
    // are left out because they go into the grid built below.
    for (const auto& property : object.getDynamicObject()->getProperties())
        if (property.name.toString() != "pads")
            session->setProperty (property.name, property.value);

    auto* grid = new juce::DynamicObject();
    grid->setProperty ("grid_type", 0);
    grid->setProperty ("pads", object["pads"]);
    session->setProperty ("grids", juce::Array<juce::var> { juce::var (grid) });

    if (PackJson::has (object, "drumQuantize"))
        library()->update (samples::SamplePack::tableName, { { "drumQuantize", PackJson::getNumber (object, "drumQuantize") } },
                           { { "id", pack } });

    // The pack file itself becomes the session's reset file, since this form has no session file
    // of its own.
    importSession (wrapped, pack, file, true, file.getParentDirectory().getChildFile ("samples"));
    return pack;
}

juce::int64 ImportContext::importSession (const juce::var& object, juce::int64 pack, const juce::File& resetFile, bool isDefault,
                                          const juce::File& samplesFolder)
{
    using namespace pack_description_import;
    auto& database = *library();
    int columns = 0, rows = 0;

    // The size is tested before anything is deleted, so a description with a bad size leaves the
    // pack's sessions as they were.
    if (! readSize (object, columns, rows))
        return -1;

    // A session of the same size is replaced by the one read. Its file goes with it, unless it is
    // the file read now (a pack's reset reads its own files again): the new session names it.
    for (const auto& item : database.getSampleSessionsOfPack (pack))
        if ((int) item->getValue ("columnCount") == columns && (int) item->getValue ("rowCount") == rows)
            if (const auto file = samples::SampleSession (item).removeRowsWithChildren (false, false); file != resetFile)
                deleteOnceStored (file);

    // The mark is cleared on the pack's remaining sessions before the new row sets it, which
    // leaves no second default beside it.
    if (isDefault)
        database.update (samples::SampleSession::tableName, { { "isDefault", false } }, { { "samplePackId", pack } });

    juce::NamedValueSet values { { "samplePackId", pack }, { "isDefault", isDefault }, { "rowCount", rows },
                                 { "columnCount", columns }, { "effectId", effectIdOf (object) },
                                 { "effectXParam", PackJson::getNumber (object, "effect_x", 0.5) },
                                 { "effectYParam", PackJson::getNumber (object, "effect_y", 0.5) },
                                 { "effectLockParam", PackJson::getBool (object, "effect_lock") },
                                 { "resetFile", resetFile.getFullPathName() } };

    if (videoProduct)
    {
        if (PackJson::has (object, "video_effect_name"))
            values.set ("videoEffectName", PackJson::getString (object, "video_effect_name"));
        copyNumber (object, "video_effect_x", values, "videoEffectXParam");
        copyNumber (object, "video_effect_y", values, "videoEffectYParam");
        if (PackJson::has (object, "video_effect_lock"))
            values.set ("videoEffectLockParam", PackJson::getBool (object, "video_effect_lock"));
    }

    const auto session = database.insertOrFail (samples::SampleSession::tableName, values);

    if (session < 0)
        return -1;

    // The columns and grids store the session's id, so they follow its insert. A column or pad
    // that is refused does not stop the others.
    for (const auto& column : PackJson::getArray (object, "tracks"))
        importColumn (column, session, columns);

    importGrids (object, session, samplesFolder, columns, rows);
    return session;
}

void ImportContext::importGrids (const juce::var& object, juce::int64 session, const juce::File& samplesFolder, int columns, int rows)
{
    using namespace pack_description_import;
    auto& database = *library();
    // Indexed by the grid type, so the test for 0 or 1 below must come before seen is read; a
    // missing type reads as -1 and would index outside the array.
    bool seen[2] = { false, false };

    for (const auto& grid : PackJson::getArray (object, "grids"))
    {
        const auto type = PackJson::getInt (grid, "grid_type", -1);

        // One grid of each kind; the drumming grid only in a product that has one.
        if ((type != 0 && type != 1) || seen[type] || (type == 1 && ! samples::getEnvironment().drumming))
            continue;

        // Set before the insert, so a later grid of the same kind is passed over even when this
        // one could not be stored.
        seen[type] = true;
        const auto gridId = database.insertOrFail (samples::SampleGrid::tableName, { { "sampleSessionId", session }, { "gridType", type } });

        if (gridId < 0)
            continue;

        const auto pads = PackJson::getArray (grid, "pads");
        // In a 4 by 4 session the normal grid takes at most 16 entries with places 0..3, while the
        // drumming grid takes up to 100 with places 0..9.
        const auto gridColumns = type == 1 ? maxGridSide : columns, gridRows = type == 1 ? maxGridSide : rows;

        // The index only limits how many entries are read; a pad's place comes from its own "col"
        // and "line". A refused entry still counts towards the limit.
        for (int i = 0; i < pads.size() && i < gridColumns * gridRows && ! shouldStop(); ++i)
            importPad (pads.getReference (i), gridId, samplesFolder, gridColumns, gridRows);
    }
}

juce::int64 ImportContext::importColumn (const juce::var& object, juce::int64 sessionId, int columns)
{
    using namespace pack_description_import;
    // An absent column number reads as -1 and is refused by the range test, rather than being
    // taken for the first column.
    const auto column = PackJson::getInt (object, "col", -1);

    if (column < 0 || column >= columns)
        return -1;

    juce::NamedValueSet values { { "sampleSessionId", sessionId }, { "columnNo", column },
                                 { "level", PackJson::getNumber (object, "level", 1.0) },
                                 { "effectXParam", PackJson::getNumber (object, "effect_x", 0.5) },
                                 { "effectYParam", PackJson::getNumber (object, "effect_y", 0.5) },
                                 { "effectId", effectIdOf (object) },
                                 { "effectLockParam", PackJson::getBool (object, "effect_lock") } };
    // These four use -1..1 in the description and 0..1 in the table, so a filter of -0.5 is stored
    // as 0.25.
    copySigned (object, "filter", values, "filter");
    copySigned (object, "eq_bass", values, "eqBass");
    copySigned (object, "eq_mid", values, "eqMid");
    copySigned (object, "eq_treb", values, "eqTreb");

    if (PackJson::has (object, "colorId"))
        values.set ("colorId", PackJson::getInt (object, "colorId"));

    return library()->insertOrFail (samples::SamplePackColumn::tableName, values);
}

// Finds or imports the track behind a pad's sample name and returns its id, or -1. A description
// file beside the sample is preferred because it carries the track's settings; the bare media file
// is imported only when there is none.
juce::int64 ImportContext::trackOfPad (const juce::File& samplesFolder, const juce::String& name)
{
    if (! isPlainFileName (name))
        return -1;

    // Only the last extension is replaced: "kick.wav" leads to "kick.json" and "kick.01.wav" to
    // "kick.01.json". A name without a dot just gets ".json" added.
    const auto description = samplesFolder.getChildFile (name.upToLastOccurrenceOf (".", false, false) + ".json");

    if (description.existsAsFile())
    {
        const auto object = PackJson::readFile (description);
        // A description that exists but cannot be read ends the search with -1; the media file is
        // not tried in its place.
        return object.has_value() ? importTrackDescription (*object, description, pack_description_import::trackDescriptionSource) : -1;
    }

    const auto media = samplesFolder.getChildFile (name);
    return media.existsAsFile() && MediaFilters::isMedia (media, videoProduct) ? importMedia (media) : -1;
}

juce::int64 ImportContext::importPad (const juce::var& object, juce::int64 gridId, const juce::File& samplesFolder, int columns, int rows)
{
    using namespace pack_description_import;
    const auto column = PackJson::getInt (object, "col", -1), row = PackJson::getInt (object, "line", -1);

    if (column < 0 || column >= columns || row < 0 || row >= rows)
        return -1;

    // The track is resolved before the pad is written, so a pad without a usable sample gets no
    // row and its place stays empty.
    const auto track = trackOfPad (samplesFolder, PackJson::getString (object, "sampleName"));

    if (track < 0)
        return -1;

    // The mixer channel falls back to the pad's own column, so a pad in column 3 gets channel 3.
    // An absent repeat is passed on as -1, which repeatFromBeats turns into 0.
    juce::NamedValueSet values { { "sampleGridId", gridId }, { "sampleTrackId", track }, { "columnNo", column }, { "rowNo", row },
                                 { "gain", PackJson::getNumber (object, "gain", 1.0) },
                                 { "playModeId", PackJson::getInt (object, "playMode", 0) },
                                 { "quantize", PackJson::getNumber (object, "quantize", -1.0) },
                                 { "reverse", PackJson::getInt (object, "reverse", 0) },
                                 { "pan", PackJson::getNumber (object, "pan", 0.5) },
                                 { "pitch", PackJson::getNumber (object, "pitch", 0.0) },
                                 { "repeat", repeatFromBeats (PackJson::getNumber (object, "repeat", -1.0)) },
                                 { "timeStretch", PackJson::getInt (object, "timeStretch", 1) },
                                 { "tempoFollow", PackJson::getInt (object, "tempoFollow", 1) },
                                 { "speedFactor", PackJson::getNumber (object, "speedFactor", 1.0) },
                                 { "mixerChannel", PackJson::getInt (object, "mixerChannel", column) },
                                 { "replaySequenceQuantize", PackJson::getNumber (object, "replaySequenceQuantize", -1.0) } };

    if (videoProduct)
    {
        // A text that holds JSON is read as strictly as the description around it, or dropped.
        const auto generatorState = PackJson::getString (object, "generatorState");
        if (generatorState.isNotEmpty() && PackJson::parse (generatorState.toRawUTF8(), generatorState.getNumBytesAsUTF8()))
            values.set ("generatorState", generatorState);

        if (PackJson::has (object, "sampleAudioSubstituteName"))
            values.set ("audioSubstituteSampleTrackId",
                        trackOfPad (samplesFolder, PackJson::getString (object, "sampleAudioSubstituteName")));
    }

    return library()->insertOrFail (samples::SamplePad::tableName, values);
}

// Stores the track that a description file describes, for the media file named in it and lying in
// the same folder. The media's stored path identifies the track: a known path gives its existing
// row, which is rewritten only when replaceExisting is set. Returns the track's id, or -1 with the
// description noted as skipped when its name or media is refused.
juce::int64 ImportContext::importTrackDescription (const juce::var& object, const juce::File& file, int sourceId)
{
    using namespace pack_description_import;
    const auto name = PackJson::getString (object, "name");
    auto* database = library();

    // A description that names itself as its media is refused along with names that are not plain.
    if (database == nullptr || ! isPlainFileName (name) || file.getParentDirectory().getChildFile (name) == file)
    {
        skipped.add (file.getFullPathName());
        return -1;
    }

    const auto media = file.getParentDirectory().getChildFile (name);

    if (! media.existsAsFile() || ! MediaFilters::isMedia (media, videoProduct))
    {
        skipped.add (file.getFullPathName());
        return -1;
    }

    const auto storedPath = storedPathOf (media);
    const auto existing = database->findId (samples::SampleTrack::tableName, { { "filePath", storedPath } });

    // The existing id is still returned, so a pad of the new pack can point at a track that was in
    // the library before.
    if (existing >= 0 && ! replaceExisting)
    {
        skipped.add (media.getFullPathName());
        trackId = existing;
        return existing;
    }

    const auto type = PackJson::getString (object, "type", "user");
    juce::NamedValueSet values { { "name", PackJson::getString (object, "displayName", name.upToLastOccurrenceOf (".", false, false)) },
                                 { "filePath", storedPath },
                                 { "typeId", lookups().getSampleTypeId (type) },
                                 { "styleId", lookups().getSampleStyleId (PackJson::getString (object, "style")) },
                                 { "keyId", lookups().getSampleKeyId (PackJson::getString (object, "key")) },
                                 { "instrumentId", PackJson::getInt (object, "instrumentId", 0) },
                                 { "beats", PackJson::getInt (object, "beats", 0) },
                                 { "isSilent", PackJson::getBool (object, "isSilent") },
                                 { "sampleSourceId", sourceId },
                                 { "resetFile", file.getFullPathName() } };

    if (type.equalsIgnoreCase ("user"))
        values.set ("isUser", true);

    // Here the keys and the columns share their names. A number missing from the description
    // leaves its column out, so a track being replaced keeps its stored value.
    for (const auto* key : { "duration", "bpm", "start", "end", "attack", "decay", "sustain" })
        copyNumber (object, key, values, key);

    // The key is spelled "releas" in the descriptions, unlike its column; correcting it here would
    // stop the value from being read.
    copyNumber (object, "releas", values, "release");

    // A media type given in the description is limited to 0..6 and spares opening the file;
    // without one the analyser detects the kind from the media.
    if (PackJson::has (object, "mediaTypeId"))
    {
        values.set ("mediaTypeId", juce::jlimit (0, 6, PackJson::getInt (object, "mediaTypeId")));
    }
    else
    {
        ImportAnalyser analyser (media, analysis);
        analyser.detectKind();
        values.set ("mediaTypeId", analyser.getKind());
    }

    const auto artwork = PackJson::getString (object, "artworkId");

    if (isPlainFileName (artwork))
    {
        // The pictures lie beside the folder of the description: for "Pack/samples/kick.json" they
        // are looked for in "Pack/artworks", as the given name with ".png" and with "_thumb.png".
        const auto artworks = file.getParentDirectory().getSiblingFile ("artworks");
        const auto id = writeArtwork (storedPath, [&] {
            return createArtworkFromFiles (artworks.getChildFile (artwork + ".png"), storedPath, replaceExisting,
                                           artworks.getChildFile (artwork + "_thumb.png"));
        });

        if (id.isNotEmpty())
            values.set ("artworkId", id);
    }

    if (videoProduct)
        for (const auto* key : { "videoWidth", "videoHeight", "videoContrast", "videoBrightness", "videoSaturation", "videoKeyEnabled",
                                 "videoKeyColor", "videoKeyParam1", "videoKeyParam2", "videoCategoryId", "videoScale",
                                 "videoXPosition", "videoYPosition", "videoHue" })
            copyNumber (object, key, values, key);

    // An existing track is updated in place, so pads that refer to its id stay valid. A new row is
    // inserted when there is no such track, and also when the update fails.
    const auto id = existing >= 0 && database->update (samples::SampleTrack::tableName, values, { { "id", existing } })
                        ? existing
                        : database->insertOrFail (samples::SampleTrack::tableName, values);

    // Both files are noted, because the media and its description were taken in together as one
    // track.
    if (id >= 0)
    {
        noteImported (media.getFullPathName());
        noteImported (file.getFullPathName());
        trackId = id;
    }

    return id;
}

// Records the file in the pack's resetFile, a list of paths with one on each line, and makes the
// pack the result of this import. isFileOfPack later reads that list to let the same file update
// the pack again.
void ImportContext::finishPack (juce::int64 pack, const juce::File& file)
{
    auto& database = *library();
    auto item = database.getSamplePack (pack);

    if (item == nullptr)
        return;

    // The existing list is extended, not replaced: a pack that lists A and is now read from B
    // holds A and B, and reading A once more adds nothing.
    auto resetFiles = juce::StringArray::fromLines (item->getValue ("resetFile").toString());
    resetFiles.removeEmptyStrings();
    resetFiles.addIfNotAlreadyThere (file.getFullPathName());
    database.update (samples::SamplePack::tableName, { { "resetFile", resetFiles.joinIntoString ("\n") } }, { { "id", pack } });
    packId = pack;

    // The load is only requested here and takes place later on the message thread. The file name
    // must be exactly "Default", with that capital letter.
    if (installDefaults && file.getFileNameWithoutExtension() == "Default" && collection != nullptr)
        collection->requestPackLoad (pack);
}

} // namespace marlowfen_engine
