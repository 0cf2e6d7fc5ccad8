#pragma once

namespace vsp
{

/** What a noise generator makes: its kind, and two parameters that the kind names (low and high
    for uniform noise, mean and standard deviation for Gaussian noise). */
struct NoiseGeneratorDesc
{
    enum Kind { none = -1, uniform = 0, gaussian = 1 };

    NoiseGeneratorDesc() = default;
    NoiseGeneratorDesc (int noiseKind, float first, float second) : kind (noiseKind), parameters { first, second } {}
    virtual ~NoiseGeneratorDesc() = default;

    int kind = none;
    /** low, high (uniform) or mean, standard deviation (Gaussian). */
    float parameters[2] {};
};

} // namespace vsp
