#pragma once

#include "video/sources/BgraTexture.h"
#include "video/sources/Source.h"
#include "video/sources/SourceKinds.h"

#include <array>
#include <cstdint>
#include <vector>

namespace video
{

/** A slot with nothing to show: a small texture of one colour (opaque black at first), sampled
    without filtering. The render tree tells empty slots apart by its type name. Render thread. */
class SourceEmpty final : public Source
{
public:
    static constexpr int width = 80, height = 45;

    SourceEmpty();
    ~SourceEmpty() override;

    static void registerKind (SourceKinds::Makers& makers);

    std::string getTypeName() const override { return "SourceEmpty"; }
    /** A new texture under the next name of the process (SourceEmpty0, SourceEmpty1, ...). */
    bool load (const std::string& uri) override;
    /** "color" (alpha, blue, green, red), each rounded and kept to its low 8 bits. */
    bool handleEvent (const std::string& name, double a, double b, double c, double d) override;
    std::string getTextureName() const override { return textureName; }
    int getTextureFiltering() const override { return 0; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }

    /** The pixels last filled: blue, green, red, alpha in memory. */
    const std::vector<std::uint8_t>& getPixels() const noexcept { return pixels; }

private:
    void fill();

    std::string textureName;
    BgraTexture texture;
    std::vector<std::uint8_t> pixels;
    std::array<std::uint8_t, 4> bgra { 0, 0, 0, 255 };

    JUCE_DECLARE_NON_COPYABLE (SourceEmpty)
};

} // namespace video
