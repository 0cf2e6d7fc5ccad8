/*
 * Makes the shared instance and gives it the case-insensitive text editor, constructed with this
 * type instead of the base type.
 */
#include "lube/model/AtomicStringType.h"

#include "lube/ui/CaseInsensitiveStringTypeEditor.h"

namespace lube
{

const AtomicStringType& AtomicStringType::getInstance()
{
    static const AtomicStringType instance;
    return instance;
}

ValueEditor* AtomicStringType::createEditor() const
{
    return new CaseInsensitiveStringType::Editor (getInstance());
}

} // namespace lube
