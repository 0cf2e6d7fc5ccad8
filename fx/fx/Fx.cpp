#include "fx/fx/Fx.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace fx
{

namespace fx_base
{
constexpr double fullTable[] = { 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1, 2, 3, 4, 5, 6, 7, 8, 16 };
constexpr double reducedTable[] = { 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1, 2, 4, 8, 16 };
constexpr int requestTaken = -1;

struct FreeDeleter
{
    void operator() (float* block) const noexcept { std::free (block); }
};

std::unique_ptr<float, FreeDeleter> scratch;
int scratchLength = 0;
} // namespace fx_base

Fx::Fx (const juce::String& effectName) : name (effectName) {}

void Fx::setActivation (int mode)
{
    if (mode == 0)
        pendingState.store (stopping);
    else if (mode == 2)
        pendingState.store (starting);
    activationChanged (mode);
}

void Fx::process (audio::ProcessBuffer<float>& buffer)
{
    const auto request = pendingState.exchange (fx_base::requestTaken);
    if (request == starting || request == stopping)
        state.store (request, std::memory_order_relaxed);
    processUnit (buffer);
    const auto current = state.load (std::memory_order_relaxed);
    if (current == starting)
        state.store (running, std::memory_order_relaxed);
    else if (current == stopping)
        state.store (off, std::memory_order_relaxed);
}

void Fx::setBeatTime (double ms, bool continuous)
{
    if (! (ms > 0.0))
        ms = 500.0;
    if (continuous)
    {
        if (std::abs (ms - continuousBeatTimeMs.load()) > 0.001)
        {
            continuousBeatTimeMs.store (ms);
            updateTimeTweaks (true);
        }
        return;
    }
    continuousBeatTimeMs.store (ms);
    if (std::abs (ms - beatTimeMs.load()) > 0.001)
    {
        beatTimeMs.store (ms);
        updateTimeTweaks (false);
    }
}

double Fx::getBeatTime (bool continuous) const
{
    return continuous ? continuousBeatTimeMs.load() : beatTimeMs.load();
}

double Fx::beatLengthPosition (double beats, bool reducedTable) noexcept
{
    const auto* table = reducedTable ? fx_base::reducedTable : fx_base::fullTable;
    const auto steps = reducedTable ? (int) std::size (fx_base::reducedTable) : (int) std::size (fx_base::fullTable);
    for (int i = 0; i < steps; ++i)
        if (std::abs (table[i] - beats) <= 0.01)
            return (double) i / (steps - 1);
    return -1.0;
}

void Fx::setTweak (int index, const Tweak& value)
{
    setStaticTweak (index, value);
    notifyChanged();
}

void Fx::allocateSharedScratch (const audio::PrepareSettings& settings)
{
    const auto length = (juce::jmax (0, settings.maximumBlockSize) + 7) / 8 * 8;
    if (length == fx_base::scratchLength && fx_base::scratch != nullptr)
        return;
    freeSharedScratch();
    if (length == 0)
        return;
    const auto bytes = (size_t) length * 4 * sizeof (float);
    fx_base::scratch.reset (static_cast<float*> (std::aligned_alloc (32, bytes)));
    if (fx_base::scratch == nullptr)
        return;
    std::fill_n (fx_base::scratch.get(), (size_t) length * 4, 0.0f);
    fx_base::scratchLength = length;
}

void Fx::freeSharedScratch()
{
    fx_base::scratch.reset();
    fx_base::scratchLength = 0;
}

float* Fx::getSharedScratch (int channel) noexcept
{
    if (fx_base::scratch == nullptr || ! juce::isPositiveAndBelow (channel, 4))
        return nullptr;
    return fx_base::scratch.get() + (size_t) channel * (size_t) fx_base::scratchLength;
}

int Fx::getSharedScratchLength() noexcept
{
    return fx_base::scratchLength;
}

} // namespace fx
