/*
 * Mirrors a database table into a data source registered under a fixed address. Construction
 * registers the source, fills it and then subscribes to the table. A table notice only triggers an
 * asynchronous update, and that update rebuilds the whole list, so several notices in quick
 * succession can end in a single rebuild.
 */
#include "program/marlowfen/RecordingsList.h"

#include "maquillage/scripting/DataSourceRegistry.h"
#include "samples/Database.h"
#include "samples/DatabaseItem.h"
#include "samples/SessionRecording.h"

#include <cmath>

namespace marlowfen_program
{

RecordingsList::RecordingsList (samples::Database* library)
    : database (library),
      source (std::make_unique<maquillage::DataSource> (uri, maquillage::DataSource::singleSelection, maquillage::DataSource::allAvailable))
{
    maquillage::DataSourceRegistry::getInstance().registerDataSource (source.get(), false);
    rebuild();
    if (database != nullptr)
        database->addTableListener (samples::SessionRecording::tableName, this);
}

RecordingsList::~RecordingsList()
{
    // Unsubscribing comes before the cancel: in the other order, a notice arriving between the two
    // could queue an update again.
    if (database != nullptr)
        database->removeTableListener (samples::SessionRecording::tableName, this);
    cancelPendingUpdate();
    // Asks for the registry without creating it, so that a list destroyed late in shutdown does
    // not bring a new one to life.
    if (auto* registry = maquillage::DataSourceRegistry::getInstanceWithoutCreating())
        registry->unregisterDataSource (source.get());
}

juce::String RecordingsList::describe (const juce::String& name, double durationMs, juce::Time added)
{
    // A length the row does not hold as a plausible number (none, negative, beyond days) shows as none.
    constexpr double longestMs = 1.0e9;
    // Rounds to whole seconds: 15600 ms gives 16 and reads "0:16", 3725000 ms gives 3725 and reads
    // "62:05", since minutes do not roll over into hours. A NaN fails both comparisons and never
    // reaches llround.
    const auto seconds = durationMs > 0.0 && durationMs < longestMs ? (juce::int64) std::llround (durationMs / 1000.0) : 0;
    const auto length = juce::String (seconds / 60) + ":" + juce::String (seconds % 60).paddedLeft ('0', 2);
    return (name.trim().isNotEmpty() ? name.trim() : TRANS ("Untitled take")) + "  " + length + "  "
           + added.formatted ("%d %b %Y %H:%M");
}

void RecordingsList::rebuild()
{
    source->clear();
    if (database != nullptr)
    {
        const auto rows = database->getItems (samples::SessionRecording::tableName, {}, "id");
        // Walked backwards, so the last row fetched heads the list.
        for (int i = rows.size(); --i >= 0;)
        {
            const auto& row = *rows.getUnchecked (i);
            juce::PropertySet item;
            // The date is stored in seconds and juce::Time counts milliseconds. The cast to 64
            // bits comes before the multiplication, which would overflow 32 bits.
            item.setValue (maquillage::DataSource::defaultKey.toString(),
                           describe (row.getValue ("name").toString(), (double) row.getValue ("duration"),
                                     juce::Time ((juce::int64) row.getValue ("dateAdded") * 1000)));
            item.setValue ("filePath", row.getValue ("filePath"));
            item.setValue ("id", juce::String (row.getId()));
            source->addItem (item, false);
        }
    }
    // Sent once after the loop, and also when the list has become empty.
    source->postChangedMessage();
}

void RecordingsList::tableChanged (int, const juce::String&, const juce::String&, juce::int64)
{
    triggerAsyncUpdate();
}

} // namespace marlowfen_program
