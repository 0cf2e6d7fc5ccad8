#include "video/core/SyncAudio.h"
#include "video/sources/FxBox.h"
#include "video/sources/FxList.h"
#include "video/sources/FxTarget.h"

#include "tests/support/MessageLoop.h"

#include <gmock/gmock.h>

#include <vector>

namespace video
{
namespace fx_box_test
{

/** Records each hand-over: the slot, the model's uri (or "neutral") and the flags given. */
struct RecordingTarget : FxTarget
{
    void applyFx (int slot, FxModel* model, bool shader, bool parameters, bool clock, bool audio) override
    {
        const bool neutral = ! model->isActive() && model->getUri (false).empty();
        calls.push_back (juce::String (slot) + " " + (neutral ? juce::String ("neutral") : juce::String (model->getUri (false)))
                         + (shader && parameters && clock && audio ? " all" : ""));
    }

    std::vector<juce::String> calls;
};

struct ListOfFx : FxList
{
    int getNumItems() const override { return (int) uris.size(); }
    std::string getItemShaderUri (int itemIndex) const override { return uris.at ((size_t) itemIndex); }

    std::vector<std::string> uris;
};

using Calls = std::vector<juce::String>;

TEST (FxBox, NothingChangedMeansNothingHandedOver)
{
    FxBox box (nullptr);
    RecordingTarget target;
    box.setTargetPlane (&target, 0);
    box.setFxTarget (0, 0);
    box.applyToPlanes();
    EXPECT_EQ (1u, target.calls.size()) << "the new model's first hand-over";
    EXPECT_FALSE (box.applyToPlanes());
    EXPECT_EQ (1u, target.calls.size());
}

TEST (FxBox, AReaimedSlotLeavesTheNeutralModelBehindAndADisabledTargetGetsItToo)
{
    FxBox box (nullptr);
    RecordingTarget one, five;
    box.setTargetPlane (&one, 1);
    box.setTargetPlane (&five, 5);
    box.setFxUri (2, "zentrova_fx_flash/");
    box.setFxTarget (2, 1);
    box.setFxActive (2, true);
    box.applyToPlanes();
    EXPECT_EQ ((Calls { "2 zentrova_fx_flash/" }), one.calls) << "its clock flag stays down: flash reads no clock";

    box.setFxTarget (2, 5);
    box.applyToPlanes();
    EXPECT_EQ ((Calls { "2 zentrova_fx_flash/", "2 neutral all" }), one.calls);
    EXPECT_EQ ((Calls { "2 zentrova_fx_flash/" }), five.calls);
    EXPECT_EQ (-1, box.getModel (2)->getPreviousTarget());

    five.setFxEnabled (false);
    box.setParamX (2, 0.5);
    box.applyToPlanes();
    EXPECT_EQ ("2 neutral all", five.calls.back());
    box.setFxActive (2, false);
}

TEST (FxBox, ListChangesReloadOnlySlotsLoadedFromTheList)
{
    ListOfFx list;
    list.uris = { "a/", "b/", "c/", "d/", "e/", "f/", "g/", "h/" };
    FxBox box (&list);
    box.setFxFromItem (4, 7);
    box.setFxUri (1, "zentrova_fx_picturecontrol");
    box.setFxFromItem (3, 99); // beyond the list: the neutral FX
    EXPECT_EQ ("h/", box.getModel (4)->getUri (false));
    EXPECT_EQ (FxModel::neutralUri, box.getModel (3)->getUri (false));
    EXPECT_EQ ("", box.getItemShaderUri (-1));

    list.uris[7] = "changed/";
    list.uris[1] = "also changed/";
    box.fxListChanged();
    EXPECT_EQ ("changed/", box.getModel (4)->getUri (false));
    EXPECT_EQ (7, box.getModel (4)->getItemIndex());
    EXPECT_EQ ("zentrova_fx_picturecontrol", box.getModel (1)->getUri (false));
}

TEST (FxBox, SlotsOutOfRangeAreIgnoredAndClocksReachTheirTargets)
{
    FxBox box (nullptr);
    for (int slot : { -1, 9, 1000 })
    {
        box.setFxActive (slot, true);
        box.setFxTarget (slot, 0);
        box.setFxUri (slot, "x/");
        box.setParamX (slot, 1.0);
        box.setNamedParameter (slot, "n", 1.0f);
        EXPECT_EQ (nullptr, box.getModel (slot));
    }
    EXPECT_FALSE (box.isUpdating());

    box.setFxUri (0, "z/?clock=1");
    box.setFxUri (1, "z/?clock=1");
    box.setFxUri (2, "z/?clock=1");
    box.setFxTarget (0, 3);
    box.setFxTarget (1, 4);
    box.setClockValuesOfTarget (3, 0.5, 0.25, false);
    EXPECT_EQ (0.5, box.getModel (0)->getBarClock (false));
    EXPECT_EQ (0.0, box.getModel (1)->getBarClock (false));
    box.setClockValuesOfTarget (3, 0.75, 0.25, true);
    EXPECT_EQ (0.75, box.getModel (1)->getBarClock (false));
    EXPECT_EQ (0.0, box.getModel (2)->getBarClock (false));
    box.setClockValues (0.125, 0.0);
    EXPECT_EQ (0.125, box.getModel (2)->getBarClock (false));

    EXPECT_FALSE (box.hasAnimatedFx());
    box.setFxUri (5, "swirl/?time=1");
    box.setFxActive (5, true);
    EXPECT_TRUE (box.hasAnimatedFx());
    box.setFxActive (5, false);
}

struct Levels : SyncAudio
{
    float getLevel (int index) override { return 0.1f * (float) index; }
    int getSpectrum (int, float*, int, float) override { return 0; }
    int getWaveform (int, float*, int) override { return 0; }
    void setAnalysisSwitch1 (int, bool) override {}
    void setAnalysisSwitch2 (int, bool) override {}
};

TEST (FxBox, AudioEnergyComesFromEachSlotsLevel)
{
    FxBox box (nullptr);
    RecordingTarget target;
    box.setTargetPlane (&target, 0);
    for (int slot = 0; slot < FxBox::numSlots; ++slot)
        box.setFxTarget (slot, 0);
    box.applyToPlanes();
    Levels levels;
    EXPECT_FALSE (box.updateAudioEnergy (&levels)) << "no FX is on";
    EXPECT_FLOAT_EQ (0.3f, (float) box.getModel (3)->getAudioEnergy (false));
    box.setFxActive (6, true);
    box.applyToPlanes();
    EXPECT_FALSE (box.updateAudioEnergy (&levels)) << "the same levels: nothing changed";
    EXPECT_FALSE (box.updateAudioEnergy (nullptr));
    box.setFxActive (6, false);
}

TEST (FxBox, WhileAnFxIsOnTheTimerMakesTheNextHandOverIncludeEveryModel)
{
    FxBox box (nullptr);
    RecordingTarget target;
    box.setTargetPlane (&target, 0);
    box.setFxTarget (3, 0);
    box.setFxActive (3, true);
    EXPECT_TRUE (box.isUpdating());
    box.applyToPlanes();
    const auto handedOver = target.calls.size();
    EXPECT_FALSE (box.applyToPlanes());
    EXPECT_EQ (handedOver, target.calls.size());
    // The tick comes on the message thread; the hand-over after it includes the unchanged model.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
        box.applyToPlanes();
        return target.calls.size() > handedOver;
    }, 5000));

    box.setFxActive (3, false);
    EXPECT_FALSE (box.isUpdating());
    box.setFxActive (3, true);
    box.stopUpdates();
    EXPECT_FALSE (box.isUpdating());
}

} // namespace fx_box_test
} // namespace video
