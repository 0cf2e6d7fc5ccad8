#include "lube/ui/CaseInsensitiveStringTypeEditor.h"

namespace lube
{

CaseInsensitiveStringType::Editor::Editor (const CaseInsensitiveStringType& type)
    : StringValueEditor (type)
{
    setMultiLine (false);
}

} // namespace lube
