#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace maquillage
{

class LayoutComponent;

/** The sheet of one skin element for the skin author: its id and text, its data source and
    scripts, the style values the skin described for it and the bounds it is shown at. An edit in
    a row is written straight back into the element, which applies its style again. Rows keep
    their texts while no element is current; edits made then are ignored. Message thread only. */
class LayoutComponentPropertyPanel : public juce::PropertyPanel,
                                     private juce::ChangeListener,
                                     private juce::ComponentListener,
                                     private LiveInstanceCount<LayoutComponentPropertyPanel>
{
public:
    LayoutComponentPropertyPanel();
    ~LayoutComponentPropertyPanel() override;

    /** Makes the element current and shows its values in every row. */
    void setComponent (LayoutComponent* element);
    void clearComponent();
    LayoutComponent* getComponent() const noexcept { return element; }

    /** The row with the label in the section, for the window and its tests; null when none. */
    juce::PropertyComponent* findRow (const juce::String& section, const juce::String& label) const;

    using LiveInstanceCount<LayoutComponentPropertyPanel>::getLiveInstanceCount;

private:
    enum class Kind
    {
        id,
        text,
        dataSource,
        script,
        describedText,
        describedColour,
        fontHeight,
        displayed
    };

    struct Row
    {
        juce::String section, key;
        Kind kind;
        juce::PropertyComponent* component;
    };

    void addRow (juce::Array<juce::PropertyComponent*>& section, const juce::String& sectionName, Kind kind,
                 const juce::String& label, const juce::String& key);
    void fill (const Row& row);
    void writeBack (const Row& row);
    juce::String currentText (const Row& row) const;
    void applyStyleAgain();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void componentBeingDeleted (juce::Component& component) override;

    std::vector<Row> rows;
    LayoutComponent* element = nullptr;
};

} // namespace maquillage
