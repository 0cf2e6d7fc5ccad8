#pragma once

#include "base/core/Notifier.h"
#include "services/settings/CustomPropertyValue.h"
#include "services/settings/Liveness.h"
#include "services/settings/PropertyValueListener.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>
#include <variant>

namespace settings
{

/** The typed value of a setting: nothing, a bool, an int, a double, a text or a custom kind. It turns
    itself into text and back, loads and saves itself in a juce::PropertySet, and tells its listeners
    of every change on the message thread.

    A value has no lock of its own. Its owner may give it a guard (the settings manager gives its
    values lock): then every read, change and notification holds the guard, so other threads read
    consistent copies while the message thread changes the value. */
class PropertyValue : public core::Notifier<PropertyValue, PropertyValueListener>
{
public:
    enum Type { None = 0, Bool, Int, Double, String, Custom };

    PropertyValue() = default;
    explicit PropertyValue (bool value);
    explicit PropertyValue (int value);
    explicit PropertyValue (double value);
    explicit PropertyValue (const juce::String& value);
    explicit PropertyValue (const char* value);

    /** Stores a clone. */
    explicit PropertyValue (const CustomPropertyValue& value);

    /** Any thread. A deep copy; enabled, without listeners or guard. Never notifies. */
    PropertyValue (const PropertyValue& other);

    /** Copies the other's kind and payload and notifies (through swap). */
    PropertyValue& operator= (const PropertyValue& other);

    ~PropertyValue() override;

    /** Message thread, before the value is shared. The guard is not owned. */
    void setGuard (juce::CriticalSection* lock) noexcept { guard = lock; }

    // Queries: any thread, when guarded.
    Type getType() const;
    bool isSet() const       { return getType() != None; }
    bool isBool() const      { return getType() == Bool; }
    bool isInt() const       { return getType() == Int; }
    bool isDouble() const    { return getType() == Double; }
    bool isString() const    { return getType() == String; }
    bool isCustom() const    { return getType() == Custom; }
    bool isEnabled() const noexcept { return enabled.load(); }

    /** The numeric getters convert between Bool, Int and Double and give 0 for other kinds. */
    bool getBool() const;
    int getInt() const;
    double getDouble() const;

    /** A copy of the text; empty for other kinds. */
    juce::String getString() const;

    /** The owned custom object, or null. Message thread (a change replaces it). */
    const CustomPropertyValue* getCustom() const;

    // Setters: replace kind and payload and notify, changed or not.
    void setBool (bool value);
    void setInt (int value);
    void setDouble (double value);
    void setString (const juce::String& value);
    void setCustom (const CustomPropertyValue& value);
    void clear();

    /** Exchanges kind and payload (not the flag, not the listeners) and notifies both values. */
    void swap (PropertyValue& other);

    /** True when the kinds differ or the payloads do (a NaN always differs; custom kinds compare
        their texts). */
    bool differs (const PropertyValue& other) const;

    bool hasSameType (const PropertyValue& other) const;
    juce::String getTypeName() const;
    bool hasTypeName (const juce::String& name) const;

    /** "1"/"0", decimal, JUCE's double text, the text itself, the custom text; empty for None. */
    juce::String toString() const;

    /** Parses the text with the value's own kind and notifies only on a real change (a custom kind
        always notifies). A value of kind None ignores the text. */
    void setFromString (const juce::String& text);

    /** Reads the key with the value's own kind, the fallback giving the default; then notifies. A
        stored Bool, Int or Double text must be that number alone (white space around it aside): for
        any other text, NaN, infinities or a number out of range the value takes the fallback's and
        false is returned. */
    bool load (const juce::String& key, const juce::PropertySet& set, const PropertyValue& fallback);

    /** Writes the value under the key; None writes nothing. */
    void save (const juce::String& key, juce::PropertySet& set) const;

    /** The saved text parsed as XML; null when it is none. */
    std::unique_ptr<juce::XmlElement> createXml (const juce::String& key) const;

    /** Any thread. Tells the listeners on the message thread when the flag changes. */
    void setEnabled (bool shouldBeEnabled);

    /** Any thread. Tells every listener, on the message thread. */
    virtual void changed (int flags);

    /** Any thread. Tells one listener, with flags 0. */
    virtual void sendChangeTo (PropertyValueListener& listener);

    /** The notifier's operations, under the guard. */
    void addListener (PropertyValueListener* listener);
    void removeListener (PropertyValueListener* listener);

    /** Any thread. Tells a posted message whether this value still exists. */
    Liveness::Token getLiveness() const { return liveness.getToken(); }

private:
    class Lock;
    using Payload = std::variant<std::monostate, bool, int, double, juce::String, std::unique_ptr<CustomPropertyValue>>;

    static Payload copyOf (const Payload& payload);
    void replace (Payload newPayload);
    bool parseNumber (const juce::String& text);
    void loadCustom (const juce::String& text, const PropertyValue& fallback);

    std::atomic<bool> enabled { true };
    Payload payload;
    juce::CriticalSection* guard = nullptr;
    Liveness liveness;

    JUCE_LEAK_DETECTOR (PropertyValue)
};

} // namespace settings
