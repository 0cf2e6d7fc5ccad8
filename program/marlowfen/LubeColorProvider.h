#pragma once

#include "program/marlowfen/ColourTableProvider.h"

namespace marlowfen_program
{

/** The colour ids of the value library's table editor and values list box. */
class LubeColorProvider : public ColourTableProvider
{
public:
    LubeColorProvider();
};

} // namespace marlowfen_program
