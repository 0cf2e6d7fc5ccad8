/*
 * Supplies the table names and creation SQL for authors, user tags and their links to tracks, plus
 * the one starting author row, and loads a link's two ids from its database item.
 */
#include "samples/AuthorsAndTags.h"

#include "samples/Schema.h"

namespace samples
{

const juce::String Author::tableName ("authors");

juce::String Author::getCreateStatement()
{
    return "CREATE TABLE " + tableName + " (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,name text NOT NULL UNIQUE,url text);";
}

juce::StringArray Author::getDefaultRowStatements()
{
    // SQLite's generated ids start at 1 here, so a newly added author does not collide with this
    // row's 0.
    return { Schema::fixedRow (tableName, 0, {}, false) };
}

const juce::String SampleUserTag::tableName ("sampleUserTags");

juce::String SampleUserTag::getCreateStatement()
{
    return makeCreateStatement (tableName, true);
}

const juce::String SampleTracksUserTag::tableName ("sampleTracksUserTags");

SampleTracksUserTag::SampleTracksUserTag (Database::ItemPtr item) : CollectionGenericElement (std::move (item))
{
    attach();
}

void SampleTracksUserTag::loadFromItem()
{
    // Without an item the ids keep their earlier values, 0 at first.
    if (auto item = getItem())
    {
        const auto values = item->getValues();
        sampleId = int64Of (values, "sampleId");
        tagId = int64Of (values, "tagId");
    }
}

juce::String SampleTracksUserTag::getCreateStatement()
{
    // Track 5 may have tags 2 and 3, but not tag 2 twice.
    return "CREATE TABLE " + tableName + " (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,sampleId integer,tagId integer,UNIQUE(sampleId,tagId));";
}

} // namespace samples
