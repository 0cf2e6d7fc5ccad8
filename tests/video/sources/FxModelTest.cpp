#include "video/sources/FxModel.h"

#include <gmock/gmock.h>

namespace video
{
namespace fx_model_test
{

struct Flags
{
    bool shader, parameters, clock, audio;
};

void expectFlags (const FxModel& model, Flags flags)
{
    EXPECT_EQ (flags.shader, model.isShaderChanged());
    EXPECT_EQ (flags.parameters, model.isParametersChanged());
    EXPECT_EQ (flags.clock, model.isClockChanged());
    EXPECT_EQ (flags.audio, model.isAudioChanged());
}

TEST (FxModel, ANewModelIsInactiveWithEverythingToPush)
{
    FxModel model;
    expectFlags (model, { true, true, true, true });
    EXPECT_EQ (-1, model.getTarget());
    EXPECT_EQ (-1, model.getPreviousTarget());
    EXPECT_FALSE (model.isActive());
    EXPECT_EQ (-1, model.getItemIndex());
}

TEST (FxModel, NumbersRaiseTheirFlagOnlyOnARealChange)
{
    FxModel model;
    model.setAllChanged (false);
    model.setX (0.5);
    EXPECT_TRUE (model.isParametersChanged());
    EXPECT_EQ (0.5, model.getX (true));
    EXPECT_FALSE (model.isParametersChanged());
    model.setX (0.5);
    model.setY (1.0e-17); // within the epsilon of 0
    EXPECT_FALSE (model.isParametersChanged());

    model.setBarClock (0.25); // the neutral FX reads no clock
    EXPECT_FALSE (model.isClockChanged());
    model.setClockChanged (true);
    EXPECT_FALSE (model.isClockChanged());
    model.setUri (2, "zentrova_fx_flash/?clock=1");
    model.setAllChanged (false);
    model.setCycleClock (0.5);
    EXPECT_TRUE (model.isClockChanged());

    EXPECT_TRUE (model.setAudioEnergy (0.7));
    EXPECT_FALSE (model.setAudioEnergy (0.7));
    EXPECT_EQ (0.7, model.getAudioEnergy (false));
    EXPECT_TRUE (model.isAudioChanged()) << "a getter without consume leaves the flag";
}

TEST (FxModel, UriTargetAndActivityChangesRaiseEveryFlag)
{
    FxModel model;
    model.setUri (4, "");
    EXPECT_EQ (FxModel::neutralUri, model.getUri (true));
    model.setAllChanged (false);
    model.setUri (7, FxModel::neutralUri);
    EXPECT_EQ (7, model.getItemIndex());
    expectFlags (model, { false, false, false, false });

    model.setUri (7, "zentrova_fx_swirl/?time=1");
    EXPECT_TRUE (model.usesTime());
    EXPECT_FALSE (model.usesClock());
    expectFlags (model, { true, true, false, true });

    model.setAllChanged (false);
    model.setTarget (3);
    model.setTarget (5);
    EXPECT_EQ (3, model.getPreviousTarget());
    EXPECT_EQ (5, model.getTarget());
    expectFlags (model, { true, true, false, true });

    model.setAllChanged (false);
    model.setActive (false);
    expectFlags (model, { false, false, false, false });
    model.setActive (true);
    expectFlags (model, { true, true, false, true });
}

TEST (FxModel, NamedParametersKeepTheirFirstOrder)
{
    FxModel model;
    model.setAllChanged (false);
    model.setNamedParameter ("divider", 0.0f); // new, but equal to the stored 0
    EXPECT_FALSE (model.isParametersChanged());
    model.setNamedParameter ("flashR", 1.0f);
    model.setNamedParameter ("Divider", 2.0f);
    model.setNamedParameter ("divider", 3.0f);
    EXPECT_TRUE (model.isParametersChanged());
    ASSERT_EQ (3, model.getParameterCount());
    EXPECT_EQ ("divider", model.getParameterName (0));
    EXPECT_EQ (3.0f, model.getParameterValue (0));
    EXPECT_EQ ("Divider", model.getParameterName (2));
    for (int outside : { -1, 3, 1000 })
    {
        EXPECT_EQ (0.0f, model.getParameterValue (outside));
        EXPECT_EQ ("", model.getParameterName (outside));
    }
}

} // namespace fx_model_test
} // namespace video
