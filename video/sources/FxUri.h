#pragma once

#include <string>
#include <utility>
#include <vector>

namespace video
{

/** An FX uri: the shader's program name, "/", then "?" and name=value pairs joined by "&", e.g.
    "zentrova_fx_flash/?flashR=0.5&time=1". The uri may come from a user's FX folder or a skin:
    escapes (%XX) are decoded to bytes that become text only through the strict UTF-8 check (a
    malformed sequence becomes U+FFFD), never through JUCE's own URL decoding. */
struct FxUri
{
    /** Before the first "/" (after a "scheme://" when there is one), or before the "?". */
    std::string shader;
    /** In order; a pair counts only when its "=" follows at least one character. */
    std::vector<std::pair<std::string, std::string>> parameters;

    static FxUri parse (const std::string& uri);
};

} // namespace video
