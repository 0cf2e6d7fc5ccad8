#pragma once

#include "remote_media/AuthInfo.h"
#include "remote_media/RemoteSettings.h"
#include "remote_media/Service.h"

namespace remote_media
{

/** What the five sites share: their description and sign-in token (restored from the site's token
    setting), their accepted file types and sign-in with the site's login window. A sign-in code
    comes only through the attempt's loopback listener: no site takes one handed to the program from
    outside. Infos is the site's description class, Token its token class. */
template <typename Infos, typename Token>
class SiteService : public Service, private AuthInfo::Listener
{
public:
    ~SiteService() override { token->removeListener (this); }

    Infos& getServiceInfos() noexcept { return siteInfos; }
    Token& getToken() noexcept { return *token; }

    juce::String getName() const override        { return siteInfos.name; }
    juce::Image getLogo() const override         { return siteInfos.logo; }
    juce::Image getDarkIcon() const override     { return siteInfos.darkIcon; }
    juce::Image getLightIcon() const override    { return siteInfos.lightIcon; }
    int getKind() const override                 { return kind; }
    bool supportsUpload() const override         { return true; }
    bool isSite() const override                 { return true; }

protected:
    SiteService (const juce::StringPairArray& configuration, int settingId, int siteKind, const juce::StringArray& extensions)
        : siteInfos (configuration), tokenSetting (settingId), kind (siteKind),
          token (std::make_unique<Token> (siteInfos, RemoteSettings::getInstance()->getValue (settingId)))
    {
        acceptedExtensions = extensions;
        token->addListener (this);
    }

    juce::Colour getDialogBackground() const override
    {
        return siteInfos.accentLookAndFeel->findColour (juce::ResizableWindow::backgroundColourId);
    }

    juce::LookAndFeel* getDialogLook() const override { return siteInfos.accentLookAndFeel.get(); }

    void storeToken() { RemoteSettings::getInstance()->setValue (tokenSetting, token->getState()); }

    /** A renewed grant is kept at once (also one renewed while the token was restored): a site
        that replaces its refresh token at each renewal refuses the old one at the next start. */
    void authInfoChanged (AuthInfo*) override
    {
        if (token->takeRenewedGrant())
            storeToken();
    }

    /** Shows the site's login window while the token needs a sign-in, until the user gives up;
        keeps the new state when asked. Message thread. */
    template <typename LoginWindow>
    bool signInWithWindow (bool saveToken, bool openAuthorisationPage)
    {
        while (token->needsSignIn())
        {
            LoginWindow form (siteInfos, *token);

            if (form.runModal (openAuthorisationPage) < 1)
                return false;
        }

        if (saveToken)
            storeToken();

        return true;
    }

    Infos siteInfos;
    const int tokenSetting;
    const int kind;
    std::unique_ptr<Token> token;
};

} // namespace remote_media
