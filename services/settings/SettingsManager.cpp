/*
 * Owns the settings and groups, applies new values and passes changes on. Providers describe
 * settings, which are indexed by id and by the address of their current value. A value is set
 * directly or queued for the message thread; either way Setting::setValue changes it, and
 * propertyValueChanged turns the address back into an id, tells the listeners and calls the
 * settingChanged hook. valuesLock guards the settings and pendingLock the queue; where both are
 * needed, valuesLock is taken first, and a new path must keep that order.
 */
#include "services/settings/SettingsManager.h"

#include "services/babylon/Localisation.h"
#include "services/settings/RecentlyOpenedSessionsSettings.h"
#include "services/settings/SearchablePropertyPage.h"
#include "services/settings/SettingButton.h"

namespace settings
{

namespace settings_manager_detail
{

using SettingChanged = core::UnaryNotification<SettingsManager, SettingsListener, int, &SettingsListener::settingChanged>;

const juce::String externalControlCategory ("External Control");
const juce::String externalControlGroup ("Vinyl/CD");
const juce::String pageArea ("50%c 0 540 590");

} // namespace settings_manager_detail

SettingsManager::SettingsManager() = default;

SettingsManager::~SettingsManager()
{
    // Comes first, so that no queued update is delivered to a manager whose settings are being
    // taken down.
    cancelPendingUpdate();

    for (auto& entry : settings)
        entry.second->getValue().removeListener (this);
}

void SettingsManager::addProvider (SettingsProvider& provider)
{
    juce::Array<int> ids;
    ids.ensureStorageAllocated (provider.getNumSettings());
    provider.getSettingIds (ids);

    for (const auto id : ids)
    {
        auto setting = std::make_unique<Setting> (id);
        provider.describeSetting (id, *setting);
        insertSetting (std::move (setting));
    }

    // Done last: once the provider knows the manager, its settings can already be found there.
    provider.setManager (this);
}

void SettingsManager::insertSetting (std::unique_ptr<Setting> setting)
{
    const juce::ScopedLock sl (valuesLock);
    const auto id = setting->getId();

    // With a duplicate id the setting registered first stays, and the new one is dropped before it
    // gets a guard, a listener or an index entry.
    if (settings.count (id) != 0)
        return;

    setting->setGuard (&valuesLock);
    setting->getValue().addListener (this);
    // The address can serve as a key because the setting lives on the heap: moving its unique_ptr
    // into the map does not move the value.
    idOfValue[&setting->getValue()] = id;
    settings.emplace (id, std::move (setting));
}

void SettingsManager::removeProvider (SettingsProvider& provider)
{
    juce::Array<int> ids;
    provider.getSettingIds (ids);

    const juce::ScopedLock sl (valuesLock);

    for (const auto id : ids)
    {
        const auto found = settings.find (id);

        if (found == settings.end())
            continue;

        // The listener and the index entry go before the setting itself, as both depend on the
        // value that erase destroys.
        found->second->getValue().removeListener (this);
        idOfValue.erase (&found->second->getValue());
        settings.erase (found);
    }
}

void SettingsManager::addGroup (std::unique_ptr<SettingsGroup> group)
{
    // Lets saveAll store the settings of externalControlCategory too.
    if (group->getName() == settings_manager_detail::externalControlGroup)
        saveExternalControl = true;

    groups.push_back (std::move (group));
}

bool SettingsManager::hasSetting (int id) const
{
    return getSetting (id) != nullptr;
}

// The lock covers the lookup, not the use of the result. The pointer stays valid until the setting
// is removed, so callers must not keep it past removeProvider.
Setting* SettingsManager::getSetting (int id) const
{
    const juce::ScopedLock sl (valuesLock);
    const auto found = settings.find (id);
    return found != settings.end() ? found->second.get() : nullptr;
}

PropertyValue* SettingsManager::getValue (int id) const
{
    auto* setting = getSetting (id);
    return setting != nullptr ? &setting->getValue() : nullptr;
}

const PropertyValue* SettingsManager::getDefault (int id) const
{
    const auto* setting = getSetting (id);
    return setting != nullptr ? &setting->getDefault() : nullptr;
}

PropertyValue SettingsManager::copyValue (int id) const
{
    // Held over both lookup and copy, so the setting cannot be removed in between. getValue takes
    // the same lock again, which juce::CriticalSection allows within one thread.
    const juce::ScopedLock sl (valuesLock);
    const auto* value = getValue (id);
    return value != nullptr ? PropertyValue (*value) : PropertyValue();
}

int SettingsManager::getIdForKey (const juce::String& key) const
{
    const juce::ScopedLock sl (valuesLock);

    for (const auto& entry : settings)
        if (entry.second->getKey() == key)
            return entry.first;

    // setValueByKey reads -1 as "no such key", so -1 is not usable as the id of a setting.
    return -1;
}

PropertyValue* SettingsManager::getValueByKey (const juce::String& key) const
{
    return getValue (getIdForKey (key));
}

void SettingsManager::setValue (int id, const PropertyValue& value, bool async)
{
    if (async)
    {
        {
            // This path takes pendingLock alone, so the caller does not wait for work done under
            // valuesLock. An unknown id is accepted here and dropped by flushPending.
            const juce::ScopedLock pl (pendingLock);
            pending.emplace_back (id, value);
        }

        // Triggers that come before the message thread gets round to it merge into one update,
        // which takes the whole queue.
        triggerAsyncUpdate();
        return;
    }

    const juce::ScopedLock sl (valuesLock);
    // Older queued values go first. If 3 is queued and 5 is then set directly, the setting goes to
    // 3 and then 5; without this line the later update would put 3 back over 5.
    flushPending();

    if (auto* setting = getSetting (id))
        setting->setValue (value);
}

void SettingsManager::setValueByKey (const juce::String& key, const PropertyValue& value, bool async)
{
    const auto id = getIdForKey (key);

    if (id != -1)
        setValue (id, value, async);
}

void SettingsManager::resetToDefault (int id)
{
    // Goes through the manager's setValue instead of Setting::resetToDefault, so that values
    // queued earlier are applied before the reset and cannot undo it.
    if (const auto* defaultValue = getDefault (id))
        setValue (id, *defaultValue);
}

void SettingsManager::setEnabled (int id, bool shouldBeEnabled)
{
    if (auto* setting = getSetting (id))
        setting->setEnabled (shouldBeEnabled);
}

bool SettingsManager::isDisabled (int id) const
{
    const auto* setting = getSetting (id);
    // An unknown id gives false, so false does not prove that the setting exists.
    return setting != nullptr && ! setting->isEnabled();
}

void SettingsManager::handleAsyncUpdate()
{
    applyQueuedValues();
}

void SettingsManager::applyQueuedValues()
{
    const juce::ScopedLock sl (valuesLock);
    flushPending();
}

void SettingsManager::flushPending()
{
    std::vector<std::pair<int, PropertyValue>> taken;

    {
        const juce::ScopedLock pl (pendingLock);
        // The swap empties the queue in one short step, and the values are applied without
        // pendingLock. Other threads can go on queueing meanwhile; what they add waits for the
        // next flush.
        taken.swap (pending);
    }

    // In the order they were set: when one setting was set twice, the later value stays.
    for (const auto& [id, value] : taken)
        if (auto* setting = getSetting (id))
            setting->setValue (value);
}

void SettingsManager::propertyValueChanged (PropertyValue& value, int)
{
    int id = 0;

    {
        const juce::ScopedLock sl (valuesLock);
        const auto found = idOfValue.find (&value);

        // A value that is no longer indexed belongs to no setting here, so its change is passed
        // over.
        if (found == idOfValue.end())
            return;

        id = found->second;
    }

    notifySetting (id);
    // The hook runs after the listeners; SettingsFile uses it to start its delayed copy.
    settingChanged();
}

void SettingsManager::notifySetting (int id)
{
    settings_manager_detail::SettingChanged notification (id);
    notify (this, notification);
}

void SettingsManager::languageChanged()
{
    // An id of 0 means that no setting follows the language.
    if (languageSettingId != 0)
        setValue (languageSettingId, PropertyValue (babylon::Localisation::getInstance()->getCurrentLanguage()));
}

std::vector<int> SettingsManager::getIds() const
{
    const juce::ScopedLock sl (valuesLock);
    std::vector<int> ids;
    ids.reserve (settings.size());

    for (const auto& entry : settings)
        ids.push_back (entry.first);

    return ids;
}

void SettingsManager::notifyAllSettings()
{
    // Walks a copy of the ids, because a listener may add or remove settings while it is called.
    // Those removed meanwhile are skipped by hasSetting; those added are not announced in this
    // round.
    for (const auto id : getIds())
        if (hasSetting (id))
            notifySetting (id);
}

void SettingsManager::visitSettings (SettingsListener& listener)
{
    for (const auto id : getIds())
        if (hasSetting (id))
            listener.settingChanged (this, id);
}

SettingsGroup* SettingsManager::findGroup (const juce::String& name) const
{
    // When two groups share a name, the first one added is found here, whereas saveAll still
    // stores both.
    for (const auto& group : groups)
        if (group->getName() == name)
            return group.get();

    return nullptr;
}

bool SettingsManager::hasGroup (const juce::String& name) const
{
    return findGroup (name) != nullptr;
}

bool SettingsManager::isGroupAvailable (const juce::String& name) const
{
    const auto* group = findGroup (name);
    return group != nullptr && group->isAvailable();
}

std::unique_ptr<juce::Component> SettingsManager::createGroupComponent (const juce::String& name)
{
    auto* group = findGroup (name);
    return group != nullptr ? group->createComponent() : nullptr;
}

void SettingsManager::loadGroup (const juce::String& name, const juce::PropertySet& set)
{
    if (auto* group = findGroup (name))
        group->load (set);
}

RecentlyOpenedSessionsSettings& SettingsManager::createRecentlyOpenedSessions()
{
    // Built on first use, and later calls return the same object. Until then loadSettings, saveAll
    // and saveDefaults pass the list over, so it has to exist before loading for its stored
    // entries to be read.
    if (recentlyOpenedSessions == nullptr)
        recentlyOpenedSessions = std::make_unique<RecentlyOpenedSessionsSettings> (*this);

    return *recentlyOpenedSessions;
}

void SettingsManager::loadSettings (const juce::PropertySet& set)
{
    if (recentlyOpenedSessions != nullptr)
        recentlyOpenedSessions->load (set);

    forEachSetting ([this, &set] (Setting& setting)
    {
        // Settings that are not saved keep their value even if the set holds their key. A false
        // result from load means text of the wrong form, not a missing key, which just gives the
        // default.
        if (! setting.isSaved() || setting.load (set))
            return;

        juce::Logger::writeToLog ("The stored value of the setting \"" + setting.getKey() + "\" is no "
                                  + setting.getDefault().getTypeName() + ": it holds its default.");
        // Called while the user's text is still on disk, so that SettingsFile can copy the file
        // before a save stores the default in its place.
        storedValueRejected (setting.getKey());
    });
}

void SettingsManager::saveAll (juce::PropertySet& set)
{
    if (recentlyOpenedSessions != nullptr)
        recentlyOpenedSessions->save (set);

    for (const auto& group : groups)
        group->save (set);

    forEachSetting ([this, &set] (const Setting& setting)
    {
        // A setting left out here is not erased: the set keeps whatever text it already holds
        // under that key.
        if (setting.isSaved() && (saveExternalControl || setting.getCategory() != settings_manager_detail::externalControlCategory))
            setting.save (set);
    });
}

void SettingsManager::saveDefaults (juce::PropertySet& set)
{
    if (recentlyOpenedSessions != nullptr)
        recentlyOpenedSessions->saveDefaults (set);

    for (const auto& group : groups)
        group->saveDefaults (set);

    // Unlike saveAll, this takes in all settings, also those marked as not saved and those of
    // externalControlCategory.
    forEachSetting ([&set] (const Setting& setting) { setting.saveDefault (set); });
}

void SettingsManager::createPage (const juce::String& category, PropertyPage& page, const juce::String& section)
{
    for (const auto& entry : settings)
    {
        auto& setting = *entry.second;

        // The section must match exactly: an empty one selects the settings without a section, not
        // the whole category.
        if (setting.isHidden() || setting.getCategory() != category || setting.getSection() != section)
            continue;

        if (auto editor = setting.createEditorComponent())
            page.addProperty (juce::translate (setting.getLabel()), juce::translate (setting.getDescription()),
                              std::move (editor), setting.getRowHeight());
    }

    page.setBoundsSpec (settings_manager_detail::pageArea);
}

std::unique_ptr<PropertyPage> SettingsManager::createPage (const juce::String& category, const juce::String& section)
{
    auto page = std::make_unique<PropertyPage>();
    createPage (category, *page, section);
    return page;
}

void SettingsManager::addRowsTo (PropertyPage& page, bool hidden)
{
    for (const auto& entry : settings)
    {
        auto& setting = *entry.second;

        if (setting.isHidden() != hidden)
            continue;

        // Label and description stay untranslated here, unlike on the category pages. The height
        // is fixed at 20 because defineHidden leaves a setting's own row height at 0, which would
        // give a row without height.
        if (auto editor = setting.createEditorComponent())
            page.addProperty (setting.getLabel(), setting.getDescription(), std::move (editor), 20);
    }
}

std::unique_ptr<PropertyPage> SettingsManager::createSearchablePage()
{
    auto page = std::make_unique<SearchablePropertyPage>();
    addRowsTo (*page, false);
    return page;
}

std::unique_ptr<PropertyPage> SettingsManager::createHiddenSettingsPage()
{
    auto page = std::make_unique<PropertyPage>();
    addRowsTo (*page, true);
    return page;
}

std::unique_ptr<juce::Component> SettingsManager::createEditorComponent (int id)
{
    auto* setting = getSetting (id);
    return setting != nullptr ? setting->createEditorComponent() : nullptr;
}

void SettingsManager::addCategoriesTo (juce::StringArray& categories) const
{
    forEachSetting ([&categories] (const Setting& setting)
    {
        // A category whose settings are all hidden is not listed, as createPage would find no rows
        // for it.
        if (! setting.isHidden())
            categories.addIfNotAlreadyThere (setting.getCategory());
    });
}

std::unique_ptr<SettingButton> SettingsManager::createSettingButton (int id, int value, const juce::String& text)
{
    return std::make_unique<SettingButton> (*this, id, value, text);
}

} // namespace settings
