#pragma once

namespace ombra
{

/** Work that the shared cache-loading thread does in chunks. */
class Cachable
{
public:
    virtual ~Cachable() = default;
    /** Loads one chunk; true while more remains. Called on the cache-loading thread. */
    virtual bool loadNextChunk() = 0;
};

} // namespace ombra
