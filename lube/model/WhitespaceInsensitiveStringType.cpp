#include "lube/model/WhitespaceInsensitiveStringType.h"

#include "lube/ui/StringTypeEditor.h"

namespace lube
{

const WhitespaceInsensitiveStringType& WhitespaceInsensitiveStringType::getInstance()
{
    static const WhitespaceInsensitiveStringType instance;
    return instance;
}

ValueEditor* WhitespaceInsensitiveStringType::createEditor() const
{
    return new StringType::Editor (getInstance());
}

} // namespace lube
