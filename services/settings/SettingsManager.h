#pragma once

#include "base/core/Notifier.h"
#include "services/babylon/LocalisationListener.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsGroup.h"
#include "services/settings/SettingsListener.h"
#include "services/settings/SettingsProvider.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace settings
{

class PropertyPage;
class RecentlyOpenedSessionsSettings;
class SettingButton;

/** The registry of every setting of the program, by id and by key. Providers describe settings when
    they are registered; groups add blocks of state that store themselves. Code reads values by id,
    sets them at once or (from other threads) asynchronously, and hears of changes as a
    settings::SettingsListener, always on the message thread.

    Locks: the values lock guards every setting's values and the lookups; the pending lock the list
    of values set asynchronously. Order: values, then pending. */
class SettingsManager : private juce::AsyncUpdater,
                        public core::Notifier<SettingsManager, SettingsListener>,
                        private PropertyValueListener,
                        private babylon::LocalisationListener
{
public:
    SettingsManager();
    ~SettingsManager() override;

    /** Registers the provider's settings; an id already registered keeps its first description. */
    void addProvider (SettingsProvider& provider);

    /** Unregisters the settings of the provider's ids. */
    void removeProvider (SettingsProvider& provider);

    /** Takes the group. A group named "Vinyl/CD" also lets "External Control" settings be saved. */
    void addGroup (std::unique_ptr<SettingsGroup> group);

    // Lookups: any thread.
    bool hasSetting (int id) const;
    Setting* getSetting (int id) const;

    /** The live current value, or null. Another thread copies it at once (a guarded copy) and never
        keeps the pointer into it. */
    PropertyValue* getValue (int id) const;
    const PropertyValue* getDefault (int id) const;

    /** Any thread. A copy of the current value, taken under the values lock; None for an unknown id. */
    PropertyValue copyValue (int id) const;

    /** -1 when no setting has the key. Ids may be any int, negative ones included: ask hasSetting
        whether the answer names a setting, never its sign. */
    int getIdForKey (const juce::String& key) const;
    PropertyValue* getValueByKey (const juce::String& key) const;

    /** Any thread. Assigns the value (any kind) when it differs; listeners hear of it on the message
        thread. With async, only queues a copy: the message thread applies the queued values in the
        order they were set, so the last one set stays. */
    void setValue (int id, const PropertyValue& value, bool async = false);
    void setValueByKey (const juce::String& key, const PropertyValue& value, bool async = false);
    void resetToDefault (int id);

    void setEnabled (int id, bool shouldBeEnabled);
    bool isDisabled (int id) const;

    /** Every listener hears of every id, in ascending id order (ids unregistered meanwhile are skipped). */
    virtual void notifyAllSettings();

    /** One listener hears of every id. */
    virtual void visitSettings (SettingsListener& listener);

    /** Called after every change of a setting, and by groups whose state changed. */
    virtual void settingChanged() {}

    bool hasGroup (const juce::String& name) const;
    bool isGroupAvailable (const juce::String& name) const;
    std::unique_ptr<juce::Component> createGroupComponent (const juce::String& name);
    void loadGroup (const juce::String& name, const juce::PropertySet& set);

    /** The recent sessions list, then every saved setting reads its value under its key, its default
        as fallback, by ascending id. A stored text of the wrong form is logged (its key and kind, never
        the text, which may be a secret) and reported to storedValueRejected. */
    void loadSettings (const juce::PropertySet& set);

    /** The recent sessions list, every group, then every saved setting ("External Control" ones only
        with a "Vinyl/CD" group). */
    void saveAll (juce::PropertySet& set);

    /** The defaults of the recent sessions list, every group and every setting. */
    void saveDefaults (juce::PropertySet& set);

    /** Adds a row to the page for every visible setting of the category and section, by ascending id
        (the translated key, the translated description as tooltip, the setting's editor), then has
        the page lay its rows out in an area 540 by 590 centred at the top. */
    void createPage (const juce::String& category, PropertyPage& page, const juce::String& section = {});
    std::unique_ptr<PropertyPage> createPage (const juce::String& category, const juce::String& section = {});

    /** Every visible setting on a page with a search box. */
    std::unique_ptr<PropertyPage> createSearchablePage();

    /** Every hidden setting, edited as text. */
    std::unique_ptr<PropertyPage> createHiddenSettingsPage();

    /** The setting's editor component; null for an unknown id or a setting without editor. */
    std::unique_ptr<juce::Component> createEditorComponent (int id);

    /** Appends the category of every visible setting, once each. */
    void addCategoriesTo (juce::StringArray& categories) const;

    /** A button that sets the Int setting to the value and is lit while it holds it. */
    std::unique_ptr<SettingButton> createSettingButton (int id, int value, const juce::String& text);

    /** Makes the recently opened sessions list (once), which then loads and saves with the settings. */
    RecentlyOpenedSessionsSettings& createRecentlyOpenedSessions();

    /** Null until created. */
    RecentlyOpenedSessionsSettings* getRecentlyOpenedSessions() const noexcept { return recentlyOpenedSessions.get(); }

    /** When not 0, the setting of that id follows the interface language as an Int. */
    void setLanguageSettingId (int id) noexcept { languageSettingId = id; }

protected:
    /** Message thread. */
    void handleAsyncUpdate() override;

    /** Applies the values queued by asynchronous setValue calls now, in the order they were set. */
    void applyQueuedValues();

    /** Called by loadSettings when the text stored under a setting's key is no text of its kind
        (the setting then holds its default). */
    virtual void storedValueRejected (const juce::String& key) { juce::ignoreUnused (key); }

private:
    void propertyValueChanged (PropertyValue& value, int flags) override;
    void languageChanged() override;

    void insertSetting (std::unique_ptr<Setting> setting);
    void flushPending();
    void notifySetting (int id);

    /** The registered ids in ascending order: a listener may add or remove settings while told of them. */
    std::vector<int> getIds() const;
    SettingsGroup* findGroup (const juce::String& name) const;

    /** Adds a row (untranslated, 20 pixels high) for every setting whose hidden flag is as asked. */
    void addRowsTo (PropertyPage& page, bool hidden);

    template <typename Visit>
    void forEachSetting (Visit&& visit) const
    {
        for (const auto& entry : settings)
            visit (*entry.second);
    }

    bool saveExternalControl = false;
    std::vector<std::unique_ptr<SettingsGroup>> groups;
    std::unique_ptr<RecentlyOpenedSessionsSettings> recentlyOpenedSessions;
    int languageSettingId = 0;

    // Ascending signed id order, so the 0xFFxxxxxx ids come before the small ones.
    std::map<int, std::unique_ptr<Setting>> settings;
    std::unordered_map<const PropertyValue*, int> idOfValue;

    juce::CriticalSection pendingLock;
    std::vector<std::pair<int, PropertyValue>> pending;
    juce::CriticalSection valuesLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsManager)
};

} // namespace settings
