/*
 * Shows one association as a label and a combo box, and reports the user's choice to the model as
 * a zero-based index. An item can be given another row later through show, which refills both
 * controls without notification so that the model hears nothing.
 */
#include "services/settings/ComboItem.h"

#include "services/settings/ComboListModel.h"

namespace settings
{

ComboItem::ComboItem (ComboListModel& m) : model (m)
{
    addAndMakeVisible (label);
    addAndMakeVisible (combo);
    combo.addListener (this);
}

ComboItem::~ComboItem()
{
    combo.removeListener (this);
}

void ComboItem::show (int newRow, const juce::StringPairArray& association,
                      const std::vector<juce::StringPairArray>& videoEffects)
{
    row = newRow;
    label.setText (association["audio"], juce::dontSendNotification);
    combo.clear (juce::dontSendNotification);

    // 0 means no selection to a combo box, so item ids start at 1. It stays 0 when no name
    // matches, and the first of several equal names wins.
    int selected = 0;

    for (size_t i = 0; i < videoEffects.size(); ++i)
    {
        const auto name = videoEffects[i]["video"];
        const int id = (int) i + 1;
        combo.addItem (name, id);

        if (selected == 0 && name == association["video"])
            selected = id;
    }

    combo.setSelectedId (selected, juce::dontSendNotification);
}

// Id 3 goes to the model as index 2; id 0, no selection, is ignored.
void ComboItem::comboBoxChanged (juce::ComboBox*)
{
    // The model may rebuild or delete this row while it handles the choice: touch nothing after it.
    if (const int id = combo.getSelectedId(); id > 0)
        model.choose (row, id - 1);
}

void ComboItem::resized()
{
    auto area = getLocalBounds().reduced (2, 4);
    label.setBounds (area.removeFromLeft (area.getWidth() / 2));
    combo.setBounds (area);
}

} // namespace settings
