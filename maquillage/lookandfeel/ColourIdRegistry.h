#pragma once

#include "maquillage/lookandfeel/ColorIdProvider.h"

namespace maquillage
{

/** The process-wide table of colour ids by name that the skin's look-and-feel files are read with.
    Names are the keys themselves (not their hashes), so no two names can ever be taken for each
    other. Any thread: one lock guards the table. */
class ColourIdRegistry
{
public:
    /** Copies every entry of the provider's map (a name already known takes the new id). */
    static void add (ColorIdProvider& provider);

    /** True and the id for a known name; the id is untouched otherwise. */
    static bool find (const juce::String& name, int& colourId);

    static int size();

    /** Deletes the table; later calls start from an empty one. */
    static void deleteRegistry();
};

} // namespace maquillage
