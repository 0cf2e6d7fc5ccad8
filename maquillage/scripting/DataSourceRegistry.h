#pragma once

#include "maquillage/scripting/DataSource.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace settings
{
class SettingsManager;
}

namespace maquillage
{

/** The directory of data sources by URI. Publishers register their lists; skin elements, composite
    sources and scripts look them up. A URI nobody registered yet answers a placeholder, an empty
    list that hands its listeners over to the real source when that registers. The registry also
    keeps the state texts of the sources that ask for it and stores them in one setting.

    One per process. Look-ups may come from any thread. Registering, unregistering and the
    settings work happen on the message thread: asked for elsewhere, they are posted there and run
    in call order. The registry's lock is never held while a listener is called. */
class DataSourceRegistry : public vice::MessageListener
{
public:
    /** The registry, made on first use. Any thread. */
    static DataSourceRegistry& getInstance();

    /** The registry when it exists, else null. Any thread. */
    static DataSourceRegistry* getInstanceWithoutCreating();

    /** Deletes the registry (the layout manager's destructor does): every placeholder and every
        source it owns are deleted. A later getInstance makes a new one. Message thread only. */
    static void deleteInstance();

    ~DataSourceRegistry() override;

    /** The registered source, else the placeholder for the URI (made when missing); never null.
        Any thread. */
    DataSourceBase* getDataSource (const juce::String& uri);

    /** Registers the source under its URI: false when the URI is taken (the caller keeps the
        source). A source that keeps its state gets it back now; listeners of the URI's placeholder
        are handed over to it. With takeOwnership the registry deletes it when it is deleted itself.
        From another thread the registration is posted and the answer says whether the URI was free
        when asked; it is found by getDataSource at once. */
    bool registerDataSource (DataSourceBase* source, bool takeOwnership);

    /** Registers a list that a skin's script made, the registry taking it: false when the URI is
        taken (the caller keeps the list). Skins are untrusted: a source the program registers later
        under the URI takes the list's place and its listeners, so a skin cannot stand in for a
        program list by taking its URI first. Any thread, as registerDataSource. */
    bool registerSkinDataSource (std::unique_ptr<DataSource>& source);

    /** The source under the URI when a skin registered it, else null: where a skin's script may
        write. Any thread. */
    DataSource* getSkinDataSource (const juce::String& uri);

    /** Unregisters and deletes every list the skins registered, for the skin is reset; their
        listeners wait on placeholders of their URIs for the next skin's lists. Message thread only. */
    void removeSkinDataSources();

    /** Removes the source from the directory; its listeners stay attached and a source the
        registry owns stays owned. Posted when called on another thread. */
    void unregisterDataSource (DataSourceBase* source);

    /** Where the saved states live; reads them and restores the registered sources. */
    void attachSettings (settings::SettingsManager* settingsManager, int settingId);
    void loadSavedStates();

    /** Stores the state texts of the sources that keep theirs, and writes the setting. */
    void saveStates();

    /** Registered sources first, then placeholders, each in URI order. Any thread. */
    int getNumDataSources() const;
    juce::String getUriAt (int index) const;

    /** The root element name of the saved-states setting. */
    static constexpr const char* settingsElementName = "maquillageDatasourceSettings";

    // vice::MessageListener
    void handleMessage (const vice::MessageListener::Message& message) override;

private:
    DataSourceRegistry() = default;

    /** False when the work was posted to the message thread. */
    bool runsHereOrPosted (std::function<void()> work);
    bool registerSource (DataSourceBase* source, bool takeOwnership, bool bySkin);
    /** Gives up the skin's list under the URI for a program source: out of the directory, kept
        owned until the skins' lists go. Under the lock. */
    void displaceSkinSource (DataSourceBase* holder);
    /** The source looked up by URI before it is touched: a posted registration may find its source
        deleted since. */
    void registerOnMessageThread (const juce::String& uri, DataSourceBase* source);
    void handOverListeners (DataSourceBase& from, DataSourceBase& to);
    DataSourceBase* findRegistered (const juce::String& uri) const;
    DataSource* findPlaceholder (const juce::String& uri) const;

    mutable std::recursive_mutex lock;
    std::map<juce::String, DataSourceBase*> registered;
    std::map<juce::String, DataSourceBase*> pendingRegistrations;
    std::map<juce::String, std::unique_ptr<DataSource>> placeholders;
    juce::OwnedArray<DataSourceBase> owned;
    std::set<DataSourceBase*> skinSources;         // registered or pending, all owned
    std::vector<DataSourceBase*> displacedSkinSources; // owned, out of the directory
    juce::PropertySet savedStates;
    settings::SettingsManager* settings = nullptr;
    int settingId = -1;

    JUCE_DECLARE_NON_COPYABLE (DataSourceRegistry)
};

} // namespace maquillage
