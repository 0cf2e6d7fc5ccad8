/*
 * Turns a list of setting ids, labels and editors into stacked rows. The constructor keeps a row
 * only when its setting is known and its editor yields a component, and resized() places the kept
 * rows in the given order, so a dropped one leaves no gap.
 */
#include "program/marlowfen/SettingRowsComponent.h"

#include "services/settings/BoolPropertyEditor.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsLabel.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_engine
{

SettingRowsComponent::SettingRowsComponent (settings::SettingsManager& manager, std::vector<Row> rows)
{
    for (auto& row : rows)
    {
        auto* setting = manager.getSetting (row.settingId);

        if (setting == nullptr || row.editor == nullptr)
            continue;

        // The kind of editor is noted now because the PropertyEditor goes away with the
        // constructor's argument; only the component it made is kept.
        ShownRow shown { row.settingId, dynamic_cast<settings::BoolPropertyEditor*> (row.editor.get()) != nullptr,
                         std::make_unique<settings::SettingsLabel> (setting->getKey(), juce::translate (row.label)),
                         row.editor->createComponent (setting->getValue()) };

        if (shown.editor == nullptr)
            continue;

        addAndMakeVisible (*shown.label);
        addAndMakeVisible (*shown.editor);
        // Moving the row moves just its pointers, so the child components added above keep their
        // addresses even when the vector grows.
        shownRows.push_back (std::move (shown));
    }
}

// Defined here because the header only declares SettingsLabel, and deleting one needs its full
// type.
SettingRowsComponent::~SettingRowsComponent() = default;

juce::Component* SettingRowsComponent::findEditor (int settingId) const
{
    for (const auto& row : shownRows)
        if (row.settingId == settingId)
            return row.editor.get();

    return nullptr;
}

void SettingRowsComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (237, 237, 237));
}

void SettingRowsComponent::resized()
{
    const int width = getWidth();
    int y = 10;

    for (auto& row : shownRows)
    {
        // At a width of 400 the label spans 10 to 200, a switch 360 to 390 and a list 280 to 390.
        row.label->setBounds (10, y, (width - 20) / 2, 40);

        if (row.isSwitch)
            row.editor->setBounds (width - 40, y + 5, 30, 30);
        else
            row.editor->setBounds (width - 120, y + 5, 110, 30);

        y += 50;
    }
}

} // namespace marlowfen_engine
