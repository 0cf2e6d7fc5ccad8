/*
 * Maps URIs to lists under one recursive lock and settles who holds a URI when several claim it. A
 * registration has two steps: registerSource claims the URI under the lock, then
 * registerOnMessageThread restores the saved state and moves waiting listeners across with the
 * lock released. Work that belongs to the message thread posts itself there through
 * runsHereOrPosted and handleMessage. State texts gather in savedStates, which loadSavedStates
 * fills from one setting and saveStates writes back.
 */
#include "maquillage/scripting/DataSourceRegistry.h"

#include "base/core/LazySingleton.h"
#include "base/vice/XmlFromOutside.h"
#include "maquillage/scripting/DataSourceMessage.h"
#include "services/settings/SettingsManager.h"

namespace maquillage
{

namespace DataSourceRegistryInstance
{

core::LazySingleton<DataSourceRegistry>& singleton()
{
    static core::LazySingleton<DataSourceRegistry> registry;
    return registry;
}

} // namespace DataSourceRegistryInstance

DataSourceRegistry& DataSourceRegistry::getInstance()
{
    return DataSourceRegistryInstance::singleton().get ([] { return new DataSourceRegistry(); });
}

DataSourceRegistry* DataSourceRegistry::getInstanceWithoutCreating()
{
    return DataSourceRegistryInstance::singleton().getWithoutCreating();
}

void DataSourceRegistry::deleteInstance()
{
    // The pointer is cleared before the sources go: a listener told of their deletion finds no
    // dying registry.
    DataSourceRegistryInstance::singleton().destroy();
}

DataSourceRegistry::~DataSourceRegistry()
{
    // Taken out under the lock, deleted outside it: the listeners hear dataSourceDeleted.
    std::map<juce::String, std::unique_ptr<DataSource>> dyingPlaceholders;
    juce::OwnedArray<DataSourceBase> dyingSources;

    {
        const std::scoped_lock guard (lock);
        dyingPlaceholders.swap (placeholders);
        dyingSources.swapWith (owned);
        registered.clear();
        pendingRegistrations.clear();
        skinSources.clear();
        displacedSkinSources.clear();
    }

    dyingPlaceholders.clear();
    dyingSources.clear();

    DataSourceRegistryInstance::singleton().forget (this);
}

// True tells the caller to carry on itself; false means the same call was posted and the caller
// must return at once. The posted call comes back through handleMessage, finds itself on the
// message thread and then does the work.
bool DataSourceRegistry::runsHereOrPosted (std::function<void()> work)
{
    if (! isOffMessageThread())
        return true;

    postMessage (this, new DataSourceMessage (std::move (work)));
    return false;
}

void DataSourceRegistry::handleMessage (const vice::MessageListener::Message& message)
{
    if (auto* posted = dynamic_cast<const DataSourceMessage*> (&message))
        if (posted->getKind() == DataSourceMessage::postedChange)
            posted->change();
}

DataSource* DataSourceRegistry::findPlaceholder (const juce::String& uri) const
{
    const auto found = placeholders.find (uri);
    return found != placeholders.end() ? found->second.get() : nullptr;
}

DataSourceBase* DataSourceRegistry::getDataSource (const juce::String& uri)
{
    const std::scoped_lock guard (lock);

    // A registered or pending source goes first, since the URI's placeholder stays in its map
    // after the real source arrives.
    if (auto* found = findRegistered (uri))
        return found;

    if (auto* placeholder = findPlaceholder (uri))
        return placeholder;

    // Made under the same lock as the search, so two threads asking for one missing URI get the
    // same placeholder.
    auto placeholder = std::make_unique<DataSource> (uri, DataSource::singleSelection, DataSource::allAvailable);
    auto* made = placeholder.get();
    placeholders[uri] = std::move (placeholder);
    return made;
}

DataSourceBase* DataSourceRegistry::findRegistered (const juce::String& uri) const
{
    for (const auto* directory : { &registered, &pendingRegistrations })
        if (const auto found = directory->find (uri); found != directory->end())
            return found->second;

    return nullptr;
}

bool DataSourceRegistry::registerDataSource (DataSourceBase* source, bool takeOwnership)
{
    return registerSource (source, takeOwnership, false);
}

bool DataSourceRegistry::registerSkinDataSource (std::unique_ptr<DataSource>& source)
{
    if (! registerSource (source.get(), true, true))
        return false;

    source.release();
    return true;
}

DataSource* DataSourceRegistry::getSkinDataSource (const juce::String& uri)
{
    const std::scoped_lock guard (lock);
    auto* found = findRegistered (uri);
    // No null is ever registered, so an unknown URI finds no match in skinSources and answers
    // null.
    return skinSources.count (found) != 0 ? dynamic_cast<DataSource*> (found) : nullptr;
}

void DataSourceRegistry::displaceSkinSource (DataSourceBase* holder)
{
    for (auto* directory : { &registered, &pendingRegistrations })
        if (const auto found = directory->find (holder->getUri()); found != directory->end() && found->second == holder)
            directory->erase (found);

    // Ownership stays with the registry, so listeners still attached keep a live source until
    // registerOnMessageThread hands them over.
    skinSources.erase (holder);
    displacedSkinSources.push_back (holder);
}

bool DataSourceRegistry::registerSource (DataSourceBase* source, bool takeOwnership, bool bySkin)
{
    if (source == nullptr)
        return false;

    const auto uri = source->getUri();

    {
        const std::scoped_lock guard (lock);

        if (auto* holder = findRegistered (uri))
        {
            // A skin never takes a URI that is held, and a program source takes one only from a
            // skin. With a skin list under a URI, a second skin list is refused while a program
            // source displaces the first.
            if (bySkin || skinSources.count (holder) == 0)
                return false;

            displaceSkinSource (holder);
        }

        // Past the refusals: a refused source must not end up in owned, as its caller keeps it.
        if (takeOwnership)
            owned.add (source);

        if (bySkin)
            skinSources.insert (source);

        if (isOffMessageThread())
        {
            // The pending entry holds the URI at once, so look-ups and rival claims see it before
            // the message has run.
            pendingRegistrations[uri] = source;
            postMessage (this, new DataSourceMessage ([this, uri, source] { registerOnMessageThread (uri, source); }));
            return true;
        }

        registered[uri] = source;
    }

    registerOnMessageThread (uri, source);
    return true;
}

void DataSourceRegistry::registerOnMessageThread (const juce::String& uri, DataSourceBase* source)
{
    std::vector<DataSourceBase*> previousHolders;
    juce::String savedState;

    {
        const std::scoped_lock guard (lock);

        // The pointer is only compared until it is known to be registered, since the source may be
        // gone by now. A displaced or unregistered source is in neither map and ends at the return
        // below.
        if (const auto pending = pendingRegistrations.find (uri); pending != pendingRegistrations.end() && pending->second == source)
        {
            pendingRegistrations.erase (pending);
            registered[uri] = source;
        }

        // Unregistered (or deleted with the skin's lists) again before this ran.
        if (registered.count (uri) == 0 || registered[uri] != source)
            return;

        if (auto* placeholder = findPlaceholder (uri))
            previousHolders.push_back (placeholder);

        for (auto* displaced : displacedSkinSources)
            if (displaced->getUri() == uri)
                previousHolders.push_back (displaced);

        savedState = savedStates.getValue (uri);
    }

    // State first, then listeners, so that a listener moved across meets the restored selection.
    if (source->isSelectionSaved())
        source->restoreState (savedState);

    for (auto* previous : previousHolders)
        handOverListeners (*previous, *source);
}

void DataSourceRegistry::removeSkinDataSources()
{
    JUCE_ASSERT_MESSAGE_THREAD

    std::vector<std::unique_ptr<DataSourceBase>> removed;

    {
        const std::scoped_lock guard (lock);

        // Loops over a copy, because displaceSkinSource erases from skinSources.
        for (auto* source : std::vector<DataSourceBase*> (skinSources.begin(), skinSources.end()))
            displaceSkinSource (source);

        for (auto* source : displacedSkinSources)
        {
            // Taken out of owned without deletion; removed then holds the only ownership and
            // deletes the lists when the function ends, after their listeners have moved.
            owned.removeObject (source, false);
            removed.emplace_back (source);
        }

        displacedSkinSources.clear();
    }

    // The URI's current source takes the listeners: the program's list, else a placeholder.
    for (auto& source : removed)
        handOverListeners (*source, *getDataSource (source->getUri()));
}

void DataSourceRegistry::handOverListeners (DataSourceBase& from, DataSourceBase& to)
{
    // Works on a copy, as callbacks may change the source's own listener list. Every listener is
    // told and attached to the new source before any is detached from the old one.
    const auto listeners = from.getListeners();

    for (auto* listener : listeners)
    {
        listener->dataSourceReplaced (&from, &to);
        to.addListener (listener, true);
    }

    // The listeners' source pointers already name the new source: leave them.
    for (auto* listener : listeners)
        from.detachForHandOver (listener);
}

void DataSourceRegistry::unregisterDataSource (DataSourceBase* source)
{
    if (source == nullptr || ! runsHereOrPosted ([this, source] { unregisterDataSource (source); }))
        return;

    // When posted, the source's URI is read only once the message runs, so the source must live
    // until then.
    const std::scoped_lock guard (lock);
    const auto uri = source->getUri();

    // Only this source: a source refused under a taken URI must not unregister the one holding it.
    for (auto* directory : { &registered, &pendingRegistrations })
        if (const auto found = directory->find (uri); found != directory->end() && found->second == source)
            directory->erase (found);
}

void DataSourceRegistry::attachSettings (settings::SettingsManager* settingsManager, int id)
{
    if (! runsHereOrPosted ([this, settingsManager, id] { attachSettings (settingsManager, id); }))
        return;

    {
        const std::scoped_lock guard (lock);
        settings = settingsManager;
        settingId = id;
    }

    loadSavedStates();
}

void DataSourceRegistry::loadSavedStates()
{
    if (! runsHereOrPosted ([this] { loadSavedStates(); }))
        return;

    std::vector<std::pair<DataSourceBase*, juce::String>> toRestore;

    {
        const std::scoped_lock guard (lock);

        if (settings == nullptr || ! settings->hasSetting (settingId))
            return;

        const auto value = settings->copyValue (settingId);

        if (! value.isString())
            return;

        // An empty or unreadable text leaves savedStates as it was, and the sources below are
        // restored from that.
        if (const auto text = value.getString(); text.isNotEmpty())
            if (const auto document = vice::parseXmlFromOutside (text))
                savedStates.restoreFromXml (*document);

        // Pending sources are left out: registerOnMessageThread gives them their state.
        for (const auto& [uri, source] : registered)
            if (source->isSelectionSaved())
                toRestore.emplace_back (source, savedStates.getValue (uri));
    }

    for (const auto& [source, state] : toRestore)
        source->restoreState (state);
}

void DataSourceRegistry::saveStates()
{
    if (! runsHereOrPosted ([this] { saveStates(); }))
        return;

    settings::SettingsManager* target = nullptr;
    int targetId = -1;
    juce::String document;

    {
        const std::scoped_lock guard (lock);

        // Only registered sources overwrite their entries, so the text of a source not registered
        // now is kept and written again. This happens even without a setting, so a source
        // registered later under the same URI gets its state back.
        for (const auto& [uri, source] : registered)
            if (source->isSelectionSaved())
                savedStates.setValue (uri, source->createStateText (true, true));

        if (settings == nullptr || ! settings->hasSetting (settingId))
            return;

        target = settings;
        targetId = settingId;
        document = savedStates.createXml (settingsElementName)->toString();
    }

    // Outside the lock: the setting's listeners may look sources up.
    target->setValue (targetId, settings::PropertyValue (document), false);
}

int DataSourceRegistry::getNumDataSources() const
{
    // Counts the two maps that getUriAt walks; pending registrations are in neither.
    const std::scoped_lock guard (lock);
    return (int) (registered.size() + placeholders.size());
}

juce::String DataSourceRegistry::getUriAt (int index) const
{
    const std::scoped_lock guard (lock);

    if (index < 0)
        return {};

    // One index runs through both maps: with 2 registered sources, index 3 drops to 1 here and
    // names the second placeholder below.
    for (const auto& entry : registered)
        if (index-- == 0)
            return entry.first;

    for (const auto& entry : placeholders)
        if (index-- == 0)
            return entry.first;

    return {};
}

} // namespace maquillage
