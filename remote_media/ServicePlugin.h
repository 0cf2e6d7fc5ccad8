#pragma once

#include "remote_media/Service.h"

#include <memory>

namespace remote_media
{

/** One enabled site in the service manager: answers questions about the site from a prototype
    service and makes fresh services of it. */
class ServicePlugin
{
public:
    virtual ~ServicePlugin() = default;

    /** A new service built from the configuration set; the caller shares it by reference. */
    virtual Service* createService (const juce::StringPairArray& configuration) const = 0;

    virtual juce::String getName() const = 0;
    virtual juce::Image getLogo() const = 0;
    virtual juce::Image getSmallLogo() const { return getLogo(); }
    virtual juce::Image getDarkIcon() const = 0;
    virtual juce::Image getLightIcon() const = 0;
    virtual juce::String getWildcards() const = 0;
    virtual bool canUpload (const juce::String& fileName) const = 0;
    virtual int getKind() const = 0;
    virtual bool handleURL (const juce::String& text) = 0;
};

/** The plugin of one site class, built from the configuration set. */
template <typename Site>
class ServicePluginImplementation : public ServicePlugin
{
public:
    explicit ServicePluginImplementation (const juce::StringPairArray& configuration)
        : prototype (new Site (configuration))
    {
    }

    Service* createService (const juce::StringPairArray& configuration) const override { return new Site (configuration); }

    juce::String getName() const override       { return prototype->getName(); }
    juce::Image getLogo() const override        { return prototype->getLogo(); }
    juce::Image getSmallLogo() const override   { return prototype->getSmallLogo(); }
    juce::Image getDarkIcon() const override    { return prototype->getDarkIcon(); }
    juce::Image getLightIcon() const override   { return prototype->getLightIcon(); }
    juce::String getWildcards() const override  { return prototype->getWildcards(); }
    bool canUpload (const juce::String& fileName) const override { return prototype->canUpload (fileName); }
    int getKind() const override                { return prototype->getKind(); }
    bool handleURL (const juce::String& text) override { return prototype->handleURL (text); }

private:
    // The prototype is never shared: the plugin deletes it directly.
    std::unique_ptr<Site> prototype;
};

/** An entry of the site table: the configuration key that enables the site and how to make its
    plugin. */
struct SiteEntry
{
    const char* enableKey;
    std::unique_ptr<ServicePlugin> (*makePlugin) (const juce::StringPairArray& configuration);
};

template <typename Site>
std::unique_ptr<ServicePlugin> makeServicePlugin (const juce::StringPairArray& configuration)
{
    return std::make_unique<ServicePluginImplementation<Site>> (configuration);
}

} // namespace remote_media
