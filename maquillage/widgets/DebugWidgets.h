#pragma once

namespace maquillage
{

class LayoutComponentFactory;

/** Adds the plain debug stand-ins ("debug-block", "debug-button", "debug-edit" and the three
    "debug-slider-..." tags) to the factory, which makes them for elements whose style sets
    "debug". Message thread only. */
void registerDebugWidgets (LayoutComponentFactory& factory);

} // namespace maquillage
