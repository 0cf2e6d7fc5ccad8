/*
 * Turns tables of curve settings and start values into the records of one tweak sheet and keeps
 * the written result for the rest of the program. The sheet is filled in a set order: the macro's
 * own power and amounts, the inner effect's curves, its start values, then the curves of the input
 * and output gain. The tuning sits in the tables, while the functions below only walk them.
 */
#include "engine/audio/GroupFilterSheet.h"

#include "fx/fx/TweakSheetModel.h"


namespace marlowfen_engine
{

namespace group_filter_sheet
{

/** The shaping of one macro knob channel for one target tweak, in the order of the macro's curve
    tweaks (the curve origin keeps its start value: the sheet has no record for it). */
struct Curve
{
    double amount, active, invert, min, max, begin, end, curvature, asymmetry;
};

struct Target
{
    const char* name;
    Curve channels[2];
};

constexpr Curve idle { 0.395, 0, 0, 0, 1, 0, 1, 0, 0 };

// Channel 0 of Wet/Dry spans 0.4846 to 0.4923 and channel 1 steps at 0.5154, where begin equals
// end, which leaves a gap around the middle. The two cutoffs keep to their own sides of it: 0 to
// 0.4846 and 0.5077 to 1.
const Target innerTargets[] = {
    { "Wet/Dry", { { 0.395, 1, 1, 0, 1, 0.4846, 0.4923, 0, 0.1231 }, { 0.395, 1, 0, 0, 1, 0.5154, 0.5154, 0, 0 } } },
    { "Active filter", { { 0.395, 1, 0, 0, 1, 0, 1, 0, 0 }, idle } },
    { "Low filter cutoff", { { 0.395, 1, 0, 0.0231, 0.9538, 0, 0.4846, 0.0769, 0.0769 }, idle } },
    { "Low filter reso", { { 0.395, 1, 0, 0, 0.6154, 0.0154, 0.4615, -0.1385, 1 }, { 0.395, 1, 1, 0, 0.5692, 0.3692, 0.4462, 0.0462, -0.4154 } } },
    { "High filter cutoff", { { 0.395, 1, 0, 0, 1, 0.5077, 1, 0.1077, 1 }, idle } },
    { "High filter reso", { { 0.395, 1, 0, 0.3308, 1, 0.4769, 0.8769, 0.1385, -0.3538 }, { 0.395, 1, 1, 0.5231, 1, 0.5154, 1, -0.1385, -0.8923 } } },
};

const Target levellerTargets[] = { { "Input gain", { idle, idle } }, { "Output gain", { idle, idle } } };

const std::pair<const char*, double> innerValues[] = { { "Wet/Dry", 1.0 }, { "Active filter", 0.0 }, { "Low filter cutoff", 0.8537 },
                                                       { "Low filter reso", 0.2250 }, { "High filter cutoff", 0.0 }, { "High filter reso", 0.3308 } };

const char* const curveSuffixes[] = { "Amount", "Active", "Invert", "Min", "Max", "Begin", "End", "Curvature", "Asymmetry" };

void addCurves (fx::TweakSheetModel& model, const Target& target)
{
    for (int suffix = 0; suffix < 9; ++suffix)
        for (std::uint32_t channel = 0; channel < 2; ++channel)
        {
            const auto& c = target.channels[channel];
            // The order must match curveSuffixes, because one index picks both name and value:
            // suffix 3 on channel 0 of the low cutoff gives the record "Low filter cutoffMin" with
            // 0.0231.
            const double values[] = { c.amount, c.active, c.invert, c.min, c.max, c.begin, c.end, c.curvature, c.asymmetry };
            model.addRecord (juce::String (target.name) + curveSuffixes[suffix], channel, values[suffix]);
        }
}

juce::MemoryBlock make()
{
    fx::TweakSheetModel model;
    model.setUserTag (2);
    model.addRecord ("Power", 0, 1.0);
    model.addRecord ("Amount", 0, 0.395);
    model.addRecord ("Amount", 1, 0.395);

    for (const auto& target : innerTargets)
        addCurves (model, target);
    for (const auto& [name, value] : innerValues)
        model.addRecord (name, 0, value);
    for (const auto& target : levellerTargets)
        addCurves (model, target);

    return model.write();
}

} // namespace group_filter_sheet

const juce::MemoryBlock& getGroupFilterSheet()
{
    // The first caller builds the sheet and callers arriving meanwhile wait for it; later calls
    // return the same object.
    static const juce::MemoryBlock sheet = group_filter_sheet::make();
    return sheet;
}

} // namespace marlowfen_engine
