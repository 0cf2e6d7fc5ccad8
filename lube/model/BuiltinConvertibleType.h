#pragma once

#include "lube/model/BuiltinType.h"
#include "lube/text/TokenStreamInternals.h"

namespace lube
{

/** Stores a value class C as its native number N (an identifier as uint64, an index as int64) and
    gives it back as C; order as N's builtin type. Not numeric and without display text. */
template <typename C, typename N>
class BuiltinConvertibleType : public BuiltinType<N>
{
public:
    static C getConverted (const ValueData& payload) noexcept { return C (payload.get<N>()); }
    static void setConverted (ValueData& payload, const C& value) noexcept { payload.set<N> (value.getValue()); }

protected:
    BuiltinConvertibleType() = default;

    /** The text form of the identifier-like types: a mark and the number. */
    static juce::String writeMarked (const char* mark, const ValueData& payload)
    {
        return mark + builtin_text::writeNative (payload.get<N>());
    }

    /** Reads the mark token and an integer token; once the mark is read it stays consumed, also
        when no number that N can hold follows. */
    static bool readMarked (ValueData& payload, core::Ref<TokenStreamInternals>& tokens, int markToken)
    {
        if (tokens == nullptr || tokens->peekToken (1) != markToken)
            return false;

        juce::String mark;
        tokens->nextToken (mark);
        N number = 0;

        if (! builtin_text::readInteger (tokens, number))
            return false;

        payload.set<N> (number);
        return true;
    }
};

} // namespace lube
