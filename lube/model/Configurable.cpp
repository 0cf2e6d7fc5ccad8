/*
 * Copies and resets named properties through virtual accessors; the defaults here offer no names
 * and refuse every read, write and reset. Copying asks for the names afresh, while index access
 * and resetProperties share a list cached on first use.
 */
#include "lube/model/Configurable.h"

#include "lube/model/Value.h"

namespace lube
{

bool Configurable::configure (Configurable& target)
{
    juce::StringArray names;
    getPropertyNames (names);

    for (const auto& name : names)
    {
        Value value;

        // The target is notified after each property it accepts, not once at the end.
        if (! getProperty (name, value) || ! target.setPropertyAndNotify (name, value))
            return false;
    }

    return true;
}

void Configurable::getPropertyNames (juce::StringArray& names)
{
    names.clear();
}

const juce::StringArray& Configurable::getNameList()
{
    // The pointer marks the list as taken, so an object with no names is also asked only once.
    if (nameListCache == nullptr)
    {
        nameListCache = std::make_unique<juce::StringArray>();
        getPropertyNames (*nameListCache);
    }

    return *nameListCache;
}

bool Configurable::getPropertyName (int index, juce::String& name)
{
    const auto& names = getNameList();

    // StringArray returns an empty string for a bad index, so this check is what reports failure
    // and leaves name untouched.
    if (! juce::isPositiveAndBelow (index, names.size()))
        return false;

    name = names[index];
    return true;
}

bool Configurable::resetProperty (const juce::String&)
{
    return false;
}

bool Configurable::getProperty (int index, Value& value)
{
    juce::String name;
    return getPropertyName (index, name) && getProperty (name, value);
}

bool Configurable::getProperty (const juce::String&, Value&)
{
    return false;
}

bool Configurable::setProperty (const juce::String&, const Value&)
{
    return false;
}

bool Configurable::setPropertyAndNotify (const juce::String& name, const Value& value)
{
    if (! setProperty (name, value))
        return false;

    notifyChanged();
    return true;
}

void Configurable::resetProperties()
{
    // A copy, so a reset that reaches the name list through index access cannot invalidate the walk.
    const auto names = getNameList();

    for (const auto& name : names)
        resetProperty (name);
}

} // namespace lube
