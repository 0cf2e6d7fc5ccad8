#pragma once

#include "lube/model/BuiltinConvertibleType.h"
#include "lube/model/Id.h"

namespace lube
{

/** The type of identifiers, written "@" and the number. */
class IdType : public BuiltinConvertibleType<Id, std::uint64_t>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const IdType& getInstance();

    juce::String toText (const ValueData& payload) const override;

    /** Reads "@" and an integer token. Once the "@" is read it stays consumed, also when no
        number the type can hold follows. */
    bool fromText (ValueData& payload, core::Ref<TokenStreamInternals>& tokens) const override;

protected:
    IdType() = default;
};

} // namespace lube
