#include "../core/CoreFixture.h"

#include "video/sources/FxModel.h"
#include "video/sources/Modifier.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>

#include <cmath>

namespace video_test
{
namespace modifier_test
{

/** A modifier on a clock the test moves, applying FX models as a plane would. */
class ClockedModifier : public video::Modifier
{
public:
    using video::Modifier::Modifier;

    void applyFx (int, video::FxModel* model, bool shader, bool parameters, bool clock, bool audio) override
    {
        applyFxModel (model, shader, parameters, clock, audio);
    }

    juce::int64 now = 1000;

protected:
    juce::int64 currentTimeMs() const override { return now; }
};

/** What the shader would read for a float parameter; NaN when it declares none of that name. */
float sent (const video::Modifier& modifier, const std::string& name)
{
    const auto parameters = modifier.getPass()->getFragmentProgramParameters();
    const auto* definition = parameters->_findNamedConstantDefinition (name);
    return definition != nullptr ? *parameters->getFloatPointer (definition->physicalIndex) : std::nanf ("");
}

using ModifierTest = CoreTest;

TEST_F (ModifierTest, ANewModifierShowsTheNeutralShaderWithNothingRemembered)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        ClockedModifier modifier ("new modifier");
        EXPECT_EQ (video::Modifier::neutralShader, modifier.getPass()->getFragmentProgramName());
        EXPECT_EQ (0, modifier.getPass()->getNumTextureUnitStates());
        EXPECT_EQ (-1.0f, modifier.getProgress());
        EXPECT_EQ (-1.0f, modifier.getIntensity());
        EXPECT_EQ (-1.0f, modifier.getParameterValue());
        for (int input = 0; input < video::Modifier::numInputs; ++input)
            EXPECT_EQ (1.0f, modifier.getInputAlpha (input));
        EXPECT_EQ (-1.0f, modifier.getInputAlpha (10));

        modifier.setRatioMode (2, -1);
        for (int input = 0; input < video::Modifier::numInputs; ++input)
            EXPECT_EQ (2, modifier.getRatioMode (input));
        modifier.setRatioMode (1, 3);
        modifier.setRatioMode (7, 10); // no such input
        EXPECT_EQ (1, modifier.getRatioMode (3));
        EXPECT_EQ (2, modifier.getRatioMode (9));
    });
}

TEST_F (ModifierTest, AShaderChangeResendsWhatWasRememberedAndTheSameShaderChangesNothing)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        ClockedModifier modifier ("shader changes");
        EXPECT_TRUE (modifier.setShader ("zentrova_fx_timedFade"));
        modifier.setParameter ("fxStartTime", 123.0f, true, false);
        EXPECT_FALSE (modifier.setShader ("zentrova_fx_timedFade"));
        EXPECT_EQ (123.0f, sent (modifier, "fxStartTime")) << "not sent again";

        modifier.setParameter ("intensity", 0.3f, true, false);
        modifier.setParameter ("parameter", 0.6f, false, false); // sent, not remembered
        // Ogre carries values over between programs that share a name; through one that declares
        // neither, only what was remembered comes back.
        EXPECT_TRUE (modifier.setShader ("zentrova_color_red"));
        EXPECT_TRUE (modifier.setShader ("zentrova_fx_flash"));
        EXPECT_FLOAT_EQ (0.3f, sent (modifier, "intensity"));
        EXPECT_EQ (1.0f, sent (modifier, "parameter")) << "the script's default: nothing was remembered";
    });
}

