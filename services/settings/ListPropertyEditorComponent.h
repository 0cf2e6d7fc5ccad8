#pragma once

#include "services/babylon/LocalisedComboBox.h"
#include "services/settings/PropertyComponent.h"

namespace settings
{

/** The combo box of a ListPropertyEditor, its items translated. */
class ListPropertyEditorComponent : public juce::Component,
                                    public PropertyComponent,
                                    public juce::ComboBox::Listener,
                                    public juce::SettableTooltipClient
{
public:
    ListPropertyEditorComponent (PropertyValue& value, const juce::StringArray& items);
    ~ListPropertyEditorComponent() override;

    juce::ComboBox& getComboBox() noexcept { return comboBox; }

    void resized() override;

private:
    /** Selects with a change message: a selection that really changes is written back once. */
    void refreshFromValue() override;
    void comboBoxChanged (juce::ComboBox*) override;
    int findItemId (const juce::String& text) const;

    babylon::LocalisedComboBox comboBox { "ListPropertyEditorComponent:comboBox" };
    bool isString;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListPropertyEditorComponent)
};

} // namespace settings
