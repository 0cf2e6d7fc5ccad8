/*
 * Checks how a plane sends its picture through a chain of FX passes, from the names and sizes of
 * their textures to the pixels drawn. Each test works in one render-thread task: a PlaneStage
 * gives the scene and viewports, small two-band textures serve as inputs, and the plane lives in
 * an inner block so that it is gone before its inputs are removed. applyFx() takes a model and
 * four flags telling whether shader, parameters, clock and audio changed. On a SourcePlane, FX 0
 * uses the plane's own material and FX k runs on pass k - 1; on a MixerPlane, FX k runs on pass k.
 */
#include "../core/CoreFixture.h"
#include "PlaneStage.h"

#include "video/sources/FxModel.h"
#include "video/sources/MixerPlane.h"
#include "video/sources/SourcePlane.h"

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreTextureUnitState.h>

#include <limits>
#include <utility>

namespace video_test
{
namespace source_plane_test
{

using SourcePlaneTest = CoreTest;

/** Draws every target as a frame does: the chains' passes first. */
void drawFrame()
{
    // Ogre updates its targets in order of priority, so one call brings both the pass textures and
    // the stage's target up to date; true also swaps the buffers.
    Ogre::Root::getSingleton().getRenderSystem()->_updateAllRenderTargets (true);
}

// Builds a model with the uri in its first place. Callers keep the result in a named variable,
// because applyFx() takes its address.
video::FxModel activeModel (const std::string& uri, bool active = true)
{
    video::FxModel model;
    model.setUri (0, uri);
    model.setActive (active);
    return model;
}

// Follows one plane through growing inputs. The size belongs to the whole chain, while a texture
// exists only for a pass that is active.
TEST_F (SourcePlaneTest, PassesAreNamedAfterThePlaneAndShareTheLargestInputSize)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        PlaneStage stage;
        auto small = makeTwoBandTexture ("small input", 8, 8, 0xffffffff, 0xffffffff);
        auto wide = makeTwoBandTexture ("wide input", 256, 144, 0xffffffff, 0xffffffff);
        auto tall = makeTwoBandTexture ("tall input", 128, 216, 0xffffffff, 0xffffffff);
        auto large = makeTwoBandTexture ("large input", 400, 240, 0xffffffff, 0xffffffff);
        {
            // Before any input the passes exist with their materials but have neither a size nor a
            // target.
            video::SourcePlane plane ("chained", stage.scene, stage.shown, stage.full, nullptr);
            auto& materials = Ogre::MaterialManager::getSingleton();
            for (int i = 0; i < video::SourcePlane::numPasses; ++i)
            {
                const auto* pass = plane.getChainPass (i);
                ASSERT_NE (nullptr, pass);
                // Pass 0 is named fx2 and pass 23 is fx25: the number in the name is the index
                // plus two.
                EXPECT_EQ ("chained/fx" + std::to_string (i + 2), pass->getName());
                EXPECT_TRUE (materials.resourceExists (pass->getName(), "General"));
                EXPECT_EQ (nullptr, pass->getTarget()) << "no size yet";
                EXPECT_FALSE (plane.isPassActive (i));
            }
            // One below the first index and one past the last both give null.
            EXPECT_EQ (nullptr, plane.getChainPass (-1));
            EXPECT_EQ (nullptr, plane.getChainPass (24));
            plane.resizeFxTextures (0, 50);
            EXPECT_EQ (nullptr, plane.getChainPass (0)->getTarget()) << "a zero side makes nothing";

            plane.setInputTexture ("small input", 0, 1);
            // The input is 8 × 8, yet the chain gets 192 × 108: the viewport sets the lower limit.
            EXPECT_EQ (192, plane.getChainPass (23)->getWidth()) << "never coarser than the viewport shows";
            EXPECT_EQ (108, plane.getChainPass (23)->getHeight());
            plane.setInputTexture ("wide input", 0, 1);
            EXPECT_EQ (256, plane.getChainPass (23)->getWidth());
            EXPECT_EQ (144, plane.getChainPass (23)->getHeight());
            // Pass 3 is switched on so that it has a target, which the steps below can follow.
            plane.setPassActive (3, true);
            plane.setInputTexture ("tall input", 1, 1);
            // Width and height are taken separately: 256 from the wide input in place 0 and 216
            // from the tall one in place 1, a size that neither input has.
            EXPECT_EQ (256, plane.getChainPass (0)->getWidth()) << "the largest width and the largest height";
            EXPECT_EQ (216, plane.getChainPass (0)->getHeight());
            // The address of the target is kept to tell an untouched texture from one made again.
            // An input of 256 × 144 in place 2 raises neither side, so it must be the same.
            const auto* before = plane.getChainPass (3)->getTarget();
            plane.setInputTexture ("wide input", 2, 1); // no larger: the textures stay
            EXPECT_EQ (before, plane.getChainPass (3)->getTarget());
            plane.setInputTexture ("large input", 0, 1);
            // All 24 passes report the new size, though pass 3 is the only one with a texture at
            // this point.
            for (int i = 0; i < video::SourcePlane::numPasses; ++i)
            {
                EXPECT_EQ (400, plane.getChainPass (i)->getWidth());
                EXPECT_EQ (240, plane.getChainPass (i)->getHeight());
                EXPECT_EQ (i == 3, plane.isPassActive (i)) << "pass " << i << " keeps its state through the resize";
            }
            EXPECT_EQ ("chained/fx5", plane.getChainPass (3)->getPass()->getTextureUnitState (0)->getTextureName())
                << "a pass reads its own texture";

            // Only an active pass holds a picture: 24 of them at the largest input's size would
            // hold most of the renderer's memory while nothing plays.
            auto& textures = Ogre::TextureManager::getSingleton();
            EXPECT_EQ (nullptr, plane.getChainPass (1)->getTarget());
            EXPECT_FALSE (textures.resourceExists ("chained/fx3", "General"));
            // Switching a pass on makes its texture at the size the chain already has, without
            // waiting for another input.
            plane.setPassActive (1, true);
            ASSERT_NE (nullptr, plane.getChainPass (1)->getTarget());
            EXPECT_EQ (400u, plane.getChainPass (1)->getTarget()->getWidth()) << "made at the chain's size";
            EXPECT_EQ (240u, plane.getChainPass (1)->getTarget()->getHeight());
            EXPECT_EQ ("chained/fx3", plane.getChainPass (1)->getPass()->getTextureUnitState (0)->getTextureName());
            // Switching it off takes back both the texture and the texture unit that referred to
            // it; a unit left behind would keep the texture in use.
            plane.setPassActive (1, false);
            EXPECT_EQ (nullptr, plane.getChainPass (1)->getTarget());
            EXPECT_FALSE (textures.resourceExists ("chained/fx3", "General")) << "given up once off";
            EXPECT_EQ (0, plane.getChainPass (1)->getPass()->getNumTextureUnitStates()) << "nothing holds it";
            EXPECT_EQ (400, plane.getChainPass (1)->getWidth()) << "the chain keeps its size";
        }
        // Destroying the plane removes its materials by name, so another plane may use the same
        // name later.
        EXPECT_FALSE (Ogre::MaterialManager::getSingleton().resourceExists ("chained/fx2", "General"));
        EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists ("chained/fx25", "General"));
        // Removed only after the plane, which was using them as inputs.
        for (auto* texture : { &small, &wide, &tall, &large })
            Ogre::TextureManager::getSingleton().remove (*texture);
    });
}

