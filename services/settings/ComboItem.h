#pragma once

#include "services/settings/SettingsLabel.h"

namespace settings
{

class ComboListModel;

/** A row of the associations list: the audio effect's name at the left and, at the right, a combo box
    of the available video effects (ids 1, 2, ...) with the associated one selected. Choosing an
    entry tells the model. Message thread. */
class ComboItem : public juce::Component,
                  private juce::ComboBox::Listener
{
public:
    explicit ComboItem (ComboListModel& model);
    ~ComboItem() override;

    /** Shows row `row`: association holds "audio" and "video"; each video effect holds "video". */
    void show (int row, const juce::StringPairArray& association, const std::vector<juce::StringPairArray>& videoEffects);

    juce::Label& getLabel() noexcept { return label; }
    juce::ComboBox& getComboBox() noexcept { return combo; }

    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;

    ComboListModel& model;
    int row = -1;
    SettingsLabel label { "audio", {} };
    juce::ComboBox combo { "video" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboItem)
};

} // namespace settings
