/*
 * Holds the process-wide settings that web requests consult, and takes the host out of an address.
 * The certificate file and the host list share one lock, while the two numeric limits are
 * independent atomics.
 */
#include "remote_media/WebPolicy.h"

#include <atomic>

namespace remote_media::web_policy
{

namespace state
{
juce::CriticalSection lock;
juce::File authorities;
juce::StringArray credentialHosts;
std::atomic<juce::int64> maximumTextBytes { 16 << 20 };
std::atomic<int> stallSeconds { 60 };
}

void setCertificateAuthorityFile (const juce::File& bundle)
{
    const juce::ScopedLock sl (state::lock);
    state::authorities = bundle;
}

juce::File getCertificateAuthorityFile()
{
    const juce::ScopedLock sl (state::lock);
    return state::authorities;
}

void allowCredentialsFor (const juce::String& host)
{
    const juce::ScopedLock sl (state::lock);
    // Hosts are stored in lower case and mayReceiveCredentials() lowers its argument as well, so
    // case does not matter. The match is on the whole name: allowing a host does not allow its
    // subdomains.
    state::credentialHosts.addIfNotAlreadyThere (host.toLowerCase());
}

void forgetCredentialHosts()
{
    const juce::ScopedLock sl (state::lock);
    state::credentialHosts.clear();
}

bool mayReceiveCredentials (const juce::String& host)
{
    const juce::ScopedLock sl (state::lock);
    return host.isNotEmpty() && state::credentialHosts.contains (host.toLowerCase());
}

void setMaximumTextBytes (juce::int64 bytes) { state::maximumTextBytes.store (bytes); }
juce::int64 getMaximumTextBytes()            { return state::maximumTextBytes.load(); }
void setStallTimeoutSeconds (int seconds)    { state::stallSeconds.store (seconds); }
int getStallTimeoutSeconds()                 { return state::stallSeconds.load(); }

juce::String hostOf (const juce::String& address)
{
    if (! address.startsWithIgnoreCase ("https://"))
        return {};

    // The path, query and fragment are cut off before the "@" is looked for, so one in a path
    // cannot be taken for the end of a user name. "user:pw@Host:8443/a" becomes
    // "user:pw@Host:8443" and in the end "host".
    auto authority = address.substring (8).upToFirstOccurrenceOf ("/", false, false)
                                          .upToFirstOccurrenceOf ("?", false, false)
                                          .upToFirstOccurrenceOf ("#", false, false);

    // user:password@host:port
    auto hostAndPort = authority.fromLastOccurrenceOf ("@", false, false);

    // A bracketed IPv6 host contains colons itself, so it is cut at the bracket: "[::1]:8443"
    // gives "[::1]".
    if (hostAndPort.startsWith ("["))
        return hostAndPort.upToFirstOccurrenceOf ("]", true, false).toLowerCase();

    return hostAndPort.upToFirstOccurrenceOf (":", false, false).toLowerCase();
}

bool isSecureAddress (const juce::String& address)
{
    return hostOf (address).isNotEmpty() && ! address.containsAnyOf (" \t\r\n");
}

} // namespace remote_media::web_policy