TEST_F (ModifierTest, AHiddenOrMutedInputKeepsItsAlphaForWhenItShowsAgain)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        ClockedModifier modifier ("hidden inputs");
        modifier.setShader ("zentrova_sampler_mixer_layered");
        modifier.setInputAlpha (2, 0.6f);
        EXPECT_FLOAT_EQ (0.6f, sent (modifier, "alphaC"));
        modifier.setInputVisible (2, false);
        EXPECT_EQ (0.0f, sent (modifier, "alphaC"));
        modifier.setInputAlpha (2, 0.4f); // remembered, not shown
        EXPECT_EQ (0.0f, sent (modifier, "alphaC"));
        modifier.setInputVisible (2, true);
        EXPECT_FLOAT_EQ (0.4f, sent (modifier, "alphaC"));

        modifier.setInputMuted (2, true);
        modifier.setShader ("zentrova_sampler_mixer_blended");
        EXPECT_EQ (0.0f, sent (modifier, "alphaC")) << "still muted under the new shader";
        EXPECT_FLOAT_EQ (1.0f, sent (modifier, "alphaA"));
        modifier.setInputMuted (2, false);
        EXPECT_FLOAT_EQ (0.4f, sent (modifier, "alphaC"));
        modifier.setInputVisible (11, false); // ignored
        modifier.setInputAlpha (-1, 0.5f);
    });
}

TEST_F (ModifierTest, AnFxImageComesAfterTheFourInputsAndIsReplacedByTheNextFx)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        auto& textures = Ogre::TextureManager::getSingleton();
        for (const char* name : { "input picture", "fx picture", "other fx picture" })
            textures.createManual (name, "General", Ogre::TEX_TYPE_2D, 4, 4, 0, Ogre::PF_BYTE_RGBA);
        ClockedModifier modifier ("fx images");
        modifier.setInputTexture ("input picture", 0, 1);
        modifier.setFx ("zentrova_fx_flash/?texture=fx%20picture&flashR=0.5&textureAddressingMode=Wrap");
        EXPECT_EQ ("zentrova_fx_flash", modifier.getPass()->getFragmentProgramName());
        ASSERT_EQ (5, modifier.getPass()->getNumTextureUnitStates());
        EXPECT_EQ ("input picture", modifier.getInputTextureName (0));
        EXPECT_EQ ("fx picture", modifier.getInputTextureName (4));
        EXPECT_EQ ((int) Ogre::TAM_WRAP, (int) modifier.getPass()->getTextureUnitState (4)->getTextureAddressingMode().u);
        EXPECT_FLOAT_EQ (0.5f, sent (modifier, "flashR"));

        modifier.setFx ("zentrova_fx_flash/?texture=other%20fx%20picture");
        ASSERT_EQ (5, modifier.getPass()->getNumTextureUnitStates());
        EXPECT_EQ ("other fx picture", modifier.getInputTextureName (4));
        modifier.setFx ("zentrova_fx_flash/");
        EXPECT_EQ (4, modifier.getPass()->getNumTextureUnitStates());
        for (const char* name : { "input picture", "fx picture", "other fx picture" })
            textures.remove (name, "General");
    });
}

struct BehaviourStep
{
    juce::int64 advanceMs;
    bool changes;
    float progress;
};

void runBehaviour (const char* kind, float duty, std::initializer_list<BehaviourStep> steps)
{
    ClockedModifier modifier (std::string ("behaviour ") + kind + " " + std::to_string (duty));
    modifier.setShader ("zentrova_transition_fade_AL_CL_BR_DR");
    modifier.setParameter ("progress", duty, true, false);
    modifier.setFx (std::string ("zentrova_transition_fade_AL_CL_BR_DR/?behaviour=") + kind);
    ASSERT_TRUE (modifier.hasBehaviour());
    int step = 0;
    for (const auto& s : steps)
    {
        modifier.now += s.advanceMs;
        EXPECT_EQ (s.changes, modifier.updateBehaviour()) << kind << " step " << step;
        EXPECT_EQ (s.progress, sent (modifier, "progress")) << kind << " step " << step;
        ++step;
    }
}

TEST_F (ModifierTest, BehavioursBlinkProgressOnTheirClock)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        // Subliminal at 0.2: off 400 ms, on 100 ms.
        runBehaviour ("subliminal", 0.2f, { { 400, false, 0.2f }, { 1, true, 1.0f }, { 100, false, 1.0f }, { 1, true, 0.0f },
                                            { 401, true, 1.0f } });
        runBehaviour ("subliminal", 0.0f, { { 1000, false, 0.0f }, { 1000, false, 0.0f } });
        runBehaviour ("subliminal", 1.0f, { { 0, true, 1.0f }, { 1000, false, 1.0f } });
        // Strobe at 0.5: both times 0, so every update that sees time pass toggles.
        runBehaviour ("strobe", 0.5f, { { 1, true, 1.0f }, { 1, true, 0.0f }, { 1, true, 1.0f } });
        // Strobe-inverse at 0.5: 500 ms each.
        runBehaviour ("strobe-inverse", 0.5f, { { 500, false, 0.5f }, { 1, true, 1.0f } });
    });
}

