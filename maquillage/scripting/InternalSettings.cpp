/*
 * Keeps skin values in one in-memory property set and moves them to and from a single text setting
 * of the settings manager. Setters for skin values change memory only: load fills the set from the
 * setting, and save writes the whole set back, so a change not yet saved is lost when a later load
 * succeeds. Program settings take another path: they go straight to the manager, after a check
 * against the allow-list. The user skins list lives in its own array while in use and becomes one
 * newline-joined entry of the set in save. One lock guards the manager, the setting id and both
 * string lists.
 */
#include "maquillage/scripting/InternalSettings.h"

#include "maquillage/layout/SkinDocument.h"
#include "services/settings/SettingsManager.h"

namespace maquillage
{

void InternalSettings::attach (settings::SettingsManager* newManager, int newSettingId)
{
    {
        // The manager and the id change together under the lock, so another thread cannot pair the
        // new manager with the old id. The scope ends before load, which takes the lock for
        // itself.
        const juce::ScopedLock sl (lock);
        manager = newManager;
        settingId = newSettingId;
    }

    load();
}

bool InternalSettings::isAttached() const
{
    // Both fields are read under one lock, so the answer is about a matching pair. An id of -1
    // means that no setting was given.
    const juce::ScopedLock sl (lock);
    return manager != nullptr && settingId != -1;
}

void InternalSettings::load()
{
    const juce::ScopedLock sl (lock);

    if (manager == nullptr || ! manager->hasSetting (settingId))
        return;

    const auto stored = manager->copyValue (settingId);

    // This return comes before anything is changed, so a setting of another type leaves both the
    // values and the list alone.
    if (! stored.isString())
        return;

    if (const auto text = stored.getString(); text.isNotEmpty())
    {
        juce::String error;

        // A null result means the text did not parse; restoreFromXml, which clears the set before
        // it fills it, is then not reached and the old values stay. The error text is not passed
        // on.
        if (const auto xml = parseSkinDocument (text, error))
            values.restoreFromXml (*xml);
    }

    // The list is derived from its entry in the set: "a\n\nb" gives the two locations "a" and "b".
    // The false keeps lines that hold only spaces; just the empty ones go.
    userSkins.clear();
    userSkins.addLines (values.getValue (userSkinsKey));
    userSkins.removeEmptyStrings (false);
}

void InternalSettings::save (const std::vector<std::pair<juce::String, juce::String>>& elementStates)
{
    const juce::ScopedLock sl (lock);

    // Checked before the set is touched, so a save without a setting leaves the in-memory values
    // unchanged as well.
    if (manager == nullptr || settingId == -1)
        return;

    // A skipped element keeps the state stored for it earlier, since nothing here removes entries.
    for (const auto& [id, state] : elementStates)
        if (id.isNotEmpty() && state.isNotEmpty())
            values.setValue (id, state);

    // Written after the element states, so an element whose id happens to be "userSkins" cannot
    // replace the list.
    values.setValue (userSkinsKey, userSkins.joinIntoString ("\n"));

    const auto xml = values.createXml ("maquillageInternalSettings");
    const auto text = xml->toString();
    manager->setValue (settingId, settings::PropertyValue (text), false);
}

juce::String InternalSettings::getValue (const juce::String& key, const juce::String& defaultValue) const
{
    // No lock of this class is taken: juce::PropertySet guards its entries with its own. The same
    // holds for the other methods that touch only the values.
    return values.getValue (key, defaultValue);
}

// A missing key hands an empty text to the parser. The parser's error text is dropped, so null is
// the caller's one sign of failure.
std::unique_ptr<juce::XmlElement> InternalSettings::getXmlValue (const juce::String& key) const
{
    juce::String error;
    return parseSkinDocument (values.getValue (key), error);
}

namespace internal_settings
{

const juce::String scriptKeyPrefix = "skin:";

} // namespace internal_settings

// Builds the prefix, the skin, a slash, then the key: skin "Blue" with key "volume" gives
// "skin:Blue/volume". A slash inside the key does no harm, because the first slash already ends
// the skin's part.
juce::String InternalSettings::scriptKey (const juce::String& skin, const juce::String& key)
{
    // Skin identifiers hold no '/': the key after it cannot make another skin's name.
    return internal_settings::scriptKeyPrefix + skin.replaceCharacter ('/', '-') + "/" + key;
}

juce::String InternalSettings::getScriptValue (const juce::String& skin, const juce::String& key,
                                               const juce::String& defaultValue) const
{
    if (key.isEmpty())
        return defaultValue;

    // The skin's own entry is looked up first, so it wins over an older one under the bare key.
    // The test is containsKey rather than a non-empty text, so a stored empty value is returned as
    // such and not replaced by the default.
    if (const auto scoped = scriptKey (skin, key); values.containsKey (scoped))
        return values.getValue (scoped);

    // The bare key is shared ground, so it is opened only when all the tests pass. A script asking
    // for "skin:Blue/volume" gets the default because of the prefix, and a value such as "
    // <state/>" is held back because its first character after the spaces is '<'. The last test
    // tells a stored empty text from a missing entry.
    const auto unscoped = values.getValue (key, {});
    const auto isOpen = key != userSkinsKey && ! key.startsWith (internal_settings::scriptKeyPrefix)
                     && ! unscoped.trimStart().startsWithChar ('<') && values.containsKey (key);
    return isOpen ? unscoped : defaultValue;
}

// All the setValue overloads end here, so the refusal of the list's key holds for every value
// type. The set keeps the value as text: true becomes "1".
void InternalSettings::storeValue (const juce::String& key, const juce::var& value)
{
    if (key.isEmpty() || key == userSkinsKey)
        return;

    values.setValue (key, value);
}

void InternalSettings::setValue (const juce::String& key, const juce::String& text)
{
    // An empty text is ignored, so this call cannot blank or remove a stored value. The number and
    // bool overloads have no such test: 0 and false are stored.
    if (text.isNotEmpty())
        storeValue (key, text);
}

void InternalSettings::setValue (const juce::String& key, int value)    { storeValue (key, value); }
void InternalSettings::setValue (const juce::String& key, double value) { storeValue (key, value); }
void InternalSettings::setValue (const juce::String& key, bool value)   { storeValue (key, value); }

void InternalSettings::setAllowedProgramKeys (const juce::StringArray& keys)
{
    const juce::ScopedLock sl (lock);
    // Replaces the whole list instead of adding to it; an empty array therefore closes every
    // program key again.
    allowedProgramKeys = keys;
}

bool InternalSettings::isProgramKeyAllowed (const juce::String& key) const
{
    const juce::ScopedLock sl (lock);
    // Matching is case-sensitive: with "volume" allowed, "Volume" is refused.
    return key.isNotEmpty() && allowedProgramKeys.contains (key, false);
}

juce::String InternalSettings::getProgramValue (const juce::String& key) const
{
    // Held over the checks and the read, so attach cannot swap the manager in between.
    // isProgramKeyAllowed takes the same lock again, which works because juce::CriticalSection is
    // re-entrant.
    const juce::ScopedLock sl (lock);

    if (manager == nullptr || ! isProgramKeyAllowed (key))
        return {};

    const auto id = manager->getIdForKey (key);
    // An id of -1 marks a key the manager does not know, so copyValue is not called for it.
    return id == -1 ? juce::String() : manager->copyValue (id).toString();
}

// Shared body of the setProgramValue overloads; the value keeps its own type up to the
// PropertyValue. The key must be both allowed and already known to the manager, otherwise the call
// ends without a sign to the caller.
template <typename Value>
void InternalSettings::setProgramSetting (const juce::String& key, const Value& value)
{
    const juce::ScopedLock sl (lock);

    if (manager != nullptr && isProgramKeyAllowed (key) && manager->getIdForKey (key) != -1)
        manager->setValueByKey (key, settings::PropertyValue (value), false);
}

void InternalSettings::setProgramValue (const juce::String& key, const juce::String& value) { setProgramSetting (key, value); }
void InternalSettings::setProgramValue (const juce::String& key, int value)                 { setProgramSetting (key, value); }
void InternalSettings::setProgramValue (const juce::String& key, double value)              { setProgramSetting (key, value); }
void InternalSettings::setProgramValue (const juce::String& key, bool value)                { setProgramSetting (key, value); }

juce::StringArray InternalSettings::getUserSkins() const
{
    const juce::ScopedLock sl (lock);
    return userSkins;
}

bool InternalSettings::addUserSkin (const juce::String& location)
{
    const juce::ScopedLock sl (lock);

    if (location.isEmpty() || userSkins.contains (location, false))
        return false;

    // Changes only the array; the setting sees the new location at the next save.
    userSkins.add (location);
    return true;
}

void InternalSettings::removeUserSkin (const juce::String& location)
{
    const juce::ScopedLock sl (lock);
    userSkins.removeString (location, false);
}

void InternalSettings::removeUserSkinAt (int index)
{
    const juce::ScopedLock sl (lock);
    // An index out of range changes nothing, as juce::StringArray::remove ignores it. Indexes
    // after the removed one move down by one, so a caller removing several should go from the
    // highest to the lowest.
    userSkins.remove (index);
}

} // namespace maquillage
