/*
 * Shows the stored count as a size text and ties the type to its own editor class.
 */
#include "lube/model/BytesType.h"

#include "base/vice/SizeTexts.h"
#include "lube/ui/BytesEditor.h"

namespace lube
{

const BytesType& BytesType::getInstance()
{
    static const BytesType instance;
    return instance;
}

ValueEditor* BytesType::createEditor() const
{
    return new BytesEditor();
}

bool BytesType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    // A null editor gives false, as the cast of null is null.
    return dynamic_cast<BytesEditor*> (editor) != nullptr;
}

juce::String BytesType::prettyPrint (const ValueData& payload) const
{
    return vice::describeSizeInBytes (get (payload));
}

} // namespace lube
