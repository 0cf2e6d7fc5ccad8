#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace marlowfen_engine
{

/** The store's catalogue: a thread that reads the catalogue document from the resource server,
    parses it into lists of entries (sample packs, video packs, FX, features) and tells its listeners
    when a load starts, succeeds or fails. The document comes from outside: it is read only within
    a size bound and as strict JSON (see PackJson), and only from https (or, for tests, from a
    loopback http server when allowed). */
class Inapplist : private juce::Thread
{
public:
    struct Item
    {
        juce::String type;
        bool preload = false;
        juce::String title, author;
        double bpm = 0.0;
        juce::String key, resolution, creationDate, notificationDate, productId;
        juce::String artworkSmall, artworkLarge, icon, preview, previewVideo;
        juce::String shortDescription, longDescription, resourceLink, externalStoreLink;
        /** Lower-case hex SHA-256 of the archive; empty when the catalogue gives none. */
        juce::String sha256;
        /** The archive's size in bytes; 0 when the catalogue gives none. */
        juce::int64 size = 0;
    };

    /** Told on the catalogue thread, with the catalogue lock held: hand the work to another thread. */
    class Listener
    {
    public:
        virtual void catalogueLoadStarted (Inapplist&) {}
        virtual void catalogueLoaded (Inapplist&) {}
        virtual void catalogueLoadFailed (Inapplist&) {}

    protected:
        ~Listener() = default;
    };

    /** Where a thread shows the request it waits on, so that another thread can end the wait: a
        server that never answers would otherwise hold a connect or a read for its whole time-out. */
    class RunningRequest
    {
    public:
        /** Any thread: ends the request waited on now, and refuses every later one. */
        void cancel();
        /** Shows the request the calling thread is about to wait on, or none (null) before it is
            destroyed; false, showing nothing, once cancelled. */
        bool show (juce::WebInputStream* request);

    private:
        juce::CriticalSection lock;
        juce::WebInputStream* request = nullptr;
        bool cancelled = false;
    };

    static constexpr std::size_t maxDocumentBytes = 4 * 1024 * 1024;
    static constexpr int timeoutMs = 20000;

    /** The endpoint is the resource server's scheme and host. Does not start the thread. */
    Inapplist (const juce::URL& endpoint, bool allowLoopbackHttp);
    ~Inapplist() override;

    /** Adds the listener; when a load has ended already, the listener hears of it at once. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    /** Loads the catalogue again (starting the thread on first use). Any thread. */
    void refresh();

    /** The entry's archive link, or an empty URL when no entry carries the id. */
    juce::URL getDownloadUrl (const juce::String& productId) const;
    /** The entry of a sample or video pack with the id; a default entry when none has it. */
    Item findPack (const juce::String& productId) const;

    int getNumSamplePacks() const;
    Item getSamplePack (int index) const;
    int getNumVideoPacks() const;
    Item getVideoPack (int index) const;
    juce::String getLastUpdate() const;
    /** Why the last load failed, for the performer; empty when it succeeded. Any thread. */
    juce::String getFailure() const;

    /** A connected request answering 2xx, after at most maxRedirects redirects, each of them allowed;
        null otherwise. reached, when given, is set to the URL that answered; whyNot, when given, to
        what the performer is told when there is none (the server unreachable, its error status, a
        redirect that is not followed). While it connects, each request is shown in running, when
        given, for another thread to cancel. Any thread. */
    static std::unique_ptr<juce::WebInputStream> openRequest (const juce::URL& url, bool allowLoopbackHttp,
                                                              juce::URL* reached = nullptr, juce::String* whyNot = nullptr,
                                                              RunningRequest* running = nullptr);
    static constexpr int maxRedirects = 5;

    /** Whether the store may fetch the URL: https, or http to 127.0.0.1 when loopback is allowed. */
    static bool isAllowedURL (const juce::URL& url, bool allowLoopbackHttp);

    /** Replaces the lists with the document's; false when it holds no "inapp" array. */
    bool parseDocument (const juce::var& document);

private:
    void run() override;
    /** Why the load failed; empty when it succeeded. */
    juce::String load();
    void notifyAll (void (Listener::*notification) (Inapplist&));
    static Item readItem (const juce::var& entry);

    const juce::URL endpoint;
    const bool allowLoopbackHttp;
    juce::Array<Listener*> listeners;
    juce::Array<Item> samplePacks, videoPacks, effects, features;
    juce::String version, created, lastUpdate, documentType, failure;
    juce::CriticalSection lock;
    std::atomic<bool> finished { false }, succeeded { false };
    /** The load's request, ended when the catalogue goes. */
    RunningRequest running;
};

} // namespace marlowfen_engine
