#pragma once

#include "maquillage/layout/ComponentPlugin.h"

namespace maquillage
{

/** The plug-in of "webbrowser" elements. It keeps no prototype widget: each browser starts a
    browser process of its own, which only a skin that shows one should pay for. */
class WebBrowserPlugin : public ComponentPlugin
{
public:
    std::unique_ptr<juce::Component> createComponent() const override;
    juce::String getTagName() const override { return "webbrowser"; }
};

} // namespace maquillage
