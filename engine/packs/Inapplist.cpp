#include "engine/packs/Inapplist.h"

#include "base/vice/WebRequest.h"
#include "engine/packs/PackJson.h"

namespace marlowfen_engine
{

namespace inapplist
{
constexpr const char* cataloguePath = "/vantrel/inapp/inapplist_desktop.json";
constexpr const char* legacyPrefix = "com.zentrova.vantrel";
constexpr const char* currentPrefix = "com.zentrova.marlowfen";

juce::String link (const juce::var& entry, const char* key)
{
    return PackJson::getString (entry, key).replace (" ", "%20");
}

/** A text, or a number's decimal form. */
juce::String text (const juce::var& entry, const char* key)
{
    const auto value = entry[key];
    return value.isString() || value.isDouble() || value.isInt() || value.isInt64() ? value.toString() : juce::String();
}

juce::String cutShort()
{
    return juce::translate ("The connection to the store's server ended before the catalogue came whole.");
}

juce::String notACatalogue()
{
    return juce::translate ("The store's server answered with something that is not a catalogue.");
}

/** The body of the answer when it is within the bound, nothing otherwise, with why. A body cut
    short is returned as it came, with why set: a cut that still parses whole lost nothing. */
std::optional<juce::MemoryBlock> readBody (juce::WebInputStream& request, std::size_t maxBytes, juce::Thread& thread, juce::String& why)
{
    juce::MemoryBlock body;
    char buffer[16384];

    while (! request.isExhausted() && ! thread.threadShouldExit())
    {
        const auto count = request.read (buffer, sizeof (buffer));

        if (count < 0)
        {
            why = cutShort();
            return std::nullopt;
        }

        if (body.getSize() + (std::size_t) count > maxBytes)
        {
            why = juce::translate ("The store's catalogue is larger than %d MB: it was not read.")
                      .replace ("%d", juce::String ((int) (maxBytes >> 20)));
            return std::nullopt;
        }

        if (count == 0)
            break;

        body.append (buffer, (std::size_t) count);
    }

    if (request.isError())
        why = cutShort();

    return body;
}

/** The answer read whole, within the bound; nothing otherwise, with why. */
std::optional<juce::MemoryBlock> fetch (const juce::URL& url, bool allowLoopback, std::size_t maxBytes, juce::Thread& thread,
                                        Inapplist::RunningRequest& running, juce::String& why)
{
    auto request = Inapplist::openRequest (url, allowLoopback, nullptr, &why, &running);

    if (request == nullptr || ! running.show (request.get()))
        return std::nullopt;

    auto body = readBody (*request, maxBytes, thread, why);
    running.show (nullptr);
    return body;
}
} // namespace inapplist

Inapplist::Inapplist (const juce::URL& e, bool allowLoopback) : juce::Thread ("Inapplist"), endpoint (e), allowLoopbackHttp (allowLoopback)
{
}

Inapplist::~Inapplist()
{
    signalThreadShouldExit();
    // The thread may be waiting on a server that never answers. The cancel ends a read at once,
    // a connect at the latest at its time-out: the thread is waited for, never killed (killed in
    // the network library's wait, it aborts the process).
    running.cancel();
    notify();
    stopThread (-1);
}

void Inapplist::RunningRequest::cancel()
{
    const juce::ScopedLock sl (lock);
    cancelled = true;

    if (request != nullptr)
        request->cancel();
}

bool Inapplist::RunningRequest::show (juce::WebInputStream* shown)
{
    const juce::ScopedLock sl (lock);
    request = cancelled ? nullptr : shown;
    return ! cancelled || shown == nullptr;
}

std::unique_ptr<juce::WebInputStream> Inapplist::openRequest (const juce::URL& start, bool allowLoopback, juce::URL* reached,
                                                              juce::String* whyNot, RunningRequest* running)
{
    auto url = start;
    juce::String why;

    // Redirects are followed here, one by one, so that none leads away from https.
    for (int redirects = 0; redirects <= maxRedirects && why.isEmpty(); ++redirects)
    {
        auto request = isAllowedURL (url, allowLoopback) ? vice::createWebRequest (url, {}, timeoutMs) : nullptr;

        if (request == nullptr)
        {
            why = redirects == 0 ? juce::translate ("The store's link is not https: only https links are followed.")
                                 : juce::translate ("The store's server redirected to a link that is not https: only https links are followed.");
            break;
        }

        request->withNumRedirectsToFollow (0);

        if (running != nullptr && ! running->show (request.get()))
        {
            why = juce::translate ("The store's request was cancelled.");
            break;
        }

        // Connected or not, the status is 0 when no answer came (no route, a refused connection,
        // a failed handshake, a time-out, a cancel).
        const auto status = request->connect (nullptr) ? request->getStatusCode() : 0;

        if (running != nullptr)
            running->show (nullptr);

        if (status >= 200 && status < 300)
        {
            if (reached != nullptr)
                *reached = url;

            return request;
        }

        if (status == 0)
            why = juce::translate ("The store's server %s could not be reached. Check the connection to the internet.")
                      .replace ("%s", url.getDomain());
        else if ((url = vice::findRedirectTarget (url, *request)).isEmpty())
            why = juce::translate ("The store's server answered with an error (HTTP %d). Try again later.")
                      .replace ("%d", juce::String (status));
    }

    if (whyNot != nullptr)
        *whyNot = why.isNotEmpty() ? why : juce::translate ("The store's server redirected too many times.");

    return nullptr;
}

bool Inapplist::isAllowedURL (const juce::URL& url, bool allowLoopback)
{
    const auto text = url.toString (true);

    if (text.startsWithIgnoreCase ("https://"))
        return vice::isWebURL (url);

    return allowLoopback && text.startsWithIgnoreCase ("http://127.0.0.1:") && vice::isWebURL (url);
}

void Inapplist::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    // A listener joining never starts a load. Only it hears of a load that has ended: the others
    // heard of it then, and a store list counts every failure it hears.
    const juce::ScopedLock sl (lock);
    listeners.addIfNotAlreadyThere (listener);

