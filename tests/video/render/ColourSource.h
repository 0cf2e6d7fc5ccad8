#pragma once

#include "video/sources/Source.h"

#include <OGRE/OgreTexture.h>

#include <atomic>

namespace video_test
{

/** A source kind for tests: one colour in a 4 by 4 texture. As the empty kind it starts
    transparent and takes its colour from the "color" event; as the image kind its uri's file name
    is the colour, "rrggbbaa" in hexadecimal ("/pictures/ff0000ff.png" is opaque red). A name
    followed by a size ("/pictures/ff0000ff-64x36.png") is a picture of that many texels whose
    edges show where it is placed: its first and last three columns green and blue, its first and
    last three rows yellow and magenta, the colour inside. */
class ColourSource : public video::Source
{
public:
    explicit ColourSource (bool empty) : isEmpty (empty) { ++alive; }
    ~ColourSource() override;

    std::string getTypeName() const override { return isEmpty ? "SourceEmpty" : "SourceColour"; }
    bool load (const std::string&) override;
    bool unload() override;
    bool mustReleaseOnRenderThread() const override { return true; }
    bool handleEvent (const std::string& name, double r, double g, double b, double a) override;
    std::string getTextureName() const override { return textureName; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    void setActive (bool active) override { activations += active ? 1 : 0; }
    /** Holds the render thread while holdUpdates is set: a pass as slow as a test needs. */
    bool update (bool) override;

    /** Registers the empty and the image kinds, and the program's own shader source for shader
        files (false: forget them all). */
    static void registerKinds (bool shouldRegister);

    static std::atomic<int> alive;
    /** While set, a playing source of these kinds holds the render thread in its update, and
        holding says so. */
    static std::atomic<bool> holdUpdates, holding;
    std::atomic<int> activations { 0 };

protected:
    bool doOpen (const std::string& uri, bool) override;

private:
    void fill();
    juce::uint32 texelAt (int x, int y) const;

    const bool isEmpty;
    juce::uint8 rgba[4] = { 0, 0, 0, 0 };
    int width = 4, height = 4;
    bool edged = false;
    std::string textureName;
    Ogre::TexturePtr texture;
};

} // namespace video_test
