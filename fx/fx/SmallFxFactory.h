#pragma once

#include "fx/audio/AutoFilterUnit.h"
#include "fx/audio/BitCrusherUnit.h"
#include "fx/audio/NoiseUnit.h"
#include "fx/audio/TremoloUnit.h"
#include "fx/fx/TableFx.h"

namespace fx
{

/** "AutoFilter": Depth, Dry level, Lfo kind (square, sine, triangle), Lfo rate (0.01 .. 50 Hz,
    can follow the tempo), and for the low and the high shelf: resonance, the sweep's min and max
    freq (20 Hz .. 22.05 kHz on the mel scale), the gains at those ends and the mix level. */
std::unique_ptr<TableFx<audio::AutoFilterUnit>> makeAutoFilterFx (int channels);
/** "Tremolo": Kind (square, sine, triangle, sawtooth), Rate (0.01 .. 50 Hz, can follow the
    tempo), Depth, Invert. */
std::unique_ptr<TableFx<audio::TremoloUnit>> makeTremoloFx (int channels);
/** "Noise": Dry level, Filter frequency, Filter resonance, Filter gain, Mix level. The dry level
    combines as a product. */
std::unique_ptr<UnitFx> makeNoiseFx (int channels);
/** "BitCrusher": Wet/Dry, Filter resonance, Filter gain, Down-sampling freq, Bit resolution. */
std::unique_ptr<TableFx<audio::BitCrusherUnit>> makeBitCrusherFx (int channels);

} // namespace fx
