#pragma once

#include "engine/packs/ImportAnalyser.h"

#include <juce_core/juce_core.h>

#include <functional>

#include <set>
#include <string>
#include <utility>
#include <unordered_set>

namespace juce
{
class ThreadPoolJob;
class DynamicObject;
}

namespace samples
{
class Database;
class SampleTrack;
}

namespace marlowfen_engine
{

class PackCollection;

/** What one import (or export) carries through its whole run: the options its starter chose, the
    files it imported, skipped or refused, the pack and track it produced, and its progress, told to
    the collection's "Import is Running" and "Import State" controls. A job works on its own copy, on
    one thread, so the record needs no lock.
    The import operations live in FileImport.cpp (files, folders and media). */
class ImportContext
{
public:
    /** Turns "Import is Running" on when a collection is given. Message thread. */
    explicit ImportContext (PackCollection* collection);
    /** Copies every field and leaves the controls alone. */
    ImportContext (const ImportContext&);
    ImportContext& operator= (const ImportContext&) = delete;
    /** Turns "Import is Running" off, and asks for the produced pack when loadWhenDone is set. */
    ~ImportContext();

    /** Shows the text as the import's state. Any thread. */
    void setImportState (const juce::String& text);
    /** True when the context belongs to a job that was asked to stop. */
    bool shouldStop() const;
    /** The message for files refused for their length; empty when there are none. */
    juce::String describeIgnoredFiles() const;
    /** Shows describeIgnoredFiles, when there is something to say, without waiting. */
    void reportIgnoredFiles() const;

    // Files and folders (FileImport.cpp); on the import's thread.
    /** One file: a description file, a pack archive or a media file. True when it was taken. */
    bool importFile (const juce::File& file);
    /** The folder's description files, then (with installDefaults) its default packs, then every entry
        and every subfolder. A folder already walked in this run (through a link, say) is not walked
        again. True when anything below it was imported. */
    bool importDirectory (const juce::File& folder);
    /** A media file as a track of the library: its id (also when it was there already), or -1. */
    juce::int64 importMedia (const juce::File& file);

    // Pack, session and track description files (PackDescriptionImport.cpp); on the import's thread.
    /** A pack description file's object: the pack's id, or -1. */
    juce::int64 importPackDescription (const juce::var& object, const juce::File& file);
    /** A track description's object: the track's id, or -1. */
    juce::int64 importTrackDescription (const juce::var& object, const juce::File& file, int sourceId);
    /** A column object of a session: the column's id, or -1. */
    juce::int64 importColumn (const juce::var& object, juce::int64 sessionId, int columns);
    /** A pad object of a grid, its media in the samples folder: the pad's id, or -1. */
    juce::int64 importPad (const juce::var& object, juce::int64 gridId, const juce::File& samplesFolder, int columns, int rows);
    /** A Base64 PNG picture as artwork: its id, or empty when nothing was written. */
    static juce::String importPackImage (const juce::String& base64);
    /** Artwork of a media file from its picture, named after the hash of the media's stored path: the
        pair of that name is written over when overwrite is set, else the first free name is taken.
        The artwork id, empty when nothing was written. Any thread. */
    static juce::String createArtworkFromPicture (const juce::Image& picture, const juce::String& mediaPath, bool overwrite);
    /** The same from picture files that came with a pack: both are decoded with bounds (they come
        from outside) and written again; the pack's own thumbnail is kept when it decodes. */
    static juce::String createArtworkFromFiles (const juce::File& pictureFile, const juce::String& mediaPath, bool overwrite,
                                                const juce::File& thumbnailFile);
    /** A name that a description may give to a file beside it: one plain component, not "." or "..",
        without separators or control characters, and not too long for a file name. */
    static bool isPlainFileName (const juce::String& name);

    // Export (PackExport.cpp); on the export's thread.
    /** The name the track's media file gets in an exported pack. */
    juce::String exportFileName (const samples::SampleTrack& track) const;
    /** Whether the track's media file is exported in convertFormat: sound only. */
    bool isConverted (const samples::SampleTrack& track) const;
    /** Copies the media file into the exported pack, or converts it through the collection's
        converter; false, with nothing left at the target, when it could not. */
    bool copyMedia (const samples::SampleTrack& track, const juce::File& source, const juce::File& target) const;

    // Pack archives (PackArchiveImport.cpp); on the import's thread.
    /** Unpacks a pack archive whole into a new folder of "Samples" named like it (numbered when that
        name is taken) and imports that folder; nothing is left when any entry cannot be written, and
        a stop before the pack's rows are stored leaves the library and its folder as they were.
        Archives inside it are not unpacked. The performer is told why an archive was refused. */
    bool unarchive (const juce::File& archive);

    /** Commits the rows written since the last commit. Rows are committed together, at most
        batchMs after the first of them, so that a folder of many files is not written one file at a
        time; the library stays locked to other threads meanwhile. */
    void commitRows();
    static constexpr int batchMs = 250;

    /** Leaves the file out of the import and tells the performer which file and why. */
    void refuse (const juce::File& file, const juce::String& why);

    /** The collection that runs the import; null for none. */
    PackCollection* getCollection() const noexcept { return collection; }

    /** The longest sample taken, in milliseconds; 0 or less for no limit. */
    int getLengthLimitMs() const noexcept;

