#include "samples/Collection.h"

#include "samples/DBInfo.h"
#include "samples/LibraryEnvironment.h"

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
    const juce::ScopedLock sl (collection_cpp::instanceLock());
    collection_cpp::instance().reset();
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
    openError.clear();

    if (getEnvironment().userContentDirectory.getFullPathName().isEmpty())
    {
        openError = "No user content folder is set for the sample library";
        return OpenResult::unreadable;
    }

    if (! file.exists())
    {
        if (! createDatabase())
        {
            // Nothing of the user's is in a file this call made: leave no half-made library.
            closeDatabase();
            file.deleteFile();
            openError = "The sample library " + file.getFullPathName() + " could not be created";
            collection_cpp::logProblem (openError);
            return OpenResult::unreadable;
        }
    }
    else if (! openDatabase (file, true) && ! isLocked())
    {
        // Never replace the library: keep it where it is, set a copy aside and say so.
        const auto copy = file.withFileExtension (".bak").getNonexistentSibling (true);
        file.copyFileTo (copy);
        openError = "The sample library " + file.getFullPathName() + " could not be read; a copy was kept as "
                    + copy.getFullPathName();
        collection_cpp::logProblem (openError);
        return OpenResult::unreadable;
    }

    if (isLocked())
        return OpenResult::locked;

    if (database != nullptr)
        database->setReady();
    return OpenResult::ready;
}

bool Collection::isLocked() const
{
    return database != nullptr && database->isLocked();
}

bool Collection::createDatabase()
{
    const auto file = getDatabaseFile();
    if (! file.create())
        return false;
    openDatabase (file, false);
    return database->createTables();
}

bool Collection::openDatabase (const juce::File& file, bool migrate)
{
    closeDatabase();
    database = std::make_unique<Database> (file);

    bool result = database->isOpen() && ! database->isLocked();
    if (result && migrate)
    {
        auto item = database->getItem (DBInfo::tableName, 1);
        if (item == nullptr)
            return false;

        DBInfo info (item);
        if (info.getSchemaVersion() < Database::getCurrentSchemaVersion() && database->migrate (info.getSchemaVersion()))
            info.setSchemaVersion (Database::getCurrentSchemaVersion(), true);
    }
    return result;
}

juce::int64 Collection::lookUpId (const juce::String& table, Cache& cache, const juce::String& name, const juce::String& storedName)
{
    const juce::ScopedLock sl (cacheLock);

    auto found = cache.find (name);
    if (found != cache.end())
        return found->second;
    if (database == nullptr)
        return -1;

    auto id = database->findId (table, { { "name", storedName } });
    if (id == -1)
        id = database->insertOrFail (table, { { "name", storedName } });
    if (id != -1)
    {
        // A failed lookup is tried again next time. The stored form (the effects' upper case) is
        // what a name lookup of the id gives.
        cache[name] = id;
        cache[storedName] = id;
    }
    return id;
}

juce::String Collection::lookUpName (const juce::String& table, Cache& cache, juce::int64 id, bool minusOneIsNone)
{
    if (minusOneIsNone && id == -1)
        return {};

    const juce::ScopedLock sl (cacheLock);
    // Upper-case names sort first, so an effect's stored name wins over the form it was asked by.
    for (const auto& entry : cache)
        if (entry.second == id)
            return entry.first;

    if (database == nullptr)
        return {};
    auto item = database->getItem (table, id);
    if (item == nullptr)
        return {};

    const auto name = item->getValue ("name").toString();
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
