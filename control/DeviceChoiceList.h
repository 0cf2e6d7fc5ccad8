#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace control
{

/** The choices of a "Target Device" chooser: device numbers with labels, one of them selected. */
class DeviceChoiceList
{
public:
    struct Choice
    {
        int id;
        juce::String label;
    };

    /** Appends; the first choice added becomes the selected one. */
    void addChoice (int id, const juce::String& label);
    void setSelectedIndex (int index) noexcept { selected = index; }
    int getSelectedIndex() const noexcept { return selected; }
    /** The selected choice's id, or -1 when nothing valid is selected. */
    int getSelectedId() const;
    juce::String getSelectedLabel() const;
    int getNumChoices() const noexcept { return (int) choices.size(); }
    const Choice& getChoice (int index) const { return choices[(size_t) index]; }

private:
    int selected = -1;
    std::vector<Choice> choices;
};

} // namespace control
