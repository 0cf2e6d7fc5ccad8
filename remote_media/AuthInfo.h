#pragma once

#include "remote_media/ServiceInfos.h"
#include "remote_media/SignInAttempt.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace remote_media
{

/** The OAuth grant of one site for the whole program: the access token, and where the site gives
    them its refresh token and lifetime. Signs in through the system's browser with PKCE and a
    loopback redirect (SignInAttempt), trades the code for tokens, renews an expired token, ends the
    sign-in, and writes itself to the text that the site's token setting keeps between runs. Keeps
    the profile of the account, fetched on its own thread "AuthInfo", and tells its listeners on the
    message thread when the sign-in or the profile changed.

    Tokens go only to the site's hosts, in Authorization headers or request bodies, never in an
    address. A renewal that fails never replaces a good token; only a refusal by the site signs
    out. Any thread may ask for the token; the rest is for the message thread. */
class AuthInfo : private juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void authInfoChanged (AuthInfo* token) = 0;
    };

    /** What differs between the sites' tokens. */
    struct Rules
    {
        const char* rootName;
        /** The keys of the stored state, in order. */
        juce::StringArray keys;
        /** The token can be renewed with its refresh token. */
        bool renews = false;
        /** A renewal asked for on the message thread runs on the token's thread. */
        bool renewsOnOwnThread = false;
        /** An expired token counts as signed out. */
        bool expiredNeedsSignIn = false;
        /** How sign-out reaches the site: not at all, a POST of the token, or a GET of the logout
            address with the token in the Authorization header. */
        enum class SignOut { local, revokeByPost, logoutWithHeader } signOut = SignOut::local;
        /** A restored token that outlived its lifetime asks for a new sign-in. */
        bool signsInAgainWhenExpired = false;
    };

    /** Restores the stored state when it is not empty. The description outlives the token. The
        token's thread calls no virtual function: a subclass may be built or torn down while it runs. */
    AuthInfo (const ServiceInfos& infos, Rules rules, const juce::String& storedState);
    /** Stops the thread (waiting for a request under way) before anything goes. */
    ~AuthInfo() override;

    const ServiceInfos& getServiceInfos() const noexcept { return infos; }

    /** Whether the token's thread fetches a profile or renews the token now. */
    bool isWorking() const { return worker.isThreadRunning(); }

    /** Waits for the token's thread to end its work. */
    void waitForWork() { worker.waitForThreadToExit (-1); }

    // Profile ----------------------------------------------------------------------------------
    juce::String getUserName() const;
    juce::String getUserId() const;
    juce::String getUserPictureUrl() const;
    juce::String getUserProperty (const juce::String& name) const;

    /** Drops the profile and fetches it again: on the token's thread when asked on the message
        thread (nothing more when that runs already), at once on any other thread. */
    void refreshUserProfile();

    // Sign-in ----------------------------------------------------------------------------------

    /** Starts a sign-in in the system's browser; an earlier attempt ends. False when the browser
        or the loopback listener could not be had. */
    virtual bool openAuthorizationPage();

    /** The address of the site's authorization page for a new attempt (the previous one ends), or
        an empty address when no loopback listener could be had. */
    juce::String startAttempt();

    /** Whether a sign-in attempt waits for its redirect. */
    bool isSignInPending() const { return attempt != nullptr && attempt->isPending(); }

    /** Called on the message thread when the pending attempt got its code and the exchange ended
        (signed in or not), or the site refused the sign-in. The login form closes itself from it. */
    std::function<void()> onSignInEnded;

    /** Ends a pending attempt without a word (the user gave up): its listener closes, and a code
        that comes later is not taken. Message thread. */
    void cancelSignIn();

    /** Ends the sign-in here and, where the site has a way, there. Always true. */
    bool signOut();

    /** Any thread. The access token; with refreshIfExpired a site that renews does so first when
        the token expired. */
    juce::String getAccessToken (bool refreshIfExpired);
    void setAccessToken (const juce::String& token, bool refreshProfile);
    bool needsSignIn() const;

    /** Any thread. Whether the token outlived its lifetime (never for a token without one). */
    bool hasExpired() const;

    /** Any thread. Whether a renewal brought a new grant since the last call; the listeners hear
        of it, and the site keeps the new state. */
    bool takeRenewedGrant() noexcept { return renewedGrant.exchange (false); }

    // Stored state -----------------------------------------------------------------------------
    juce::String getState() const;
    void restoreState (const juce::String& text);

    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    void notifyListeners();

protected:
    /** The body of the token's thread. */
    void work();
    void handleAsyncUpdate() override;

    juce::String getStateValue (const juce::String& key) const;
    void setStateValue (const juce::String& key, const juce::String& value);

    /** Renews when the rules allow and the token expired; a token that renews on its own thread
        does so when asked on the message thread. */
    void refreshIfExpired();

    /** What the token address needs to trade an attempt's code for tokens. */
    struct CodeExchange
    {
        juce::String code, redirectUri, verifier;
        const SignInAttempt* attempt = nullptr;
        juce::WeakReference<AuthInfo> owner;
    };

    /** Hands the code that the pending attempt received to the exchange's thread. Only the attempt
        calls it: no code from anywhere else is ever sent. Message thread. */
    void exchangeCode (const juce::String& code);
    /** The exchange's thread: trades the code for tokens (blocks on one request), then tells the
        message thread. */
    void tradeCode (const CodeExchange& exchange);
    /** Message thread: the site refused the sign-in, in its words. */
    void signInRefused (const juce::String& siteError);
    void tellSignInFailed (const juce::String& why) const;
    void refreshAccessToken();
    void fetchProfile();
    void askForSignInAgain();

    /** Stores the tokens of a successful answer of the token address; false when it held none. */
    bool storeTokens (const juce::var& reply, bool keepRefreshToken);

    const ServiceInfos& infos;
    const Rules rules;

    mutable juce::CriticalSection tokenLock; // guards the token fields below
    juce::String accessToken, tokenType, expiresIn, refreshToken;
    int expiresInSeconds = 0;
    juce::Time generationTime;
    std::atomic<bool> refreshPending { false }, renewedGrant { false };

    std::unique_ptr<SignInAttempt> attempt, endedAttempt;

private:
    /** The token's thread "AuthInfo". It calls only non-virtual code of the token, and the token
        stops it before anything else goes: a token's own thread never meets a half-built or
        half-destroyed token. */
    class Worker : public juce::Thread
    {
    public:
        explicit Worker (AuthInfo& o) : juce::Thread ("AuthInfo"), owner (o) {}
        void run() override { owner.work(); }

    private:
        AuthInfo& owner;
    };

    /** The thread "AuthInfoSignIn" that trades sign-in codes, so that a slow token address never
        holds the message thread. Started at the first code, it waits for the next one until the
        token goes. */
    class CodeExchanger : public juce::Thread
    {
    public:
        explicit CodeExchanger (AuthInfo& o) : juce::Thread ("AuthInfoSignIn"), owner (o) {}
        void run() override;
        void post (const CodeExchange& exchange);

    private:
        AuthInfo& owner;
        juce::CriticalSection lock;
        std::optional<CodeExchange> pending;
    };

    void startWork();
    void setExpiresIn (const juce::String& text);
    void endAttempt();

    juce::CriticalSection renewalLock;
    mutable juce::CriticalSection profileLock;
    std::unique_ptr<UserProfile> profile;
    std::vector<Listener*> listeners;
    Worker worker { *this };
    CodeExchanger exchanger { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (AuthInfo)
    JUCE_DECLARE_NON_COPYABLE (AuthInfo)
};

} // namespace remote_media
