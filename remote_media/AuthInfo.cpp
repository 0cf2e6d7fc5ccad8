#include "remote_media/AuthInfo.h"

#include "base/vice/FileUtilities.h"
#include "base/vice/XmlFromOutside.h"
#include "remote_media/JsonFromOutside.h"
#include "remote_media/WebRequests.h"
#include "services/notices/UserNotices.h"

#include <algorithm>

namespace remote_media
{

namespace auth_info
{

bool isMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}

/** A POST of form parameters to a site's token address; the answer as JSON, with its status. */
juce::var postForm (const juce::String& address, const juce::StringPairArray& parameters, int& status, RequestOutcome& outcome)
{
    juce::URL url (address);

    for (auto& key : parameters.getAllKeys())
        url = url.withParameter (key, parameters[key]);

    FormRequest request (url);
    status = 0;
    auto text = sendRequest (request, nullptr, "Accept: application/json", {}, "POST", true, false, nullptr, &outcome, &status);
    return parseJsonFromOutside (text);
}

juce::String member (const juce::var& reply, const char* name)
{
    auto value = reply[juce::Identifier (name)];
    return value.isString() || value.isInt() || value.isInt64() || value.isDouble() ? value.toString() : juce::String();
}

/** The site's own words on a failed token request where it gave some, else what happened. */
juce::String whyRefused (const juce::var& reply, int status)
{
    if (status == 0)
        return juce::translate ("The site could not be reached.");

    for (auto* field : { "error_description", "error" })
        if (auto words = member (reply, field); words.isNotEmpty())
            return words.substring (0, 300);

    return juce::translate ("The site refused the sign-in (%d).").replace ("%d", juce::String (status));
}

} // namespace auth_info

AuthInfo::AuthInfo (const ServiceInfos& i, Rules r, const juce::String& storedState)
    : infos (i), rules (std::move (r))
{
    if (storedState.isNotEmpty())
        restoreState (storedState);
}

AuthInfo::~AuthInfo()
{
    exchanger.signalThreadShouldExit();
    exchanger.notify();
    exchanger.stopThread (-1);
    worker.stopThread (-1);
    attempt.reset();
    endedAttempt.reset();
    cancelPendingUpdate();
}

// Profile ----------------------------------------------------------------------------------------

juce::String AuthInfo::getUserName() const
{
    const juce::ScopedLock sl (profileLock);
    return profile != nullptr ? profile->name : juce::String();
}

juce::String AuthInfo::getUserId() const
{
    const juce::ScopedLock sl (profileLock);
    return profile != nullptr ? profile->id : juce::String();
}

juce::String AuthInfo::getUserPictureUrl() const
{
    const juce::ScopedLock sl (profileLock);
    return profile != nullptr ? profile->pictureUrl : juce::String();
}

juce::String AuthInfo::getUserProperty (const juce::String& name) const
{
    const juce::ScopedLock sl (profileLock);
    return profile != nullptr ? profile->properties[juce::Identifier (name)].toString() : juce::String();
}

void AuthInfo::refreshUserProfile()
{
    {
        const juce::ScopedLock sl (profileLock);
        profile.reset();
    }

    if (! auth_info::isMessageThread())
        fetchProfile();
    else
        startWork();
}

void AuthInfo::fetchProfile()
{
    auto fetched = infos.fetchUserProfile (*this);

    {
        const juce::ScopedLock sl (profileLock);
        profile = std::move (fetched);
    }

    notifyListeners();
}

void AuthInfo::startWork()
{
    if (! worker.isThreadRunning())
        worker.startThread();
}

void AuthInfo::work()
{
    if (refreshPending.exchange (false))
        refreshAccessToken();
    else
        fetchProfile();
}

// Sign-in ----------------------------------------------------------------------------------------

