/*
 * Sets up a single-line, length-limited string editor for the shared LimitedInsensitiveStringType
 * instance.
 */
#include "lube/ui/LimitedInsensitiveStringTypeEditor.h"

namespace lube
{

LimitedInsensitiveStringType::Editor::Editor()
    : StringValueEditor (LimitedInsensitiveStringType::getInstance())
{
    setMultiLine (false);
    limitLength();
}

} // namespace lube
