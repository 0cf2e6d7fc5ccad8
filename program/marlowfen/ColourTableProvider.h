#pragma once

#include "maquillage/lookandfeel/ColorIdProvider.h"

#include <span>

namespace marlowfen_program
{

/** A colour-id provider filled from a fixed table of names and ids. */
class ColourTableProvider : public maquillage::ColorIdProvider
{
public:
    struct Entry
    {
        const char* name;
        int colourId;
    };

    explicit ColourTableProvider (std::span<const Entry> entries) : entries (entries) {}

    ColourIds& getColourIds() override
    {
        for (const auto& entry : entries)
            colourIds.set (entry.name, entry.colourId);

        return colourIds;
    }

private:
    std::span<const Entry> entries;
    ColourIds colourIds { 101 };
};

} // namespace marlowfen_program
