#pragma once

#include "video/sources/FxPass.h"

#include <OGRE/OgreRenderTargetListener.h>

#include <memory>
#include <string>
#include <utility>

namespace Ogre
{
class Camera;
class Rectangle2D;
class SceneManager;
} // namespace Ogre

namespace video
{

/** One pad slot's picture drawn through a user's FX file before the mixer shows it: the mixer
    binds this texture in the place of the slot's source texture, so the FX changes that pad's
    picture and no other. The picture is drawn into the FX pass's texture at the picture's own size,
    then through the pass's FX shader into this texture; two draws into textures leave it the way
    up the source's was, so the mixer keeps the source's texture scale.

    Both draws are made by render(), after the slot's source drew its frame and before the mixer
    reads it: they are not among the targets Ogre draws by itself. A file that does not compile
    (or waits for its trial) draws the picture unchanged. Render thread only, but for the file
    watcher's note of a change, which the pass keeps (render side: this header brings in Ogre's). */
class SlotFx final : private Ogre::RenderTargetListener
{
public:
    /** The scene, materials and textures are named after name, which must be unique. */
    explicit SlotFx (const std::string& name);
    ~SlotFx() override;

    /** The user's FX file; compiled only when it is another file than the one held. */
    void setFile (const juce::File& file);
    juce::File getFile() const { return file; }
    /** Why the file is not drawn (the compiler's or the trial's words); empty while it is. */
    juce::String getFailure() const { return pass.getUserShaderFailure(); }

    /** The texture the FX reads (the slot source's); an unknown name draws nothing. */
    void setPicture (const std::string& textureName, int filtering);
    /** The texture the mixer shows in the slot's place; empty until a picture of some size came. */
    std::string getTextureName() const;
    /** Whether this texture was made anew since the last call: whoever shows it binds it again. */
    bool takeTextureChanged() { return std::exchange (textureChanged, false); }

    /** When the file changed on disk or its trial ended: compiles it again; true then (its
        failure, or none, is to be told again). */
    bool reloadChangedFile();
    /** Draws this frame's picture through the FX. */
    void render();

private:
    /** Both textures at the picture's size; nothing while it keeps its size. */
    void fitToPicture (const Ogre::Texture& picture);
    void makeOutput (int width, int height);
    void destroyOutput();

    const std::string name;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<Ogre::Rectangle2D> quad;
    Ogre::MaterialPtr pictureMaterial;
    Ogre::MaterialPtr fxMaterial;
    Ogre::TexturePtr output;
    std::string pictureName;
    juce::File file;
    bool textureChanged = false;
    FxPass pass;
};

} // namespace video
