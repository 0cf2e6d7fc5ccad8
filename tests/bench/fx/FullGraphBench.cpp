// The effects of a whole session at 48 kHz, block by block as the audio thread runs them: eight
// columns, each with its bi-filter (a macro FX, low-pass selected), its loop roll (rolling) and its
// mini effect (a macro FX, switched on), summed into the master, which has its own mini effect and
// loop roll and then the look-ahead limiter. The nine places carry the nine kinds of mini effect.
// The counter core_share is the CPU time of one block over the block period: the goal is under
// 0.25 at 128 frames.
#include "fx/fx/BiFilterFx.h"
#include "fx/fx/DspFx.h"
#include "fx/fx/LoopRollFx.h"
#include "fx/fx/MacroFx.h"
#include "fx/fx/PhaserFx.h"
#include "fx/fx/ReverbFx.h"
#include "fx/fx/SmallFxFactory.h"
#include "fx/fx/W1LimiterFx.h"
#include "fx/vsp/Vsp.h"
#include "fx/xfx/DelayDsp.h"
#include "fx/xfx/FlangerDsp.h"
#include "fx/xfx/HiPassDsp.h"
#include "fx/xfx/LowPassDsp.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace
{

constexpr double graphRate = 48000.0;
constexpr int columns = 8;

std::unique_ptr<fx::Fx> miniEffect (int place)
{
    switch (place)
    {
        case 0: return std::make_unique<fx::DspFx> (std::make_unique<xfx::LowPassDsp>());
        case 1: return std::make_unique<fx::DspFx> (std::make_unique<xfx::HiPassDsp>());
        case 2: return std::make_unique<fx::DspFx> (std::make_unique<xfx::DelayDsp>());
        case 3: return std::make_unique<fx::PhaserFx> (2);
        case 4: return std::make_unique<fx::DspFx> (std::make_unique<xfx::FlangerDsp>());
        case 5: return fx::makeTremoloFx (2);
        case 6: return fx::makeBitCrusherFx (2);
        case 7: return fx::makeNoiseFx (2);
        default: return std::make_unique<fx::ReverbFx>();
    }
}

void switchOn (fx::Fx& effect)
{
    effect.setBypassed (false);
    effect.setActivation (2);
}

/** The FX of one place: a mini effect and a loop roll, and for a column its bi-filter. */
struct Place
{
    Place (int index, bool column)
    {
        if (column)
        {
            filter = std::make_unique<fx::MacroFx> (std::make_unique<fx::BiFilterFx> (2));
            auto& inner = filter->getInnerFx();
            inner.setTweak (inner.findTweakIndex ("Active filter"), fx::MultiTweak<1>().setValue (0.5, 0));
        }
        mini = std::make_unique<fx::MacroFx> (miniEffect (index));
        fx::MultiTweak<2> amount;
        amount.setValue (0.5, 0).setValue (0.3, 1);
        mini->setTweak (fx::MacroFx::amountTweak, amount);
        mini->setTweak (fx::MacroFx::powerTweak, fx::MultiTweak<1>().setValue (1.0, 0));
        roll = std::make_unique<fx::LoopRollFx> (std::make_unique<audio::LoopRollUnit> (2));
        for (auto* effect : effects())
            switchOn (*effect);
    }

    void prepare (const audio::PrepareSettings& settings)
    {
        for (auto* effect : effects())
            effect->prepare (settings);
    }

    void process (audio::ProcessBuffer<float>& block)
    {
        for (auto* effect : effects())
            effect->process (block);
    }

    std::vector<fx::Fx*> effects() const
    {
        std::vector<fx::Fx*> list;
        for (auto* effect : { static_cast<fx::Fx*> (filter.get()), static_cast<fx::Fx*> (roll.get()), static_cast<fx::Fx*> (mini.get()) })
            if (effect != nullptr)
                list.push_back (effect);
        return list;
    }

    std::unique_ptr<fx::MacroFx> filter, mini;
    std::unique_ptr<fx::LoopRollFx> roll;
};

void BM_FullGraph (benchmark::State& state)
{
    vsp::initialise();
    const auto frames = (int) state.range (0);
    const audio::PrepareSettings settings { graphRate, frames };
    std::vector<std::unique_ptr<Place>> places;
    for (int i = 0; i <= columns; ++i)
        places.push_back (std::make_unique<Place> (i, i > 0));
    fx::W1LimiterFx limiter;
    for (auto& place : places)
        place->prepare (settings);
    limiter.prepare (settings);

    juce::AudioBuffer<float> master (2, frames), column (2, frames), input (2, frames);
    juce::Random random (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            input.setSample (c, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
    audio::ProcessBuffer<float> masterView, columnView;

    const auto renderBlock = [&] {
        master.clear();
        for (int i = 1; i <= columns; ++i)
        {
            for (int c = 0; c < 2; ++c)
                column.copyFrom (c, 0, input, c, 0, frames);
            columnView.view (column);
            places[(size_t) i]->process (columnView);
            for (int c = 0; c < 2; ++c)
                master.addFrom (c, 0, column, c, 0, frames);
        }
        masterView.view (master);
        places[0]->process (masterView);
        limiter.process (masterView);
    };
    // Past every switch-on and the loop rolls' first loop.
    for (int i = 0; i < (int) graphRate / frames; ++i)
        renderBlock();

    for (auto _ : state)
    {
        renderBlock();
        benchmark::DoNotOptimize (master.getReadPointer (0));
    }
    const auto periodSeconds = frames / graphRate;
    state.counters["core_share"] = benchmark::Counter ((double) state.iterations() * periodSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed (state.iterations() * frames);
    for (auto& place : places)
        for (auto* effect : place->effects())
            effect->release();
    limiter.release();
}

} // namespace

BENCHMARK (BM_FullGraph)->Arg (64)->Arg (128)->Arg (256)->Arg (512)->Unit (benchmark::kMicrosecond);
