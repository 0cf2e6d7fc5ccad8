/*
 * Serves a list of default values as settings, a value's place in the list being its id.
 * getSettingIds() hands out the ids and describeSetting() turns one back into a key and a default.
 */
#pragma once

#include "services/settings/SettingsProvider.h"
#include "services/settings/Setting.h"

#include <utility>
#include <vector>

namespace test_support
{

/** Hidden settings with the ids 0, 1, 2 …, keyed "k<id>", one for each default given. */
class HiddenSettingsProvider : public settings::SettingsProvider
{
public:
    explicit HiddenSettingsProvider (std::vector<settings::PropertyValue> defaultValues)
        : defaults (std::move (defaultValues)) {}

    int getNumSettings() const override { return (int) defaults.size(); }

    void getSettingIds (juce::Array<int>& ids) const override
    {
        for (int id = 0; id < getNumSettings(); ++id)
            ids.add (id);
    }

    void describeSetting (int id, settings::Setting& setting) override
    {
        // The id indexes the list unchecked, so it must come from getSettingIds(): 1 gives "k1"
        // and the second default.
        setting.defineHidden ("k" + juce::String (id), defaults[(size_t) id]);
    }

private:
    std::vector<settings::PropertyValue> defaults;
};

} // namespace test_support
