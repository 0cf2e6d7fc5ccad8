#pragma once

#include "lube/model/NumberFormatter.h"

namespace lube
{

/** Writes numbers with a fixed number of decimals and a unit suffix, and reads them back.
    decimals 0 writes an integer (halves to the even neighbour); a negative count writes JUCE's
    general form of the number, without the suffix; a positive count writes fixed notation with
    the magnitude rounded half up. With emptyIsNaN a NaN is written (with decimals above 0) and read
    as the empty text. The numeric types hand them out. */
class DecimalNumberFormatter : public NumberFormatter
{
public:
    DecimalNumberFormatter (int decimals, const juce::String& suffix, bool emptyIsNaN);

    juce::String format (double number) const override;

    /** Accepts a decimal number (with an optional exponent) after any leading "+" signs and before
        the suffix, white space around them allowed. Anything else in the text refuses it: digits
        are never picked out of other characters. */
    bool parse (const juce::String& text, double& result) const override;

    int getDecimals() const noexcept { return decimals; }
    const juce::String& getSuffix() const noexcept { return suffix; }
    bool isEmptyNaN() const noexcept { return emptyIsNaN; }

private:
    std::int32_t decimals;
    juce::String suffix;
    bool emptyIsNaN;

    juce::String formatFixed (double number) const;

    JUCE_LEAK_DETECTOR (DecimalNumberFormatter)
};

} // namespace lube
