#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>
#include <vector>

namespace settings
{
class SettingsManager;
}

namespace maquillage
{

/** What the skin keeps from one run to the next: the saved states of its elements (by element id),
    the values its scripts store, and the locations of the skins the user added. Held in one
    property set and stored as one XML text in a program setting. The layout manager owns it.

    Skins are untrusted: they reach only the program settings whose keys are on the allow-list
    (none until the program names them), and cannot write the user skins list through setValue.
    Any thread: the layout and skin managers use it on the message thread, scripts on theirs. */
class InternalSettings
{
public:
    /** Stores both, then load. */
    void attach (settings::SettingsManager* manager, int settingId);
    bool isAttached() const;

    /** Replaces the values and the user skins list with the setting's stored text; a missing,
        non-text or unreadable setting leaves them as they were. */
    void load();

    /** Stores each element's state text under its id (empty ones are skipped), the user skins list,
        then writes everything to the setting. Only when attached. */
    void save (const std::vector<std::pair<juce::String, juce::String>>& elementStates);

    juce::String getValue (const juce::String& key, const juce::String& defaultValue = {}) const;
    /** The value parsed as an XML document; null when it is none. */
    std::unique_ptr<juce::XmlElement> getXmlValue (const juce::String& key) const;

    /** Stores the value when key and text are not empty. The key "userSkins" is refused: only the
        user skins operations write that list. */
    void setValue (const juce::String& key, const juce::String& text);
    /** A literal is text (not the bool that the pointer would otherwise convert to). */
    void setValue (const juce::String& key, const char* text) { setValue (key, juce::String (text)); }
    void setValue (const juce::String& key, int value);
    void setValue (const juce::String& key, double value);
    void setValue (const juce::String& key, bool value);

    /** Where a skin's script keeps the value of its key: a name of that skin's own, which neither
        the user skins list, element states, skin parameters nor another skin's values share. */
    static juce::String scriptKey (const juce::String& skin, const juce::String& key);

    /** The value the skin's script stored under the key. A value stored before values were kept
        per skin, under the bare key, is still found, unless that key holds the user skins list,
        another skin's value or an XML text (element states and skin parameters). */
    juce::String getScriptValue (const juce::String& skin, const juce::String& key, const juce::String& defaultValue) const;

    /** The program keys that skins may read and write. */
    void setAllowedProgramKeys (const juce::StringArray& keys);
    bool isProgramKeyAllowed (const juce::String& key) const;
    /** The program setting's text ("1"/"0" for a bool); empty when the key is not allowed or
        unknown. */
    juce::String getProgramValue (const juce::String& key) const;
    /** Sets an allowed program setting, at once; other keys change nothing. */
    void setProgramValue (const juce::String& key, const juce::String& value);
    void setProgramValue (const juce::String& key, const char* value) { setProgramValue (key, juce::String (value)); }
    void setProgramValue (const juce::String& key, int value);
    void setProgramValue (const juce::String& key, double value);
    void setProgramValue (const juce::String& key, bool value);

    /** A copy of the user skins list, in the order added. */
    juce::StringArray getUserSkins() const;
    /** Appends the location unless already there (case-sensitive); true when added. */
    bool addUserSkin (const juce::String& location);
    void removeUserSkin (const juce::String& location);
    void removeUserSkinAt (int index);

    static constexpr const char* userSkinsKey = "userSkins";

private:
    template <typename Value>
    void setProgramSetting (const juce::String& key, const Value& value);
    void storeValue (const juce::String& key, const juce::var& value);

    mutable juce::CriticalSection lock;
    settings::SettingsManager* manager = nullptr;
    int settingId = -1;
    juce::PropertySet values;
    juce::StringArray userSkins;
    juce::StringArray allowedProgramKeys;
};

} // namespace maquillage