// Walks through index 1, indices outside the chain, index 0, unknown FX and a model switched off,
// all on one plane, so each step also shows that the earlier ones were left alone.
TEST_F (SourcePlaneTest, FxIndicesReachTheirPassesAndAnInactiveModelGivesTheQuadBack)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        PlaneStage stage;
        auto input = makeTwoBandTexture ("indexed input", 8, 8, 0xffffffff, 0xffffffff);
        {
            video::SourcePlane plane ("indexed", stage.scene, stage.shown, stage.full, nullptr);
            plane.setInputTexture ("indexed input", 0, 1);
            // The part after the question mark sets the addressing mode of the pass's texture unit
            // as well as a value of the FX.
            auto volume = activeModel ("zentrova_fx_volume/?textureAddressingMode=Wrap&intensity=0.25");
            plane.applyFx (1, &volume, true, true, true, true);
            // FX 1 lands on pass 0. The pointer is kept, and the later checks read the same pass
            // through it.
            const auto* pass = plane.getChainPass (0);
            EXPECT_EQ ("zentrova_fx_volume", pass->getPass()->getFragmentProgramName());
            EXPECT_TRUE (plane.isPassActive (0));
            EXPECT_EQ (Ogre::TAM_WRAP, pass->getPass()->getTextureUnitState (0)->getTextureAddressingMode().u);
            EXPECT_EQ ("indexed", plane.getQuadMaterialName()) << "the pass draws the plane's own material";

            auto flash = activeModel ("zentrova_fx_flash/");
            // Neither 12 nor -1 is an index that the plane accepts: no FX is recorded for 12, and
            // passes 1 to 23 stay off.
            plane.applyFx (12, &flash, true, true, true, true);
            plane.applyFx (-1, &flash, true, true, true, true);
            EXPECT_EQ (nullptr, plane.getChainFx (12));
            for (int i = 1; i < video::SourcePlane::numPasses; ++i)
                EXPECT_FALSE (plane.isPassActive (i)) << i;
            // FX 0 changes the plane's own program and leaves the volume FX on pass 0 as it was.
            plane.applyFx (0, &flash, true, true, true, true);
            EXPECT_EQ ("zentrova_fx_flash", plane.getPass()->getFragmentProgramName()) << "index 0: the plane's own material";
            EXPECT_EQ ("zentrova_fx_volume", pass->getPass()->getFragmentProgramName());

            video::FxModel broken; // held by the plane from here on, as the FX box's models are
            broken.setActive (true);
            // A name without a program, a path to no file and an empty uri end alike: pass 1 falls
            // back to the program that passes the picture through.
            for (const char* unknown : { "no_such_fx/?intensity=1", "/home/someone/fx.glsl?clock=true", "" })
            {
                broken.setUri (0, unknown);
                plane.applyFx (2, &broken, true, true, true, true); // no exception: the picture as it is
                EXPECT_EQ ("zentrova_fx_identity", plane.getChainPass (1)->getPass()->getFragmentProgramName()) << unknown;
            }
            // An inactive model has to be handed over again to take effect. The pass then goes off
            // and back to the identity program, and the quad keeps the plane's material.
            volume.setActive (false);
            plane.applyFx (1, &volume, true, true, true, true);
            EXPECT_FALSE (plane.isPassActive (0));
            EXPECT_EQ ("zentrova_fx_identity", pass->getPass()->getFragmentProgramName());
            EXPECT_EQ ("indexed", plane.getQuadMaterialName());
        }
        Ogre::TextureManager::getSingleton().remove (input);
    });
}

