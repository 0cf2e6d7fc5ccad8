#pragma once

#include <cstddef>
#include <string>

namespace platform
{

/** The text the desktop's clipboard holds, as the bytes its owner sent, not yet decoded: an
    owner may send anything, and bytes become text only through the strict UTF-8 check. */
struct ClipboardBytes
{
    enum class Kind
    {
        none,        ///< no owner, no text form, the owner gave up, or the time ran out
        thisProgram, ///< the toolkit's own window owns the selection: ask the toolkit
        utf8,        ///< bytes meant as UTF-8 (valid or not)
        latin1,      ///< bytes of the legacy STRING form: one ISO 8859-1 character each
        tooLarge     ///< the owner offered more than the limit; nothing was kept
    };

    Kind kind = Kind::none;
    std::string bytes;
};

/** Reads the CLIPBOARD selection, or PRIMARY when that gives no text, on an X connection of its
    own, asking for UTF8_STRING and then STRING, following incremental transfers. Gives up on a
    selection after timeoutMs. Blocks the calling thread meanwhile, as the toolkit's own read does:
    never call it from the audio or render thread. Any other thread. */
ClipboardBytes readClipboardBytes (int timeoutMs = 1000, std::size_t maximumBytes = 16 * 1024 * 1024);

} // namespace platform
