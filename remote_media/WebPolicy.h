#pragma once

#include <juce_core/juce_core.h>

namespace remote_media
{

/** The rules every web request of the upload sites follows: https only (redirects too), peers
    verified against the system's certificate authorities (or a bundle given for a private test
    network), credentials only for the sites' own hosts, and limits on answers. Any thread. */
namespace web_policy
{

/** The bundle of certificate authorities peers are verified against; none means the system's. */
void setCertificateAuthorityFile (const juce::File& bundle);
juce::File getCertificateAuthorityFile();

/** Requests that carry an Authorization header are sent only to these hosts (the sites' hosts,
    which their descriptions register). */
void allowCredentialsFor (const juce::String& host);
void forgetCredentialHosts();
bool mayReceiveCredentials (const juce::String& host);

/** The largest answer read as text; a longer one is refused whole. */
void setMaximumTextBytes (juce::int64 bytes);
juce::int64 getMaximumTextBytes();

/** A transfer that moves no byte for this long is given up. */
void setStallTimeoutSeconds (int seconds);
int getStallTimeoutSeconds();

/** Whether the address is https with a host. */
bool isSecureAddress (const juce::String& address);

/** The host of an https address, lower-case; empty for anything else. */
juce::String hostOf (const juce::String& address);

} // namespace web_policy

} // namespace remote_media
