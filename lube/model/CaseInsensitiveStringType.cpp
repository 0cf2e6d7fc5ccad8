/*
 * Orders texts without regard to case and supplies the field that edits them.
 */
#include "lube/model/CaseInsensitiveStringType.h"

#include "lube/ui/CaseInsensitiveStringTypeEditor.h"

namespace lube
{

const CaseInsensitiveStringType& CaseInsensitiveStringType::getInstance()
{
    static const CaseInsensitiveStringType instance;
    return instance;
}

int CaseInsensitiveStringType::compare (const ValueData& a, const ValueData& b) const
{
    // "Abc" and "aBC" give 0, so they count as equal.
    return getText (a).compareIgnoreCase (getText (b));
}

ValueEditor* CaseInsensitiveStringType::createEditor() const
{
    return new Editor (getInstance());
}

bool CaseInsensitiveStringType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    // Tests the class alone, so the editor AtomicStringType creates passes too.
    return dynamic_cast<Editor*> (editor) != nullptr;
}

} // namespace lube
