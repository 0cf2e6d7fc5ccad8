#include "lube/model/PrettyBoolType.h"

#include "lube/ui/PrettyBoolTypeEditor.h"
#include "lube/ui/Style.h"

namespace lube
{

const PrettyBoolType& PrettyBoolType::getInstance()
{
    static const PrettyBoolType instance;
    return instance;
}

ValueEditor* PrettyBoolType::createEditor() const
{
    return new Editor();
}

bool PrettyBoolType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    return dynamic_cast<Editor*> (editor) != nullptr;
}

void PrettyBoolType::measure (const ValueData& payload, Extent& extent, const Style& style) const
{
    style.measureText (toText (payload), extent);
}

void PrettyBoolType::present (const ValueData& payload, juce::Graphics& g, const juce::Rectangle<int>& outerArea,
                              const juce::Rectangle<int>&, const Style&) const
{
    const auto side = std::min (20, outerArea.getHeight() - 4);

    // An area too low for a box draws nothing rather than a box turned inside out.
    if (side <= 0)
        return;

    const auto top = (outerArea.getHeight() - side) / 2;
    g.setColour (juce::Colour (0x22ffffff));
    g.drawRect (4, top, side, side, 1);

    if (get (payload) && side > 8)
    {
        g.setColour (juce::Colour (230, 230, 230));
        g.fillRect (8, top + 4, side - 8, side - 8);
    }
}

} // namespace lube
