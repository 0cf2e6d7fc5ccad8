#pragma once

#include "mapping/control/ControllerListBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The rows of a controller list: each controller's icon, padlock when built in, and model. */
class ControllerListBoxModel : public juce::ListBoxModel
{
public:
    explicit ControllerListBoxModel (ControllerListBase& controllers) : list (controllers) {}

    int getNumRows() override { return list.size (true); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;

    /** What a mapping keeps as its tag: the id of the controller of the selected row (0 without one). */
    int getTagValue() const noexcept { return tagValue; }
    ControllerListBase& getList() const noexcept { return list; }

    std::function<void (int row)> onSelectionChanged;

private:
    ControllerListBase& list;
    int tagValue = 0;
};

} // namespace control
