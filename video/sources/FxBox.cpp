/*
 * Keeps the FX models and carries their changes to target planes found by id. The setters touch
 * only the models or the target map; planes are called from applyToPlanes alone, which goes
 * through the slots in order and clears each handled model's change marks. The planes are not
 * owned: one must be replaced or forgotten here before it is destroyed, or the next pass would
 * call a dead pointer.
 */
#include "video/sources/FxBox.h"

#include "video/core/SyncAudio.h"
#include "video/sources/FxList.h"
#include "video/sources/FxTarget.h"

#include <algorithm>

namespace video
{

namespace fx_box
{
std::atomic<int> liveCount { 0 };

constexpr int updateIntervalMs = 40;
/** A fixed target of the render tree's, whose clocks follow another target's on request. */
constexpr int clockFollowingTarget = 4;

bool hasChange (const FxModel& model)
{
    return model.isShaderChanged() || model.isParametersChanged() || model.isClockChanged() || model.isAudioChanged();
}
} // namespace fx_box

FxBox::FxBox (const FxList* list) : fxList (list)
{
    fx_box::liveCount.fetch_add (1);
    for (auto& model : models)
        model = std::make_unique<FxModel>();
}

FxBox::~FxBox()
{
    fx_box::liveCount.fetch_sub (1);
    // Stopped while this class's part of the object still exists, since a tick calls the
    // timerCallback overridden here.
    stopTimer (0);
    targets.clear();
}

int FxBox::getLiveCount() noexcept
{
    return fx_box::liveCount.load();
}

FxModel* FxBox::getModel (int slot) const
{
    return isSlot (slot) ? models[(size_t) slot].get() : nullptr;
}

void FxBox::setTargetPlane (FxTarget* plane, int targetId)
{
    targets[targetId] = plane;
}

FxTarget* FxBox::findTarget (int targetId) const
{
    const auto found = targets.find (targetId);
    return found != targets.end() ? found->second : nullptr;
}

void FxBox::setFxActive (int slot, bool active)
{
    if (! isSlot (slot))
        return;
    models[(size_t) slot]->setActive (active);
    // One timer serves all slots: with two FX on, switching one off leaves it running, and
    // switching off the second stops it.
    const bool anyActive = std::any_of (models.begin(), models.end(), [] (const auto& model) { return model->isActive(); });
    if (anyActive)
        startTimer (0, fx_box::updateIntervalMs);
    else
        stopTimer (0);
}

void FxBox::setFxTarget (int slot, int targetId)
{
    if (isSlot (slot))
        models[(size_t) slot]->setTarget (targetId);
}

void FxBox::setFxUri (int slot, const std::string& uri)
{
    if (isSlot (slot))
        models[(size_t) slot]->setUri (-1, uri);
}

void FxBox::setFxFromItem (int slot, int itemIndex)
{
    // An index past the list's end is stored with an empty uri, so fxListChanged can load the item
    // once the list has grown that far.
    if (isSlot (slot))
        models[(size_t) slot]->setUri (itemIndex, getItemShaderUri (itemIndex));
}

std::string FxBox::getItemShaderUri (int itemIndex) const
{
    if (fxList == nullptr || itemIndex < 0 || itemIndex >= fxList->getNumItems())
        return {};
    return fxList->getItemShaderUri (itemIndex);
}

void FxBox::setParamX (int slot, double value)
{
    if (isSlot (slot))
        models[(size_t) slot]->setX (value);
}

void FxBox::setParamY (int slot, double value)
{
    if (isSlot (slot))
        models[(size_t) slot]->setY (value);
}

void FxBox::setNamedParameter (int slot, const std::string& name, float value)
{
    if (isSlot (slot))
        models[(size_t) slot]->setNamedParameter (name, value);
}

void FxBox::setClockValues (double bar, double cycle)
{
    for (auto& model : models)
    {
        model->setBarClock (bar);
        model->setCycleClock (cycle);
    }
}

void FxBox::setClockValuesOfTarget (int targetId, double bar, double cycle, bool alsoTarget4)
{
    for (auto& model : models)
        if (model->getTarget() == targetId || (alsoTarget4 && model->getTarget() == fx_box::clockFollowingTarget))
        {
            model->setBarClock (bar);
            model->setCycleClock (cycle);
        }
}

void FxBox::restartFxOfTarget (int targetId)
{
    // Two flips leave the model as active as it was, but marked as changed for the next
    // applyToPlanes. They bypass setFxActive, so the timer is not stopped in between.
    for (auto& model : models)
        if (model->getTarget() == targetId)
        {
            model->setActive (! model->isActive());
            model->setActive (! model->isActive());
        }
}

bool FxBox::hasAnimatedFx() const
{
    return std::any_of (models.begin(), models.end(),
                        [] (const auto& model) { return model->isActive() && model->getUri (false).find ("time=") != std::string::npos; });
}

void FxBox::stopUpdates()
{
    stopTimer (0);
}

bool FxBox::updateAudioEnergy (SyncAudio* provider)
{
    if (provider == nullptr)
        return false;
    bool changing = false;
    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto& model = *models[(size_t) slot];
        model.setAudioEnergy (provider->getLevel (slot));
        // Inactive models get their level too but do not count here. A pending shader, parameter
        // or clock change counts as much as an audio one.
        changing = changing || (model.isActive() && fx_box::hasChange (model));
    }
    return changing;
}

