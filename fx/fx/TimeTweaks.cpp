/*
 * Keeps one record per wrapper parameter and turns beat lengths into times for those that are
 * times. Changing a switch or a synced division writes through the wrapper at once, either the
 * synced time or, with sync off, the stored manual value. The host's division is only stored when
 * set and takes effect with the next recompute or write. Divisions are kept as normalised
 * positions in one of two beat tables, so a position has a meaning only together with its
 * parameter's odd-beat switch.
 */
#include "fx/fx/TimeTweaks.h"

#include "fx/fx/Fx.h"

#include <cmath>
#include <limits>

namespace fx
{

namespace time_tweaks
{
struct Table
{
    const double* beats;
    const char* const* labels;
    // The last index, not the count: the arrays hold steps + 1 entries, and loops run up to and
    // including steps.
    int steps;
};

// Labels and beats must match entry by entry, and the 14 and 9 in tableFor must follow the array
// lengths of 15 and 10.
constexpr double fullBeats[] = { 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1, 2, 3, 4, 5, 6, 7, 8, 16 };
constexpr const char* fullLabels[] = { "1/32", "1/16", "1/8", "1/4", "1/3", "1/2", "1", "2", "3", "4", "5", "6", "7", "8", "16" };
constexpr double reducedBeats[] = { 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1, 2, 4, 8, 16 };
constexpr const char* reducedLabels[] = { "1/16", "1/8", "1/4", "1/3", "1/2", "1", "2", "4", "8", "16" };

Table tableFor (bool reduced)
{
    return reduced ? Table { reducedBeats, reducedLabels, 9 } : Table { fullBeats, fullLabels, 14 };
}

/** The entry a normalised position selects (NaN and values outside 0..1 land on the ends). */
int stepOf (double position, const Table& table)
{
    if (std::isnan (position))
        return 0;
    return juce::jlimit (0, table.steps, juce::roundToInt (juce::jlimit (0.0, 1.0, position) * table.steps));
}

/** The normalised position of a length in beats in the table, -1 when it is not there. */
double positionOf (double beats, const Table& table)
{
    // The tolerance lets 0.33 find 1/3. The closest entries, 1/32 and 1/16, are 0.031 apart, so no
    // length matches two of them.
    for (int i = 0; i <= table.steps; ++i)
        if (std::abs (table.beats[i] - beats) <= 0.01)
            return (double) i / table.steps;
    return -1.0;
}

const char* const suffixes[] = { "SyncOnBeat", "DiscardOddBeats", "BeatDivisions", "SyncOnBeatContinuous" };
constexpr int kinds[] = { TweakInfo::boolean, TweakInfo::boolean, TweakInfo::real, TweakInfo::boolean };
} // namespace time_tweaks

TimeTweaks::TimeTweaks (Fx& owner, ParametersWrapper& parametersWrapper) : fx (owner), wrapper (parametersWrapper)
{
    const auto list = wrapper.getParameters();
    // Parameters that are not times get a record too, so the wrapper's parameter number is the
    // index into this vector.
    parameters = std::vector<Parameter> (list.size());
    for (size_t p = 0; p < list.size(); ++p)
    {
        auto& record = parameters[p];
        record.isTime = list[p].isTime;
        record.discardOdd.setBool (true, 0);
        record.syncContinuous.setBool (true, 0);
        record.manualValue.setValue (list[p].defaultValue, 0);
        if (! record.isTime)
            continue;
        for (int kind = 0; kind < groupSize; ++kind)
        {
            // numValues 0: tweak sheets leave these out.
            infos.push_back ({ list[p].name + time_tweaks::suffixes[kind], time_tweaks::kinds[kind], 1, 3, list[p].defaultValue, 0 });
            parameterOfTweak.push_back ((int) p);
        }
    }
}

int TimeTweaks::mapTweakIndex (int parameter) const noexcept
{
    // With four parameters, of which only number 1 is a time, the result is 4 + 0 + 2 = 6. The
    // parameter count serves as the number of static tweaks, so the wrapper must list one
    // parameter per static tweak.
    for (size_t k = 0; k < parameterOfTweak.size(); k += groupSize)
        if (parameterOfTweak[k] == parameter)
            return getParameterCount() + (int) k + beatDivisions;
    return -1;
}

int TimeTweaks::timeIndex (int index) const noexcept
{
    const auto k = index - getParameterCount();
    return juce::isPositiveAndBelow (k, getNumTweaks()) ? k : -1;
}

const TweakInfo& TimeTweaks::getTweakInfo (int index) const
{
    const auto k = timeIndex (index);
    return k < 0 ? getInvalidInfo() : infos[(size_t) k];
}

const Tweak* TimeTweaks::tweakOf (int index) const
{
    const auto k = timeIndex (index);
    if (k < 0)
        return nullptr;
    const auto& record = parameters[(size_t) parameterOfTweak[(size_t) k]];
    // In the order of GroupKind. The host division and the manual value are left out, so no tweak
    // index reaches them.
    const MultiTweak<1>* byKind[] = { &record.sync, &record.discardOdd, &record.division, &record.syncContinuous };
    return byKind[k % groupSize];
}

const Tweak& TimeTweaks::getTweak (int index) const
{
    const auto* tweak = tweakOf (index);
    return tweak != nullptr ? *tweak : getInvalidTweak();
}

Tweak& TimeTweaks::getManualValue (int parameter)
{
    // The parameter number is not checked here. Changing the value writes nothing to the wrapper
    // by itself.
    return parameters[(size_t) parameter].manualValue;
}

void TimeTweaks::setTweak (int index, const Tweak& value)
{
    const auto k = timeIndex (index);
    if (k < 0)
        return;
    const auto p = parameterOfTweak[(size_t) k];
    auto& record = parameters[(size_t) p];
    switch (k % groupSize)
    {
        case syncOnBeat:
        case discardOddBeats:
        {
            auto& target = k % groupSize == syncOnBeat ? record.sync : record.discardOdd;
            if (target.getBool (0) == value.getBool (0))
                return;
            // Stored before the write, because writeParameter reads the record to choose between
            // synced and manual.
            target.setBool (value.getBool (0), 0);
            writeParameter (p);
            break;
        }
        case beatDivisions:
        {
            const auto v = value.getValue (0);
            if (std::isnan (v) || std::abs (v - record.division.getValue (0)) <= std::numeric_limits<double>::epsilon())
                return;
            record.division.setValue (v, 0);
            // Rewrites every synced parameter, not just this one. With sync off, the new division
            // waits until sync is switched on.
            if (record.sync.getBool (0))
                writeSyncedTimes();
            break;
        }
        default:
            record.syncContinuous.setBool (value.getBool (0), 0);
            break;
    }
}

juce::String TimeTweaks::getTweakText (int index, int) const
{
    const auto k = timeIndex (index);
    if (k < 0)
        return {};
    const auto& record = parameters[(size_t) parameterOfTweak[(size_t) k]];
    if (k % groupSize != beatDivisions)
        return getTweak (index).getBool (0) ? "On" : "Off";
    const auto table = time_tweaks::tableFor (record.discardOdd.getBool (0));
    // The host's division comes first, as in "1/4 x 2". It is the entry chosen, before
    // syncedTimeMs steps it into range.
    return juce::String (table.labels[time_tweaks::stepOf (record.hostDivision.getValue (0), table)]) + " x "
           + table.labels[time_tweaks::stepOf (record.division.getValue (0), table)];
}

double TimeTweaks::syncedTimeMs (int parameter, bool continuous) const
{
    const auto& record = parameters[(size_t) parameter];
    const auto table = time_tweaks::tableFor (record.discardOdd.getBool (0));
    auto i = time_tweaks::stepOf (record.hostDivision.getValue (0), table);
    const auto g = table.beats[time_tweaks::stepOf (record.division.getValue (0), table)];
    const auto b = fx.getBeatTime (continuous);
    double lo = 0.0, hi = 0.0;
    wrapper.getTimeRange (parameter, lo, hi);
    auto t = b * table.beats[i] * g;
    // Step the host division towards the range while the table allows.
    while ((t < lo && i < table.steps) || (t > hi && i > 0))
    {
        // With a 500 ms beat, a host division of 4, an own division of 1 and a range ending at
        // 1000 ms, the first result is 2000 ms; one step down to 2 beats gives 1000 ms.
        i += t < lo ? 1 : -1;
        t = b * table.beats[i] * g;
    }
    return t < lo ? lo : juce::jmin (hi, t);
}

void TimeTweaks::writeParameter (int parameter)
{
    const auto& record = parameters[(size_t) parameter];
    // The last argument is false with a time in milliseconds and true with the normalised manual
    // value.
    if (record.sync.getBool (0))
        wrapper.setParameter (parameter, syncedTimeMs (parameter, false), false);
    else
        wrapper.setParameter (parameter, record.manualValue.getValue (0), true);
}

void TimeTweaks::writeSyncedTimes()
{
    // Only the parameters that follow the tempo: one switched off keeps its knob's value.
    for (int p = 0; p < getParameterCount(); ++p)
        if (parameters[(size_t) p].isTime && parameters[(size_t) p].sync.getBool (0))
            wrapper.setParameter (p, syncedTimeMs (p, false), false);
}

bool TimeTweaks::recompute (bool continuous)
{
    bool wrote = false;
    for (int p = 0; p < getParameterCount(); ++p)
        if (parameters[(size_t) p].isTime && parameters[(size_t) p].sync.getBool (0))
        {
            wrapper.setParameter (p, syncedTimeMs (p, continuous), false);
            wrote = true;
        }
    // Called after the loop, so listeners hear of one change, with all the times already written.
    if (wrote)
        fx.notifyChanged();
    return wrote;
}

void TimeTweaks::setHostDivision (double beats)
{
    // 3 beats is entry 8 of the full table, so 8 / 14. The reduced table lacks it, and the clamp
    // below turns its -1 into 0, the shortest entry.
    const auto full = time_tweaks::positionOf (beats, time_tweaks::tableFor (false));
    const auto reduced = time_tweaks::positionOf (beats, time_tweaks::tableFor (true));
    for (auto& record : parameters)
        record.hostDivision.setValue (juce::jlimit (0.0, 1.0, record.discardOdd.getBool (0) ? reduced : full), 0);
}

double TimeTweaks::getHostDivision() const
{
    if (parameters.empty())
        return -1.0;
    const auto& first = parameters.front();
    const auto table = time_tweaks::tableFor (first.discardOdd.getBool (0));
    // stepOf rounds to the nearest step, which absorbs the small error of the float conversion.
    return table.beats[time_tweaks::stepOf ((double) (float) first.hostDivision.getValue (0), table)];
}

} // namespace fx
