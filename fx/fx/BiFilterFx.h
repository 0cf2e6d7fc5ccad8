#pragma once

#include "fx/audio/BiFilterUnit.h"
#include "fx/fx/TableFx.h"

namespace fx
{

/** "BiFilter", the columns' filter: Wet/Dry, Active filter (None, LPF, HPF), the low-pass cutoff
    and resonance, the high-pass cutoff and resonance. The unit always runs (no bypass copy). */
class BiFilterFx final : public TableFx<audio::BiFilterUnit>
{
public:
    explicit BiFilterFx (int channels);

    /** Wet/Dry as an enumeration of two, the resonances as products, the rest by kind. */
    core::Ref<TweakCombinator> createCombinator (int index) override;

protected:
    void processUnit (audio::ProcessBuffer<float>& buffer) override { getTypedUnit().process (buffer); }
};

} // namespace fx
