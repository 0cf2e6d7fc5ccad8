#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace settings
{

/** The list box model of the associations list: one settings::ComboItem per association. The lists
    belong to the caller and outlive the model. Message thread. */
class ComboListModel : public juce::ListBoxModel
{
public:
    /** Called with the row and the index of the chosen video effect. */
    using Chosen = std::function<void (int row, int videoEffect)>;

    ComboListModel (const std::vector<juce::StringPairArray>& associations,
                    const std::vector<juce::StringPairArray>& videoEffects,
                    Chosen chosen);

    /** A row's combo box chose video effect `videoEffect`. */
    void choose (int row, int videoEffect);

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

private:
    const std::vector<juce::StringPairArray>& associations;
    const std::vector<juce::StringPairArray>& videoEffects;
    Chosen chosen;
};

} // namespace settings
