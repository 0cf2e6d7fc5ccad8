/*
 * Keeps one recorded session in step with its database row and with its audio and artwork files.
 * loadFromItem() fills the fields from the row, the setters change them, and save() writes the
 * whole set back. The artwork methods find their files through artworkId in the recording artwork
 * folder, so that field must stay valid until the old files are gone.
 */
#include "samples/SessionRecording.h"

#include "samples/ArtworkFiles.h"
#include "samples/LibraryEnvironment.h"
#include "samples/OwnedFiles.h"

namespace samples
{

const juce::String SessionRecording::tableName ("sessionRecordings");

SessionRecording::SessionRecording (Database::ItemPtr item) : CollectionGenericElement (std::move (item))
{
    attach();
}

SessionRecording::~SessionRecording()
{
    // Pairs with attach() in the constructor. It is called in this class's own destructor, while
    // the fields above the base class still exist.
    detach();
}

void SessionRecording::setName (const juce::String& v, bool s) { assign (name, v, s); }
void SessionRecording::setDescriptionText (const juce::String& v, bool s) { assign (description, v, s); }
void SessionRecording::setArtworkId (const juce::String& v, bool s) { assign (artworkId, v, s); }
void SessionRecording::setBpm (double v, bool s) { assignReal (bpm, v, s); }
void SessionRecording::setDuration (double v, bool s) { assignReal (duration, v, s); }
void SessionRecording::setSize (juce::int64 v, bool s) { assign (size, v, s); }
void SessionRecording::setFilePath (const juce::String& v, bool s) { assign (filePath, v, s); }

void SessionRecording::setDateAdded (juce::Time v, bool s)
{
    // An equal date returns before changed(), so setting the same value again does not mark the
    // recording as changed.
    if (v.toMilliseconds() == dateAdded.toMilliseconds())
        return;
    dateAdded = v;
    changed (s);
}

void SessionRecording::loadFromItem()
{
    auto item = getItem();
    // Without an item the fields keep the values they had.
    if (item == nullptr)
        return;
    const auto v = item->getValues();
    // The row holds seconds and juce::Time wants milliseconds: 1700000000 becomes 1700000000000,
    // which needs the 64-bit read.
    dateAdded = juce::Time (int64Of (v, "dateAdded") * 1000);
    name = textOf (v, "name");
    description = textOf (v, "description");
    artworkId = textOf (v, "artworkId");
    bpm = realOf (v, "bpm");
    duration = realOf (v, "duration");
    size = int64Of (v, "size");
    filePath = textOf (v, "filePath");
}

bool SessionRecording::save()
{
    // Whole seconds in 64 bits: dates after 2038 read back as they were written.
    const auto seconds = (juce::int64) std::llround ((double) dateAdded.toMilliseconds() / 1000.0);
    juce::NamedValueSet values;
    values.set ("name", name);
    values.set ("description", description);
    values.set ("artworkId", artworkId);
    values.set ("dateAdded", seconds);
    values.set ("bpm", bpm);
    values.set ("duration", duration);
    values.set ("size", size);
    values.set ("filePath", filePath);
    return updateRow (values);
}

void SessionRecording::remove()
{
    // The row goes first: a row that could not be deleted still finds its audio and artwork.
    if (! removeRow())
        return;
    deleteArtworkFiles();
    // An empty or relative path leaves the disk alone. The recordings folder is passed along as
    // the owner of the file.
    if (filePath.isNotEmpty() && juce::File::isAbsolutePath (filePath))
        OwnedFiles::deleteFile (juce::File (filePath), getRecordingsFolder());
}

juce::String SessionRecording::getArtworkFile (bool thumbnail) const
{
    const auto folder = getRecordingArtworkFolder();
    const auto file = ArtworkFiles::getFile (folder, artworkId, thumbnail);
    if (file.existsAsFile())
        return file.getFullPathName();
    // The fallback picture is returned for both sizes and without checking that it exists, so
    // callers get a path in any case but must handle a failed load.
    return folder.getChildFile ("_thumb.png").getFullPathName();
}

void SessionRecording::setArtwork (const juce::File& imageFile)
{
    if (! imageFile.existsAsFile())
        return;
    // The old files are found through the current artworkId, so they have to go before the next
    // line replaces it.
    deleteArtworkFiles();
    setArtworkId (createArtworkFiles (imageFile), true);
}

void SessionRecording::deleteArtworkFiles()
{
    ArtworkFiles::deleteFiles (getRecordingArtworkFolder(), artworkId);
}

juce::String SessionRecording::createArtworkFiles (const juce::File& imageFile)
{
    return ArtworkFiles::createFromFile (getRecordingArtworkFolder(), imageFile, ArtworkFiles::decimalStem (imageFile));
}

juce::String SessionRecording::createArtworkFromImage (const juce::Image& image, const juce::String& stem)
{
    return ArtworkFiles::createFromImage (getRecordingArtworkFolder(), image, stem);
}

juce::String SessionRecording::getCreateStatement()
{
    // The default date is in Unix seconds, the unit save() writes. Two rows cannot share a
    // filePath, and an insert must supply name and filePath, as neither has a default.
    return "CREATE TABLE " + tableName + " (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL,artworkId text,"
           "description text,dateAdded integer(4) not null default (strftime('%s','now')),bpm double,duration double,size int,"
           "filePath text NOT NULL UNIQUE);";
}

} // namespace samples
