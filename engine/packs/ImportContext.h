#pragma once

#include "engine/packs/ImportAnalyser.h"

#include <juce_core/juce_core.h>

#include <set>
#include <string>

namespace juce
{
class ThreadPoolJob;
class DynamicObject;
}

namespace samples
{
class Database;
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
    bool cleanupNames = false;
    bool modifierHeld = false;
    juce::ThreadPoolJob* job = nullptr;

private:
    friend class PackCollection;

    samples::Database* library() const;
    bool importDirectoryEntries (const juce::File& folder);
    bool isSkipped (const juce::File& file) const;
    juce::String storedPathOf (const juce::File& file) const;
    juce::int64 insertTrack (const juce::File& file, const juce::String& storedPath);
    juce::int64 writeTrackRow (const juce::String& storedPath, juce::NamedValueSet& row);
    void addAnalysis (const ImportAnalyser& analyser, const juce::String& storedPath, juce::NamedValueSet& row) const;

    PackCollection* collection = nullptr;
    bool videoProduct = true;
    ImportAnalyser::Setup analysis;
    /** Folders walked in this run, by their real path. */
    std::set<std::string> walkedFolders;
};

} // namespace marlowfen_engine
