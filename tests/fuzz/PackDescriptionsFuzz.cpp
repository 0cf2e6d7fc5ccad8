// Reads arbitrary bytes as a pack description and walks it as the importer does: the reader must
// refuse or accept without reading past the bytes or recursing without bound, every field read must
// give a usable value, and what is accepted must read again once written out.
#include "engine/packs/ImportContext.h"
#include "engine/packs/PackJson.h"
#include "base/vice/JsonFromOutside.h"

#include <cmath>
#include <cstdlib>

namespace
{
using marlowfen_engine::PackJson;

void walk (const juce::var& object, int depth)
{
    if (depth > 3)
        return;

    for (const auto* key : { "name", "productId", "image", "key", "sampleName", "effect_name", "version" })
    {
        const auto text = PackJson::getString (object, key);
        marlowfen_engine::ImportContext::isPlainFileName (text);
    }

    for (const auto* key : { "bpm", "quantize", "col", "line", "gain", "repeat", "column_number", "row_number", "filter" })
        if (! std::isfinite (PackJson::getNumber (object, key)))
            std::abort();

    // A text that holds JSON is read as the pad's row reads it when the pack plays.
    vice::JsonFromOutside::parse (PackJson::getString (object, "generatorState"));

    PackJson::getInt (object, "grid_type");
    PackJson::getBool (object, "effect_lock");

    for (const auto* key : { "sessions", "grids", "pads", "tracks", "samples" })
        for (const auto& child : PackJson::getArray (object, key))
            walk (child, depth + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto value = PackJson::parse (data, size);

    if (! value.has_value())
        return 0;

    walk (*value, 0);
    const auto text = PackJson::toText (*value).toStdString();

    if (! PackJson::parse (text.data(), text.size()).has_value())
        std::abort();

    return 0;
}
