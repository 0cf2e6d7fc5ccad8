#include "maquillage/scripting/SkinScriptFunctions.h"

namespace maquillage
{

void addSkinScriptFunctions (GuiActionManager& manager)
{
    addConsoleScriptFunctions (manager);
    addDialogsScriptFunctions (manager);
    addSettingsScriptFunctions (manager);
    addDataSourcesScriptFunctions (manager);
}

} // namespace maquillage
