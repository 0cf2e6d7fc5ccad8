#pragma once

#include "remote_media/AuthInfo.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <vector>

namespace remote_media
{

/** Facebook's token: signed in to in a web browser inside a window of the program, with the same
    flow as the other sites (a code with PKCE, redirected to the loopback address, never a token
    in an address). The browser stops at the redirect and hands its code to the attempt. A restored
    token that outlived its lifetime asks for a new sign-in; there is no renewal. */
class FacebookAuthToken : public AuthInfo
{
public:
    /** The embedded browser: reports every address before it loads it, and catches the redirect. */
    class WebBrowser : public juce::WebBrowserComponent
    {
    public:
        explicit WebBrowser (FacebookAuthToken& owner);

        /** Loads nothing more once its token has gone. */
        bool pageAboutToLoad (const juce::String& newURL) override;
        void leaveOwner() noexcept { owner = nullptr; }

    private:
        FacebookAuthToken* owner;
    };

    FacebookAuthToken (const ServiceInfos& infos, const juce::String& storedState);
    ~FacebookAuthToken() override;

    /** Shows the sign-in window with the site's authorization page and returns at once; the sign-in
        ends later, if at all. */
    bool openAuthorizationPage() override;

    /** The embedded browser, made on first use. */
    WebBrowser& getBrowser();

    /** The authorization page the browser was last sent to. */
    const juce::String& getAuthorizationAddress() const noexcept { return authorizationAddress; }

    /** Message thread: an address the browser is about to load. False (nothing loaded) for the
        attempt's redirect, whose code goes to the attempt and which ends the sign-in window; every
        other address loads. */
    bool handleBrowserAddress (const juce::String& address);

    const juce::String& getLastRedirect() const noexcept { return lastRedirect; }

    /** Whether the redirect address belongs to the pending attempt (the loopback address and path). */
    bool isRedirect (const juce::String& address) const;

private:
    void closeDialog();
    void retireBrowser();
    static std::vector<WebBrowser*>& retiredBrowsers();

    std::unique_ptr<WebBrowser> browser;
    juce::String authorizationAddress, lastRedirect;
};

} // namespace remote_media
