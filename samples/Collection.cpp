#include "samples/Collection.h"

#include "samples/DBInfo.h"
#include "samples/LibraryEnvironment.h"
#include "samples/OwnedFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace samples
{

namespace collection_cpp
{
juce::CriticalSection& instanceLock()
{
    static juce::CriticalSection lock;
    return lock;
}

std::unique_ptr<Collection>& instance()
{
    static std::unique_ptr<Collection> collection;
    return collection;
}

void logProblem (const juce::String& text)
{
    if (auto* logger = juce::Logger::getCurrentLogger())
        logger->writeToLog ("sample library: " + text);
}

/** Every table and fixed row in a new file; the file is closed again. */
bool makeTables (const juce::File& file)
{
    bool made = false;
    {
        Database database (file);
        made = database.isOpen() && ! database.isLocked() && database.createTables();
    }
    file.getSiblingFile (file.getFileName() + "-journal").deleteFile();
    return made;
}

/** Moves a file to a name that must not exist; false, leaving both alone, when it does. */
bool placeWithoutReplacing (const juce::File& from, const juce::File& to)
{
    const auto source = from.getFullPathName().toStdString();
    const auto target = to.getFullPathName().toStdString();
    if (::renameat2 (AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;

    // File systems without the no-replace rename: a hard link fails as well when the name is taken.
    return ::link (source.c_str(), target.c_str()) == 0 && ::unlink (source.c_str()) == 0;
}
} // namespace collection_cpp

Collection::~Collection() = default;

Collection* Collection::getInstance()
{
    const juce::ScopedLock sl (collection_cpp::instanceLock());
    auto& collection = collection_cpp::instance();
    if (collection == nullptr)
        collection.reset (new Collection());
    return collection.get();
}

void Collection::deleteInstance()
{
    std::unique_ptr<Collection> doomed;

    {
        const juce::ScopedLock sl (collection_cpp::instanceLock());
        doomed = std::move (collection_cpp::instance());
    }

    // Closed without the instance lock: closing takes the database's lock, under which the
    // database's change notices reach listeners that ask for the instance.
    doomed.reset();
}

juce::File Collection::getDatabaseFolder() const
{
    auto folder = getEnvironment().userContentDirectory;
    folder.createDirectory();
    return folder;
}

juce::File Collection::getDatabaseFile() const
{
    const auto name = juce::String (getEnvironment().videoProduct ? "calderwave" : "marlowfen") + ".marlowfendb";
    return getDatabaseFolder().getChildFile (name);
}

void Collection::closeDatabase()
{
    database.reset();
    clearCaches();
}

void Collection::clearCaches()
{
    const juce::ScopedLock sl (cacheLock);
    for (auto* cache : { &typeCache, &styleCache, &keyCache, &instrumentCache, &videoCategoryCache, &authorCache,
                         &effectCache, &playModeCache })
        cache->clear();
}

Collection::OpenResult Collection::open()
{
    const auto file = getDatabaseFile();

    // Opening the library that is open already changes nothing: rows and elements of the
    // running session hold on to that database, which must not be replaced under them.
    if (database != nullptr && database->isOpen() && ! database->isLocked() && database->getFile() == file)
        return database->isReadOnly() ? OpenResult::readOnly : OpenResult::ready;

    openError.clear();

    if (getEnvironment().userContentDirectory.getFullPathName().isEmpty())
        return fail ("No user content folder is set for the sample library");

    // A copy that finds no library makes one; when another copy put one in place meanwhile,
    // that one is opened like any existing library (and is then held by the other copy).
    const bool created = ! file.exists() && createDatabase();
    if (! created && ! file.exists())
        return fail ("The sample library " + file.getFullPathName() + " could not be created");

    if (! created && ! openDatabase (file, true) && ! isLocked())
        return openError.isNotEmpty() ? fail (openError) : failUnreadable (file);

    if (isLocked())
        return OpenResult::locked;

    database->setReady();
    if (database->isReadOnly())
    {
        openError = "The sample library " + file.getFullPathName() + " can only be read: changes will not be kept";
        collection_cpp::logProblem (openError);
        return OpenResult::readOnly;
    }
    return OpenResult::ready;
}

Collection::OpenResult Collection::fail (const juce::String& error)
{
    closeDatabase();
    openError = error;
    collection_cpp::logProblem (openError);
    return OpenResult::unreadable;
}

Collection::OpenResult Collection::failUnreadable (const juce::File& file)
{
    // Never replace the library: keep it where it is, set a copy aside and say so.
    closeDatabase();
    const auto copy = file.withFileExtension (".bak").getNonexistentSibling (true);
    const auto what = OwnedFiles::copyWhole (file, copy) ? "a copy was kept as " + copy.getFullPathName()
                                             : juce::String ("no copy could be kept beside it");
    return fail ("The sample library " + file.getFullPathName() + " could not be read; " + what);
}

bool Collection::isLocked() const
{
    return database != nullptr && database->isLocked();
}

bool Collection::createDatabase()
{
    const auto file = getDatabaseFile();
    closeDatabase();

    // The library is made under a hidden name and put in place only when whole: a copy killed
    // half-way leaves no library that later starts would take for a damaged one, and a copy that
    // loses the race to another one replaces nothing.
    const juce::TemporaryFile draft (file, juce::TemporaryFile::useHiddenFile);
    const bool made = collection_cpp::makeTables (draft.getFile())
                      && collection_cpp::placeWithoutReplacing (draft.getFile(), file);
    return made && openDatabase (file, false);
}

bool Collection::openDatabase (const juce::File& file, bool migrate)
{
    closeDatabase();
    database = std::make_unique<Database> (file);

    if (! database->isOpen() || database->isLocked())
        return false;
    return ! migrate || (database->isIntact() && bringUpToDate());
}

bool Collection::bringUpToDate()
{
    auto item = database->getItem (DBInfo::tableName, 1);
    if (item == nullptr)
        return false;

    DBInfo info (item);
    const auto version = info.getSchemaVersion();
    if (version >= Database::getCurrentSchemaVersion())
        return true;

    if (database->isReadOnly() || ! database->migrate (version))
    {
        // Running on an old layout would fail at the first query of a newer table.
        openError = "The sample library " + database->getFile().getFullPathName() + " could not be brought up to date from version "
                    + juce::String (version) + "; it was left as it was";
        return false;
    }
    info.setSchemaVersion (Database::getCurrentSchemaVersion(), true);
    return true;
}

juce::int64 Collection::cachedId (const Cache& cache, const juce::String& name)
{
    const juce::ScopedLock sl (cacheLock);
    const auto found = cache.find (name);
    return found != cache.end() ? found->second : -1;
}

juce::int64 Collection::lookUpId (const juce::String& table, Cache& cache, const juce::String& name, const juce::String& storedName)
{
    if (const auto id = cachedId (cache, name); id != -1)
        return id;

    // One thread at a time finds or adds a name, so that it is added once. The cache's lock is not
    // held meanwhile: the database's change notices, which hold its lock, ask the cache for names.
    const juce::ScopedLock adding (addingLock);

    if (const auto id = cachedId (cache, name); id != -1)
        return id;
    if (database == nullptr)
        return -1;

    auto id = database->findId (table, { { "name", storedName } });
    if (id == -1)
        id = database->insertOrFail (table, { { "name", storedName } });
    if (id != -1)
    {
        // A failed lookup is tried again next time. The stored form (the effects' upper case) is
        // what a name lookup of the id gives.
        const juce::ScopedLock sl (cacheLock);
        cache[name] = id;
        cache[storedName] = id;
    }
    return id;
}

juce::String Collection::lookUpName (const juce::String& table, Cache& cache, juce::int64 id, bool minusOneIsNone)
{
    if (minusOneIsNone && id == -1)
        return {};

    {
        const juce::ScopedLock sl (cacheLock);
        // Upper-case names sort first, so an effect's stored name wins over the form it was asked by.
        for (const auto& entry : cache)
            if (entry.second == id)
                return entry.first;
    }

    // The database is asked without the cache's lock: its change notices, which hold its own lock,
    // reach listeners that ask for names (a session binding its effects when its pack changes).
    if (database == nullptr)
        return {};
    auto item = database->getItem (table, id);
    if (item == nullptr)
        return {};

    const auto name = item->getValue ("name").toString();
    const juce::ScopedLock sl (cacheLock);
    cache[name] = id;
    return name;
}

juce::int64 Collection::getSampleTypeId (const juce::String& name)
{
    if (name == "user")
        return 1;
    if (name == "sound")
        return 2;
    return lookUpId ("sampleType", typeCache, name, name);
}

juce::int64 Collection::getSampleStyleId (const juce::String& name) { return lookUpId ("sampleStyle", styleCache, name, name); }
juce::int64 Collection::getSampleKeyId (const juce::String& name) { return lookUpId ("sampleKey", keyCache, name, name); }
juce::int64 Collection::getAuthorId (const juce::String& name) { return lookUpId ("authors", authorCache, name, name); }
juce::int64 Collection::getEffectId (const juce::String& name) { return lookUpId ("effects", effectCache, name, name.toUpperCase()); }
juce::int64 Collection::getSamplePlayModeId (const juce::String& name) { return lookUpId ("samplePlayMode", playModeCache, name, name); }

juce::String Collection::getSampleTypeName (juce::int64 id) { return lookUpName ("sampleType", typeCache, id, false); }
juce::String Collection::getSampleStyleName (juce::int64 id) { return lookUpName ("sampleStyle", styleCache, id, false); }
juce::String Collection::getEffectName (juce::int64 id) { return lookUpName ("effects", effectCache, id, false); }
juce::String Collection::getAuthorName (int id) { return lookUpName ("authors", authorCache, id, true); }
juce::String Collection::getSampleKeyName (int id) { return lookUpName ("sampleKey", keyCache, id, true); }
juce::String Collection::getSampleInstrumentName (int id) { return lookUpName ("sampleInstrument", instrumentCache, id, true); }
juce::String Collection::getSampleVideoCategoryName (int id) { return lookUpName ("sampleVideoCategory", videoCategoryCache, id, true); }

} // namespace samples
