#pragma once

namespace maquillage
{

class GuiActionManager;

/** Installs the skin API's global functions, one family each; the action manager's constructor
    calls addSkinScriptFunctions once. */
void addSkinScriptFunctions (GuiActionManager& manager);

void addConsoleScriptFunctions (GuiActionManager& manager);
void addDialogsScriptFunctions (GuiActionManager& manager);
void addSettingsScriptFunctions (GuiActionManager& manager);
void addDataSourcesScriptFunctions (GuiActionManager& manager);
void addControlScriptFunctions (GuiActionManager& manager);
void addElementScriptFunctions (GuiActionManager& manager);
void addElementObjectScriptFunctions (GuiActionManager& manager);

} // namespace maquillage
