#pragma once

#include "lube/model/BuiltinConvertibleType.h"
#include "lube/model/Index.h"

namespace lube
{

/** The type of indexes, written "#" and the number ("#-1" is no index). */
class IndexType : public BuiltinConvertibleType<Index, std::int64_t>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const IndexType& getInstance();

    juce::String toText (const ValueData& payload) const override;

    /** Reads "#" and an integer token. Once the "#" is read it stays consumed, also when no
        number the type can hold follows. */
    bool fromText (ValueData& payload, core::Ref<TokenStreamInternals>& tokens) const override;

protected:
    IndexType() = default;
};

} // namespace lube
