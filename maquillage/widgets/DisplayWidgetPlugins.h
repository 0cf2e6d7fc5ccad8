#pragma once

namespace maquillage
{

class LayoutComponentFactory;

/** Adds the plug-ins of the layout helpers (splitter, shadow), the outside-content widgets
    (table, file icon, web browser) and the value displays and pads to the factory. */
void addDisplayWidgetPlugins (LayoutComponentFactory& factory);

} // namespace maquillage
