#pragma once

#include "video/sources/Source.h"

#include <OGRE/OgreTexture.h>

namespace video_bench
{

/** An opaque picture of one colour with a ramp across it, for measuring the renderer with
    layers of a clip's size. As the image kind, the uri's file name is the colour "rrggbb" in
    hexadecimal ("/pattern/ff0000.png"), and a folder named by a size gives the picture that size
    ("/pattern/1920x1080/ff0000.png"; 640 by 360 without); as the empty kind it is transparent. */
class PatternSource : public video::Source
{
public:
    static constexpr int defaultWidth = 640, defaultHeight = 360;

    explicit PatternSource (bool empty) : isEmpty (empty) {}
    ~PatternSource() override { unload(); }

    std::string getTypeName() const override { return "SourcePattern"; }
    bool load (const std::string&) override;
    bool unload() override;
    bool mustReleaseOnRenderThread() const override { return true; }
    bool handleEvent (const std::string&, double, double, double, double) override { return false; }
    std::string getTextureName() const override { return textureName; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    void setActive (bool) override {}
    bool update (bool) override { return false; }

    /** Registers the empty and the image kinds (false: forgets them). */
    static void registerKinds (bool shouldRegister);

protected:
    bool doOpen (const std::string& uri, bool) override;

private:
    const bool isEmpty;
    unsigned int colour = 0;
    int width = defaultWidth, height = defaultHeight;
    std::string textureName;
    Ogre::TexturePtr texture;
};

} // namespace video_bench
