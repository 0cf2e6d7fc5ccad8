#pragma once

#include "base/core/Ref.h"
#include "mapping/ChipPin.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace mapping
{

/** One of a chip's two pin tables: owns its pins and finds them by index or by name.
    Registering a second pin under a name makes the name find the later pin; the earlier one stays
    registered under its index and stays owned. */
class PinTable
{
public:
    using NameIndex = std::map<juce::String, ChipPin*>;

    PinTable() = default;
    /** Empties the indexes, then releases the pins from the last registered to the first. */
    ~PinTable();

    /** Returns the new entry's position in the registration list. */
    int add (int index, const juce::String& name, const core::Ref<ChipPin>& pin);

    /** Null for an empty name or a name not in the table. */
    core::Ref<ChipPin> findByName (const juce::String& name) const;
    ChipPin* findByIndex (int index) const;
    /** 0 for a pin not in the table. */
    int indexOf (const ChipPin* pin) const;
    juce::String nameOf (const ChipPin* pin) const;

    /** The pins in name order. */
    NameIndex::const_iterator begin() const noexcept { return byName.begin(); }
    NameIndex::const_iterator end() const noexcept   { return byName.end(); }
    /** The pins in registration order. */
    const std::vector<core::Ref<ChipPin>>& inRegistrationOrder() const noexcept { return registered; }

private:
    std::vector<core::Ref<ChipPin>> registered;
    std::map<int, ChipPin*> byIndex;
    std::map<const ChipPin*, int> indexByPin;
    NameIndex byName;
    std::map<const ChipPin*, juce::String> nameByPin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PinTable)
};

} // namespace mapping
