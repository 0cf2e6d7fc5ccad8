#include "lube/model/PrettyBoolSelectorType.h"

#include "lube/ui/PrettyBoolSelectorEditor.h"

namespace lube
{

const PrettyBoolSelectorType& PrettyBoolSelectorType::getInstance()
{
    static const PrettyBoolSelectorType instance;
    return instance;
}

ValueEditor* PrettyBoolSelectorType::createEditor() const
{
    return new PrettyBoolSelectorEditor();
}

bool PrettyBoolSelectorType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    return dynamic_cast<PrettyBoolSelectorEditor*> (editor) != nullptr;
}

juce::String PrettyBoolSelectorType::prettyPrint (const ValueData& payload) const
{
    return juce::translate (get (payload) ? "Yes" : "No");
}

} // namespace lube
