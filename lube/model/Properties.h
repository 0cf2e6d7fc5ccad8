#pragma once

#include "lube/model/ClonableObject.h"
#include "lube/model/Configurable.h"
#include "lube/model/Value.h"

#include <map>

namespace lube
{

/** A general-purpose property set: named values, one per name, ordered by the names' code points
    (case-sensitive, so "B" comes before "a"). The command line's options travel in one. */
class Properties : public ClonableObject, public Configurable
{
public:
    Properties() = default;
    Properties (const Properties& other);

    Properties* clone() const override;

    /** Removes every entry; index access keeps the names it took before. */
    virtual void clear();

    /** Appends the names in order after whatever names already holds. */
    void getPropertyNames (juce::StringArray& names) override;

    using Configurable::getProperty;
    bool getProperty (const juce::String& name, Value& value) override;

    /** Adds or replaces the entry; always true. */
    bool setProperty (const juce::String& name, const Value& value) override;

private:
    std::map<juce::String, Value> entries;
};

} // namespace lube
