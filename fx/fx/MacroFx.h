#pragma once

#include "fx/fx/Fx.h"

#include <memory>

namespace fx
{

/** An effect wrapped as a performance instrument: a "Power" switch and a two-channel "Amount"
    knob over an inner effect. The class of every mini effect; derived classes run the unit.
    Its name is "Macro" followed by the inner effect's name. */
class MacroFx : public Fx, private TweakableListener
{
public:
    enum TweakIndex { powerTweak = 0, amountTweak = 1, numMacroTweaks };

    /** Takes the inner effect, which declares its pins (and so the history it wants) at once. */
    explicit MacroFx (std::unique_ptr<Fx> inner);
    ~MacroFx() override;

    Fx& getInnerFx() const noexcept { return *innerFx; }
    /** How many milliseconds of past input the inner effect wants to work on. */
    int getHistoryMs() const noexcept { return pins.historyMs; }

    /** Switches on (mode 2) or off (mode 0) and stores the power without telling listeners: the
        form of setTweak (powerTweak) that the audio thread may use. */
    void applyPower (bool on);
    double getAmount (int channel) const noexcept { return amount.getValue (channel); }

    void setBeatTime (double ms, bool continuous) override { innerFx->setBeatTime (ms, continuous); }
    void updateTimeTweaks (bool continuous) override;
    void setBeatLength (double beats) override;
    double getBeatLength() const override { return innerFx->getBeatLength(); }
    void setBypassed (bool on) override { bypassed.store (on); }
    bool isBypassed() const override { return bypassed.load(); }

protected:
    int getNumStaticTweaks() const override { return numMacroTweaks; }
    const TweakInfo& getStaticTweakInfo (int index) const override;
    const Tweak& getStaticTweak (int index) const override;
    void setStaticTweak (int index, const Tweak& value) override;
    /** Switching passes down to the inner effect. */
    void activationChanged (int mode) override { innerFx->setActivation (mode); }

private:
    std::unique_ptr<Fx> innerFx;
    audio::PinLayout pins;
    MultiTweak<1> power;
    MultiTweak<2> amount;
    std::atomic<bool> bypassed { false };

    void tweakableChanged (Tweakable*) override { notifyChanged(); }
};

} // namespace fx
