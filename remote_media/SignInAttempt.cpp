#include "remote_media/SignInAttempt.h"

#include "remote_media/OutsideQuery.h"

#include <algorithm>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace remote_media
{

namespace sign_in_attempt
{

juce::String base64Url (const unsigned char* bytes, size_t size)
{
    return juce::Base64::toBase64 (bytes, size).replace ("+", "-").replace ("/", "_").trimCharactersAtEnd ("=");
}

/** Whether two texts are equal, taking as long whatever their first difference. */
bool sameSecret (const juce::String& a, const juce::String& b)
{
    auto x = a.toStdString(), y = b.toStdString();

    if (x.size() != y.size())
        return false;

    unsigned char difference = 0;

    for (size_t i = 0; i < x.size(); ++i)
        difference |= (unsigned char) (x[i] ^ y[i]);

    return difference == 0;
}

constexpr int maximumRequestBytes = 8192;
constexpr int requestTimeoutMs = 2000;

const char* const donePage = "<!DOCTYPE html><html><body><p>Signed in. You can close this page.</p></body></html>";
const char* const refusedPage = "<!DOCTYPE html><html><body><p>This sign-in is not expected.</p></body></html>";

} // namespace sign_in_attempt

juce::String SignInAttempt::randomToken()
{
    unsigned char bytes[32];

    if (RAND_bytes (bytes, sizeof (bytes)) != 1)
        for (auto& b : bytes)
            b = (unsigned char) juce::Random::getSystemRandom().nextInt (256);

    return sign_in_attempt::base64Url (bytes, sizeof (bytes));
}

juce::String SignInAttempt::s256 (const juce::String& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest (text.toRawUTF8(), text.getNumBytesAsUTF8(), digest, &size, EVP_sha256(), nullptr);
    return sign_in_attempt::base64Url (digest, size);
}

SignInAttempt::SignInAttempt (const juce::String& path, std::function<void (const juce::String&)> callback)
    : juce::Thread ("SignInRedirect"),
      redirectPath (path), state (randomToken()), verifier (randomToken()), challenge (s256 (verifier)),
      onCode (std::move (callback))
{
    listening = listener.createListener (0, "127.0.0.1");

    if (! listening)
    {
        pending = false;
        return;
    }

    redirectUri = "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/" + redirectPath;
    startThread();
}

SignInAttempt::~SignInAttempt()
{
    alive->store (false);
    cancel();
    stopThread (-1);
}

void SignInAttempt::cancel()
{
    pending = false;
    signalThreadShouldExit();
    listener.close();
}

void SignInAttempt::run()
{
    while (! threadShouldExit() && pending.load())
    {
        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

        if (connection == nullptr)
            break;

        serve (*connection);
    }
}

juce::String SignInAttempt::codeOf (const juce::String& requestLine) const
{
    // "GET /<site>/?code=...&state=... HTTP/1.1"
    auto target = requestLine.fromFirstOccurrenceOf ("GET ", false, false).upToFirstOccurrenceOf (" ", false, false);

    if (target.upToFirstOccurrenceOf ("?", false, false) != "/" + redirectPath)
        return {};

    auto query = parseQueryFromOutside (target.fromFirstOccurrenceOf ("?", false, false));

    if (! query || ! sign_in_attempt::sameSecret (query->getValue ("state", {}), state))
        return {};

    return query->getValue ("code", {});
}

void SignInAttempt::serve (juce::StreamingSocket& connection)
{
    std::string line;
    char c = 0;

    // The request line only, and only printable ASCII: nothing else of the browser's request is read.
    while ((int) line.size() < sign_in_attempt::maximumRequestBytes
           && connection.waitUntilReady (true, sign_in_attempt::requestTimeoutMs) == 1
           && connection.read (&c, 1, false) == 1 && c != '\n')
    {
        if (c != '\r')
            line += c;
    }

    bool printable = std::all_of (line.begin(), line.end(), [] (char ch) { return ch >= 0x20 && ch < 0x7f; });
    auto code = printable && c == '\n' && pending.load() ? codeOf (juce::String (line.c_str())) : juce::String();
    juce::String page (code.isNotEmpty() ? sign_in_attempt::donePage : sign_in_attempt::refusedPage);
    juce::String answer ((code.isNotEmpty() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 400 Bad Request\r\n")
                         + juce::String ("Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n")
                         + "Content-Length: " + juce::String (page.getNumBytesAsUTF8()) + "\r\n\r\n" + page);
    connection.write (answer.toRawUTF8(), (int) answer.getNumBytesAsUTF8());

    if (code.isNotEmpty() && pending.exchange (false))
        deliver (code);
}

void SignInAttempt::deliver (const juce::String& code)
{
    auto stillAlive = alive;
    auto* self = this;
    juce::MessageManager::callAsync ([stillAlive, self, code]
    {
        if (stillAlive->load() && self->onCode != nullptr)
            self->onCode (code);
    });
}

} // namespace remote_media
