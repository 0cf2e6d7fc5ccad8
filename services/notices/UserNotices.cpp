/*
 * Carries notices from the posting threads to the listeners on the message thread. post files each
 * notice twice under the lock: in kept, for later readers, and in undelivered, which
 * handleAsyncUpdate empties. Both queues drop their oldest entry beyond the maximum.
 */
#include "services/notices/UserNotices.h"

namespace notices
{

UserNotices& UserNotices::getInstance()
{
    // Intentionally never deleted: loader and render threads may post while the program shuts down.
    static UserNotices* const instance = new UserNotices();
    return *instance;
}

void UserNotices::post (const UserNotice& notice)
{
    {
        const std::scoped_lock held (lock);
        kept.push_back (notice);
        if (kept.size() > maximumKept)
            kept.pop_front();
        undelivered.push_back (notice);
        if (undelivered.size() > maximumKept)
            undelivered.pop_front();
    }
    triggerAsyncUpdate();
}

void UserNotices::addListener (Listener* listener)
{
    listeners.add (listener);
}

void UserNotices::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

std::vector<UserNotice> UserNotices::getKept() const
{
    const std::scoped_lock held (lock);
    return { kept.begin(), kept.end() };
}

void UserNotices::clear()
{
    // Undelivered notices stay queued and still reach the listeners.
    const std::scoped_lock held (lock);
    kept.clear();
}

void UserNotices::handleAsyncUpdate()
{
    std::deque<UserNotice> toDeliver;
    {
        const std::scoped_lock held (lock);
        // Swapping lets the listeners run without the lock, so they may call post or getKept
        // without a deadlock.
        toDeliver.swap (undelivered);
    }
    for (const auto& notice : toDeliver)
        listeners.call ([&notice] (Listener& l) { l.userNoticePosted (notice); });
}

} // namespace notices
