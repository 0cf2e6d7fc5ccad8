#pragma once

#include "lube/model/StringType.h"

namespace lube
{

/** Plain text under a type of its own; its editor takes its own values. */
class WhitespaceInsensitiveStringType : public StringType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const WhitespaceInsensitiveStringType& getInstance();

    ValueEditor* createEditor() const override;

private:
    WhitespaceInsensitiveStringType() = default;
};

} // namespace lube
