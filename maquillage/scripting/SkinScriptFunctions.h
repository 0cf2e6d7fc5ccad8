#pragma once

namespace maquillage
{

class GuiActionManager;

/** The skin's JavaScript API: each family installs its global functions on the manager. */
void addSkinScriptFunctions (GuiActionManager& manager);

void addControlScriptFunctions (GuiActionManager& manager);
void addElementScriptFunctions (GuiActionManager& manager);
void addElementObjectScriptFunctions (GuiActionManager& manager);

} // namespace maquillage
