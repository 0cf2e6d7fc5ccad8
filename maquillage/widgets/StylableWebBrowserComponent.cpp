#include "maquillage/widgets/StylableWebBrowserComponent.h"

#include "base/vice/FileUtilities.h"
#include "maquillage/widgets/WidgetParams.h"

namespace maquillage
{

StylableWebBrowserComponent::StylableWebBrowserComponent()
    : juce::WebBrowserComponent (juce::WebBrowserComponent::Options().withKeepPageLoadedWhenBrowserIsHidden()),
      openExternally ([] (const juce::String& link) { return vice::openWebLink (link); })
{
}

void StylableWebBrowserComponent::initialise (const LayoutComponentStyle&, const juce::String&, SkinSource*, GuiActionManager*,
                                              const juce::XmlElement* element)
{
    forEachWidgetParam (element, [this] (const juce::String& name, const juce::String& value)
                        {
                            if (name == "url")
                                setUrl (value);
                        });
}

void StylableWebBrowserComponent::setUrl (const juce::String& newUrl)
{
    url = newUrl;
    goToURL (url);
}

bool StylableWebBrowserComponent::pageAboutToLoad (const juce::String& newURL)
{
    if (newURL == url)
        return true;

    openExternally (newURL);
    return false;
}

void StylableWebBrowserComponent::pageFinishedLoading (const juce::String& loadedPage)
{
    loadedUrl = loadedPage;
}

} // namespace maquillage
