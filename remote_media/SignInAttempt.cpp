#include "remote_media/SignInAttempt.h"

#include "remote_media/OutsideQuery.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
/** For the whole request line of one connection, however its bytes come. */
constexpr int requestTimeoutMs = 2000;
/** Served at once; a browser opens one or two, a local process that opens more loses its oldest. */
constexpr int maximumConnections = 8;
/** How often the wait for connections and their bytes looks whether the attempt ended. */
constexpr int exitCheckMs = 50;
/** The site's words on a refusal are shown as they came, up to this many characters. */
constexpr int maximumErrorLength = 300;

const char* const donePage = "<!DOCTYPE html><html><body><p>Signed in. You can close this page.</p></body></html>";
const char* const refusedPage = "<!DOCTYPE html><html><body><p>This sign-in is not expected.</p></body></html>";
const char* const failedPage = "<!DOCTYPE html><html><body><p>The sign-in did not succeed. You can close this page.</p></body></html>";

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

SignInAttempt::SignInAttempt (const juce::String& path, std::function<void (const juce::String&)> codeCallback,
                              std::function<void (const juce::String&)> errorCallback)
    : juce::Thread ("SignInRedirect"),
      redirectPath (path), state (randomToken()), verifier (randomToken()), challenge (s256 (verifier)),
      onCode (std::move (codeCallback)), onError (std::move (errorCallback))
{
    const auto port = openListener();
    listening = port != 0;

    if (! listening)
    {
        pending = false;
        return;
    }

    redirectUri = "http://127.0.0.1:" + juce::String (port) + "/" + redirectPath;
    startThread();
}

SignInAttempt::~SignInAttempt()
{
    alive->store (false);
    cancel();
    stopThread (-1);
    closeListener();
}

void SignInAttempt::cancel()
{
    pending = false;
    signalThreadShouldExit();
    shutListener();
}

int SignInAttempt::openListener()
{
    listenerHandle = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);

    if (listenerHandle < 0)
        return 0;

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t size = sizeof (address);

    if (::bind (listenerHandle, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::listen (listenerHandle, SOMAXCONN) != 0
        || ::getsockname (listenerHandle, reinterpret_cast<sockaddr*> (&address), &size) != 0)
    {
        closeListener();
        return 0;
    }

    return ntohs (address.sin_port);
}

void SignInAttempt::shutListener()
{
    const juce::ScopedLock lock (listenerLock);

    if (listenerHandle >= 0)
        ::shutdown (listenerHandle, SHUT_RDWR);
}

void SignInAttempt::closeListener()
{
    const juce::ScopedLock lock (listenerLock);

    if (listenerHandle >= 0)
        ::close (listenerHandle);

    listenerHandle = -1;
}

struct SignInAttempt::Connection
{
    explicit Connection (int socketHandle)
        : handle (socketHandle),
          deadline (std::chrono::steady_clock::now() + std::chrono::milliseconds (sign_in_attempt::requestTimeoutMs))
    {
    }

    ~Connection() { ::close (handle); }

    Connection (const Connection&) = delete;
    Connection& operator= (const Connection&) = delete;

    const int handle;
    const std::chrono::steady_clock::time_point deadline;
    std::string line;
};

void SignInAttempt::run()
{
    Connections open;
    std::vector<pollfd> waits;

    while (! threadShouldExit() && pending.load())
    {
        waits.assign (1, pollfd { listenerHandle, POLLIN, 0 });

        for (const auto& connection : open)
            waits.push_back (pollfd { connection->handle, POLLIN, 0 });

        if (::poll (waits.data(), (nfds_t) waits.size(), sign_in_attempt::exitCheckMs) < 0 && errno != EINTR)
            break;

        // Those already open first: a line that has come is answered before a newcomer can push it out.
        const auto now = std::chrono::steady_clock::now();

        for (size_t i = 0; i < open.size(); ++i)
        {
            auto& connection = *open[i];

            const auto done = waits[i + 1].revents != 0 && readFrom (connection);

            if (! done && now >= connection.deadline)
                answer (connection, {});

            if (done || now >= connection.deadline)
                open[i].reset();
        }

        open.erase (std::remove (open.begin(), open.end(), nullptr), open.end());

        if (waits.front().revents != 0 && ! acceptConnection (open))
            break;
    }

    // Whatever ended the attempt (a code, the site's error, a cancel), nobody is listening any more.
    open.clear();
    closeListener();
}

