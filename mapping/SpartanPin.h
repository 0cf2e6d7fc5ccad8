#pragma once

#include "mapping/EnumPin.h"

namespace mapping
{

/** A test enumeration of eight fixed names, for the test chip: it shows choice ports in graphs. */
class SpartanPin : public EnumPin
{
public:
    explicit SpartanPin (Chip* owner) : EnumPin (owner)
    {
        for (const auto* name : { "This is Sparta", "Aaaaaaaaaalright", "Right on", "I shall kill you", "For tonight, we dine in Hell!",
                                  "This is where we hold them!", "This is where we fight!", "This is where they die!" })
            addName (name);
    }
};

} // namespace mapping
