/*
 * Fills the key and quantize boxes and translates between their item ids and the names or values
 * they stand for. Both directions count from the same first id, so a box has to be filled here
 * before a selection is made or read.
 */
#include "engine/packs/PackChoices.h"

#include <cmath>

namespace marlowfen_engine
{

namespace pack_choices
{
constexpr int noneId = 1, firstId = 2;
// Runs parallel to quantizeNames: the same index must mean the same value in both, and
// quantizeCount must match their length.
constexpr double quantizeValues[] = { 0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 32 };
const char* const quantizeNames[] = { "1/8", "1/4", "1/2", "1", "2", "4", "8", "16", "32" };
} // namespace pack_choices

const juce::StringArray& PackChoices::keyNames()
{
    static const juce::StringArray names { "C",  "C#",  "D",  "D#",  "E",  "F",  "F#",  "G",  "G#",  "A",  "A#",  "B",
                                           "Cm", "C#m", "Dm", "D#m", "Em", "Fm", "F#m", "Gm", "G#m", "Am", "A#m", "Bm" };
    return names;
}

void PackChoices::fillKeyBox (juce::ComboBox& box)
{
    box.clear (juce::dontSendNotification);
    box.addItem ("-", pack_choices::noneId);
    box.addItemList (keyNames(), pack_choices::firstId);
}

void PackChoices::fillQuantizeBox (juce::ComboBox& box, bool drum)
{
    using namespace pack_choices;
    box.clear (juce::dontSendNotification);
    box.addItem ("-", noneId);

    for (int i = 0; i < (drum ? drumQuantizeCount : quantizeCount); ++i)
        box.addItem (quantizeNames[i], firstId + i);
}

double PackChoices::quantizeOf (const juce::ComboBox& box)
{
    using namespace pack_choices;
    const auto index = box.getSelectedId() - firstId;
    // No selection gives id 0, so index -2, and "-" gives -1: both end as 0.0.
    return index >= 0 && index < quantizeCount ? quantizeValues[index] : 0.0;
}

void PackChoices::selectQuantize (juce::ComboBox& box, double value, juce::NotificationType notification)
{
    using namespace pack_choices;
    int id = noneId;

    // Exact comparison works as these powers of two have exact doubles. The item must also be in
    // the box: 8 is index 6, id 8, which a drum box lacks, so "-" is selected there.
    for (int i = 0; i < quantizeCount; ++i)
        if (quantizeValues[i] == value && box.indexOfItemId (firstId + i) >= 0)
            id = firstId + i;

    box.setSelectedId (id, notification);
}

void PackChoices::selectKey (juce::ComboBox& box, const juce::String& name, juce::NotificationType notification)
{
    // The match is case-sensitive: "D#m" is index 15, so id 17.
    const auto index = keyNames().indexOf (name);
    box.setSelectedId (index >= 0 ? pack_choices::firstId + index : pack_choices::noneId, notification);
}

juce::String PackChoices::bpmText (double bpm)
{
    // The bound keeps the cast to an integer within range.
    return bpm == std::floor (bpm) && std::abs (bpm) < 1.0e9 ? juce::String ((juce::int64) bpm) : juce::String (bpm);
}

juce::String PackChoices::filterBpmText (const juce::String& text)
{
    // The comma is replaced first; otherwise "97,5" would lose it and become "975".
    return text.replaceCharacter (',', '.').retainCharacters ("0123456789.");
}

void PackChoices::styleCaption (juce::Label& caption)
{
    caption.setColour (juce::Label::textColourId, juce::Colour (0xffbdbebf));
}

void PackChoices::styleName (juce::Label& name)
{
    name.setColour (juce::Label::textColourId, juce::Colours::white);
}

} // namespace marlowfen_engine
