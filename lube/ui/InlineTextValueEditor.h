#pragma once

#include "lube/ui/TextValueEditor.h"

namespace lube
{

/** A one-line text value editor. */
class InlineTextValueEditor : public TextValueEditor
{
public:
    InlineTextValueEditor() { setMultiLine (false); }
};

} // namespace lube