/** What a mixer with FX 0 and FX 1 in the given states shows, the top band's and the bottom band's red. */
struct ChainCase
{
    bool fx0, fx1;
    int top, bottom;
};

// Checks by pixels that the second FX works on the result of the first and not on the input.
TEST_F (SourcePlaneTest, AMixersChainDrawsEachActiveFxOverThePictureOfTheOneBefore)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        PlaneStage stage;
        // The two bands differ, so a picture turned upside down by a pass would show.
        auto input = makeTwoBandTexture ("banded input", 8, 8, 0xffffffff, 0x000000ff); // white above, black below
        {
            video::MixerPlane plane ("chain mixer", stage.scene, stage.shown, nullptr, nullptr, false);
            plane.setStretched (true);
            plane.setInputTexture ("banded input", 0, 0);
            auto& target = *stage.target->getBuffer()->getRenderTarget();
            target.removeViewport (1); // the second viewport would clear over the first
            // Two separate models of the same FX, so each can be switched without touching the
            // other.
            auto halve = activeModel ("zentrova_fx_volume/"), halveAgain = activeModel ("zentrova_fx_volume/");
            halve.setX (0.5); // X is the FX's "intensity"
            halveAgain.setX (0.5);
            // Halving white gives 255 × 0.5 = 127.5, about 128, and halving again about 64; black
            // stays 0. With FX 1 alone, the input itself is halved. The last row repeats the first
            // to show that nothing of the FX stays behind.
            const ChainCase cases[] = {
                { false, false, 255, 0 }, { true, false, 128, 0 }, { false, true, 128, 0 },
                { true, true, 64, 0 },    { false, false, 255, 0 },
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE (std::string ("FX 0 ") + (c.fx0 ? "on" : "off") + ", FX 1 " + (c.fx1 ? "on" : "off"));
                halve.setActive (c.fx0);
                halveAgain.setActive (c.fx1);
                // Both models are handed over in every row, as a change of the active state
                // reaches the plane only through applyFx().
                plane.applyFx (0, &halve, true, true, true, true);
                plane.applyFx (1, &halveAgain, true, true, true, true);
                EXPECT_EQ (c.fx0, plane.isPassActive (0));
                EXPECT_EQ (c.fx1, plane.isPassActive (1));
                drawFrame();
                // A quarter and three quarters of the height lie in the middle of the two bands;
                // index 0 of a pixel is its red.
                const int width = (int) target.getWidth(), height = (int) target.getHeight();
                // Upright however many passes the picture went through.
                EXPECT_NEAR (c.top, pixelOf (target, width / 2, height / 4)[0], 2);
                EXPECT_NEAR (c.bottom, pixelOf (target, width / 2, height * 3 / 4)[0], 2);
            }
        }
        Ogre::TextureManager::getSingleton().remove (input);
    });
}

