#pragma once

namespace maquillage
{

class LayoutComponentFactory;

/** Adds a plug-in for every widget kind of this folder to the factory. */
void addWidgetPlugins (LayoutComponentFactory& factory);

/** Makes every component factory made from now on (the layout manager's among them) offer the
    widget kinds of this folder. Call once at start-up, on the message thread; later calls do
    nothing. */
void installWidgetPlugins();

} // namespace maquillage
