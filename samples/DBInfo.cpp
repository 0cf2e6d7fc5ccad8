/*
 * Ties the DBInfo row to typed fields and supplies the SQL that creates, fills and upgrades its
 * table. loadFromItem copies the row into the fields, and save writes all four back in one update.
 * The static builders return SQL text and run nothing themselves.
 */
#include "samples/DBInfo.h"

#include "samples/LibraryEnvironment.h"
#include "samples/Schema.h"

namespace samples
{

const juce::String DBInfo::tableName ("DBInfo");

DBInfo::DBInfo (Database::ItemPtr item) : CollectionGenericElement (std::move (item))
{
    attach();
}

DBInfo::~DBInfo()
{
    detach();
}

void DBInfo::setAppVersion (const juce::String& value, bool saveLater) { assign (appVersion, value, saveLater); }
void DBInfo::setSchemaVersion (int value, bool saveLater) { assign (schemaVersion, value, saveLater); }
void DBInfo::setLastLoadedPackId (juce::int64 value, bool saveLater) { assign (lastLoadedPackId, value, saveLater); }

void DBInfo::setCreationTime (juce::Time value, bool saveLater)
{
    // Compared in milliseconds, the unit the column stores, so a time that would be saved as the
    // same number does not count as a change.
    if (value.toMilliseconds() == creationTime.toMilliseconds())
        return;
    creationTime = value;
    changed (saveLater);
}

void DBInfo::loadFromItem()
{
    // Without an item the fields keep the values they have.
    if (auto item = getItem())
    {
        const auto values = item->getValues();
        appVersion = textOf (values, "appVersion");
        schemaVersion = intOf (values, "schemaVersion");
        creationTime = juce::Time (int64Of (values, "creationTime"));
        lastLoadedPackId = int64Of (values, "lastLoadedPackId");
    }
}

bool DBInfo::save()
{
    return updateRow ({ { "appVersion", appVersion },
                        { "schemaVersion", schemaVersion },
                        { "creationTime", creationTime.toMilliseconds() },
                        { "lastLoadedPackId", lastLoadedPackId } });
}

juce::String DBInfo::getCreateStatement()
{
    return "CREATE TABLE " + tableName + " (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,appVersion text NOT NULL,"
           "schemaVersion integer NOT NULL,creationTime integer NOT NULL,lastLoadedPackId integer);";
}

juce::StringArray DBInfo::getDefaultRowStatements()
{
    // The id is left to SQLite, which gives the first row of a new table 1, the id that the
    // upgrade statement addresses. The -1 matches the field's default for the pack loaded last.
    return { "insert into " + tableName + " (appVersion, schemaVersion, creationTime, lastLoadedPackId) VALUES ("
             + Schema::quoteLiteral (getEnvironment().appVersion) + ", "
             + juce::String (Database::getCurrentSchemaVersion()) + ", "
             + juce::String (juce::Time::currentTimeMillis()) + ", -1)" };
}

juce::StringArray DBInfo::getUpgradeStatements (int oldVersion)
{
    // Upgrading moves the schema version alone: appVersion and creationTime go on describing the
    // file's creation.
    if (oldVersion == Database::getCurrentSchemaVersion())
        return {};
    return { "UPDATE " + tableName + " SET schemaVersion = " + juce::String (Database::getCurrentSchemaVersion()) + " WHERE id=1" };
}

} // namespace samples
