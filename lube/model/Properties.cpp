#include "lube/model/Properties.h"

namespace lube
{

Properties::Properties (const Properties& other)
    : Object (other), ClonableObject(), Configurable (other), entries (other.entries)
{
}

Properties* Properties::clone() const
{
    return new Properties (*this);
}

void Properties::clear()
{
    entries.clear();
}

void Properties::getPropertyNames (juce::StringArray& names)
{
    for (const auto& entry : entries)
        names.add (entry.first);
}

bool Properties::getProperty (const juce::String& name, Value& value)
{
    const auto found = entries.find (name);

    if (found == entries.end())
        return false;

    value = found->second;
    return true;
}

bool Properties::setProperty (const juce::String& name, const Value& value)
{
    entries[name] = value;
    return true;
}

} // namespace lube
