/*
 * Holds the state of one FX slot and records in four flags which groups of values have moved since
 * they were last consumed. Numeric setters go through store, which decides whether to raise a
 * flag, and the getters go through consumed, which may lower it. A new target, active state or uri
 * raises the flags together through setAllChanged. The clock flag also depends on what setUri
 * found in the uri.
 */
#include "video/sources/FxModel.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace video
{

namespace fx_model
{
std::atomic<int> liveCount { 0 };
} // namespace fx_model

FxModel::FxModel()
{
    fx_model::liveCount.fetch_add (1);
}

FxModel::~FxModel()
{
    fx_model::liveCount.fetch_sub (1);
}

int FxModel::getLiveCount() noexcept
{
    return fx_model::liveCount.load();
}

bool FxModel::store (double& field, double value) noexcept
{
    // The tolerance is absolute: 0.5 to 0.75 counts as a change, 0.5 to 0.5 does not. The field
    // takes the new value either way.
    const bool changed = std::abs (field - value) > std::numeric_limits<double>::epsilon();
    field = value;
    return changed;
}

// Several getters share a flag: consuming x also clears the flag for y and the named parameters,
// so test the flag before reading the group.
template <typename T>
T FxModel::consumed (const T& value, bool& flag, bool consume)
{
    if (consume)
        flag = false;
    return value;
}

void FxModel::setX (double value)
{
    if (store (x, value))
        parametersChanged = true;
}

void FxModel::setY (double value)
{
    if (store (y, value))
        parametersChanged = true;
}

void FxModel::setBarClock (double value)
{
    if (store (barClock, value))
        setClockChanged (true);
}

void FxModel::setCycleClock (double value)
{
    if (store (cycleClock, value))
        setClockChanged (true);
}

bool FxModel::setAudioEnergy (double value)
{
    const bool changed = store (audioEnergy, value);
    if (changed)
        audioChanged = true;
    return changed;
}

std::string FxModel::getUri (bool consume)          { return consumed (uri, shaderChanged, consume); }
double FxModel::getX (bool consume)                 { return consumed (x, parametersChanged, consume); }
double FxModel::getY (bool consume)                 { return consumed (y, parametersChanged, consume); }
double FxModel::getBarClock (bool consume)          { return consumed (barClock, clockChanged, consume); }
double FxModel::getCycleClock (bool consume)        { return consumed (cycleClock, clockChanged, consume); }
double FxModel::getAudioEnergy (bool consume)       { return consumed (audioEnergy, audioChanged, consume); }

void FxModel::setTarget (int value)
{
    if (value == target)
        return;
    // Going from 2 to 5 leaves 2 here; the early return keeps a repeated 5 from overwriting it.
    previousTarget = target;
    target = value;
    setAllChanged (true);
}

void FxModel::setActive (bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;
    active = shouldBeActive;
    setAllChanged (true);
}

void FxModel::setUri (int newItemIndex, const std::string& newUri)
{
    // Set before the early return, so two items with the same uri still keep their own index.
    itemIndex = newItemIndex;
    const std::string wanted = newUri.empty() ? neutralUri : newUri;
    if (wanted == uri)
        return;
    uri = wanted;
    timeUsed = uri.find ("time=") != std::string::npos;
    clockUsed = uri.find ("clock=") != std::string::npos;
    // Must follow the clockUsed search, since setClockChanged reads it; earlier, the previous FX's
    // answer would decide the clock flag.
    setAllChanged (true);
}

void FxModel::setNamedParameter (const std::string& name, float value)
{
    for (size_t i = 0; i < parameterNames.size(); ++i)
        if (parameterNames[i] == name)
        {
            if (parameterValues[i] != value)
                parametersChanged = true;
            parameterValues[i] = value;
            return;
        }
    // Both vectors grow together, because one index serves name and value.
    parameterNames.push_back (name);
    parameterValues.push_back (value);
    if (value != 0.0f)
        parametersChanged = true;
}

std::string FxModel::getParameterName (int index) const
{
    return index >= 0 && index < getParameterCount() ? parameterNames[(size_t) index] : std::string();
}

float FxModel::getParameterValue (int index) const
{
    return index >= 0 && index < getParameterCount() ? parameterValues[(size_t) index] : 0.0f;
}

void FxModel::setAllChanged (bool changed) noexcept
{
    shaderChanged = changed;
    parametersChanged = changed;
    setClockChanged (changed);
    audioChanged = changed;
}

} // namespace video