    if (finished)
        (listener->*(succeeded ? &Listener::catalogueLoaded : &Listener::catalogueLoadFailed)) (*this);
}

void Inapplist::removeListener (Listener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (listener);
}

void Inapplist::refresh()
{
    if (isThreadRunning())
        notify();
    else
        startThread();
}

void Inapplist::notifyAll (void (Listener::*notification) (Inapplist&))
{
    const juce::ScopedLock sl (lock);

    for (int i = listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, listeners.size() - 1);

        if (i >= 0)
            (listeners.getUnchecked (i)->*notification) (*this);
    }
}

void Inapplist::run()
{
    while (! threadShouldExit())
    {
        finished = false;
        // The lock is taken for each notification and for the parse, never over the network.
        notifyAll (&Listener::catalogueLoadStarted);
        const auto why = load();
        {
            const juce::ScopedLock sl (lock);
            failure = why;
        }
        succeeded = why.isEmpty();
        finished = true;
        notifyAll (why.isEmpty() ? &Listener::catalogueLoaded : &Listener::catalogueLoadFailed);

        wait (-1);
    }
}

juce::String Inapplist::load()
{
    const auto url = juce::URL (endpoint.toString (false) + inapplist::cataloguePath);
    juce::String why;
    const auto body = inapplist::fetch (url, allowLoopbackHttp, maxDocumentBytes, *this, running, why);

    if (! body.has_value())
        return why;

    const auto document = body->isEmpty() ? std::nullopt : PackJson::parse (body->getData(), body->getSize());

    if (! document.has_value())
    {
        // An empty answer leaves the lists as they were; a wrong one empties them.
        if (! body->isEmpty())
            parseDocument ({});

        return why.isNotEmpty() ? why : inapplist::notACatalogue();
    }

    return parseDocument (*document) ? juce::String() : inapplist::notACatalogue();
}

