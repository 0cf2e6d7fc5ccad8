#pragma once

#include "fx/fx/Tweak.h"

namespace fx
{

/** The contributions of several modulation sources to one tweak: per input a value and whether
    the input has one. Message thread. */
class CombinableTweak
{
public:
    virtual ~CombinableTweak() = default;

    virtual int getNumValues() const noexcept = 0;
    bool isSingleValue() const noexcept { return getNumValues() == 1; }
    /** Forgets every input's value (the values themselves stay). */
    virtual void clear() noexcept = 0;
    /** Stores the input's value and marks it set. */
    virtual void setValue (double value, int index) noexcept = 0;
    virtual bool hasValue (int index) const noexcept = 0;
    double getValue (int index) const noexcept { return getTweak().getValue (index); }
    bool getBool (int index) const noexcept { return getTweak().getBool (index); }
    /** The input values as a tweak. */
    virtual const Tweak& getTweak() const noexcept = 0;
};

/** A combinable tweak of N inputs, none set at first. */
template <int N>
class MultiCombinableTweak final : public CombinableTweak
{
public:
    int getNumValues() const noexcept override { return N; }
    void clear() noexcept override { set.fill (false); }
    void setValue (double value, int index) noexcept override
    {
        values.setValue (value, index);
        set[(size_t) index] = true;
    }
    bool hasValue (int index) const noexcept override { return set[(size_t) index]; }
    const Tweak& getTweak() const noexcept override { return values; }

private:
    MultiTweak<N> values;
    std::array<bool, N> set {};
};

} // namespace fx
