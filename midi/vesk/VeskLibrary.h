#pragma once

#include "midi/vesk/VeskFunctions.h"

#include <juce_core/juce_core.h>

namespace vesk
{

/** The companion-device library, opened only from the program's own folder: a regular file there
    (not a link elsewhere), owned by the user running the program or by root and writable by no one
    else, loaded at once and kept to itself. Every export must be there. Message thread. */
class VeskLibrary
{
public:
    static constexpr const char* fileName = "libVesk.so";

    ~VeskLibrary() { close(); }

    /** Opens the folder's library and reads its exports; false with the error text when it is
        missing ("Can't find ..."), not trusted or lacks an export ("Invalid ..."). */
    bool open (const juce::File& folder, VeskFunctions& exports, juce::String& error);
    void close();
    bool isOpen() const noexcept { return handle != nullptr; }

    /** Whether the file may be loaded: see the class. */
    static bool isTrusted (const juce::File& file, const juce::File& folder);

private:
    void* handle = nullptr;

    bool findExports (VeskFunctions& exports) const;
};

} // namespace vesk