juce::String AuthInfo::startAttempt()
{
    endedAttempt.reset();
    attempt = std::make_unique<SignInAttempt> (infos.redirectPath,
                                               [this] (const juce::String& code) { exchangeCode (code); },
                                               [this] (const juce::String& siteError) { signInRefused (siteError); });

    if (! attempt->isListening())
    {
        attempt.reset();
        return {};
    }

    auto url = juce::URL (infos.authorizationEndpoint)
                   .withParameter ("client_id", infos.clientId)
                   .withParameter ("redirect_uri", attempt->getRedirectUri())
                   .withParameter ("response_type", "code");

    if (infos.scope.isNotEmpty())
        url = url.withParameter ("scope", infos.scope);

    url = url.withParameter ("state", attempt->getState())
             .withParameter ("code_challenge", attempt->getCodeChallenge())
             .withParameter ("code_challenge_method", "S256");

    auto extra = infos.getExtraAuthorizationParameters();

    for (auto& key : extra.getAllKeys())
        url = url.withParameter (key, extra[key]);

    return url.toString (true);
}

bool AuthInfo::openAuthorizationPage()
{
    auto address = startAttempt();
    return address.isNotEmpty() && vice::openWebLink (address);
}

void AuthInfo::endAttempt()
{
    // The attempt may be what called: it is kept, ended, until the next one or the token goes.
    endedAttempt = std::move (attempt);

    if (onSignInEnded != nullptr)
        onSignInEnded();
}

void AuthInfo::cancelSignIn()
{
    if (attempt == nullptr)
        return;

    attempt->cancel();
    endedAttempt = std::move (attempt);
}

void AuthInfo::exchangeCode (const juce::String& code)
{
    if (attempt == nullptr || code.isEmpty())
        return;

    attempt->cancel();
    exchanger.post ({ code, attempt->getRedirectUri(), attempt->getCodeVerifier(), attempt.get(), this });
}

void AuthInfo::CodeExchanger::post (const CodeExchange& exchange)
{
    {
        const juce::ScopedLock sl (lock);
        pending = exchange;
    }

    if (! isThreadRunning())
        startThread();

    notify();
}

void AuthInfo::CodeExchanger::run()
{
    while (! threadShouldExit())
    {
        std::optional<CodeExchange> next;

        {
            const juce::ScopedLock sl (lock);
            next = std::exchange (pending, std::nullopt);
        }

        if (next.has_value())
            owner.tradeCode (*next);
        else
            wait (-1);
    }
}

void AuthInfo::tradeCode (const CodeExchange& exchange)
{
    juce::StringPairArray parameters (false);
    parameters.set ("code", exchange.code);
    parameters.set ("client_id", infos.clientId);

    if (infos.clientSecret.isNotEmpty())
        parameters.set ("client_secret", infos.clientSecret);

    parameters.set ("redirect_uri", exchange.redirectUri);
    parameters.set ("grant_type", "authorization_code");
    parameters.set ("code_verifier", exchange.verifier);

    int status = 0;
    RequestOutcome outcome {};
    auto reply = auth_info::postForm (infos.tokenEndpoint, parameters, status, outcome);
    const auto signedIn = status == 200 && storeTokens (reply, false);

    if (signedIn)
        refreshUserProfile();
    else
        tellSignInFailed (auth_info::whyRefused (reply, status));

    notifyListeners();

    juce::MessageManager::callAsync ([exchange]
    {
        // A newer attempt, started meanwhile, is not ended by this one's answer.
        if (auto* self = exchange.owner.get(); self != nullptr && self->attempt.get() == exchange.attempt)
            self->endAttempt();
    });
}

void AuthInfo::signInRefused (const juce::String& siteError)
{
    tellSignInFailed (siteError);
    endAttempt();
}

void AuthInfo::tellSignInFailed (const juce::String& why) const
{
    // A site's bare error code ("access_denied", "invalid_grant") says little on its own.
    const auto detail = why.containsChar (' ') ? why : juce::translate ("The site did not accept the sign-in (%s).").replace ("%s", why);
    notices::UserNotices::getInstance().post ({ juce::translate ("Sign-in to %s").replace ("%s", infos.name), detail });
}

