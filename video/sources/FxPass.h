#pragma once

#include "video/media/ShaderDescription.h"

#include <OGRE/OgreMaterial.h>
#include <OGRE/OgreTexture.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Ogre
{
class Camera;
class Pass;
class RenderTarget;
class RenderTargetListener;
} // namespace Ogre

namespace video
{

/** One link of a plane's FX chain: a render texture the plane's quad is drawn into, and a
    material whose fragment program (an FX shader) reads that texture. The material exists from
    construction; the texture only while the pass is active and the chain has a size. Only an
    active pass is drawn, and an idle one holds no picture: a plane has 24 passes, each the size
    of its largest input, which at rest would hold most of the renderer's memory. The FX may be a user's shader file, compiled as a program of the pass's
    own and compiled again when a file that asks for it ("#pragma autoreload;") changes. Render
    thread only, but for the file watcher's note of a change (render side: this header brings in
    Ogre's). */
class FxPass : private ShaderDescription::Listener
{
public:
    /** The material and, later, the texture are both called name. */
    explicit FxPass (const std::string& name);
    ~FxPass() override;

    const std::string& getName() const noexcept { return name; }
    Ogre::Pass* getPass() const noexcept { return pass; }
    /** Null while the pass is inactive or the chain has no size. */
    Ogre::RenderTarget* getTarget() const noexcept { return target; }
    bool isActive() const;
    /** The chain's size, which an active pass's texture has; 0 before the first resize. */
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    /** The chain's size, its textures drawn by the camera and listened to by the listener: an
        active pass's texture is made anew at that size; nothing when the size is already that one. */
    void resize (int width, int height, Ogre::Camera& camera, Ogre::RenderTargetListener& listener);
    /** An active pass gets its texture at the chain's size, an inactive one gives it up. Before
        the first resize, nothing. */
    void setActive (bool active, Ogre::RenderTargetListener& listener);
    /** Whether the FX shown reads every pixel of the pass's picture at that pixel's own place. */
    bool keepsPlaces() const;
    /** Whether the FX shown draws the pass's picture as it is, every texel at its own place. */
    bool showsPictureAsItIs() const;
    /** The pass's picture; null while the pass holds none. */
    const Ogre::TexturePtr& getTexture() const noexcept { return texture; }
    /** The FX reads the pass's picture at its nearest texel, or filtered between texels (as it
        starts). */
    void readNearestTexel (bool nearest);
    void destroyTexture (Ogre::RenderTargetListener& listener);
    /** Ogre draws the chains' textures in the order they were made: one made later than the
        pass's is drawn before it from now on. */
    void drawAfterTexturesMadeBefore();

    /** True when the program changed (or force): the old program's automatic constants are
        cleared, the parameters kept, and "fxStartTime" sent. The picture-control FX runs as the
        variant its values need (see picture_control_variant). */
    bool setShader (const std::string& programName, bool force);
    /** Dropped when the program does not declare it. A value that needs another variant of the
        program switches to it. */
    void setParameter (const std::string& parameterName, float value);
    /** 0 wrap, 1 mirror, 2 clamp, 3 border, for every texture unit; other modes change nothing. */
    void setAddressing (int mode);
    /** The FX's own image, named by its uri (a texture or a picture of the program; empty: none).
        The FX reads it as "textureE", the unit after the four inputs a plane's own FX has, so one
        shader finds its image wherever in the chain it runs. A name that is neither is logged and
        nothing is bound: no resource is made for it. */
    void setFxImage (const std::string& imageName);
    const std::string& getFxImage() const noexcept { return fxImage; }

    /** The user's shader file an FX uri names: an absolute path before the "?", as the user FX list
        gives it, of a ".glsl" or ".fs" file that exists. None for a built-in FX's uri, or a path that
        is no valid UTF-8. */
    static std::optional<juce::File> userShaderFileOf (const std::string& fxUri);

    /** A user's shader file as the FX; the file is compiled only when it is not the one the pass
        holds already. A file that does not compile leaves the picture unchanged (the identity FX),
        the compiler's report in the render log. */
    void setUserShader (const juce::File& file);
    /** Why the user's file is not drawn (the compiler's or the trial's words); empty without a
        file, while it waits for its trial, and once it compiled. */
    juce::String getUserShaderFailure() const;
    /** Drops the user's shader file, its program and its watch; the pass must show another FX. */
    void forgetUserShader();
    /** When the user's file changed on disk since the last call, or its trial ended: compiles it
        again and, while it is the FX chosen (no other program was set since), shows the new program
        once it compiles; true then. */
    bool reloadChangedUserShader();

private:
    /** setShader without taking the user's file off the FX chosen. */
    bool showProgram (const std::string& programName, bool force);
    void sendParameter (const std::string& parameterName, float value);
    /** Shows the variant of the asked program that the values sent need, all of them given to
        it; false when it shows that one already. */
    bool showVariant();
    void createTexture (Ogre::RenderTargetListener& listener);
    void bindTextures();
    void bindFxImageSampler();
    /** For a user's ISF file: its inputs' values, its picture on the pass's picture unit with
        that picture's size, and the standard values. */
    void writeIsfValues();
    void compileUserShader (const juce::File& file);
    bool showsUserShader() const;
    /** The file watcher's thread: only noted. */
    void shaderDescriptionChanged (ShaderDescription*) override { userShaderChanged.store (true); }

    const std::string name;
    std::string askedProgram;
    std::map<std::string, float> sentValues; // for a variant of the program, which starts from its defaults
    Ogre::MaterialPtr material;
    Ogre::Pass* pass = nullptr;
    Ogre::TexturePtr texture;
    Ogre::RenderTarget* target = nullptr;
    int width = 0, height = 0;
    Ogre::Camera* camera = nullptr; // given with the size
    int addressing = 3;             // of every unit, kept for the units a new texture brings
    std::string fxImage;
    /** What a user's shader file is compiled as: the pass's name followed by "/user". */
    const std::string userProgramName;
    std::unique_ptr<ShaderDescription> userShader;
    /** The user's file is the FX, though a file that failed shows the identity FX meanwhile. */
    bool userShaderChosen = false;
    std::atomic<bool> userShaderChanged { false };
};

} // namespace video
