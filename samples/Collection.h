#pragma once

#include "samples/Database.h"

#include <map>

namespace samples
{

/** The process-wide entry to the sample library: opens, creates or migrates the library file,
    owns the one Database and maps the names of the small vocabulary tables to ids and back,
    adding names it does not know. Only successful lookups are cached. Lookups: any thread. */
class Collection
{
public:
    /** readOnly: the library can be read but not written (a read-only file or folder); it is
        used as it is and getOpenError says that changes will not be kept. */
    enum class OpenResult { ready, readOnly, locked, unreadable };

    virtual ~Collection();

    static Collection* getInstance();
    static void deleteInstance();

    /** Opens the library file, creating it when missing (a creation that fails leaves no file).
        A file held by another running copy is left alone (locked); a file that cannot be read,
        whose pages are damaged or that cannot be brought up to the current version is kept as it
        is and the error is reported (unreadable; a copy is set aside beside an unreadable one).
        Message thread, at start-up. */
    OpenResult open();
    bool isLocked() const;
    /** Why the library could not be opened, or that it can only be read; empty otherwise. */
    juce::String getOpenError() const { return openError; }
    /** Makes a new library at the library's name, unless a file took that name meanwhile. */
    bool createDatabase();
    /** With migrate: checks the pages and brings an older layout to the current version; false
        when either fails. */
    bool openDatabase (const juce::File& file, bool migrate);
    /** "calderwave.marlowfendb" (or "marlowfen.marlowfendb" outside the video product) in the user
        content folder, which is created when missing. */
    juce::File getDatabaseFile() const;
    juce::File getDatabaseFolder() const;
    Database* getDatabase() const { return database.get(); }
    /** Closes and forgets the library (tests and shutdown). */
    void closeDatabase();

    juce::int64 getSampleTypeId (const juce::String& name);
    juce::int64 getSampleStyleId (const juce::String& name);
    juce::int64 getSampleKeyId (const juce::String& name);
    juce::int64 getAuthorId (const juce::String& name);
    juce::int64 getEffectId (const juce::String& name);
    juce::int64 getSamplePlayModeId (const juce::String& name);

    juce::String getSampleTypeName (juce::int64 id);
    juce::String getSampleStyleName (juce::int64 id);
    juce::String getEffectName (juce::int64 id);
    juce::String getAuthorName (int id);
    juce::String getSampleKeyName (int id);
    juce::String getSampleInstrumentName (int id);
    juce::String getSampleVideoCategoryName (int id);

private:
    using Cache = std::map<juce::String, juce::int64>;

    OpenResult fail (const juce::String& error);
    OpenResult failUnreadable (const juce::File& file);
    /** Migrates an older library; false with openError set when that fails. */
    bool bringUpToDate();
    /** Ids of another library file mean nothing here. */
    void clearCaches();
    juce::int64 cachedId (const Cache& cache, const juce::String& name);
    juce::int64 lookUpId (const juce::String& table, Cache& cache, const juce::String& name, const juce::String& storedName);
    juce::String lookUpName (const juce::String& table, Cache& cache, juce::int64 id, bool minusOneIsNone);

    std::unique_ptr<Database> database;
    juce::String openError;
    juce::CriticalSection cacheLock, addingLock;
    Cache typeCache, styleCache, keyCache, instrumentCache, videoCategoryCache, authorCache, effectCache, playModeCache;
};

} // namespace samples
