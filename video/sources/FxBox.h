#pragma once

#include "video/sources/FxModel.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>

namespace video
{

class FxList;
class FxTarget;
class SyncAudio;

/** The renderer's nine video FX slots, each an FX model aimed at a target plane by id. Once per
    frame the render tree has the box hand every changed model to its plane; a plane an FX left,
    or one whose FX is disabled, gets the neutral model. While any FX is on, a 40 ms timer makes
    the next hand-over include every model.

    Render thread, but for the timer, which only sets an atomic flag on the message thread.
    fxListChanged too belongs on the render thread: whoever watches the FX list hands it over. */
class FxBox : private juce::MultiTimer
{
public:
    static constexpr int numSlots = 9;

    /** The list may be null (no list: loading from an item gives the neutral FX). */
    explicit FxBox (const FxList* list);
    ~FxBox() override;

    void setFxList (const FxList* list) noexcept { fxList = list; }

    /** Registers or replaces the plane of an id (null forgets it). */
    void setTargetPlane (FxTarget* plane, int targetId);
    void clearTargetPlanes() { targets.clear(); }

    /** Slot indices outside 0..8 are ignored by all of these. */
    void setFxActive (int slot, bool active);
    void setFxTarget (int slot, int targetId);
    /** A uri not from the FX list: list changes leave it alone. */
    void setFxUri (int slot, const std::string& uri);
    /** The uri of an item of the FX list; a list change that alters the item reloads the slot. */
    void setFxFromItem (int slot, int itemIndex);
    std::string getItemShaderUri (int itemIndex) const;
    void setParamX (int slot, double value);
    void setParamY (int slot, double value);
    void setNamedParameter (int slot, const std::string& name, float value);

    void setClockValues (double bar, double cycle);
    /** The clocks of the models aimed at the id, and at target 4 too when asked. */
    void setClockValuesOfTarget (int targetId, double bar, double cycle, bool alsoTarget4);
    /** Every model aimed at the id is pushed whole again. */
    void restartFxOfTarget (int targetId);
    /** Some active FX reads the time. */
    bool hasAnimatedFx() const;
    void stopUpdates();
    bool isUpdating() const { return isTimerRunning (0); }

    /** Slot i's energy from the provider's level i; true when an active model has a change to push. */
    bool updateAudioEnergy (SyncAudio* provider);

    /** Hands the changed models (all, after a timer tick) to their planes and the neutral model to
        planes an FX left; true when a changed model was handed over or an active one still has a
        change to push, i.e. when the planes' picture is to be drawn again. */
    bool applyToPlanes();

    /** The FX list changed: slots loaded from an item whose uri changed are loaded again. */
    void fxListChanged();

    /** The slot's model, for the render tree's own settings; null out of range. */
    FxModel* getModel (int slot) const;

    static int getLiveCount() noexcept;

private:
    void timerCallback (int timerId) override;
    static bool isSlot (int slot) noexcept { return slot >= 0 && slot < numSlots; }
    FxTarget* findTarget (int targetId) const;
    void applySlot (int slot, FxModel& model, bool& stillChanging);

    const FxList* fxList;
    std::atomic<bool> forceApply { false };
    std::array<std::unique_ptr<FxModel>, numSlots> models;
    FxModel neutralModel;
    std::map<int, FxTarget*> targets;

    JUCE_DECLARE_NON_COPYABLE (FxBox)
};

} // namespace video
