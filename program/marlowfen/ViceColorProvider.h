#pragma once

#include "program/marlowfen/ColourTableProvider.h"

namespace marlowfen_program
{

/** The colour ids of the toolkit's widgets. */
class ViceColorProvider : public ColourTableProvider
{
public:
    ViceColorProvider();
};

} // namespace marlowfen_program
