#pragma once

#include "fx/fx/ParametersWrapper.h"
#include "fx/fx/Tweakable.h"

#include <vector>

namespace fx
{

class Fx;

/** Lets every time parameter of an effect follow the tempo: four tweaks per time parameter N
    (N + "SyncOnBeat", "DiscardOddBeats", "BeatDivisions", "SyncOnBeatContinuous"), numbered after
    the effect's static tweaks. The synced time is the beat length × the host's division × the
    parameter's own division, stepped along the table into the parameter's range and clamped
    there, and written through the wrapper. Owned by the effect; same thread as its tweaks. */
class TimeTweaks final : public Tweakable
{
public:
    enum GroupKind { syncOnBeat = 0, discardOddBeats = 1, beatDivisions = 2, syncOnBeatContinuous = 3, groupSize = 4 };

    /** Neither is owned; both outlive the time tweaks. */
    TimeTweaks (Fx& owner, ParametersWrapper& parametersWrapper);

    int getParameterCount() const noexcept { return (int) parameters.size(); }
    /** The effect-wide index of parameter p's division tweak, -1 when p is no time parameter. */
    int mapTweakIndex (int parameter) const noexcept;

    /** Tweakable, by effect-wide index (the static tweaks come first). */
    int getNumTweaks() const override { return (int) infos.size(); }
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    void setTweak (int index, const Tweak& value) override;
    juce::String getTweakText (int index, int valueIndex) const override;

    /** The value the parameter goes back to when sync is switched off (normalised). */
    Tweak& getManualValue (int parameter);
    /** Sets every parameter's host division from a length in beats (0 when the parameter's table
        lacks it). */
    void setHostDivision (double beats);
    /** The first parameter's host division in beats, -1 without parameters. */
    double getHostDivision() const;

    double syncedTimeMs (int parameter, bool continuous) const;
    /** Writes the synced time of every time parameter; notifies the effect's listeners once when
        it wrote any. */
    bool recompute (bool continuous);

private:
    struct Parameter
    {
        bool isTime = false;
        MultiTweak<1> sync, discardOdd, hostDivision, division, syncContinuous, manualValue;
    };

    Fx& fx;
    ParametersWrapper& wrapper;
    std::vector<Parameter> parameters;
    std::vector<TweakInfo> infos;
    std::vector<int> parameterOfTweak;

    /** -1 for an index that names no time tweak. */
    int timeIndex (int index) const noexcept;
    const Tweak* tweakOf (int index) const;
    void writeParameter (int parameter);
    void writeSyncedTimes();
};

} // namespace fx
