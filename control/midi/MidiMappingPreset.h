#pragma once

#include "control/MappingPreset.h"

namespace midi
{

/** A preset mapping MIDI events to a control. */
class MidiMappingPreset : public control::MappingPreset
{
public:
    using MappingPreset::MappingPreset;
};

} // namespace midi
