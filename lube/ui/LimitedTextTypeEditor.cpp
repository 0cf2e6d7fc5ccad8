/*
 * Sets up a wrapping, length-limited string editor for LimitedTextType.
 */
#include "lube/ui/LimitedTextTypeEditor.h"

namespace lube
{

LimitedTextType::Editor::Editor()
    : StringType::Editor (LimitedTextType::getInstance())
{
    setMultiLine (true, true);
    limitLength();
}

} // namespace lube
