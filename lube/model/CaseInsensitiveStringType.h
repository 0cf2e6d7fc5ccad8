#pragma once

#include "lube/model/StringType.h"

namespace lube
{

/** Text ordered without regard to case; stored as plain text is. */
class CaseInsensitiveStringType : public StringType
{
public:
    /** The one-line text field of case-insensitive text (lube/ui/CaseInsensitiveStringTypeEditor.h). */
    class Editor;

    /** The process-wide instance, made on first use. Any thread. */
    static const CaseInsensitiveStringType& getInstance();

    int compare (const ValueData& a, const ValueData& b) const override;
    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;

protected:
    CaseInsensitiveStringType() = default;
};

} // namespace lube