TEST_F (ModifierTest, WhileABehaviourRunsOnlyItsProgressReachesTheShader)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        ClockedModifier modifier ("behaviour holds progress");
        modifier.setFx ("zentrova_transition_fade_AL_CL_BR_DR/?behaviour=subliminal");
        modifier.setParameter ("progress", 0.7f, true, false);
        EXPECT_EQ (1.0f, sent (modifier, "progress")) << "the script's default stays";
        EXPECT_EQ (0.7f, modifier.getProgress());
        modifier.setFx ("zentrova_transition_fade_AL_CL_BR_DR/?behaviour=none");
        EXPECT_FALSE (modifier.hasBehaviour());
        modifier.setParameter ("progress", 0.25f, true, false);
        EXPECT_EQ (0.25f, sent (modifier, "progress"));
    });
}

TEST_F (ModifierTest, AnInputTextureIsRemadeOnlyWhenItsSizeChangesOrWhenForced)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        auto* scene = Ogre::Root::getSingleton().createSceneManager();
        auto* camera = scene->createCamera ("input texture camera");
        {
            ClockedModifier modifier ("Rendered");
            modifier.createInputTexture (camera, 1, 32, 16, false);
            const auto first = Ogre::TextureManager::getSingleton().getByName ("Rendered1", "General");
            ASSERT_NE (nullptr, first);
            EXPECT_EQ ("Rendered1", modifier.getInputTextureName (1));
            modifier.createInputTexture (camera, 1, 32, 16, false);
            EXPECT_EQ (first, Ogre::TextureManager::getSingleton().getByName ("Rendered1", "General"));

            modifier.createInputTexture (camera, 1, 64, 16, false);
            const auto second = Ogre::TextureManager::getSingleton().getByName ("Rendered1", "General");
            ASSERT_NE (nullptr, second);
            EXPECT_NE (first, second);
            EXPECT_EQ (64u, second->getWidth());
            modifier.createInputTexture (camera, 1, 0, 16, false); // too small: nothing
            modifier.createInputTexture (camera, 10, 8, 8, false); // no such input
            EXPECT_EQ (second, Ogre::TextureManager::getSingleton().getByName ("Rendered1", "General"));
        }
        EXPECT_EQ (nullptr, Ogre::TextureManager::getSingleton().getByName ("Rendered1", "General")) << "removed with its modifier";
        Ogre::Root::getSingleton().destroySceneManager (scene);
    });
}

TEST_F (ModifierTest, AnActiveFxModelIsPushedAndAnInactiveOneBringsBackTheNeutralShader)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        ClockedModifier modifier ("fx models");
        video::FxModel model;
        model.setUri (0, "zentrova_fx_flash/?flashG=0.25");
        model.setX (0.3);
        model.setNamedParameter ("flashB", 0.75f);
        model.setActive (true);
        modifier.applyFx (0, &model, true, true, true, true);
        EXPECT_EQ ("zentrova_fx_flash", modifier.getPass()->getFragmentProgramName());
        EXPECT_FLOAT_EQ (0.3f, sent (modifier, "intensity"));
        EXPECT_FLOAT_EQ (0.25f, sent (modifier, "flashG"));
        EXPECT_FLOAT_EQ (0.75f, sent (modifier, "flashB"));
        EXPECT_FALSE (model.isShaderChanged());
        EXPECT_FALSE (model.isParametersChanged());
        EXPECT_TRUE (modifier.isActive());

        model.setActive (false);
        modifier.applyFx (0, &model, true, false, false, false);
        EXPECT_EQ (video::Modifier::neutralShader, modifier.getPass()->getFragmentProgramName());
    });
}

} // namespace modifier_test
} // namespace video_test
