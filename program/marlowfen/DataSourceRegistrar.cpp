/*
 * Publishes selection lists for effects, instruments, sample types, keys and video categories as
 * data sources, and ties their selection to the focused pad or effect in both directions. A pick
 * in a list arrives in dataSourceChanged and is written to the pad or effect; a change of the pad
 * arrives in focusedPadChanged and is selected in its lists. Both pad paths compare before they
 * write, which stops the two from answering each other endlessly. Table changes set a flag and
 * lead to a later rebuild, and the items of the devices source are passed on to the library as
 * device tracks.
 */
#include "program/marlowfen/DataSourceRegistrar.h"

#include "engine/session/FocusedFx.h"
#include "engine/session/FocusedPad.h"
#include "engine/session/LiveDeviceTracks.h"
#include "engine/session/Session.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "ombra/fx/MiniFx.h"
#include "samples/Collection.h"
#include "samples/Database.h"
#include "samples/DatabaseItem.h"
#include "samples/LookupTables.h"

namespace marlowfen_program
{

namespace data_source_registrar
{
const char* const padSuffixes[] = { "loop", "drum" };

struct ListDescription
{
    const char* uriStem;
    const juce::String& table;
};

const ListDescription& describe (DataSourceRegistrar::LibraryList list)
{
    // Indexed by the LibraryList value, so the rows must stay in the order of that enumeration.
    static const ListDescription descriptions[] = {
        { "data://focusedSampleInstruments", samples::SampleInstrument::tableName },
        { "data://focusedSampleTypes", samples::SampleType::tableName },
        { "data://focusedSampleKeys", samples::SampleKey::tableName },
        { "data://focusedSampleVideoCategories", samples::SampleVideoCategory::tableName },
    };
    return descriptions[list];
}

samples::Database* libraryDatabase()
{
    auto* collection = samples::Collection::getInstance();
    return collection != nullptr ? collection->getDatabase() : nullptr;
}

std::unique_ptr<maquillage::DataSource> makeSource (const juce::String& uri, int availability)
{
    auto source = std::make_unique<maquillage::DataSource> (uri, maquillage::DataSource::singleSelection, availability);
    // The registry gets a plain pointer while the unique_ptr returned here owns the source, so the
    // source has to be unregistered before it is destroyed.
    maquillage::DataSourceRegistry::getInstance().registerDataSource (source.get(), false);
    return source;
}

void unregister (maquillage::DataSourceRegistry* registry, maquillage::DataSource* source)
{
    if (registry != nullptr && source != nullptr)
        registry->unregisterDataSource (source);
}

void append (maquillage::DataSource& source, const juce::String& text)
{
    juce::PropertySet item;
    item.setValue (maquillage::DataSource::defaultKey.toString(), text);
    source.addItem (item, false);
}
} // namespace data_source_registrar

using namespace data_source_registrar;

DataSourceRegistrar::DataSourceRegistrar (marlowfen_engine::Session& s)
    : session (s),
      database (libraryDatabase()),
      audioFx (s.getFeatures().isEnabled ("MarlowfenAudioFx")),
      videoProduct (s.getFeatures().isEnabled ("Calderwave"))
{
    if (audioFx)
        createFxNames();
    createLibraryList (instruments);
    createLibraryList (types);
    createLibraryList (keys);
    if (videoProduct)
    {
        createLibraryList (videoCategories);
        devices = maquillage::DataSourceRegistry::getInstance().getDataSource (devicesUri);
        devices->addListener (this, false);
        synchroniseDeviceTracks();
        if (database != nullptr)
            database->addTableListener (samples::SampleVideoCategory::tableName, this);
    }
    if (database != nullptr)
        database->addTableListener (samples::SampleInstrument::tableName, this);

    for (int kind = 0; kind < 2; ++kind)
        if (auto* focused = session.getFocusedPad (kind))
        {
            focused->addView (this);
            focusedPadChanged (*focused);
        }
    // The lists are filled and set to the pads' values before this object listens to them, so that
    // first selection runs with no listener here to take it for a pick.
    for (auto& pair : lists)
        for (auto& source : pair)
            if (source != nullptr)
                source->addListener (this, false);
}

DataSourceRegistrar::~DataSourceRegistrar()
{
    if (database != nullptr)
    {
        // Table listening ends before the pending update is cancelled; the other way round, a
        // change in between could post a new update after the cancel.
        database->removeTableListener (samples::SampleInstrument::tableName, this);
        database->removeTableListener (samples::SampleVideoCategory::tableName, this);
    }
    cancelPendingUpdate();

    // The handler captures this object and must not outlive it.
    if (auto* focused = session.getFocusedFx())
        focused->setSelectionHandler (nullptr);
    for (int kind = 0; kind < 2; ++kind)
        if (auto* focused = session.getFocusedPad (kind))
            focused->removeView (this);

    // Asking without creating keeps a registry that is already gone from being made again; in that
    // case the devices source is not touched either.
    auto* registry = maquillage::DataSourceRegistry::getInstanceWithoutCreating();
    if (devices != nullptr && registry != nullptr)
        devices->removeListener (this);
    if (fxNames != nullptr)
        fxNames->removeListener (this);
    unregister (registry, fxNames.get());
    for (auto& pair : lists)
        for (auto& source : pair)
        {
            if (source != nullptr)
                source->removeListener (this);
            unregister (registry, source.get());
        }
}

void DataSourceRegistrar::createFxNames()
{
    fxNames = makeSource (fxNamesUri, maquillage::DataSource::availableUnlessMarked);
    refreshFxNames();
    fxNames->addListener (this, false);
    if (auto* focused = session.getFocusedFx())
        focused->setSelectionHandler ([this] (int index) {
            // An index that is selected already is left alone, so a pick that started in the list
            // is not sent round again.
            if (index >= 0 && index != fxNames->getFirstSelectedIndex())
                fxNames->setSelected (index, true, true);
        });
}

void DataSourceRegistrar::refreshFxNames()
{
    if (fxNames == nullptr)
        return;

    fxNames->clear();
    // Slot 1 supplies the names if it exists, otherwise slot 0; with neither the list stays empty.
    auto* slot = session.getFxSlot (1) != nullptr ? session.getFxSlot (1) : session.getFxSlot (0);
    std::vector<ombra::MiniFx::EffectName> names;
    if (slot != nullptr && slot->getMiniFx() != nullptr)
        slot->getMiniFx()->getEffectList (names);
    for (const auto& name : names)
        append (*fxNames, name.name.toUpperCase());
    for (int i = 0; i < (int) names.size(); ++i)
        fxNames->setAvailable (i, names[(size_t) i].available);

    // The list shows the focused place's effect: selecting the first entry here would pick it for
    // that place, replacing what the session stored there.
    auto* focused = session.getFocusedFx();
    auto* focusedSlot = focused != nullptr ? session.getFxSlot (focused->getFocusedIndex()) : nullptr;
    const auto selected = focusedSlot != nullptr ? focusedSlot->getSelectedFx() : 0;
    if (juce::isPositiveAndBelow (selected, (int) names.size()))
        fxNames->setSelected (selected, true, true);
    fxNames->setSelectionSaved (true);
    fxNames->postChangedMessage();
}

maquillage::DataSource* DataSourceRegistrar::getLibrarySource (LibraryList list, int padKind) const
{
    return juce::isPositiveAndBelow (padKind, 2) ? lists[(size_t) list][(size_t) padKind].get() : nullptr;
}

void DataSourceRegistrar::createLibraryList (LibraryList list)
{
    for (int kind = 0; kind < 2; ++kind)
        lists[(size_t) list][(size_t) kind] = makeSource (juce::String (describe (list).uriStem) + padSuffixes[kind],
                                                           maquillage::DataSource::allAvailable);
    rebuild (list);
}

void DataSourceRegistrar::rebuild (LibraryList list)
{
    samples::Database::ItemArray rows;
    // One query serves both pad kinds; without a database there are no rows and the lists end up
    // empty.
    if (database != nullptr)
        rows = database->getItems (describe (list).table, {});

    for (auto& source : lists[(size_t) list])
    {
        if (source == nullptr)
            continue;
        source->clear();
        // Video categories with a negative id are left out, which keeps the list position in line
        // with the id that pickForFocusedPad writes: rows with ids -1, 0 and 1, in that order,
        // give items 0 and 1.
        for (const auto& row : rows)
            if (list != videoCategories || row->getId() >= 0)
                append (*source, row->getValue ("name").toString());
        source->postChangedMessage();
    }
    // The rebuilt lists select the focused pads' values again.
    for (int kind = 0; kind < 2; ++kind)
        if (auto* focused = session.getFocusedPad (kind))
            focusedPadChanged (*focused);
}

void DataSourceRegistrar::synchroniseDeviceTracks()
{
    if (database == nullptr)
        return;
    juce::StringArray names;
    // With no devices source the names stay empty, and the library is synchronised with an empty
    // list.
    for (int i = 0; devices != nullptr && i < devices->getNumItems(); ++i)
        names.add (devices->getStringAt (i, maquillage::DataSource::defaultKey.toString()));
    marlowfen_engine::LiveDeviceTracks::synchronise (*database, names);
}

void DataSourceRegistrar::pickFocusedEffect()
{
    if (auto* focused = session.getFocusedFx())
        focused->pickFromList (fxNames->getFirstSelectedIndex());
}

void DataSourceRegistrar::dataSourceChanged (maquillage::DataSourceBase* source)
{
    if (source == devices)
        synchroniseDeviceTracks();
    else
        selectionChanged (source);
}

void DataSourceRegistrar::selectionChanged (maquillage::DataSourceBase* source)
{
    if (source == fxNames.get())
        pickFocusedEffect();
    else
        pickForFocusedPad (source);
}

void DataSourceRegistrar::pickForFocusedPad (maquillage::DataSourceBase* source)
{
    using marlowfen_engine::Pad;
    // A source sits in one place of the table, so the search for it gives both the kind of pad and
    // the command to write.
    for (int kind = 0; kind < 2; ++kind)
        for (int list = 0; list < numLists; ++list)
        {
            if (source == nullptr || lists[(size_t) list][(size_t) kind].get() != source)
                continue;
            auto* focused = session.getFocusedPad (kind);
            auto* pad = focused != nullptr ? focused->getSourcePad() : nullptr;
            const int i = source->getFirstSelectedIndex();
            // A list with nothing selected gives a negative index and must not change the pad.
            if (pad == nullptr || i < 0)
                return;
            // Item i is instrument i, video category i, sample type i + 1; a key by its name.
            const auto write = [pad] (int command, int value) {
                // Writing an equal value is skipped, since focusedPadChanged may just have taken
                // the selection from the pad.
                if ((int) pad->getSetting (command) != value)
                    pad->setSetting (command, value);
            };
            if (list == instruments)
                write (Pad::instrumentIdCommand, i);
            else if (list == videoCategories)
                write (Pad::videoCategoryIdCommand, i);
            else if (list == types)
                write (Pad::sampleTypeIdCommand, i + 1);
            else if (const auto key = source->getStringAt (i, maquillage::DataSource::defaultKey.toString());
                     key.isNotEmpty() && key != pad->getSettingText (Pad::mediaKeyCommand))
                pad->setSettingText (Pad::mediaKeyCommand, key);
            return;
        }
}

void DataSourceRegistrar::focusedPadChanged (marlowfen_engine::FocusedPad& focused)
{
    using marlowfen_engine::Pad;
    auto* pad = focused.getSourcePad();
    const auto kind = (size_t) juce::jlimit (0, 1, focused.getKind());
    if (pad == nullptr)
        return;
    // Null stands for a list not made yet, as rebuild calls this during construction, or for the
    // video categories outside the video product. An index outside the list leaves the selection
    // as it was.
    const auto select = [] (maquillage::DataSource* source, int index) {
        if (source != nullptr && index >= 0 && index < source->getNumItems() && source->getFirstSelectedIndex() != index)
            source->setSelected (index, true, true);
    };
    select (lists[instruments][kind].get(), (int) pad->getSetting (Pad::instrumentIdCommand));
    select (lists[videoCategories][kind].get(), (int) pad->getSetting (Pad::videoCategoryIdCommand));
    // Type ids start at 1: id 3 selects item 2, and id 0 gives -1 and selects nothing.
    select (lists[types][kind].get(), (int) pad->getSetting (Pad::sampleTypeIdCommand) - 1);
    // The qualified name is needed: the pointer declared here is called keys too and hides the
    // enumerator in its own initialiser.
    if (auto* keys = lists[DataSourceRegistrar::keys][kind].get())
        select (keys, keys->indexOfString (pad->getSettingText (Pad::mediaKeyCommand)));
}

void DataSourceRegistrar::dataSourceReplaced (maquillage::DataSourceBase* oldSource, maquillage::DataSourceBase* newSource)
{
    if (oldSource != devices)
        return;
    // The pointer is exchanged first, as synchroniseDeviceTracks reads the names through it.
    devices = newSource;
    synchroniseDeviceTracks();
}

void DataSourceRegistrar::dataSourceDeleted (maquillage::DataSourceBase* source)
{
    if (source != devices)
        return;
    // Cleared before the synchronising, which would otherwise read the deleted source; the
    // destructor's null check relies on it as well.
    devices = nullptr;
    synchroniseDeviceTracks();
}

// Flags let repeated changes share a rebuild: ten writes to a table before the message thread gets
// round to it cause one.
void DataSourceRegistrar::tableChanged (int, const juce::String&, const juce::String& tableName, juce::int64)
{
    // The writer may hold the library's lock: the lists are rebuilt later, on the message thread.
    if (tableName == samples::SampleInstrument::tableName)
        instrumentsChanged.store (true);
    else if (tableName == samples::SampleVideoCategory::tableName)
        videoCategoriesChanged.store (true);
    else
        return;
    triggerAsyncUpdate();
}

void DataSourceRegistrar::handleAsyncUpdate()
{
    // The flag is cleared before the rebuild, so a change that comes in meanwhile sets it again
    // and is followed by another update.
    if (instrumentsChanged.exchange (false))
        rebuild (instruments);
    if (videoCategoriesChanged.exchange (false) && videoProduct)
        rebuild (videoCategories);
}

} // namespace marlowfen_program
