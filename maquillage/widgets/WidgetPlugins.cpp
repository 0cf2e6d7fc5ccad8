#include "maquillage/widgets/WidgetPlugins.h"

#include "maquillage/layout/LayoutComponentFactory.h"
#include "maquillage/widgets/DebugWidgets.h"
#include "maquillage/widgets/DisplayWidgetPlugins.h"
#include "maquillage/widgets/StylableDrawableRotarySliderComponent.h"
#include "maquillage/widgets/StylableEditComponent.h"
#include "maquillage/widgets/StylableImageButtonComponent.h"
#include "maquillage/widgets/StylableImageLinearSliderComponentHorizontal.h"
#include "maquillage/widgets/StylableImageLinearSliderComponentVertical.h"
#include "maquillage/widgets/StylableImageRotarySliderComponent.h"

namespace maquillage
{

namespace
{

template <typename Widget>
void add (LayoutComponentFactory& factory)
{
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<Widget>>());
}

} // namespace

void addWidgetPlugins (LayoutComponentFactory& factory)
{
    // One line a widget kind.
    add<StylableImageButtonComponent> (factory);
    add<StylableImageLinearSliderComponentHorizontal> (factory);
    add<StylableImageLinearSliderComponentVertical> (factory);
    add<StylableImageRotarySliderComponent> (factory);
    add<StylableDrawableRotarySliderComponent> (factory);
    add<StylableEditComponent> (factory);
    addDisplayWidgetPlugins (factory);
    registerDebugWidgets (factory);
}

void installWidgetPlugins()
{
    LayoutComponentFactory::addPluginInstaller (&addWidgetPlugins);
}

} // namespace maquillage
