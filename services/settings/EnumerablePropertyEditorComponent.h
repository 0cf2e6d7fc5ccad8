#pragma once

#include "services/babylon/LocalisedToggleButton.h"
#include "services/settings/PropertyComponent.h"

#include <memory>
#include <vector>

namespace settings
{

/** A row (or column) of radio toggles choosing one of several texts for an int setting (the
    position) or a string setting (the text). An int value out of range selects the first toggle
    and writes 0 back. Message thread. */
class EnumerablePropertyEditorComponent : public juce::Component, public PropertyComponent
{
public:
    /** Tooltips are set only when there is one per text. */
    EnumerablePropertyEditorComponent (PropertyValue& value, const juce::StringArray& texts,
                                       const juce::StringArray& tooltips, bool vertical);

    int getNumToggles() const noexcept { return (int) toggles.size(); }
    juce::ToggleButton& getToggle (int index) { return *toggles[(size_t) index]; }

    void resized() override;

private:
    void refreshFromValue() override;
    void toggleClicked (size_t index);

    std::vector<std::unique_ptr<babylon::LocalisedToggleButton>> toggles;
    juce::Component group;   // the widget the value's enabled flag switches
    bool vertical;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnumerablePropertyEditorComponent)
};

} // namespace settings
