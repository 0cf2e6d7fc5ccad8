/*
 * Estimates the frequency of a signal's strongest tone: peakFrequency cuts it to a power-of-two
 * length, windows it, transforms it in place with fft and refines the largest bin to a fraction of
 * a bin.
 */
#include "tests/ombra/warp/GeneratedSignals.h"

#include <complex>

namespace warp_test
{

namespace generated_signals
{

// The length of a must be a power of two.
void fft (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        // Adds one to j from the top bit down, so j stays i with its bits reversed: for n = 8, i =
        // 1, 2, 3 gives j = 4, 2, 6.
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }

    for (size_t length = 2; length <= n; length <<= 1)
    {
        const auto step = std::polar (1.0, -juce::MathConstants<double>::twoPi / (double) length);
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < length / 2; ++k, w *= step)
            {
                const auto u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

} // namespace generated_signals

double peakFrequency (const std::vector<float>& signal, double sampleRate)
{
    size_t n = 1;
    while (n * 2 <= signal.size())
        n *= 2;

    std::vector<std::complex<double>> spectrum (n);
    for (size_t i = 0; i < n; ++i)
        spectrum[i] = signal[i] * 0.5 * (1.0 - std::cos (juce::MathConstants<double>::twoPi * (double) i / (double) n));

    generated_signals::fft (spectrum);

    size_t peak = 1;
    for (size_t i = 1; i < n / 2; ++i)
        if (std::abs (spectrum[i]) > std::abs (spectrum[peak]))
            peak = i;

    // The vertex of the parabola through three bins: magnitudes 1, 2, 2 give an offset of 0.5,
    // midway between the equal two.
    const double left = std::abs (spectrum[peak - 1]), centre = std::abs (spectrum[peak]), right = std::abs (spectrum[peak + 1]);
    const double offset = 0.5 * (left - right) / (left - 2.0 * centre + right);
    return ((double) peak + offset) * sampleRate / (double) n;
}

} // namespace warp_test
