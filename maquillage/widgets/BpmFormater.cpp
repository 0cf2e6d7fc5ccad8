/*
 * Cleans tempo text before the length limit sees it, so that dropped characters use up no room.
 */
#include "maquillage/widgets/BpmFormater.h"

namespace maquillage
{

juce::String BpmFormater::filterNewText (juce::TextEditor& editor, const juce::String& newInput)
{
    if (newInput.isEmpty())
        return newInput;

    return lengthLimit.filterNewText (editor, newInput.replaceCharacter (',', '.').retainCharacters ("0123456789.-"));
}

} // namespace maquillage
