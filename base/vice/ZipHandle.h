#pragma once

#include <juce_core/juce_core.h>

struct zip;

namespace vice::zip_handle
{

/** Opens an archive with consistency checks and the given libzip flags; a password becomes the
    default for encrypted entries. Null on any failure. */
zip* open (const juce::String& archivePath, int flags, const juce::String& password);

/** Closes an open archive (writing it, for writers) and sets the handle to null. True when it was
    open and libzip's close did not fail; an archive that failed to be written is discarded. */
bool close (zip*& archive);

} // namespace vice::zip_handle
