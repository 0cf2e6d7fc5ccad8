#pragma once

#include <array>

namespace bpm
{

/** Finds peaks in a stream of detection values: a short window is low-pass filtered forwards and
    backwards, and a value stands out when it rises above the window's median by a fraction of its
    mean. Reports with one value's delay. */
class PeakPicker
{
public:
    struct Result
    {
        bool peak = false;
        float strength = 0.0f;
    };

    Result step (float value);

private:
    static constexpr int windowSize = 7;
    static constexpr float threshold = 0.2f;

    std::array<float, windowSize> raw {}, filtered {};
    std::array<float, 3> history {};
    // The filter's state carries over from call to call.
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

    void filter();
};

} // namespace bpm
