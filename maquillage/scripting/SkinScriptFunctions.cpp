/*
 * Installs the skin API by passing one action manager to the seven family installers in turn,
 * console first and element objects last.
 */
#include "maquillage/scripting/SkinScriptFunctions.h"

namespace maquillage
{

void addSkinScriptFunctions (GuiActionManager& manager)
{
    addConsoleScriptFunctions (manager);
    addDialogsScriptFunctions (manager);
    addSettingsScriptFunctions (manager);
    addDataSourcesScriptFunctions (manager);
    addControlScriptFunctions (manager);
    addElementScriptFunctions (manager);
    addElementObjectScriptFunctions (manager);
}

} // namespace maquillage
