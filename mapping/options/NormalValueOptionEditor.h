#pragma once

#include "mapping/options/ValueOptionEditor.h"

namespace mapping
{

/** VALUE: a normal value ("normal", 0 to 1) shown in whole percents, 0 to 100. */
class NormalValueOptionEditor : public ValueOptionEditor
{
public:
    NormalValueOptionEditor() : ValueOptionEditor ("VALUE", "normal", 0.0, 100.0, 1.0, 0.01) {}
};

} // namespace mapping
