#include "maquillage/widgets/DebugWidgets.h"

#include "maquillage/layout/ComponentPlugin.h"
#include "maquillage/layout/LayoutComponentFactory.h"
#include "maquillage/widgets/StylableDebugButtonComponent.h"
#include "maquillage/widgets/StylableDebugComponent.h"
#include "maquillage/widgets/StylableDebugEditComponent.h"
#include "maquillage/widgets/StylableDebugSliderComponentHorizontal.h"
#include "maquillage/widgets/StylableDebugSliderComponentRotary.h"
#include "maquillage/widgets/StylableDebugSliderComponentVertical.h"

namespace maquillage
{

void registerDebugWidgets (LayoutComponentFactory& factory)
{
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableDebugComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableDebugButtonComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableDebugEditComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableDebugSliderComponentHorizontal>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableDebugSliderComponentVertical>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableDebugSliderComponentRotary>>());
}

} // namespace maquillage