    juce::StringArray imported, packFiles, skipped, failedPacks;
    bool replaceExisting = false;
    bool installDefaults = false;
    juce::String productId;
    bool deleteArchiveAfterImport = false;
    bool relativeToDefaultFolder = false;
    int targetGridType = -1;
    /** Row in the upper 16 bits, column in the lower 16 bits; -1 for none. */
    int targetPadPosition = -1;
    bool loadWhenDone = false;
    juce::int64 packId = -1;
    juce::int64 trackId = -1;
    juce::StringArray tooLong;
    juce::StringArray skipPaths;
    juce::String convertFormat;
    /** The password entries of older archives are read with. */
    juce::String archivePassword;
    bool cleanupNames = false;
    bool modifierHeld = false;
    juce::ThreadPoolJob* job = nullptr;

private:
    friend class PackCollection;

    samples::Database* library() const;
    bool importDirectoryEntries (const juce::File& folder);
    /** The folder an archive was unpacked into, its rows in one transaction: false, with the
        library as it was, when nothing was imported, the import was stopped or the rows could not
        be stored. */
    bool importUnpackedFolder (const juce::File& archive, const juce::File& folder);
    bool importDescriptionFile (const juce::File& file);
    bool isSkipped (const juce::File& file) const;
    /** Adds the path to imported unless it is there already. */
    void noteImported (const juce::String& path);
    bool wasImported (const juce::String& path) const { return importedPaths.count (path) > 0; }
    juce::String storedPathOf (const juce::File& file) const;
    juce::int64 insertTrack (const juce::File& file, const juce::String& storedPath);
    juce::int64 writeTrackRow (const juce::String& storedPath, juce::NamedValueSet& row);
    void addAnalysis (const ImportAnalyser& analyser, const juce::String& storedPath, juce::NamedValueSet& row);

    /** True when no pack holds the product id, or the one that does was read from this file. */
    static bool isFileOfPack (samples::Database& database, const juce::String& id, const juce::File& file);
    juce::int64 findOrInsertPack (const juce::var& object, const juce::File& file, juce::NamedValueSet values);
    juce::int64 importSingleSessionPack (const juce::var& object, const juce::File& file, juce::int64 pack);
    juce::int64 importMultiSessionPack (const juce::var& object, const juce::File& file, juce::int64 pack);
    juce::int64 importSession (const juce::var& object, juce::int64 pack, const juce::File& resetFile, bool isDefault,
                               const juce::File& samplesFolder);
    void importGrids (const juce::var& object, juce::int64 session, const juce::File& samplesFolder, int columns, int rows);
    juce::int64 trackOfPad (const juce::File& samplesFolder, const juce::String& name);
    void finishPack (juce::int64 pack, const juce::File& file);

    /** An open batch of rows belongs to the thread that opened it: a copy starts without one. */
    struct Batch
    {
        Batch() = default;
        Batch (const Batch&) {}
        Batch& operator= (const Batch&) = delete;
        bool open = false;
        /** Opened by beginWholeRows: committed or rolled back only by endWholeRows. */
        bool whole = false;
        juce::uint32 startedMs = 0;
    };

    bool beginRows();
    /** Commits the batch once it has been open batchMs, unless it is a whole one. */
    void commitRowsWhenDue();

    /** Commits what is open, then opens one transaction for every row written until endWholeRows:
        the batch is not committed at batchMs meanwhile, and the library stays locked to other
        threads until the end. False when no transaction could be begun. */
    bool beginWholeRows();
    /** Commits the rows written since beginWholeRows when keep is set, else rolls them back, and
        with them whatever earlier rows they replaced. True when the rows are in the library. */
    bool endWholeRows (bool keep);

    /** Deletes the file of a replaced row now, or, while a whole batch is open, once the batch is
        stored: a rollback brings back the row, which names the file. */
    void deleteOnceStored (const juce::File& file);
    /** Runs write, which writes the artwork pair named after the hash of stemSource (or the first
        free name from it): the pair's id. A pair new to the library is deleted again when the whole
        batch open meanwhile is rolled back. */
    juce::String writeArtwork (const juce::String& stemSource, const std::function<juce::String()>& write);

    /** What the import had produced at one point, to go back to when what came after is undone. */
    struct Progress
    {
        juce::int64 packId = -1, trackId = -1;
        int importedCount = 0;
    };
    Progress markProgress() const;
    void forgetProgressSince (const Progress& mark);

    PackCollection* collection = nullptr;
    Batch batch;
    bool videoProduct = true;
    /** Set while the folder of an unpacked archive is imported. */
    bool unarchiving = false;
    ImportAnalyser::Setup analysis;
    /** The paths of imported, looked up for every file a folder holds. */
    std::unordered_set<juce::String> importedPaths;
    /** Folders walked in this run, by device and inode: a link back up the tree names one of them
        again. */
    std::set<std::pair<juce::uint64, juce::uint64>> walkedFolders;
    /** The files of rows the open whole batch replaced, deleted once it is stored. */
    juce::Array<juce::File> filesOfReplacedRows;
    /** The artwork pairs the open whole batch wrote anew, deleted when it is rolled back. */
    juce::StringArray artworksOfWholeBatch;
};

} // namespace marlowfen_engine
