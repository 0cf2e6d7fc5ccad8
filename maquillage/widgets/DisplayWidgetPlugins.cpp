/*
 * Fills a LayoutComponentFactory with one plug-in per widget type, so this list decides which of
 * these widgets the factory is given. It keeps no state: each call makes a fresh set of plug-ins,
 * and a second call on the same factory would hand it a second set.
 */
#include "maquillage/widgets/DisplayWidgetPlugins.h"

#include "maquillage/layout/LayoutComponentFactory.h"
#include "maquillage/widgets/StylableAudioTimelineComponent.h"
#include "maquillage/widgets/StylableCanvasComponent.h"
#include "maquillage/widgets/StylableCollapsibleComponent.h"
#include "maquillage/widgets/StylableColorPickerComponent.h"
#include "maquillage/widgets/StylableConcentricCirclesComponent.h"
#include "maquillage/widgets/StylableFileIconComponent.h"
#include "maquillage/widgets/StylableHeavyWeightWindowComponentWithDraggablePeer.h"
#include "maquillage/widgets/StylableImageColorPickerComponent.h"
#include "maquillage/widgets/StylablePadXY.h"
#include "maquillage/widgets/StylableProgressComponent.h"
#include "maquillage/widgets/StylableShadowComponent.h"
#include "maquillage/widgets/StylableSplitterComponent.h"
#include "maquillage/widgets/StylableTableComponent.h"
#include "maquillage/widgets/WebBrowserPlugin.h"

namespace maquillage
{

void addDisplayWidgetPlugins (LayoutComponentFactory& factory)
{
    // Each plug-in is a temporary unique_ptr moved into the call, so nothing here holds on to it
    // afterwards. The widget is named only as a template argument, which is why its full header is
    // included above; a further widget of this kind needs its include and one line here.
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableSplitterComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableShadowComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableCollapsibleComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableTableComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableFileIconComponent>>());
    // The browser has a plug-in class of its own, so it is added directly and not through the
    // template.
    factory.addPlugin (std::make_unique<WebBrowserPlugin>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableProgressComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylablePadXY>>());
    // No include above carries this type's name: its declaration comes in through another of the
    // headers, so check this line before dropping an include that seems to serve only its own
    // widget.
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableHeavyWeightWindowComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableHeavyWeightWindowComponentWithDraggablePeer>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableAudioTimelineComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableColorPickerComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableImageColorPickerComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableCanvasComponent>>());
    factory.addPlugin (std::make_unique<ComponentPluginImplementation<StylableConcentricCirclesComponent>>());
}

} // namespace maquillage
