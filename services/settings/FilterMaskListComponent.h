#pragma once

#include "services/babylon/LocalisedTextButton.h"
#include "services/settings/CheckListLookAndFeel.h"
#include "services/settings/PropertyComponent.h"

#include <vector>

namespace settings
{

/** The check list of active transitions, kept as an XML document ("transitions" of "transition"
    elements with "friendlyName", "uri", "selected" and "icon") in a string setting. At least one
    transition always stays ticked. "Reset Defaults" sets the value to "reload", which the engine
    side answers with the default document. Message thread. */
class FilterMaskListComponent : public juce::Component,
                                public PropertyComponent,
                                private juce::ListBoxModel,
                                private juce::Button::Listener
{
public:
    explicit FilterMaskListComponent (PropertyValue& value);
    ~FilterMaskListComponent() override;

    juce::ListBox& getListBox() noexcept { return listBox; }
    juce::Button& getSelectNoneButton() noexcept { return selectNone; }
    juce::Button& getSelectAllButton() noexcept { return selectAll; }
    juce::Button& getResetButton() noexcept { return reset; }

    void resized() override;

    /** The document text of a list of transitions (each a set of attributes, in order). */
    static juce::String writeDocument (const std::vector<juce::StringPairArray>& transitions);
    /** The transitions of a document text; none for a text that is not such a document. */
    static std::vector<juce::StringPairArray> readDocument (const juce::String& text);

private:
    void refreshFromValue() override;
    void writeBack();
    void rowToggled (juce::Button& toggle);

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void buttonClicked (juce::Button* button) override;

    std::vector<juce::StringPairArray> transitions;
    CheckListLookAndFeel rowLookAndFeel { *this };   // outlives the rows, which the list box owns
    juce::ListBox listBox { "FilterMaskListBox", this };
    babylon::LocalisedTextButton selectNone { "Select None" }, selectAll { "Select All" }, reset { "Reset Defaults" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterMaskListComponent)
};

} // namespace settings
