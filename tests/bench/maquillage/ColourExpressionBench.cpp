// Reading the longest colour expression a skin may give (4,096 characters, nested as deep as the
// length allows, with and without amounts): reading time grows with the length, not with the
// length times the nesting (goal: under 0.2 ms each).
#include "maquillage/layout/ColourExpression.h"

#include <benchmark/benchmark.h>

namespace ColourExpressionBench
{

/** Calls nested around a colour, as deep as the longest expression allows. */
juce::String nestedExpression (const juce::String& opener, const juce::String& closer)
{
    const juce::String colour ("ff102030");
    const auto depth = (maquillage::maxColourExpressionLength - colour.length()) / (opener.length() + closer.length());
    return juce::String::repeatedString (opener, depth) + colour + juce::String::repeatedString (closer, depth);
}

void deepWithAmounts (benchmark::State& state)
{
    const auto text = nestedExpression ("darker(", ", 0.1)");

    for (auto _ : state)
        benchmark::DoNotOptimize (maquillage::parseColourExpression (text));
}

void deepWithoutAmounts (benchmark::State& state)
{
    const auto text = nestedExpression ("darker(", ")");

    for (auto _ : state)
        benchmark::DoNotOptimize (maquillage::parseColourExpression (text));
}

} // namespace ColourExpressionBench

using namespace ColourExpressionBench;

BENCHMARK (deepWithAmounts)->Unit (benchmark::kMicrosecond);
BENCHMARK (deepWithoutAmounts)->Unit (benchmark::kMicrosecond);
