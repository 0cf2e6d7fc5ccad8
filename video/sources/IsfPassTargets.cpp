/*
 * Renders the passes of an ISF file into double-sided buffers and then the last pass into the
 * picture. The constructor gives each named target two textures, one texture unit and its
 * uniforms; usePassPrograms may then clone the finished master material once per pass. Each frame,
 * render selects a pass, sets its values and draws it at once, since passes that share one program
 * also share its parameters. After each draw the buffer's unit is pointed at the new side in the
 * master and in every clone, which is how later passes come to see it.
 */
#include "video/sources/IsfPassTargets.h"

#include "video/core/VideoTextureManager.h"
#include "video/media/ShaderDescription.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreViewport.h>

namespace video
{

IsfPassTargets::IsfPassTargets (const std::vector<IsfPass>& passList, const std::string& baseName, Ogre::Camera& camera, Ogre::Pass& pass,
                                Ogre::GpuProgramParameters& params, int width, int height, const std::map<juce::String, double>& variables)
    : passes (passList), material (pass)
{
    // What a buffer that is not persistent shows until its pass draws it in the frame: cheaper
    // than clearing the buffer itself every frame.
    const std::uint32_t transparentBlack = 0;
    black = Ogre::TextureManager::getSingleton().createManual (baseName + "_unset", "General", Ogre::TEX_TYPE_2D, 1, 1, 0, Ogre::PF_A8R8G8B8,
                                                               Ogre::TU_STATIC_WRITE_ONLY);
    black->getBuffer()->blitFromMemory (Ogre::PixelBox (1, 1, 1, Ogre::PF_A8R8G8B8, const_cast<std::uint32_t*> (&transparentBlack)));
    // The picture's size is written after the inputs' values, so it wins over an input named WIDTH
    // or HEIGHT when the pass sizes are worked out.
    auto names = variables;
    names["WIDTH"] = width;
    names["HEIGHT"] = height;
    for (const auto& each : passes)
    {
        // A pass without a target gets no buffer, so an index into passes is not an index into
        // buffers; render walks the two separately.
        if (each.target.isEmpty())
            continue;
        Buffer buffer;
        buffer.name = each.target;
        buffer.width = IsfPass::pixels (each.width, names, width);
        buffer.height = IsfPass::pixels (each.height, names, height);
        buffer.persistent = each.persistent;
        for (int side = 0; side < 2; ++side)
        {
            const auto textureName = baseName + "_" + each.target.toStdString() + (side == 0 ? "_a" : "_b");
            buffer.textures[side] = Ogre::TextureManager::getSingleton().createManual (
                textureName, "General", Ogre::TEX_TYPE_2D, (Ogre::uint) buffer.width, (Ogre::uint) buffer.height, 0,
                each.floatingPoint ? Ogre::PF_FLOAT32_RGBA : Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
            auto* target = buffer.textures[side]->getBuffer()->getRenderTarget();
            // Only draw() may update the target: an automatic update would draw it outside the
            // order of the passes, with whatever values were set last.
            target->setAutoUpdated (false);
            auto* viewport = target->addViewport (&camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
            viewport->setBackgroundColour (Ogre::ColourValue::ZERO);
            viewport->setClearEveryFrame (true);
            viewport->setOverlaysEnabled (false);
            // Cleared now as well, because the first draw may sample the side that nothing has
            // been drawn into yet.
            viewport->clear (Ogre::FBT_COLOUR, Ogre::ColourValue::ZERO);
            buffer.viewports[side] = viewport;
        }
        material.createTextureUnitState (buffer.textures[0]->getName(), 0)->setTextureAddressingMode (Ogre::TextureUnitState::TAM_CLAMP);
        // The unit just created is the last one. Its index serves as the sampler's value and later
        // finds the same unit in the clones, so units must not be removed or reordered afterwards.
        buffer.unit = (unsigned short) (material.getNumTextureUnitStates() - 1);
        const float size[] = { (float) buffer.width, (float) buffer.height };
        params.setNamedConstant (each.target.toStdString(), (int) buffer.unit);
        params.setNamedConstant (ShaderDescription::pictureSizeUniformName (each.target).toStdString(), size, 1, 2);
        buffers.push_back (std::move (buffer));
    }
}

IsfPassTargets::~IsfPassTargets()
{
    // The rectangle, gone by now, was given the master again at the end of every frame.
    for (auto& passMaterial : passMaterials)
        Ogre::MaterialManager::getSingleton().remove (passMaterial);
    auto& textures = VideoTextureManager::getInstance();
    textures.removeTexture (black->getName());
    for (auto& buffer : buffers)
        for (auto& texture : buffer.textures)
        {
            texture->getBuffer()->getRenderTarget()->removeAllViewports();
            textures.removeTexture (texture->getName());
        }
}

void IsfPassTargets::usePassPrograms (Ogre::Material& master, Ogre::Rectangle2D& drawn, const std::vector<std::string>& programs)
{
    // On a mismatch passMaterials stays empty, which the other methods take to mean that all
    // passes draw with the master's program.
    if (programs.size() != passes.size())
        return;
    masterMaterial = Ogre::MaterialManager::getSingleton().getByName (master.getName(), master.getGroup());
    rectangle = &drawn;
    for (size_t index = 0; index < programs.size(); ++index)
    {
        // The clone takes over the master's texture units in the same order, so a buffer's unit
        // number holds for it too.
        auto copy = master.clone (master.getName() + "_pass" + std::to_string (index));
        auto* pass = copy->getTechnique (0)->getPass (0);
        pass->setFragmentProgram (programs[index], true);
        // A pass's program need not declare every value written to it; without this, Ogre throws
        // on an unknown name.
        pass->getFragmentProgramParameters()->setIgnoreMissingParams (true);
        passMaterials.push_back (copy);
    }
}

Ogre::Pass& IsfPassTargets::drawingPass (size_t index) const
{
    return passMaterials.empty() ? material : *passMaterials[index]->getTechnique (0)->getPass (0);
}

Ogre::GpuProgramParameters& IsfPassTargets::selectPass (size_t index, Ogre::GpuProgramParameters& masterParams)
{
    auto& pass = drawingPass (index);
    auto* params = &masterParams;
    if (! passMaterials.empty())
    {
        rectangle->setMaterial (passMaterials[index]);
        params = pass.getFragmentProgramParameters().get();
        // Runs again for each pass in each frame, as the clone's parameters do not follow later
        // changes to the master's. PASSINDEX must come after it, or the master's value would
        // overwrite it.
        params->copyMatchingNamedConstantsFrom (masterParams);
    }
    params->setNamedConstant ("PASSINDEX", (int) index);
    if (pass.hasVertexProgram())
    {
        // A value both programs declare is fed from the vertex program's values.
        auto& vertexParams = *pass.getVertexProgramParameters();
        vertexParams.copyMatchingNamedConstantsFrom (masterParams);
        vertexParams.setNamedConstant ("PASSINDEX", (int) index);
    }
    return *params;
}

void IsfPassTargets::render (Ogre::GpuProgramParameters& params, int width, int height, const std::function<void()>& drawPicture)
{
    // Done before any pass draws, so that an earlier pass cannot sample what a later one drew in
    // the frame before.
    for (auto& buffer : buffers)
        if (! buffer.persistent)
            setUnitTexture (buffer.unit, black->getName());
    // Moves on only at passes with a target, keeping in step with the order in which the
    // constructor made the buffers.
    auto next = buffers.begin();
    for (size_t index = 0; index < passes.size(); ++index)
    {
        auto& passParams = selectPass (index, params);
        if (passes[index].target.isNotEmpty() && next != buffers.end())
        {
            setRenderSize (drawingPass (index), passParams, next->width, next->height);
            draw (*next++);
        }
        if (index + 1 == passes.size())
        {
            // A last pass with a target is drawn twice: with a 960 × 540 buffer and a 1920 × 1080
            // picture, RENDERSIZE is first (960, 540), then (1920, 1080). The second draw already
            // samples the buffer the first one filled.
            setRenderSize (drawingPass (index), passParams, width, height);
            drawPicture();
        }
    }
    if (! passMaterials.empty())
        rectangle->setMaterial (masterMaterial);
}

void IsfPassTargets::setRenderSize (Ogre::Pass& pass, Ogre::GpuProgramParameters& params, int width, int height)
{
    const float size[] = { (float) width, (float) height };
    // One element of two floats; the default of four floats an element would read past the array.
    params.setNamedConstant ("RENDERSIZE", size, 1, 2);
    if (pass.hasVertexProgram())
        pass.getVertexProgramParameters()->setNamedConstant ("RENDERSIZE", size, 1, 2);
}

// With front 0, the pass draws into texture 1, front becomes 1 and the unit samples texture 1; the
// next frame draws into texture 0. The unit changes only after the update, so the pass never
// samples the texture it is drawing into.
void IsfPassTargets::draw (Buffer& buffer)
{
    // The pass reads what its buffer held (the front) while it draws into the other side.
    const auto back = 1 - buffer.front;
    buffer.textures[back]->getBuffer()->getRenderTarget()->update (false);
    buffer.front = back;
    setUnitTexture (buffer.unit, buffer.textures[back]->getName());
}

void IsfPassTargets::setUnitTexture (unsigned short unit, const std::string& textureName)
{
    material.getTextureUnitState (unit)->setTextureName (textureName);
    // Textures belong to the material and are not carried over by selectPass's copy of the
    // parameters, so each clone must be told.
    for (auto& passMaterial : passMaterials)
        passMaterial->getTechnique (0)->getPass (0)->getTextureUnitState (unit)->setTextureName (textureName);
}

} // namespace video