/** One value sent to the picture control, the variant it leaves the pass on and the red it shows
    left and right of the middle (-1: not looked at). */
struct PictureControlStep
{
    // Null sends nothing, which leaves the FX with its default values.
    const char* parameter;
    float value;
    // Appended to the name of the picture control's program to give the name expected on the pass.
    const char* variant;
    int left, right;
};

/** The picture control runs as the lean variant its values need, and a value sent before a switch
    reaches the variant switched to: the pictures are those of the full program all along. */
TEST_F (SourcePlaneTest, ThePictureControlRunsAsTheVariantItsValuesNeedKeepingEveryValue)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        PlaneStage stage;
        // Red is 0xc0 = 192 in both bands, so only the position from left to right can make a
        // difference.
        auto input = makeTwoBandTexture ("controlled input", 8, 8, 0xc08040ff, 0xc08040ff);
        {
            video::MixerPlane plane ("controlled mixer", stage.scene, stage.shown, nullptr, nullptr, false);
            plane.setStretched (true);
            plane.setInputTexture ("controlled input", 0, 0);
            auto& target = *stage.target->getBuffer()->getRenderTarget();
            target.removeViewport (1);
            auto control = activeModel ("zentrova_fx_picturecontrol");
            plane.applyFx (1, &control, true, true, true, true);
            const float nan = std::numeric_limits<float>::quiet_NaN();
            // The steps build on each other, since each value stays until it is sent again.
            // Brightness 0.5 turns 192 into 96, and that must survive the switch made for the
            // perspective value; contrast 0 leaves the middle grey of 128. A value back at its
            // default releases its group, so the lean variant returns.
            const PictureControlStep steps[] = {
                { nullptr, 0.0f, "_colours0_perspective0", 192, 192 },
                { "brightnessM", 0.5f, "_colours1_perspective0", 96, 96 },
                { "perspectiveX1", 0.5f, "", 96, -1 }, // the brightness reaches the full program
                { "perspectiveX2", 0.5f, "", 96, 0 },  // squeezed into the left half
                { "brightnessM", 1.0f, "_colours0_perspective1", 192, 0 },
                { "perspectiveX1", 1.0f, "_colours0_perspective1", 192, -1 },
                { "perspectiveX2", 1.0f, "_colours0_perspective0", 192, 192 },
                { "hueM", nan, "_colours1_perspective0", -1, -1 }, // the full colours make of it what they make
                { "hueM", 0.0f, "_colours0_perspective0", 192, 192 },
                { "contrastM", 0.0f, "_colours1_perspective0", 128, 128 }, // all grey
                { "contrastM", 1.0f, "_colours0_perspective0", 192, 192 },
            };
            for (const auto& step : steps)
            {
                SCOPED_TRACE (std::string (step.parameter != nullptr ? step.parameter : "defaults") + " " + std::to_string (step.value));
                if (step.parameter != nullptr)
                {
                    control.setNamedParameter (step.parameter, step.value);
                    // Only the parameters are marked as changed. The plane still has to change the
                    // program when the new value calls for another variant, and carry the values
                    // over to it.
                    plane.applyFx (1, &control, false, true, false, false);
                }
                EXPECT_EQ (std::string ("zentrova_fx_picturecontrol") + step.variant,
                           plane.getChainPass (1)->getPass()->getFragmentProgramName());
                drawFrame();
                const int width = (int) target.getWidth(), height = (int) target.getHeight();
                // Samples at a quarter and at seven eighths of the width, inside the left and the
                // right half. A negative red skips the point, where the step makes no statement.
                for (const auto& [x, red] : { std::pair (width / 4, step.left), std::pair (width * 7 / 8, step.right) })
                    if (red >= 0)
                        EXPECT_NEAR (red, pixelOf (target, x, height / 2)[0], 2) << "at x " << x;
            }
        }
        Ogre::TextureManager::getSingleton().remove (input);
    });
}

