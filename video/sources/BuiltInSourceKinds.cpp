/*
 * Gathers the makers of the built-in source kinds: each class listed adds itself to one table
 * through its own registerKind, and a further kind needs its call here to be in it.
 */
#include "video/sources/SourceCamera.h"
#include "video/sources/SourceEmpty.h"
#include "video/sources/SourceImage.h"
#include "video/sources/SourceKinds.h"
#include "video/sources/SourceNoise.h"
#include "video/sources/SourceShader.h"
#include "video/sources/SourceVideoClientThreaded.h"

namespace video
{

SourceKinds::Makers SourceKinds::builtIn()
{
    Makers makers;
    SourceEmpty::registerKind (makers);
    SourceImage::registerKind (makers);
    SourceNoise::registerKind (makers);
    SourceShader::registerKind (makers);
    SourceVideoClientThreaded::registerKind (makers);
    SourceCamera::registerKind (makers);
    return makers;
}

} // namespace video