bool AuthInfo::storeTokens (const juce::var& reply, bool keepRefreshToken)
{
    auto token = auth_info::member (reply, "access_token");

    if (token.isEmpty() || token.containsAnyOf ("\r\n"))
        return false;

    {
        const juce::ScopedLock sl (tokenLock);
        generationTime = juce::Time::getCurrentTime();
        accessToken = token;
        tokenType = auth_info::member (reply, "token_type");
        setExpiresIn (auth_info::member (reply, "expires_in"));

        auto newRefreshToken = auth_info::member (reply, "refresh_token");

        // A renewal without a new refresh token leaves the old one valid (RFC 6749, 6).
        if (! keepRefreshToken || newRefreshToken.isNotEmpty())
            refreshToken = newRefreshToken;
    }

    return true;
}

void AuthInfo::setExpiresIn (const juce::String& text)
{
    expiresIn = text;
    expiresInSeconds = text.getIntValue();
}

bool AuthInfo::signOut()
{
    juce::String oldToken;

    {
        const juce::ScopedLock sl (tokenLock);
        oldToken = accessToken;
    }

    if (rules.signOut == Rules::SignOut::revokeByPost && oldToken.isNotEmpty())
    {
        FormRequest request (juce::URL (infos.revokeEndpoint).withParameter ("token", oldToken));
        sendRequest (request, nullptr, {}, {}, "POST", true, false, nullptr);
    }
    else if (rules.signOut == Rules::SignOut::logoutWithHeader && oldToken.isNotEmpty())
    {
        postRequest (juce::URL (infos.revokeEndpoint), "Authorization: Bearer " + oldToken, {}, false, false);
    }

    {
        const juce::ScopedLock sl (tokenLock);
        accessToken = {};
        tokenType = {};
        refreshToken = {};
        setExpiresIn ({});
        generationTime = juce::Time::getCurrentTime();
    }

    refreshUserProfile();
    notifyListeners();
    return true;
}

juce::String AuthInfo::getAccessToken (bool refreshIfExpiredNow)
{
    if (refreshIfExpiredNow && rules.renews)
        refreshIfExpired();

    const juce::ScopedLock sl (tokenLock);
    return accessToken;
}

void AuthInfo::setAccessToken (const juce::String& token, bool refreshProfile)
{
    {
        const juce::ScopedLock sl (tokenLock);
        accessToken = token;
    }

    if (refreshProfile)
        refreshUserProfile();

    notifyListeners();
}

bool AuthInfo::hasExpired() const
{
    const juce::ScopedLock sl (tokenLock);

    if (! rules.renews && ! rules.expiredNeedsSignIn && ! rules.signsInAgainWhenExpired)
        return false;

    auto age = (juce::Time::getCurrentTime() - generationTime).inSeconds();
    return age > (double) expiresInSeconds;
}

bool AuthInfo::needsSignIn() const
{
    {
        const juce::ScopedLock sl (tokenLock);

        if (accessToken.isEmpty())
            return true;
    }

    return rules.expiredNeedsSignIn && hasExpired();
}

void AuthInfo::refreshIfExpired()
{
    {
        const juce::ScopedLock sl (tokenLock);

        if (refreshToken.isEmpty())
            return;
    }

    if (! hasExpired())
        return;

    if (rules.renewsOnOwnThread && auth_info::isMessageThread())
    {
        refreshPending = true;
        startWork();
        return;
    }

    refreshAccessToken();
}

