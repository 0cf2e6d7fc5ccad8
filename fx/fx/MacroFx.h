#pragma once

#include "fx/fx/LevellerFx.h"
#include "fx/fx/MacroTweaks.h"
#include "fx/fx/Tweaks.h"
#include "fx/fx/curves/MultiMicroModulator.h"

#include <memory>

namespace fx
{

/** An effect wrapped as a performance instrument: a "Power" switch and a two-channel "Amount"
    knob drive every parameter of the inner effect, and the trims of a leveller around it,
    through per-parameter modulation curves whose settings are tweaks too. Its tweaks, in order
    (the record order of its tweak sheets): "Power", "Amount", ten curve tweaks per inner tweak
    (T + "Amount" ... T + "CurveOrigin"), the inner effect's own tweaks, and ten per leveller
    trim. Its name is "Macro" followed by the inner effect's name. By default the unit runs the
    leveller (input trim, inner effect, output trim); derived classes may run something else. */
class MacroFx : public Fx, private TweakableListener
{
public:
    enum TweakIndex { powerTweak = 0, amountTweak = 1 };

    /** Takes the inner effect, which declares its pins (and so the history it wants) at once. */
    explicit MacroFx (std::unique_ptr<Fx> inner);
    ~MacroFx() override;

    Fx& getInnerFx() const noexcept { return innerFx; }
    LevellerFx& getLeveller() const noexcept { return *leveller; }
    MultiMicroModulator& getInnerModulator() noexcept { return innerModulator; }
    MultiMicroModulator& getLevellerModulator() noexcept { return levellerModulator; }
    /** How many milliseconds of past input the inner effect wants to work on. */
    int getHistoryMs() const noexcept { return pins.historyMs; }

    /** Switches on (mode 2) or off (mode 0) and stores the power without telling listeners: the
        form of setTweak (powerTweak) that the audio thread may use. */
    void applyPower (bool on);
    double getAmount (int channel) const noexcept { return amount.getValue (channel); }

    void setBeatTime (double ms, bool continuous) override { innerFx.setBeatTime (ms, continuous); }
    void updateTimeTweaks (bool continuous) override;
    void setBeatLength (double beats) override;
    double getBeatLength() const override { return innerFx.getBeatLength(); }
    void setBypassed (bool on) override { leveller->setBypassed (on); }
    bool isBypassed() const override { return leveller->isBypassed(); }

protected:
    int getNumStaticTweaks() const override { return tweakList.getNumTweaks(); }
    const TweakInfo& getStaticTweakInfo (int index) const override { return tweakList.getTweakInfo (index); }
    const Tweak& getStaticTweak (int index) const override { return tweakList.getTweak (index); }
    void setStaticTweak (int index, const Tweak& value) override { tweakList.setTweak (index, value); }

    void declareUnitPins (audio::PinLayout& unitPins) override { leveller->declarePins (unitPins); }
    void prepareUnit (const audio::PrepareSettings& settings) override { leveller->prepare (settings); }
    void processUnit (audio::ProcessBuffer<float>& buffer) override { leveller->process (buffer); }
    void releaseUnit() override { leveller->release(); }
    /** Switching passes down through the leveller to the inner effect. */
    void activationChanged (int mode) override { leveller->setActivation (mode); }

private:
    friend class MacroTweaks;

    audio::PinLayout pins; // before innerFx: filled while innerFx is initialised
    Fx& innerFx;
    std::unique_ptr<LevellerFx> leveller; // owns the inner effect
    MultiTweak<1> power;
    MultiTweak<2> amount;
    MacroTweaks macroTweaks { *this };
    MultiMicroModulator innerModulator, levellerModulator;
    Tweaks tweakList; // borrows from all of the above: destroyed first

    void setPower (const Tweak& value);
    void setAmount (const Tweak& value);
    void tweakableChanged (Tweakable*) override { notifyChanged(); }
};

} // namespace fx