/** The FX box hands its models over one at a time, and every 40 ms all of them with no change:
    a model's change waiting for its turn must survive another model's hand-over. */
TEST_F (SourcePlaneTest, AMixersFxKeepsItsChangeThroughAnotherFxsHandOver)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        PlaneStage stage;
        auto input = makeTwoBandTexture ("kept input", 8, 8, 0xffffffff, 0xffffffff);
        {
            video::MixerPlane plane ("kept mixer", stage.scene, stage.shown, nullptr, nullptr, false);
            plane.setStretched (true);
            plane.setInputTexture ("kept input", 0, 0);
            auto& target = *stage.target->getBuffer()->getRenderTarget();
            target.removeViewport (1);
            auto first = activeModel ("zentrova_fx_volume/"), second = activeModel ("zentrova_fx_volume/");
            first.setX (0.5);
            second.setX (0.5);
            plane.applyFx (0, &first, true, true, true, true);
            plane.applyFx (2, &second, true, true, true, true);
            drawFrame();
            // Two halvings: 255 × 0.5 × 0.5 is about 64.
            EXPECT_NEAR (64, pixelOf (target, 96, 54)[0], 2);

            // The change is made before the other model's hand-over, so it is pending while that
            // call runs.
            second.setX (0.0);
            plane.applyFx (0, &first, false, false, false, false); // the timer's hand-over of model 0
            // The flags come from the model itself and not from constants. Had the call for model
            // 0 cleared them, they would be false here and the picture would stay at 64.
            plane.applyFx (2, &second, second.isShaderChanged(), second.isParametersChanged(), second.isClockChanged(),
                           second.isAudioChanged());
            drawFrame();
            // A factor of 0 in the second FX makes the picture black, whatever the first one does.
            EXPECT_NEAR (0, pixelOf (target, 96, 54)[0], 2);
        }
        Ogre::TextureManager::getSingleton().remove (input);
    });
}

/** A user's FX file that shows its picture's red and its own image's green. */
const char* const redOfPictureGreenOfImage = "#version 120\nuniform sampler2D textureA;\nuniform sampler2D textureE;\n"
                                             "void main() { vec2 at = gl_TexCoord[0].xy;\n"
                                             "  gl_FragColor = vec4 (texture2D (textureA, at).r, texture2D (textureE, at).g, 0.0, 1.0); }\n";

