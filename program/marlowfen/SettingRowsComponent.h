#pragma once

#include "services/settings/PropertyEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace settings
{
class SettingsLabel;
class SettingsManager;
}

namespace marlowfen_engine
{

/** A preferences page of settings, one 50-pixel row each: the label on the left half, the editor
    at the right edge (a switch 30 pixels wide, a list 110). Each editor is bound to its setting's
    value, so a choice is stored at once and a change made elsewhere shows. Message thread. */
class SettingRowsComponent : public juce::Component
{
public:
    struct Row
    {
        int settingId;
        juce::String label;
        /** Makes the row's editor over the setting's value; a BoolPropertyEditor makes a switch. */
        std::unique_ptr<settings::PropertyEditor> editor;
    };

    /** Rows of settings the manager does not know are left out. */
    SettingRowsComponent (settings::SettingsManager& manager, std::vector<Row> rows);
    ~SettingRowsComponent() override;

    /** The editor of the setting's row, null when there is none. */
    juce::Component* findEditor (int settingId) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct ShownRow
    {
        int settingId;
        bool isSwitch;
        std::unique_ptr<settings::SettingsLabel> label;
        std::unique_ptr<juce::Component> editor;
    };

    std::vector<ShownRow> shownRows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingRowsComponent)
};

} // namespace marlowfen_engine
