#pragma once

#include "lube/model/BuiltinType.h"

namespace lube
{

/** The type of booleans: two states (false 0, true 1), a logic value, "true" or "false" as text. */
class BoolType : public BuiltinType<bool>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const BoolType& getInstance();

    bool isEnumerable() const override { return true; }
    Index getStateCount() const override { return 2; }
    Index getStateIndex (const ValueData& payload) const override { return get (payload) ? 1 : 0; }
    void setStateIndex (ValueData& payload, Index index) const override { set (payload, index.getValue() != 0); }

    bool isLogic() const override { return true; }
    bool getLogic (const ValueData& payload) const override { return get (payload); }
    void setLogic (ValueData& payload, bool state) const override { set (payload, state); }

    bool isPrettyPrintable() const override { return true; }
    juce::String prettyPrint (const ValueData& payload) const override { return toText (payload); }

protected:
    BoolType() = default;
};

} // namespace lube