/** What the mixer shows with its FX 1 on the user's file and the uri's parameters. */
struct ImageCase
{
    // Added to the file's path after the question mark, with spaces written as %20.
    const char* parameters;
    int topGreen, bottomGreen; // the picture's red is 255 above and 0 below in every case
};

// The picture shows as red and the image as green, so one pixel tells which of the two textures
// reached the shader.
TEST_F (SourcePlaneTest, AChainedFxReadsTheImageItsUriNamesAndKeepsItThroughAResize)
{
    const auto file = folder.getChildFile ("Tinted.glsl");
    // The FX file is on disk before the core starts and before any uri names it.
    ASSERT_TRUE (file.replaceWithText (redOfPictureGreenOfImage));
    startAndWaitUntilReady();
    onRenderThread ([&] {
        PlaneStage stage;
        auto input = makeTwoBandTexture ("imaged input", 8, 8, 0xffffffff, 0x000000ff);    // white above, black below
        // The image's green is 0xff = 255 above and 0x80 = 128 below, so it also shows whether the
        // image is upright.
        auto image = makeTwoBandTexture ("fx image", 8, 8, 0x00ff00ff, 0x008000ff);        // green above, darker below
        auto larger = makeTwoBandTexture ("larger input", 400, 240, 0xffffffff, 0x000000ff);
        auto& textures = Ogre::TextureManager::getSingleton();
        {
            video::MixerPlane plane ("imaged mixer", stage.scene, stage.shown, nullptr, nullptr, false);
            plane.setStretched (true);
            plane.setInputTexture ("imaged input", 0, 0);
            auto& target = *stage.target->getBuffer()->getRenderTarget();
            target.removeViewport (1);
            const auto path = file.getFullPathName().toStdString();
            // The rows share one model, so an image set by one row must be gone in the next if
            // that names none. The last row brings the image back after several rows without it.
            const ImageCase cases[] = {
                { "texture=fx%20image", 255, 128 },
                { "texture=fx%20image&textureAddressingMode=Wrap", 255, 128 },
                { "", 0, 0 },                                          // no image: its unit is gone
                { "texture=fx%20image&texture=no%20such%20image", 0, 0 }, // the last one counts: none
                { "texture=../../etc/passwd", 0, 0 },
                { "texture=fx%20image&texture=", 0, 0 },
                { "texture=fx%20image", 255, 128 },
            };
            auto tinted = activeModel (path + "?");
            for (const auto& c : cases)
            {
                SCOPED_TRACE (c.parameters);
                // Setting the uri again replaces the parameters as a whole; the model is then
                // marked active and handed over with all four flags.
                tinted.setUri (0, path + "?" + c.parameters);
                tinted.setActive (true);
                plane.applyFx (1, &tinted, true, true, true, true);
                const auto* pass = plane.getChainPass (1)->getPass(); // a mixer's FX k runs on its pass k
                // With an image the pass has five units: the picture on the first as textureA and
                // the image on the fifth as textureE. Without one, the picture's unit is all that
                // remains.
                EXPECT_EQ (c.topGreen != 0 ? 5 : 1, (int) pass->getNumTextureUnitStates());
                drawFrame();
                const int width = (int) target.getWidth(), height = (int) target.getHeight();
                const auto top = pixelOf (target, width / 2, height / 4), bottom = pixelOf (target, width / 2, height * 3 / 4);
                // Red follows the picture in every row, so a missing image must not disturb the
                // picture itself.
                EXPECT_NEAR (255, top[0], 2);
                EXPECT_NEAR (c.topGreen, top[1], 2);
                EXPECT_NEAR (0, bottom[0], 2);
                EXPECT_NEAR (c.bottomGreen, bottom[1], 2);
            }
            // Looking up a name that has no texture must not leave an entry under that name in the
            // texture manager.
            EXPECT_FALSE (textures.resourceExists ("no such image", "General")) << "no resource is made for a name of nothing";
            EXPECT_FALSE (textures.resourceExists ("../../etc/passwd", "General"));

            // 400 × 240 is above the chain's size so far, so the active pass gets a new texture.
            // Its unit for the image has to be there again afterwards, without another applyFx().
            plane.setInputTexture ("larger input", 0, 0); // the passes are made again at the new size
            ASSERT_EQ (400, plane.getChainPass (0)->getWidth());
            drawFrame();
            const int width = (int) target.getWidth(), height = (int) target.getHeight();
            EXPECT_NEAR (255, pixelOf (target, width / 2, height / 4)[1], 2) << "the image stays through a resize";
            EXPECT_NEAR (128, pixelOf (target, width / 2, height * 3 / 4)[1], 2);
        }
        // The image goes last as well, since the plane's pass refers to it until the plane is
        // destroyed.
        for (auto* texture : { &input, &image, &larger })
            textures.remove (*texture);
    });
}

