/*
 * Describes the phaser's five knobs as a table of setters, getters and texts, and adds a wrapper
 * that sets the rate from a tempo period. Knob and wrapper both end in setRate on the same unit,
 * which therefore holds the one current rate. Activation changes start and stop the unit just
 * before the block is processed.
 */
#include "fx/fx/PhaserFx.h"

#include "fx/audio/MelScale.h"
#include "fx/fx/RateParametersWrapper.h"
#include "fx/fx/ValueText.h"

namespace fx
{

namespace phaser_fx
{
using Phaser = audio::PhaserUnit;
const audio::MelRange sweep (80.0, 12000.0);
// Both held in single precision, as the knob has always mapped them.
const double lowestHz = (double) 0.01f, spanHz = (double) 29.99f;

TweakInfo real (const char* name, double defaultValue, int auxFlag = 0)
{
    return { name, TweakInfo::real, auxFlag, 3, defaultValue, 1 };
}

const TableFx<Phaser>::Rows& rows()
{
    // The row order is the tweak index, and wrapperFor relies on Rate being row 4. Each getter
    // inverts its setter: a Rate knob at 0.5 sets 0.01 + 29.99 * 0.5 = 15.005 Hz, which reads back
    // as 0.5.
    static const TableFx<Phaser>::Rows list {
        { real ("Feedback", 0.5), [] (Phaser& u, double x) { u.setFeedback (x); }, [] (const Phaser& u) { return u.getFeedback(); },
          [] (const Phaser& u) { return value_text::percent (u.getFeedback()); } },
        { real ("Depth", 0.5), [] (Phaser& u, double x) { u.setMix (x); }, [] (const Phaser& u) { return u.getMix(); },
          [] (const Phaser& u) { return value_text::percent (u.getMix()); } },
        { real ("Min frequency", 0.5), [] (Phaser& u, double x) { u.setMinFrequency (sweep.toHz (x)); },
          [] (const Phaser& u) { return sweep.toNormalised (u.getMinFrequency()); }, [] (const Phaser& u) { return value_text::hertz (u.getMinFrequency()); } },
        { real ("Max frequency", 0.5), [] (Phaser& u, double x) { u.setMaxFrequency (sweep.toHz (x)); },
          [] (const Phaser& u) { return sweep.toNormalised (u.getMaxFrequency()); }, [] (const Phaser& u) { return value_text::hertz (u.getMaxFrequency()); } },
        { real ("Rate", 0.5, 1), [] (Phaser& u, double x) { u.setRate (lowestHz + spanHz * x); },
          [] (const Phaser& u) { return (u.getRate() - lowestHz) / spanHz; }, [] (const Phaser& u) { return value_text::hertz (u.getRate()); } },
    };
    return list;
}

std::unique_ptr<ParametersWrapper> wrapperFor (Phaser& unit)
{
    // Names, order and defaults mirror rows(), so change both together. The period limits match
    // the ends of the knob: 1000 / 30 = 33.3 ms gives 30 Hz, and 100000 ms gives 0.01 Hz.
    RateParametersWrapper::Settings settings { { { "Feedback", false, 0.5 }, { "Depth", false, 0.5 }, { "Min frequency", false, 0.5 },
                                                 { "Max frequency", false, 0.5 }, { "Rate", true, 0.5 } },
                                               4, 1000.0 / 30.0, 100000.0, lowestHz, spanHz };
    // The lambda keeps a reference to the unit, so the wrapper must not be used after the unit is
    // gone.
    return std::make_unique<RateParametersWrapper> (settings, [&unit] (double hz) { unit.setRate (hz); });
}
} // namespace phaser_fx

PhaserFx::PhaserFx (int channels) : PhaserFx (new audio::PhaserUnit (channels))
{
}

// The raw pointer lets one argument own the unit while another dereferences it, without reading a
// unique_ptr that has been moved from.
PhaserFx::PhaserFx (audio::PhaserUnit* unit)
    : TableFx<audio::PhaserUnit> ("Phaser", std::unique_ptr<audio::PhaserUnit> (unit), phaser_fx::rows(), phaser_fx::wrapperFor (*unit))
{
}

void PhaserFx::processUnit (audio::ProcessBuffer<float>& buffer)
{
    const auto state = getActivationState();
    if (state == starting)
        getTypedUnit().start();
    else if (state == stopping)
        getTypedUnit().stop();
    TableFx<audio::PhaserUnit>::processUnit (buffer);
}

} // namespace fx
