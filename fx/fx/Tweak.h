#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

namespace fx
{

/** The current value of one adjustable quantity of an effect: one double per channel of its owner.
    Values are set on the message thread and read on the audio thread, so each is atomic (relaxed). */
class Tweak
{
public:
    virtual ~Tweak() = default;

    virtual int getNumValues() const noexcept = 0;
    /** Index below getNumValues. */
    virtual double getValue (int index) const noexcept = 0;
    virtual Tweak& setValue (double value, int index) noexcept = 0;

    bool isSingleValue() const noexcept { return getNumValues() == 1; }
    double getFirstValue() const noexcept { return getValue (0); }
    /** Only exactly 1.0 is true. */
    bool getBool (int index) const noexcept { return getValue (index) == 1.0; }
    Tweak& setBool (bool on, int index) noexcept { return setValue (on ? 1.0 : 0.0, index); }

    void setAllValues (double value) noexcept
    {
        for (int i = 0; i < getNumValues(); ++i)
            setValue (value, i);
    }

    /** Takes over as many of the other tweak's values as both hold. */
    void copyFrom (const Tweak& other) noexcept
    {
        const auto count = juce::jmin (getNumValues(), other.getNumValues());
        for (int i = 0; i < count; ++i)
            setValue (other.getValue (i), i);
    }
};

/** A tweak of N doubles, all 0 at first. */
template <int N>
class MultiTweak final : public Tweak
{
public:
    MultiTweak() = default;
    MultiTweak (const MultiTweak& other) noexcept { copyFrom (other); }
    MultiTweak& operator= (const MultiTweak& other) noexcept
    {
        copyFrom (other);
        return *this;
    }

    int getNumValues() const noexcept override { return N; }
    double getValue (int index) const noexcept override { return values[(size_t) index].load (std::memory_order_relaxed); }
    Tweak& setValue (double value, int index) noexcept override
    {
        values[(size_t) index].store (value, std::memory_order_relaxed);
        return *this;
    }

private:
    std::array<std::atomic<double>, N> values {};
};

/** The static description of one tweak. */
struct TweakInfo
{
    enum Kind { boolean = 0, real = 1, bipolar = 2 };

    juce::String name;
    int kind = -1, auxFlag = -1, access = 0;
    double defaultValue = 0.0;
    int numValues = 1;
};

} // namespace fx
