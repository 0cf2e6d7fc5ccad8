#include "services/notices/UserNotices.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace user_notices_test
{

using notices::UserNotice;
using notices::UserNotices;

struct Collector : UserNotices::Listener
{
    std::vector<UserNotice> heard;
    void userNoticePosted (const UserNotice& notice) override { heard.push_back (notice); }
};

struct UserNoticesFixture : ::testing::Test
{
    Collector collector;

    void SetUp() override
    {
        test_support::runPostedMessages();
        UserNotices::getInstance().clear();
        UserNotices::getInstance().addListener (&collector);
    }

    void TearDown() override { UserNotices::getInstance().removeListener (&collector); }
};

TEST_F (UserNoticesFixture, PostsFromOtherThreadsReachTheListenerOnTheMessageThreadInTheirOrder)
{
    constexpr int threads = 4, perThread = 10;
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
        posters.emplace_back ([t] {
            for (int i = 0; i < perThread; ++i)
                UserNotices::getInstance().post ({ "poster " + juce::String (t), juce::String (i) });
        });
    for (auto& poster : posters)
        poster.join();

    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return collector.heard.size() == threads * perThread; }));
    std::vector<int> next (threads, 0);
    for (const auto& notice : collector.heard)
    {
        const int t = notice.title.getTrailingIntValue();
        EXPECT_EQ (notice.detail.getIntValue(), next[(size_t) t]++) << notice.title;
    }
    EXPECT_EQ (UserNotices::getInstance().getKept().size(), (size_t) threads * perThread);
}

TEST_F (UserNoticesFixture, AFloodKeepsOnlyTheLatestAndDeliversNoMoreThanItKeeps)
{
    const int posted = (int) UserNotices::maximumKept * 100;
    for (int i = 0; i < posted; ++i)
        UserNotices::getInstance().post ({ "flood", juce::String (i) });

    const auto kept = UserNotices::getInstance().getKept();
    ASSERT_EQ (kept.size(), UserNotices::maximumKept);
    EXPECT_EQ (kept.front().detail.getIntValue(), posted - (int) UserNotices::maximumKept);
    EXPECT_EQ (kept.back().detail.getIntValue(), posted - 1);

    ASSERT_TRUE (test_support::runPostedMessages());
    ASSERT_EQ (collector.heard.size(), UserNotices::maximumKept);
    EXPECT_EQ (collector.heard.back().detail.getIntValue(), posted - 1);
}

} // namespace user_notices_test
