/*
 * Limits the length of a text before StringType stores it, compares texts without regard to case,
 * and supplies the matching editor and classifier.
 */
#include "lube/model/LimitedInsensitiveStringType.h"

#include "base/vice/TextUtilities.h"
#include "lube/model/CaseSensitiveStringClassifier.h"
#include "lube/ui/LimitedInsensitiveStringTypeEditor.h"

namespace lube
{

const LimitedInsensitiveStringType& LimitedInsensitiveStringType::getInstance()
{
    static const LimitedInsensitiveStringType instance;
    return instance;
}

int LimitedInsensitiveStringType::compare (const ValueData& a, const ValueData& b) const
{
    return getText (a).compareIgnoreCase (getText (b));
}

ValueEditor* LimitedInsensitiveStringType::createEditor() const
{
    return new Editor();
}

bool LimitedInsensitiveStringType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    return dynamic_cast<Editor*> (editor) != nullptr;
}

Classifier* LimitedInsensitiveStringType::createClassifier() const
{
    return new CaseSensitiveStringClassifier();
}

void LimitedInsensitiveStringType::initialise (ValueData& payload, const juce::String& text) const
{
    // No trimming happens at this point, so leading blanks count towards the limit, unlike in
    // assign.
    StringType::initialise (payload, text.substring (0, StringValueEditor::limitedLength));
}

// Trimming before the cut keeps outer blanks from using up the limit: 10 spaces and 250 letters
// keep all 250 letters, where cutting at 256 first would leave 246.
void LimitedInsensitiveStringType::assign (ValueData& payload, const juce::String& text) const
{
    // The plain rule trims and replaces line breaks once the text is cut.
    StringType::assign (payload, text.trim().substring (0, StringValueEditor::limitedLength));
}

} // namespace lube
