#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace maquillage
{

/** The widget of "webbrowser" elements: one page (the "url" param) in an embedded browser, kept
    loaded while hidden. Links leaving the page open in the desktop's browser (http and https
    only) and the page stays. Message thread only. */
class StylableWebBrowserComponent : public juce::WebBrowserComponent,
                                    public ComponentAdditionalBehaviour,
                                    private LiveInstanceCount<StylableWebBrowserComponent>
{
public:
    StylableWebBrowserComponent();

    juce::String getTagName() const override { return "webbrowser"; }
    bool interceptsMouseClicks() const override { return true; }
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;

    bool pageAboutToLoad (const juce::String& newURL) override;
    void pageFinishedLoading (const juce::String& loadedUrl) override;
    void visibilityChanged() override {}

    /** Shows the page. */
    void setUrl (const juce::String& newUrl);
    const juce::String& getUrl() const noexcept { return url; }

    /** The last page that finished loading: for whoever waits for it. */
    juce::String getLoadedUrl() const { return loadedUrl; }

    /** Where links leaving the page go; the desktop's browser unless replaced. */
    std::function<bool (const juce::String&)> openExternally;

private:
    juce::String url, loadedUrl;
};

} // namespace maquillage
