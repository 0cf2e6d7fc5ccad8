#include "maquillage/widgets/WebBrowserPlugin.h"

#include "maquillage/widgets/StylableWebBrowserComponent.h"

namespace maquillage
{

std::unique_ptr<juce::Component> WebBrowserPlugin::createComponent() const
{
    return std::make_unique<StylableWebBrowserComponent>();
}

} // namespace maquillage
