#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace video
{

/** One FX slot of the FX box: its uri, whether it is on, the plane it is aimed at, its two user
    parameters, the clock and audio values driving it and its named parameters, with four change
    flags telling the plane what it must push to the shader. Setters raise a flag only on a real
    change; the consuming getters clear theirs. A plain value, used on the render thread. */
class FxModel
{
public:
    FxModel();
    virtual ~FxModel();

    void setX (double value);
    void setY (double value);
    void setBarClock (double value);
    void setCycleClock (double value);
    /** True when the energy changed. */
    bool setAudioEnergy (double value);

    /** The getters taking consume clear their change flag when it is true. */
    std::string getUri (bool consume);
    double getX (bool consume);
    double getY (bool consume);
    double getBarClock (bool consume);
    double getCycleClock (bool consume);
    double getAudioEnergy (bool consume);

    int getTarget() const noexcept { return target; }
    /** The target before the last change, until the FX box has cleaned it up. */
    int getPreviousTarget() const noexcept { return previousTarget; }
    void setPreviousTarget (int value) noexcept { previousTarget = value; }
    /** A change of target raises every flag. */
    void setTarget (int value);

    bool isActive() const noexcept { return active; }
    /** A change raises every flag. */
    void setActive (bool shouldBeActive);

    /** An empty uri is the neutral FX. A new uri raises every flag; the item index is always kept. */
    void setUri (int itemIndex, const std::string& newUri);
    bool usesTime() const noexcept { return timeUsed; }
    bool usesClock() const noexcept { return clockUsed; }
    int getItemIndex() const noexcept { return itemIndex; }

    /** A new name is added after the others (case counts); a changed value raises parametersChanged. */
    void setNamedParameter (const std::string& name, float value);
    int getParameterCount() const noexcept { return (int) parameterNames.size(); }
    std::string getParameterName (int index) const;
    /** 0 for an index out of range. */
    float getParameterValue (int index) const;

    bool isShaderChanged() const noexcept { return shaderChanged; }
    bool isParametersChanged() const noexcept { return parametersChanged; }
    bool isClockChanged() const noexcept { return clockChanged; }
    bool isAudioChanged() const noexcept { return audioChanged; }
    void setShaderChanged (bool changed) noexcept { shaderChanged = changed; }
    void setParametersChanged (bool changed) noexcept { parametersChanged = changed; }
    /** Stays false for an FX that uses no clock. */
    void setClockChanged (bool changed) noexcept { clockChanged = changed && clockUsed; }
    void setAudioChanged (bool changed) noexcept { audioChanged = changed; }
    void setAllChanged (bool changed) noexcept;

    /** Models alive in the process (diagnostics). */
    static int getLiveCount() noexcept;

    /** The FX a slot without one shows. */
    static constexpr const char* neutralUri = "zentrova_fx_identity/";

private:
    /** Stores value; true when it differs by more than the double epsilon. */
    static bool store (double& field, double value) noexcept;
    template <typename T>
    static T consumed (const T& value, bool& flag, bool consume);

    bool shaderChanged = true;
    bool parametersChanged = true;
    bool clockChanged = true;
    bool audioChanged = true;
    int target = -1;
    int previousTarget = -1;
    bool active = false;
    std::string uri;
    bool timeUsed = false;
    bool clockUsed = false;
    int itemIndex = -1;
    double x = 0.0, y = 0.0, barClock = 0.0, cycleClock = 0.0, audioEnergy = 0.0;
    std::vector<std::string> parameterNames;
    std::vector<float> parameterValues;
};

} // namespace video