Inapplist::Item Inapplist::readItem (const juce::var& entry)
{
    using namespace inapplist;
    Item item;
    item.type = text (entry, "type");
    item.preload = text (entry, "preload") == "yes";
    item.title = text (entry, "title");
    item.author = text (entry, "author");
    item.bpm = PackJson::getNumber (entry, "bpm");
    item.key = text (entry, "key");
    item.resolution = text (entry, "resolution");
    item.creationDate = text (entry, "date creation");
    item.notificationDate = text (entry, "date notification");
    item.productId = text (entry, "inapplink").replace (legacyPrefix, currentPrefix);
    item.artworkSmall = link (entry, "artwork_272");
    item.artworkLarge = link (entry, "artwork_652");
    item.icon = link (entry, "picto");
    item.preview = link (entry, "preview");
    item.previewVideo = link (entry, "preview_video");
    item.shortDescription = text (entry, "short description");
    item.longDescription = text (entry, "long description");
    item.resourceLink = text (entry, "resourcelink");
    item.externalStoreLink = text (entry, "externalStoreLink");
    item.sha256 = text (entry, "sha256").toLowerCase();
    item.size = (juce::int64) juce::jmax (0.0, PackJson::getNumber (entry, "size"));
    return item;
}

bool Inapplist::parseDocument (const juce::var& document)
{
    const juce::ScopedLock sl (lock);
    samplePacks.clear();
    videoPacks.clear();
    effects.clear();
    features.clear();
    version = inapplist::text (document, "Version");
    created = inapplist::text (document, "date created");
    lastUpdate = inapplist::text (document, "last date updated");
    documentType = inapplist::text (document, "type");

    const auto* entries = document["inapp"].getArray();

    if (entries == nullptr)
        return false;

    for (const auto& entry : *entries)
    {
        const auto item = readItem (entry);

        if (item.type == "pack")
            samplePacks.add (item);
        else if (item.type == "pack_video")
            videoPacks.add (item);
        else if (item.type == "fx")
            effects.add (item);
        else if (item.type == "feature")
            features.add (item);
    }

    return true;
}

Inapplist::Item Inapplist::findPack (const juce::String& productId) const
{
    const juce::ScopedLock sl (lock);

    for (const auto* list : { &samplePacks, &videoPacks })
        for (const auto& item : *list)
            if (item.productId == productId)
                return item;

    return {};
}

juce::URL Inapplist::getDownloadUrl (const juce::String& productId) const
{
    const auto item = findPack (productId);

    if (item.productId.isEmpty())
        return {};

    if (item.resourceLink.isNotEmpty())
        return juce::URL (item.resourceLink);

    const auto title = item.title.replace (" ", "%20");
    const auto folder = item.type == "pack" ? "/vantrel/inapp/pack/" : "/vantrel/inapp/pack_video/";
    return juce::URL (endpoint.toString (false) + folder + title + "/" + title + ".zip");
}

int Inapplist::getNumSamplePacks() const
{
    const juce::ScopedLock sl (lock);
    return samplePacks.size();
}

Inapplist::Item Inapplist::getSamplePack (int index) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, samplePacks.size()) ? samplePacks.getReference (index) : Item();
}

int Inapplist::getNumVideoPacks() const
{
    const juce::ScopedLock sl (lock);
    return videoPacks.size();
}

Inapplist::Item Inapplist::getVideoPack (int index) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, videoPacks.size()) ? videoPacks.getReference (index) : Item();
}

juce::String Inapplist::getLastUpdate() const
{
    const juce::ScopedLock sl (lock);
    return lastUpdate;
}

juce::String Inapplist::getFailure() const
{
    const juce::ScopedLock sl (lock);
    return failure;
}

} // namespace marlowfen_engine
