#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace remote_media
{

/** One sign-in of a site in the system's browser (OAuth for native apps with PKCE): a random state
    and code verifier, and a listener on 127.0.0.1 at a port of the system's choosing that the site
    redirects the browser to. The listener takes one redirect whose state matches and hands its code,
    or the site's error, on, on the message thread; anything else gets an error page. Connections are
    served side by side, a bounded number at once (a new one past the bound ends the oldest), each with
    a deadline for its whole request line: a local process that trickles bytes or connects again and
    again never keeps the browser's redirect waiting. The attempt ends, and its listener closes, when a
    code or an error came, when it is cancelled, or when it is destroyed: a redirect that arrives later
    finds nobody. */
class SignInAttempt : private juce::Thread
{
public:
    /** Message thread. The path is the site's, "<site>/". onCode, or onError with the site's words
        (its "error_description", else its "error"), runs on the message thread. */
    SignInAttempt (const juce::String& redirectPath, std::function<void (const juce::String& code)> onCode,
                   std::function<void (const juce::String& siteError)> onError = {});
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
    /** A browser's (or anybody's) connection while its request line comes. */
    struct Connection;
    using Connections = std::vector<std::unique_ptr<Connection>>;

    /** What a redirect of this attempt brings: its code or the site's error. */
    struct Redirect
    {
        juce::String code, error;
    };

    void run() override;
    /** False once the listener is shut. */
    bool acceptConnection (Connections& open);
    /** Reads what arrived; true when the connection is done with (answered, broken or too long). */
    bool readFrom (Connection& connection);
    /** Answers the request line (empty when none came whole) and hands a redirect of this attempt on. */
    void answer (const Connection& connection, const std::string& requestLine);
    /** The redirect of a request line when it is one of this attempt, else nothing. */
    Redirect redirectOf (const juce::String& requestLine) const;
    void deliver (const Redirect& redirect);
    /** The port listened on, 0 when none could be had. */
    int openListener();
    /** Refuses new connections at once and wakes the attempt's thread; any thread. */
    void shutListener();
    void closeListener();

    juce::String redirectPath, redirectUri, state, verifier, challenge;
    std::function<void (const juce::String&)> onCode, onError;
    // Only the attempt's thread (or the constructor, before it runs) closes the descriptor; whoever
    // cancels shuts it, which refuses new connections and wakes the thread's wait.
    int listenerHandle = -1;
    juce::CriticalSection listenerLock;
    bool listening = false;
    std::atomic<bool> pending { true };
    std::shared_ptr<std::atomic<bool>> alive { std::make_shared<std::atomic<bool>> (true) };
};

} // namespace remote_media
