#pragma once

#include "video/sources/BgraPicture.h"
#include "video/sources/BgraTexture.h"
#include "video/sources/Source.h"
#include "video/sources/SourceKinds.h"

#include <atomic>
#include <optional>

namespace video
{

/** A still image file (PNG, JPEG, GIF, BMP, at most BgraPicture::maxFileBytes) shown as a
    texture; a uri that names no file is looked up among the program's built-in pictures. The
    picture is decoded when the source opens, on the loading thread, so the render thread only
    uploads it. */
class SourceImage final : public Source
{
public:
    SourceImage();
    ~SourceImage() override;

    static void registerKind (SourceKinds::Makers& makers);

    std::string getTypeName() const override { return "SourceImage"; }
    /** Render thread: the texture (named after the uri, made unique, as two slots may show one
        file) from the picture the opening decoded; false when the uri is not the one opened or
        nothing was decoded. The picture is kept for a later load. */
    bool load (const std::string& uri) override;
    bool unload() override;
    bool update (bool) override { return true; }
    std::string getTextureName() const override { return textureName; }
    int getWidth() const override { return width.load(); }
    int getHeight() const override { return height.load(); }

protected:
    /** Decodes the file the uri names (an absolute path in valid UTF-8), or the built-in picture. */
    bool doOpen (const std::string& uri, bool flag) override;

private:
    static std::optional<BgraPicture> decode (const std::string& uri);

    std::string textureName;
    BgraTexture texture;
    std::optional<BgraPicture> picture; // decoded by the opening thread, uploaded by the render thread
    std::atomic<int> width { 0 }, height { 0 }; // read by any thread

    JUCE_DECLARE_NON_COPYABLE (SourceImage)
};

} // namespace video
