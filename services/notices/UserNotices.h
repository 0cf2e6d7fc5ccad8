#pragma once

#include <juce_events/juce_events.h>

#include <deque>
#include <mutex>

namespace notices
{

/** One thing the performer must be told: a file refused at import, a pad whose media cannot be
    played, a shader that does not compile, a store download or a sign-in that failed. The title
    names what it is about (a file name, a pack, a site); the detail says why, already localised. */
struct UserNotice
{
    juce::String title;
    juce::String detail;
};

/** The road by which any subsystem tells the performer what went wrong. Posts come from any
    thread (loader threads, the render thread, pool jobs); the listeners (the skin's notification
    pane) hear of them on the message thread, in the order they were posted. The latest notices are
    kept, so that a pane made after they were posted still shows them. */
class UserNotices : private juce::AsyncUpdater
{
public:
    /** The listeners are called on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void userNoticePosted (const UserNotice& notice) = 0;
    };

    /** How many of the latest notices are kept: a flood of failures never grows memory. */
    static constexpr size_t maximumKept = 64;

    /** The process's road; made on the message thread at start-up (or at first use). */
    static UserNotices& getInstance();

    /** Any thread. Never blocks on the message thread. */
    void post (const UserNotice& notice);

    /** Message thread. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** The notices kept, oldest first. Any thread. */
    std::vector<UserNotice> getKept() const;

    /** Forgets the notices kept (the performer dismissed them). Message thread. */
    void clear();

private:
    UserNotices() = default;
    void handleAsyncUpdate() override;

    mutable std::mutex lock;
    std::deque<UserNotice> kept;
    std::deque<UserNotice> undelivered;
    juce::ListenerList<Listener> listeners;
};

} // namespace notices
