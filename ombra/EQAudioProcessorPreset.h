#pragma once

#include "ombra/IIRFilter.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

namespace ombra
{

/** Maps a control position 0..1 to a band gain through three points: lo at 0, mid at 0.5, hi at 1. */
class AsymmetricParameterMapping
{
public:
    AsymmetricParameterMapping (float lo, float mid, float hi) noexcept : lo (lo), mid (mid), hi (hi) {}
    float toGain (float control) const noexcept;
    float toControl (float gain) const noexcept;

private:
    float lo, mid, hi;
};

/** The character of a three-band EQ: the band filter descriptions, how a control becomes a band
    gain, how a band gain becomes the filter's gain (its law), and whether the bands run in series
    or in parallel. The band descriptions are written on the audio thread only; the mappings are
    constant and may be read on any thread. */
class EQAudioProcessorPreset
{
public:
    static constexpr int numBands = 3;

    virtual ~EQAudioProcessorPreset() = default;

    /** Writes the band's description from the band gain and its kill switch. Audio thread. */
    virtual void updateBand (int band, float gain, bool kill);
    virtual float gainFromControl (int band, float control) const;
    virtual float controlFromGain (int band, float gain) const;
    bool isParallel() const noexcept { return parallel; }
    bool usesKillStage() const noexcept { return killStage; }
    virtual bool isBandKilled (int band) const;
    /** Null for a band outside 0..2. */
    IIRFilterDesc* getFilterDesc (int band);
    bool hasKillChanged (int band) const { return killChanged[(size_t) band]; }
    void clearKillChanged (int band) { killChanged[(size_t) band] = false; }
    /** Every band is designed for this rate (the device's). */
    void setSampleRate (double rate);

    /** The preset of an index: 1 "DJM", 2 "DJM EQ + ISO KILLS", 3 "ISOLATOR", any other "ZT classic". */
    static std::unique_ptr<EQAudioProcessorPreset> create (int index);
    static juce::String getName (int index);
    static constexpr int numPresets = 4;

protected:
    struct Band
    {
        IIRFilterDesc desc;
        float boostSlope, cutSlope, floor;
    };

    EQAudioProcessorPreset (std::array<Band, numBands> bands, std::array<AsymmetricParameterMapping, numBands> mappings,
                            bool parallel, bool killStage);

    /** Records a change of the kill switch for the fade of the parallel and kill stages. */
    void trackKill (int band, bool kill);

    std::array<Band, numBands> bands;
    std::array<AsymmetricParameterMapping, numBands> mappings;
    std::array<bool, numBands> killChanged {}, killState {};
    bool parallel, killStage;
};

/** "ZT classic": low shelf 200 Hz, bell 2 kHz, high shelf 5 kHz; gain = band gain squared. */
class ClassicEQPreset : public EQAudioProcessorPreset
{
public:
    ClassicEQPreset();
    void updateBand (int band, float gain, bool kill) override;
    float gainFromControl (int band, float control) const override;
    float controlFromGain (int band, float gain) const override;
};

/** "DJM": three bells at 70 Hz, 1 kHz and 12 kHz whose width follows the gain. */
class DJM2000EQPreset : public EQAudioProcessorPreset
{
public:
    DJM2000EQPreset();
    void updateBand (int band, float gain, bool kill) override;

protected:
    explicit DJM2000EQPreset (bool killStage);
};

/** "DJM EQ + ISO KILLS": the bells, then an isolator that fades killed bands out. */
class DJM2000EQISOPreset : public DJM2000EQPreset
{
public:
    DJM2000EQISOPreset();
    void updateBand (int band, float gain, bool kill) override;
};

/** "ISOLATOR": low-pass 250 Hz, band-pass 1200 Hz and high-pass 4800 Hz in parallel. */
class DJM2000ISOPreset : public EQAudioProcessorPreset
{
public:
    DJM2000ISOPreset();
    void updateBand (int band, float gain, bool kill) override;
    bool isBandKilled (int band) const override;
};

} // namespace ombra
