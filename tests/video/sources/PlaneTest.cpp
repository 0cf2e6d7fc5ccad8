/*
 * Tests how a plane fits a picture into its viewport, which values it sends to its shader and how
 * an FX changes what it draws. The tests start the core, wait until it is ready and then run their
 * body on the render thread, where the Ogre objects are made, used and destroyed. Expected
 * geometry comes from the stage's 16:9 target and 4:3 picture, and drawing is checked by reading
 * the target back.
 */
#include "../core/CoreFixture.h"
#include "PlaneStage.h"

#include "video/sources/FxBox.h"
#include "video/sources/FxModel.h"
#include "video/sources/Plane.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreTextureManager.h>

namespace video_test
{
namespace plane_test
{

// The mode and stretch flag to set, then the viewport rectangle they should give, in fractions of
// the target.
struct Fitting
{
    int ratioMode;
    bool stretched;
    float left, top, width, height;
};

using PlaneTest = CoreTest;

TEST_F (PlaneTest, TheViewportFitsFillsOrStretchesToTheSource)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        PlaneStage stage;
        // The picture's aspect over the target's is (4/3) / (16/9) = 0.75. Fitting therefore takes
        // 0.75 of the width and leaves (1 - 0.75) / 2 = 0.125 on either side. Filling takes 1 /
        // 0.75 = 4/3 of the height and starts at (1 - 4/3) / 2 = -1/6. Stretching overrides both
        // modes.
        const Fitting fittings[] = {
            { 0, false, 0.125f, 0.0f, 0.75f, 1.0f },          // fit: bars left and right
            { 1, false, 0.0f, -1.0f / 6.0f, 1.0f, 4.0f / 3.0f }, // fill: cropped above and below
            { 0, true, 0.0f, 0.0f, 1.0f, 1.0f },
            { 1, true, 0.0f, 0.0f, 1.0f, 1.0f },
            { 2, false, 0.0f, 0.0f, 1.0f, 1.0f },
        };
        video::Plane plane ("fitting plane", stage.scene, stage.shown, stage.full, nullptr, true);
        plane.setInputTexture ("plane test picture", 0, 1);
        EXPECT_FLOAT_EQ (4.0f / 3.0f, plane.getTextureAspect (0));
        EXPECT_FLOAT_EQ (4.0f / 3.0f, plane.getTextureAspect (-1));
        for (const auto& f : fittings)
        {
            SCOPED_TRACE (juce::String (f.ratioMode) + (f.stretched ? " stretched" : ""));
            plane.setRatioMode (f.ratioMode, -1);
            plane.setStretched (f.stretched);
            // Reset before the update, so that a row does not start from the rectangle the row
            // before it left behind.
            plane.resetViewports();
            plane.updateViewportsForRatio();
            EXPECT_NEAR (f.left, stage.shown->getLeft(), 1.0e-4);
            EXPECT_NEAR (f.top, stage.shown->getTop(), 1.0e-4);
            EXPECT_NEAR (f.width, stage.shown->getWidth(), 1.0e-4);
            EXPECT_NEAR (f.height, stage.shown->getHeight(), 1.0e-4);
            // The second viewport must keep the whole target whatever the mode does to the first.
            EXPECT_EQ (1.0f, stage.full->getWidth());
            EXPECT_EQ (1.0f, stage.full->getHeight());
        }
    });
}

TEST_F (PlaneTest, AspectsWithoutViewportOrSizeAndTextureRatiosByMode)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        PlaneStage stage;
        // With no scene, viewport or texture there is nothing to measure, and the ratios fall back
        // to 1.
        video::Plane unseen ("unseen plane", nullptr, nullptr, nullptr, nullptr, false);
        EXPECT_EQ (1.0f, unseen.getAspectRatio());
        EXPECT_EQ (1.0f, unseen.getTextureAspect (0)) << "no texture";
        EXPECT_EQ (1.0f, unseen.getViewportToSourceRatio (-1));
        EXPECT_FALSE (unseen.isShown());

        // A viewport of no height has no aspect of its own to divide out; 16:9 is expected until
        // an output aspect is set.
        stage.shown->setDimensions (0.0f, 0.0f, 1.0f, 0.0f);
        video::Plane flat ("flat plane", stage.scene, stage.shown, nullptr, nullptr, false);
        EXPECT_FLOAT_EQ (16.0f / 9.0f, flat.getAspectRatio());
        flat.setOutputAspect (2.0f);
        EXPECT_EQ (2.0f, flat.getAspectRatio());

        // 16:9 output, 4:3 picture.
        stage.shown->setDimensions (0.0f, 0.0f, 1.0f, 1.0f);
        video::Plane plane ("ratio plane", stage.scene, stage.shown, nullptr, nullptr, true);
        EXPECT_TRUE (plane.isShown());
        plane.setInputTexture ("plane test picture", 0, 1);
        const float v = 16.0f / 9.0f, t = 4.0f / 3.0f;
        // The ratios are the share of the picture that spans the viewport. Fitting gives X =
        // (16/9) / (4/3) = 4/3, more than the picture, hence the bars; filling gives Y = 0.75, so
        // a quarter of its height is cut.
        plane.setRatioMode (0, 0);
        EXPECT_FLOAT_EQ (v / t, plane.getTextureRatioX (0));
        EXPECT_FLOAT_EQ (1.0f, plane.getTextureRatioY (0));
        plane.setRatioMode (1, 0);
        EXPECT_FLOAT_EQ (1.0f, plane.getTextureRatioX (0));
        EXPECT_FLOAT_EQ (t / v, plane.getTextureRatioY (0));
        plane.setRatioMode (2, 0);
        EXPECT_FLOAT_EQ (1.0f, plane.getTextureRatioX (0));
        plane.hide();
        EXPECT_FALSE (plane.isShown());
        // Hiding twice and showing once must leave the plane shown: hides are not counted.
        plane.hide();
        plane.show();
        EXPECT_TRUE (plane.isShown());
    });
}

