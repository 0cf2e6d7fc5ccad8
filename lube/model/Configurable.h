#pragma once

#include "lube/model/Configurator.h"

#include <memory>

namespace lube
{

class Value;

/** Objects whose state is read and written as named values. A configurable configures another
    object by copying its own properties into it. Concrete classes override getPropertyNames,
    getProperty by name and setProperty (and resetProperty where they can reset). */
class Configurable : public Configurator
{
public:
    Configurable() = default;

    /** A copy starts without a name list of its own. */
    Configurable (const Configurable& other) : Object (other), Configurator() {}
    Configurable& operator= (const Configurable&) { return *this; }

    /** Copies every property of this object into target with setPropertyAndNotify; stops with
        false at the first that cannot be read or is refused (those copied stay copied). */
    bool configure (Configurable& target) override;

    /** Puts the property names into names; the default empties it. */
    virtual void getPropertyNames (juce::StringArray& names);

    /** The name at index of the name list taken on first use (see getPropertyName's note). */
    virtual bool getPropertyName (int index, juce::String& name);

    virtual bool resetProperty (const juce::String& name);

    /** Index access goes through the name list, which is taken once, on first use, and kept for
        the object's life: properties added or removed later are not reachable by index. */
    virtual bool getProperty (int index, Value& value);
    virtual bool getProperty (const juce::String& name, Value& value);
    virtual bool setProperty (const juce::String& name, const Value& value);

    /** setProperty, then notifyChanged when it succeeded. */
    bool setPropertyAndNotify (const juce::String& name, const Value& value);

    /** Calls resetProperty for every name of the name list. */
    void resetProperties();

private:
    std::unique_ptr<juce::StringArray> nameListCache;

    const juce::StringArray& getNameList();
};

} // namespace lube