TEST_F (SourcePlaneTest, AUsersIsfFilterReadsItsPictureInputsAndTheStandardValues)
{
    // Half the picture's red; the picture's width over 1024 as green; a second picture input, which
    // nothing feeds, and a render size the renderer failed to give would show as blue.
    const auto file = folder.getChildFile ("Halved.fs");
    // The JSON in the leading comment declares the inputs of the filter; gain gets its default of
    // 0.5 there, and the uri below sets no other value.
    ASSERT_TRUE (file.replaceWithText (R"(/*{ "INPUTS": [ { "NAME": "inputImage", "TYPE": "image" },
        { "NAME": "gain", "TYPE": "float", "DEFAULT": 0.5 }, { "NAME": "other", "TYPE": "image" } ] }*/
        void main() {
            gl_FragColor = vec4(IMG_THIS_PIXEL(inputImage).r * gain, IMG_SIZE(inputImage).x / 1024.0,
                                IMG_NORM_PIXEL(other, vec2(0.5)).r + (RENDERSIZE.x > 1.0 ? 0.0 : 1.0), 1.0);
        })"));
    startAndWaitUntilReady();
    onRenderThread ([&] {
        PlaneStage stage;
        auto input = makeTwoBandTexture ("filtered input", 8, 8, 0xffffffff, 0x000000ff); // white above, black below
        {
            video::MixerPlane plane ("filtering mixer", stage.scene, stage.shown, nullptr, nullptr, false);
            plane.setStretched (true);
            plane.setInputTexture ("filtered input", 0, 0);
            auto& target = *stage.target->getBuffer()->getRenderTarget();
            target.removeViewport (1);
            // The question mark with nothing after it names no parameters, so the default values
            // apply.
            auto filter = activeModel (file.getFullPathName().toStdString() + "?");
            plane.applyFx (1, &filter, true, true, true, true);
            drawFrame();
            const int width = (int) target.getWidth(), height = (int) target.getHeight();
            const auto top = pixelOf (target, width / 2, height / 4), bottom = pixelOf (target, width / 2, height * 3 / 4);
            // With a width of 0 the expected green would be 0 as well, and a filter that got no
            // size at all would pass.
            ASSERT_GT (plane.getChainPass (1)->getWidth(), 0);
            // The shader writes width / 1024 as a colour from 0 to 1, which is stored as 0 to 255:
            // a width of 192 gives about 47.8. It does not depend on the position, so both bands
            // must show it.
            const auto sizeGreen = plane.getChainPass (1)->getWidth() * 255.0 / 1024.0;
            // White times the default gain: 255 × 0.5 is about 128.
            EXPECT_NEAR (128, top[0], 2);
            EXPECT_NEAR (sizeGreen, top[1], 2);
            EXPECT_NEAR (0, top[2], 2);
            EXPECT_NEAR (0, bottom[0], 2);
            EXPECT_NEAR (sizeGreen, bottom[1], 2);
        }
        Ogre::TextureManager::getSingleton().remove (input);
    });
}

} // namespace source_plane_test
} // namespace video_test