bool FxBox::applyToPlanes()
{
    // Read and cleared in one step: a tick that comes during the loop is kept for the next call.
    const bool force = forceApply.exchange (false);
    bool stillChanging = false, changed = false;
    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto& model = *models[(size_t) slot];
        // Read before applySlot, which clears the marks.
        const bool hasChange = fx_box::hasChange (model);
        changed = changed || hasChange;
        if (force || hasChange)
            applySlot (slot, model, stillChanging);
    }
    // A change that reached its plane must be drawn; a forced push of unchanged models need not.
    return changed || stillChanging;
}

void FxBox::applySlot (int slot, FxModel& model, bool& stillChanging)
{
    if (auto* target = model.getTarget() >= 0 ? findTarget (model.getTarget()) : nullptr)
    {
        if (target->isFxEnabled())
        {
            // The marks are passed as they stand: on a forced pass over an unchanged model all
            // four are false. The neutral model goes out with all four true, so that it replaces
            // everything.
            target->applyFx (slot, &model, model.isShaderChanged(), model.isParametersChanged(), model.isClockChanged(),
                             model.isAudioChanged());
            stillChanging = stillChanging || (model.isActive() && fx_box::hasChange (model));
        }
        else
            target->applyFx (slot, &neutralModel, true, true, true, true);
    }
    // Forgotten only once the neutral model was delivered; while no plane is registered for the
    // old id, it stays and is tried again at the next hand-over.
    if (auto* left = model.getPreviousTarget() >= 0 ? findTarget (model.getPreviousTarget()) : nullptr)
    {
        left->applyFx (slot, &neutralModel, true, true, true, true);
        model.setPreviousTarget (-1);
    }
    model.setAllChanged (false);
}

void FxBox::fxListChanged()
{
    if (fxList == nullptr)
        return;
    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto& model = *models[(size_t) slot];
        const int item = model.getItemIndex();
        // Slots follow the index, not the uri: if an item is inserted before item 2, a slot loaded
        // from 2 takes the uri now there. Beyond the end of a shortened list, a slot keeps what it
        // has.
        if (item >= 0 && item < fxList->getNumItems() && model.getUri (false) != fxList->getItemShaderUri (item))
            setFxFromItem (slot, item);
    }
}

void FxBox::timerCallback (int timerId)
{
    // Ticks do not add up: two between frames still make one forced pass.
    if (timerId == 0)
        forceApply.store (true);
}

} // namespace video
