#include "maquillage/scripting/SkinScriptFunctions.h"

namespace maquillage
{

void addSkinScriptFunctions (GuiActionManager& manager)
{
    addControlScriptFunctions (manager);
    addElementScriptFunctions (manager);
    addElementObjectScriptFunctions (manager);
}

} // namespace maquillage
