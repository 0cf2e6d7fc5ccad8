#pragma once

#include "mapping/control/ControllerMappingBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The entries of a controller mapping as its controller's document keeps them, one row each:
    name or control, then key and preset. A viewer: entries are changed by learning. Message thread. */
class EventMappingEditor : public juce::ListBox, private juce::ListBoxModel
{
public:
    EventMappingEditor();

    void setMapping (core::Ref<ControllerMappingBase> mapping);
    /** The text of a row; empty past the end. */
    juce::String getRowText (int row) const;

private:
    core::Ref<ControllerMappingBase> edited;
    juce::StringArray rows;

    int getNumRows() override { return rows.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
};

} // namespace control
