#pragma once

#include "video/media/IsfPass.h"

#include <OGRE/OgreMaterial.h>
#include <OGRE/OgreTexture.h>

#include <functional>
#include <string>
#include <vector>

namespace Ogre
{
class Camera;
class GpuProgramParameters;
class Pass;
class Rectangle2D;
class Viewport;
} // namespace Ogre

namespace video
{

/** The buffers the passes of an ISF file render into, for a shader source. Each buffer has two
    textures: a pass draws into one while the other holds what was drawn before, which the pass
    itself and the later ones sample under the buffer's name; they swap after the pass. A buffer
    that is not persistent starts each frame black: until its pass draws it, it samples as black. Render thread. */
class IsfPassTargets
{
public:
    /** Makes the buffers at the sizes their passes give (over the picture's `width` × `height` and
        the inputs' values), and binds each to a texture unit of `material` and its sampler. */
    IsfPassTargets (const std::vector<IsfPass>& passes, const std::string& baseName, Ogre::Camera& camera, Ogre::Pass& material,
                    Ogre::GpuProgramParameters& params, int width, int height, const std::map<juce::String, double>& variables);
    ~IsfPassTargets();

    /** Draws each pass with a program of its own (`programs`, one a pass, in order) through copies
        of `master` set on `rectangle` in turn, rather than with the master's program for every
        pass. Call once the master has all its texture units and values. No programs, no change. */
    void usePassPrograms (Ogre::Material& master, Ogre::Rectangle2D& rectangle, const std::vector<std::string>& programs);

    /** Draws one frame: every pass in order with its PASSINDEX and RENDERSIZE, into its buffer;
        the last one also into the picture, through `drawPicture`. */
    void render (Ogre::GpuProgramParameters& params, int width, int height, const std::function<void()>& drawPicture);

private:
    struct Buffer
    {
        juce::String name;
        int width = 1, height = 1;
        bool persistent = false;
        Ogre::TexturePtr textures[2];
        Ogre::Viewport* viewports[2] {};
        int front = 0;
        unsigned short unit = 0;
    };

    static void setRenderSize (Ogre::Pass& pass, Ogre::GpuProgramParameters& params, int width, int height);
    /** The material pass that draws pass `index`: the master's, or the pass's own copy. */
    Ogre::Pass& drawingPass (size_t index) const;
    /** The values pass `index` draws with: the master's, copied into the pass's own program when it has one. */
    Ogre::GpuProgramParameters& selectPass (size_t index, Ogre::GpuProgramParameters& masterParams);
    void draw (Buffer& buffer);
    /** Sets what a buffer's unit samples, for the master and every pass's own program. */
    void setUnitTexture (unsigned short unit, const std::string& textureName);

    std::vector<IsfPass> passes;
    std::vector<Buffer> buffers; // one for each pass with a target, in the passes' order
    Ogre::Pass& material;
    Ogre::TexturePtr black;
    Ogre::MaterialPtr masterMaterial;
    Ogre::Rectangle2D* rectangle = nullptr;
    std::vector<Ogre::MaterialPtr> passMaterials; // one a pass when the passes have programs of their own
};

} // namespace video
