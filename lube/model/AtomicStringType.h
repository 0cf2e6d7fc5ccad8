#pragma once

#include "lube/model/CaseInsensitiveStringType.h"

namespace lube
{

/** Case-insensitive text under a type of its own; its editor takes its own values. */
class AtomicStringType : public CaseInsensitiveStringType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const AtomicStringType& getInstance();

    ValueEditor* createEditor() const override;

private:
    AtomicStringType() = default;
};

} // namespace lube