bool SignInAttempt::acceptConnection (Connections& open)
{
    const auto handle = ::accept4 (listenerHandle, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);

    // A shut listener refuses to accept; anything else (a peer gone before it was taken, no
    // descriptor free for a moment) passes.
    if (handle < 0)
        return errno != EINVAL && errno != EBADF && errno != ENOTSOCK;

    // The oldest has had the longest to send its line and is the likeliest never to.
    if ((int) open.size() >= sign_in_attempt::maximumConnections)
        open.erase (open.begin());

    open.push_back (std::make_unique<Connection> (handle));
    return true;
}

bool SignInAttempt::readFrom (Connection& connection)
{
    char bytes[512];
    const auto got = ::recv (connection.handle, bytes, sizeof (bytes), 0);

    if (got < 0)
        return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;

    if (got == 0)
        return true;

    // The request line only: nothing else of the browser's request is read.
    for (ssize_t i = 0; i < got; ++i)
    {
        if (bytes[i] == '\n')
        {
            answer (connection, connection.line);
            return true;
        }

        if (bytes[i] != '\r')
            connection.line += bytes[i];
    }

    if ((int) connection.line.size() < sign_in_attempt::maximumRequestBytes)
        return false;

    answer (connection, {});
    return true;
}

SignInAttempt::Redirect SignInAttempt::redirectOf (const juce::String& requestLine) const
{
    // "GET /<site>/?code=...&state=... HTTP/1.1", or "...?error=...&state=..." when the site refused.
    auto target = requestLine.fromFirstOccurrenceOf ("GET ", false, false).upToFirstOccurrenceOf (" ", false, false);

    if (target.upToFirstOccurrenceOf ("?", false, false) != "/" + redirectPath)
        return {};

    auto query = parseQueryFromOutside (target.fromFirstOccurrenceOf ("?", false, false));

    if (! query || ! sign_in_attempt::sameSecret (query->getValue ("state", {}), state))
        return {};

    if (auto error = query->getValue ("error", {}); error.isNotEmpty())
        return { {}, query->getValue ("error_description", error).substring (0, sign_in_attempt::maximumErrorLength) };

    return { query->getValue ("code", {}), {} };
}

void SignInAttempt::answer (const Connection& connection, const std::string& requestLine)
{
    // Only printable ASCII is taken for a request line.
    const auto printable = std::all_of (requestLine.begin(), requestLine.end(), [] (char ch) { return ch >= 0x20 && ch < 0x7f; });
    const auto line = printable ? juce::String (requestLine.c_str()) : juce::String();
    const auto redirect = line.isNotEmpty() && pending.load() ? redirectOf (line) : Redirect {};
    const auto signedIn = redirect.code.isNotEmpty(), refused = redirect.error.isNotEmpty();
    juce::String page (signedIn ? sign_in_attempt::donePage : refused ? sign_in_attempt::failedPage : sign_in_attempt::refusedPage);
    juce::String text ((signedIn ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 400 Bad Request\r\n")
                       + juce::String ("Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n")
                       + "Content-Length: " + juce::String (page.getNumBytesAsUTF8()) + "\r\n\r\n" + page);

    // A few hundred bytes always fit the socket's buffer; a peer that went away gets nothing.
    ::send (connection.handle, text.toRawUTF8(), text.getNumBytesAsUTF8(), MSG_NOSIGNAL);

    if ((signedIn || refused) && pending.exchange (false))
    {
        shutListener();
        deliver (redirect);
    }
}

void SignInAttempt::deliver (const Redirect& redirect)
{
    auto stillAlive = alive;
    auto* self = this;
    juce::MessageManager::callAsync ([stillAlive, self, redirect]
    {
        if (! stillAlive->load())
            return;

        if (redirect.code.isNotEmpty() && self->onCode != nullptr)
            self->onCode (redirect.code);
        else if (redirect.error.isNotEmpty() && self->onError != nullptr)
            self->onError (redirect.error);
    });
}

} // namespace remote_media
