#pragma once

#include <array>

namespace vsp
{

/** What a filter is to be: a type and its parameters (in the subclasses), and what designing it
    wrote: order, structure and unnormalised coefficients (a0 included). A plain value owned by the
    unit that designs it; any thread. */
struct IIRFilterDesc
{
    enum Type
    {
        none = -1,
        butterworthLowPass = 0,
        butterworthHighPass = 1,
        resonantLowPass = 2,
        resonantHighPass = 3,
        bandPass = 4,
        peaking = 5,
        lowShelf = 6,
        highShelf = 7,
        riaa = 8,
        antiAliasing = 9,
        equalLoudness = 10,
        equalLoudnessHighPass = 11
    };
    static constexpr int maxCoefficients = 48;

    IIRFilterDesc() = default;
    explicit IIRFilterDesc (int filterType, double rate = 0.0, int filterOrder = -1, bool cascade = false)
        : type (filterType), sampleRate (rate), order (filterOrder), cascaded (cascade) {}
    virtual ~IIRFilterDesc() = default;

    int type = none;
    double sampleRate = 0.0;
    int order = -1;
    /** Direct form: b0..bN then a0..aN; cascade: b0, b1, b2, a0, a1, a2 of the repeated section. */
    std::array<double, maxCoefficients> coefficients {};
    bool cascaded = false;
    int sectionCount = 0;
    int coefficientCount = 0;
};

} // namespace vsp
