#pragma once

#include "services/settings/CustomPropertyValue.h"

namespace settings
{

/** Two integers as one setting; text "first,second". */
class IntPairPropertyValue : public MonomorphicPropertyValue<IntPairPropertyValue>
{
public:
    static constexpr const char* typeName = "IntPair";

    IntPairPropertyValue() = default;
    IntPairPropertyValue (int f, int s) : first (f), second (s) {}

    int getFirst() const noexcept  { return first; }
    int getSecond() const noexcept { return second; }

    /** Without a comma the whole text is the second number and the first is 0. */
    void fromString (const juce::String& text) override;
    juce::String toString() const override;

private:
    int first = 0, second = 0;

    JUCE_LEAK_DETECTOR (IntPairPropertyValue)
};

} // namespace settings
