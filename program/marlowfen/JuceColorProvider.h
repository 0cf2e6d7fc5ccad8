#pragma once

#include "program/marlowfen/ColourTableProvider.h"

namespace marlowfen_program
{

/** The colour ids of JUCE's widgets, named "Class::enumerator". */
class JuceColorProvider : public ColourTableProvider
{
public:
    JuceColorProvider();
};

} // namespace marlowfen_program