// Reads the value last set in the pass's fragment program parameters, without drawing. A name the
// program does not declare gives -1, which none of the expected values equals.
float sent (const video::Modifier& modifier, const std::string& name, int component)
{
    const auto parameters = modifier.getPass()->getFragmentProgramParameters();
    const auto* definition = parameters->_findNamedConstantDefinition (name);
    return definition != nullptr ? parameters->getFloatPointer (definition->physicalIndex)[component] : -1.0f;
}

TEST_F (PlaneTest, ResolutionIsSentOncePerAspectAndOnlyFxZeroIsTaken)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        PlaneStage stage;
        video::Plane plane ("resolution plane", stage.scene, stage.shown, stage.full, nullptr, true);
        plane.setShader ("zentrova_sampler_transition_screen");
        stage.shown->setDimensions (0.0f, 0.0f, 0.5f, 1.0f); // 96 by 108: a new aspect
        plane.viewportDimensionsChanged (stage.shown);
        EXPECT_EQ (96.0f, sent (plane, "resolution", 0));
        EXPECT_EQ (108.0f, sent (plane, "resolution", 1));
        // A marker value: if the unchanged aspect were sent again, it would be overwritten with
        // 96.
        plane.setParameter ("resolution", Ogre::Vector2 (1.0f, 1.0f));
        plane.viewportDimensionsChanged (stage.shown);
        EXPECT_EQ (1.0f, sent (plane, "resolution", 0)) << "same aspect: not sent again";

        video::FxModel model;
        model.setUri (0, "zentrova_fx_flash/");
        model.setActive (true);
        // Index 1 must leave both the shader and the model's changed flag alone, so that the call
        // with index 0 below still finds a change to apply.
        plane.applyFx (1, &model, true, true, true, true);
        EXPECT_EQ ("zentrova_sampler_transition_screen", plane.getPass()->getFragmentProgramName());
        EXPECT_TRUE (model.isShaderChanged());
        plane.applyFx (0, &model, true, true, true, true);
        EXPECT_EQ ("zentrova_fx_flash", plane.getPass()->getFragmentProgramName());
        EXPECT_FALSE (model.isShaderChanged()) << "the plane clears what it applied";
    });
}

/** The centre pixel's red of a freshly drawn target (0..255). */
int centreRed (Ogre::RenderTarget& target)
{
    target.update();
    std::vector<Ogre::uint8> pixels ((size_t) target.getWidth() * target.getHeight() * 4);
    const Ogre::PixelBox box (target.getWidth(), target.getHeight(), 1, Ogre::PF_BYTE_RGBA, pixels.data());
    target.copyContentsToMemory (box, box);
    // Red is the first of the four bytes. On the 192 by 108 stage the centre is pixel (96, 54), at
    // byte (54 * 192 + 96) * 4 = 41856.
    return pixels[((target.getHeight() / 2) * target.getWidth() + target.getWidth() / 2) * 4];
}

TEST_F (PlaneTest, AnFxFromTheBoxChangesWhatThePlaneDraws)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        PlaneStage stage;
        std::vector<Ogre::uint8> white (4 * 4 * 4, 255);
        auto input = Ogre::TextureManager::getSingleton().createManual ("white input", "General", Ogre::TEX_TYPE_2D, 4, 4, 0,
                                                                         Ogre::PF_BYTE_RGBA);
        input->getBuffer()->blitFromMemory (Ogre::PixelBox (4, 4, 1, Ogre::PF_BYTE_RGBA, white.data()));
        {
            video::Plane plane ("drawn plane", stage.scene, stage.shown, nullptr, nullptr, true);
            plane.setStretched (true);
            plane.setInputTexture ("white input", 0, 0);
            auto& target = *stage.target->getBuffer()->getRenderTarget();
            target.removeViewport (1); // the second viewport would clear over the first
            EXPECT_EQ (255, centreRed (target)) << "the neutral FX";

            video::FxBox box (nullptr);
            box.setTargetPlane (&plane, 0);
            box.setFxTarget (0, 0);
            box.setFxUri (0, "zentrova_fx_volume/");
            box.setParamX (0, 0.5); // X is the FX's "intensity"
            box.setFxActive (0, true);
            // The box's settings reach the plane through this call, so it comes after them and
            // before the next drawing. Half of white is 127.5, hence 128 with 2 to spare.
            box.applyToPlanes();
            EXPECT_NEAR (128, centreRed (target), 2);

            box.setFxActive (0, false);
            box.applyToPlanes();
            EXPECT_EQ (255, centreRed (target)) << "switched off: the neutral FX again";
            // The box lets go of the plane before the scope ends and both are destroyed.
            box.setTargetPlane (nullptr, 0);
        }
        // Removed once the plane that drew it is gone; the manager would otherwise keep the
        // texture and its name.
        Ogre::TextureManager::getSingleton().remove (input);
    });
}

} // namespace plane_test
} // namespace video_test
