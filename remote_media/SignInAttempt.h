#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace remote_media
{

/** One sign-in of a site in the system's browser (OAuth for native apps with PKCE): a random state
    and code verifier, and a listener on 127.0.0.1 at a port of the system's choosing that the site
    redirects the browser to. The listener takes one redirect whose state matches and hands its code
    on, on the message thread; anything else gets an error page. The attempt ends when a code came,
    when it is cancelled, or when it is destroyed: a code that arrives later finds nobody. */
class SignInAttempt : private juce::Thread
{
public:
    /** Message thread. The path is the site's, "<site>/". onCode runs on the message thread. */
    SignInAttempt (const juce::String& redirectPath, std::function<void (const juce::String& code)> onCode);
    ~SignInAttempt() override;

    /** Whether the listener is open; false when no port could be had. */
    bool isListening() const noexcept { return listening; }
    /** Until a code came or the attempt ended. */
    bool isPending() const noexcept { return pending.load(); }

    /** "http://127.0.0.1:<port>/<site>/". */
    const juce::String& getRedirectUri() const noexcept { return redirectUri; }
    const juce::String& getState() const noexcept { return state; }
    const juce::String& getCodeVerifier() const noexcept { return verifier; }
    /** The S256 challenge of the verifier. */
    const juce::String& getCodeChallenge() const noexcept { return challenge; }

    /** Ends the attempt: the listener closes and no code is taken any more. */
    void cancel();

    /** 43 characters of base64url from 32 random bytes. */
    static juce::String randomToken();
    /** base64url (no padding) of the SHA-256 of the text's UTF-8 bytes. */
    static juce::String s256 (const juce::String& text);

private:
    void run() override;
    void serve (juce::StreamingSocket& connection);
    /** The code of a request line when it is a redirect of this attempt, else empty. */
    juce::String codeOf (const juce::String& requestLine) const;
    void deliver (const juce::String& code);

    juce::String redirectPath, redirectUri, state, verifier, challenge;
    std::function<void (const juce::String&)> onCode;
    juce::StreamingSocket listener;
    bool listening = false;
    std::atomic<bool> pending { true };
    std::shared_ptr<std::atomic<bool>> alive { std::make_shared<std::atomic<bool>> (true) };
};

} // namespace remote_media
