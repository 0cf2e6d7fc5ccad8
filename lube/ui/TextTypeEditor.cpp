/*
 * Turns the one-line base editor into a wrapping one, which must happen after the base constructor
 * has run.
 */
#include "lube/ui/TextTypeEditor.h"

namespace lube
{

TextType::Editor::Editor()
    : StringType::Editor (TextType::getInstance())
{
    setMultiLine (true, true);
}

} // namespace lube
