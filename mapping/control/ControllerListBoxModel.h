#pragma once

#include "mapping/control/ControllerListBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace control
{

/** The rows of a controller list, narrowed by search words: each row is a control::Row that draws
    one controller. Sends a change message when the selection changes. Message thread. */
class ControllerListBoxModel : public juce::ListBoxModel, public juce::ChangeBroadcaster
{
public:
    explicit ControllerListBoxModel (ControllerListBase& controllers);

    int getNumRows() override { return rowCount; }
    /** The rows draw themselves. */
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int, const juce::MouseEvent&) override { clicked = true; }
    /** Edits the information of a user controller; a built-in one is left alone. */
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;

    bool wasClicked() const noexcept { return clicked; }

    /** Shows the controllers whose information holds every word of the text (all when it is empty). */
    void setFilter (const juce::String& text);
    /** The list index of a row, or -1 out of range. */
    int getIndexForRow (int row) const;
    /** The row of a list index, or -1 when it is not shown. */
    int getRowForIndex (int index) const;
    core::Ref<Controller> getController (int row) const;
    /** The information dialog opened from a row takes the list box's look and feel. */
    void updateDialogLookAndFeel (juce::LookAndFeel& lookAndFeel) { dialogLookAndFeel = &lookAndFeel; }

    /** What a mapping keeps as its tag: the id of the controller of the selected row (0 without one). */
    int getTagValue() const noexcept { return tagValue; }
    ControllerListBase& getList() const noexcept { return list; }

private:
    ControllerListBase& list;
    juce::StringArray words;
    /** List indices in list order; the shown rows come first. */
    std::vector<std::int32_t> visible;
    int rowCount = 0;
    bool clicked = false;
    int tagValue = 0;
    juce::WeakReference<juce::LookAndFeel> dialogLookAndFeel;

    bool matches (int index) const;
};

} // namespace control
