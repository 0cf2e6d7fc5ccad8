#pragma once

#include "control/ControlAddress.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

class EventMappingTreeEditor;

/** A group of the mapping tree: the application's commands, one device of a family, or the
    modifiers. Its command rows exist only while it is open. Message thread. */
class EventMappingGroupNode : public juce::TreeViewItem
{
public:
    enum class Kind
    {
        application,
        device,
        modifiers
    };

    EventMappingGroupNode (EventMappingTreeEditor& editor, Kind kind, const juce::String& title, const juce::String& family = {}, int device = 0);

    const juce::String& getTitle() const noexcept { return title; }

    bool mightContainSubItems() override { return true; }
    int getItemHeight() const override { return 28; }
    juce::String getUniqueName() const override;
    void itemOpennessChanged (bool isNowOpen) override;
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemClicked (const juce::MouseEvent& event) override;

private:
    EventMappingTreeEditor& editor;
    const Kind kind;
    const juce::String title, family;
    const int device;

    void fill();
    void fillApplication();
    void fillDevice();
    void fillModifiers();
};

} // namespace control
