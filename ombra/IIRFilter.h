#pragma once

namespace ombra
{

/** A filter description: what to design, for which sample rate. */
struct IIRFilterDesc
{
    enum Kind
    {
        butterworthLowPass = 0,
        butterworthHighPass = 1,
        bandPass = 4,   // 0 dB at the centre
        peaking = 5,
        lowShelf = 6,
        highShelf = 7
    };

    int kind = peaking;
    double sampleRate = 0.0;
    int order = 2;
    /** With an order above 2: order / 2 identical second-order sections. */
    bool cascade = false;
    double frequency = 1000.0, q = 0.7071, gain = 1.0;
};

/** An IIR filter of up to four identical second-order sections (transposed direct form II),
    designed from a description with the audio EQ cookbook formulas (Butterworth sections for
    the low- and high-pass). Designing and processing never allocate. Audio thread. */
class IIRFilter
{
public:
    static constexpr int maxSections = 4;

    /** Designs the coefficients; a description that cannot be designed (no rate, a frequency at
        or beyond Nyquist, NaN) leaves the filter passing its input unchanged. Keeps the state. */
    void design (const IIRFilterDesc& desc) noexcept;
    void reset() noexcept;
    void process (float* samples, int numSamples) noexcept;

private:
    struct Coefficients { double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0; };

    Coefficients c;
    int numSections = 1;
    double z1[maxSections] {}, z2[maxSections] {};

    static bool designSection (const IIRFilterDesc& desc, Coefficients& out) noexcept;
};

} // namespace ombra