void AuthInfo::refreshAccessToken()
{
    // One renewal at a time, and none once another has renewed: a site that replaces its refresh
    // token refuses the old one when it comes a second time, which would sign the user out.
    const juce::ScopedLock renewing (renewalLock);

    if (! hasExpired())
        return;

    juce::StringPairArray parameters (false);
    parameters.set ("client_id", infos.clientId);

    if (infos.clientSecret.isNotEmpty())
        parameters.set ("client_secret", infos.clientSecret);

    {
        const juce::ScopedLock sl (tokenLock);
        parameters.set ("refresh_token", refreshToken);
    }

    parameters.set ("grant_type", "refresh_token");

    int status = 0;
    RequestOutcome outcome {};
    auto reply = auth_info::postForm (infos.tokenEndpoint, parameters, status, outcome);

    // Only the site's refusal of the grant ends the sign-in. No answer, a server error or an answer
    // without a token leave the token as it was: the next request tries again.
    if (status == 400 || status == 401)
    {
        if (auth_info::member (reply, "error").isNotEmpty())
            signOut();

        return;
    }

    if (status == 200 && storeTokens (reply, true))
    {
        renewedGrant = true;
        refreshUserProfile();
        notifyListeners();
    }
}

void AuthInfo::askForSignInAgain()
{
    // Later, on the message thread: the token may still be in its constructor now.
    juce::WeakReference<AuthInfo> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (auto* token = self.get())
            token->openAuthorizationPage();
    });
}

// Stored state -----------------------------------------------------------------------------------

juce::String AuthInfo::getStateValue (const juce::String& key) const
{
    const juce::ScopedLock sl (tokenLock);

    if (key == "access_token")   return accessToken;
    if (key == "token_type")     return tokenType;
    if (key == "expires_in")     return expiresIn;
    if (key == "expires")        return juce::String (expiresInSeconds);
    if (key == "refresh_token")  return refreshToken;
    if (key == "generationTime") return juce::var ((double) generationTime.toMilliseconds()).toString();
    return {};
}

void AuthInfo::setStateValue (const juce::String& key, const juce::String& value)
{
    const juce::ScopedLock sl (tokenLock);

    if (key == "access_token")        accessToken = value;
    else if (key == "token_type")     tokenType = value;
    else if (key == "expires_in")     setExpiresIn (value);
    else if (key == "expires")        setExpiresIn (juce::String (value.getIntValue()));
    else if (key == "refresh_token")  refreshToken = value;
    else if (key == "generationTime") generationTime = juce::Time ((juce::int64) value.getDoubleValue());
}

juce::String AuthInfo::getState() const
{
    juce::PropertySet values (false);

    for (auto& key : rules.keys)
        values.setValue (key, getStateValue (key));

    return values.createXml (rules.rootName)->toString();
}

void AuthInfo::restoreState (const juce::String& text)
{
    auto xml = vice::parseXmlFromOutside (text);

    if (xml == nullptr)
        return;

    juce::PropertySet values (false);
    values.restoreFromXml (*xml);

    for (auto& key : rules.keys)
        setStateValue (key, values.getValue (key, key == "generationTime" ? "0" : ""));

    if (rules.renews)
        refreshIfExpired();
    else if (rules.signsInAgainWhenExpired && ! needsSignIn() && hasExpired())
        askForSignInAgain();

    refreshUserProfile();
    notifyListeners();
}

// Listeners --------------------------------------------------------------------------------------

void AuthInfo::addListener (Listener* listener)
{
    listeners.push_back (listener);
    listener->authInfoChanged (this);
}

void AuthInfo::removeListener (Listener* listener)
{
    auto found = std::find (listeners.begin(), listeners.end(), listener);

    if (found != listeners.end())
        listeners.erase (found);
}

void AuthInfo::notifyListeners()
{
    if (! auth_info::isMessageThread())
    {
        triggerAsyncUpdate();
        return;
    }

    auto current = listeners;

    for (auto* listener : current)
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->authInfoChanged (this);
}

void AuthInfo::handleAsyncUpdate()
{
    notifyListeners();
}

} // namespace remote_media
