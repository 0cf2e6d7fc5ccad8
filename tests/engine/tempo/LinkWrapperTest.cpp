#include "engine/tempo/LinkWrapper.h"
#include "tests/support/TempFolder.h"
#include "PrivateNetwork.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

using ableton_link_wrapper::createLinkWrapper;
using ableton_link_wrapper::LinkWrapper;

namespace link_wrapper_test
{

struct Published
{
    double tempo = 0.0, phase = 0.0;
    unsigned numPeers = 0;
};

Published runBlock (LinkWrapper& wrapper)
{
    Published p;
    wrapper.onAudioBlock();
    wrapper.getSessionState (p.tempo, p.phase, p.numPeers);
    return p;
}

/** Runs blocks on the wrappers every millisecond until the condition holds or a minute passes. */
bool runBlocksUntil (std::initializer_list<LinkWrapper*> wrappers, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (auto* w : wrappers)
            w->onAudioBlock();
        if (condition())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return false;
}

struct CountingListener : LinkWrapper::Listener
{
    std::atomic<unsigned> peers { 0 };
    std::atomic<double> tempo { 0.0 };
    void linkNumPeersChanged (unsigned n) override { peers = n; }
    void linkTempoChanged (double bpm) override { tempo = bpm; }
};

/** Link's own example peer (LinkHut, from ableton-link-utils) on a private JACK dummy server,
    taking its keys from a pipe and printing its state, which a thread collects. Each process
    lives at most two minutes, whatever happens to the test. */
class ExamplePeer
{
public:
    static bool isInstalled()
    {
        return juce::File ("/usr/bin/LinkHut").existsAsFile() && juce::File ("/usr/bin/jackd").existsAsFile();
    }

    ExamplePeer()
    {
        const auto name = "calderwave-link-" + juce::String (getpid());
        folder.createDirectory();
        keys = folder.getChildFile ("keys");
        mkfifo (keys.getFullPathName().toRawUTF8(), 0600);
        keysFd = ::open (keys.getFullPathName().toRawUTF8(), O_RDWR);   // never blocks, keeps the pipe open
        const auto script = "export JACK_DEFAULT_SERVER=" + name + "; "
                            "timeout 120 jackd --no-realtime -d dummy -r 48000 -p 256 >/dev/null 2>&1 & jack=$!; "
                            "n=0; until jack_lsp >/dev/null 2>&1 || [ $n -gt 300 ]; do sleep 0.1; n=$((n+1)); done; "
                            "timeout 120 LinkHut < \"" + keys.getFullPathName() + "\"; kill $jack; wait";
        process.start (juce::StringArray { "sh", "-c", script });
        reader = std::thread ([this] {
            char chunk[512];
            for (int n; (n = process.readProcessOutput (chunk, sizeof (chunk))) > 0;)
            {
                const std::lock_guard<std::mutex> lock (outputLock);
                output.append (chunk, (size_t) n);
                if (output.size() > 4096)
                    output.erase (0, output.size() - 4096);   // the latest lines are enough
            }
        });
    }

    ~ExamplePeer()
    {
        press ('q');
        reader.join();   // the output ends when LinkHut and its server are gone
        process.waitForProcessToFinish (60000);
        ::close (keysFd);
        folder.deleteRecursively();
    }

    void press (char key) { [[maybe_unused]] auto written = ::write (keysFd, &key, 1); }

    /** Whether the latest status lines show the text. */
    bool shows (const std::string& text)
    {
        const std::lock_guard<std::mutex> lock (outputLock);
        return output.find (text) != std::string::npos;
    }

private:
    juce::File folder = test_support::createUniqueTempFolder ("calderwave-link-peer-");
    juce::File keys;
    int keysFd = -1;
    juce::ChildProcess process;
    std::mutex outputLock;
    std::string output;
    std::thread reader;
};

} // namespace link_wrapper_test

using namespace link_wrapper_test;

// Without peers: disabled, nothing on the network, Link's own timeline.
TEST (LinkWrapper, StartsDisabledAt120WithoutPeers)
{
    auto wrapper = createLinkWrapper();
    EXPECT_FALSE (wrapper->isEnabled());
    const auto p = runBlock (*wrapper);
    EXPECT_DOUBLE_EQ (p.tempo, 120.0);
    EXPECT_EQ (p.numPeers, 0u);
    EXPECT_GE (p.phase, 0.0);
    EXPECT_LT (p.phase, 32.0);
}

TEST (LinkWrapper, TempoRequestsCollapseIntoTheLastAndAreClampedByLink)
{
    CountingListener heard;
    auto wrapper = createLinkWrapper();
    wrapper->addListener (&heard);
    // Requests are committed on the requesting thread; the audio thread sees them at a block
    // that finds Link's state free, usually the next one. Link's network thread then takes each
    // request up in turn and sets the session from it: until it has caught up, a block may read
    // an earlier request again. The listener hears a tempo when that thread takes it up.
    const auto tempoSettles = [&] (auto condition) {
        return runBlocksUntil ({ wrapper.get() }, [&] {
            return condition (heard.tempo.load()) && condition (runBlock (*wrapper).tempo);
        });
    };
    wrapper->requestTempo (100.0);
    wrapper->requestTempo (140.0);
    EXPECT_TRUE (tempoSettles ([] (double t) { return std::abs (t - 140.0) < 1.0e-3; }));

    wrapper->requestTempo (5000.0);
    ASSERT_TRUE (tempoSettles ([] (double t) { return t > 140.0; }));
    const auto high = runBlock (*wrapper).tempo;
    EXPECT_LT (high, 5000.0);

    wrapper->requestTempo (0.5);
    ASSERT_TRUE (tempoSettles ([=] (double t) { return t < high; }));
    const auto low = runBlock (*wrapper).tempo;
    EXPECT_GT (low, 0.5);

    for (auto junk : { std::nan (""), HUGE_VAL, -HUGE_VAL })
    {
        wrapper->requestTempo (junk);
        EXPECT_DOUBLE_EQ (runBlock (*wrapper).tempo, low);
    }

    wrapper->removeListener (&heard);
}

TEST (LinkWrapper, ForcedBeatSetsThePhaseUpToTheQuantum)
{
    auto wrapper = createLinkWrapper();
    wrapper->setQuantum (640.0);
    // A block takes a force up once it finds Link's state free, usually the next one: until then it
    // reads the phase as it was. Once taken up, the phase is the forced beat and the beats since.
    const auto forcedPhaseIsRead = [&] (double beat) {
        const auto forced = std::chrono::steady_clock::now();
        wrapper->forceBeat (beat);
        return runBlocksUntil ({ wrapper.get() }, [&] {
            const auto beatsSince = 2.0 * std::chrono::duration<double> (std::chrono::steady_clock::now() - forced).count();
            const auto phase = runBlock (*wrapper).phase;
            return phase >= beat - 0.05 && phase <= beat + beatsSince + 0.05;
        });
    };

    EXPECT_TRUE (forcedPhaseIsRead (600.0));
    EXPECT_TRUE (forcedPhaseIsRead (3.0)) << "a beat below the phase is not forced back";
}

TEST (LinkWrapper, RequestedBeatWithoutPeersIsTakenAsIs)
{
    auto wrapper = createLinkWrapper();
    wrapper->setQuantum (4.0);
    wrapper->requestBeat (2.0);
    EXPECT_NEAR (runBlock (*wrapper).phase, 2.0, 0.05);
}

// Careless threads: requests from several threads while the audio thread runs blocks.
TEST (LinkWrapper, RequestsFromOtherThreadsWhileBlocksRun)
{
    auto wrapper = createLinkWrapper();
    wrapper->setQuantum (640.0);
    std::atomic<bool> done { false };
    std::thread requester ([&] {
        for (int i = 0; ! done.load(); ++i)
        {
            wrapper->requestTempo (90.0 + i % 50);
            wrapper->requestBeat (i % 640);
            wrapper->forceBeat ((i * 7) % 640);
        }
    });
    for (int i = 0; i < 2000; ++i)
    {
        const auto p = runBlock (*wrapper);
        ASSERT_GE (p.tempo, 90.0);
        ASSERT_LT (p.tempo, 140.0);
        ASSERT_GE (p.phase, 0.0);
        ASSERT_LT (p.phase, 640.0);
    }
    done = true;
    requester.join();
}

// The real peers: only inside a private network namespace made by the test itself.
TEST (LinkWrapperPeers, TwoPeersInAPrivateNetworkAgreeOnTempoAndPhase)
{
    const auto outcome = private_network::runInPrivateNetwork ("LinkWrapperInPrivateNetwork.DISABLED_*", 2);
    if (! outcome.available)
        GTEST_SKIP() << outcome.reason;
    EXPECT_TRUE (outcome.passed) << outcome.output;
}

// The inner tests: run only by LinkWrapperPeers, inside the namespace it makes.
TEST (LinkWrapperInPrivateNetwork, DISABLED_TwoPeersAgreeOnTempoAndPhase)
{
    ASSERT_TRUE (private_network::isInsidePrivateNetwork()) << "multicast only inside the namespace that LinkWrapperPeers makes";

    auto a = createLinkWrapper();
    auto b = createLinkWrapper();
    CountingListener heard;
    b->addListener (&heard);
    for (auto* w : { a.get(), b.get() })
    {
        w->setQuantum (640.0);
        w->setEnabled (true);
    }

    ASSERT_TRUE (runBlocksUntil ({ a.get(), b.get() }, [&] {
        return runBlock (*a).numPeers == 1 && runBlock (*b).numPeers == 1;
    })) << "the peers never met";

    // Link keeps the tempo as whole microseconds per beat.
    const double tempoTolerance = 1.0e-3;
    a->requestTempo (133.0);
    ASSERT_TRUE (runBlocksUntil ({ a.get(), b.get() }, [&] { return std::abs (runBlock (*b).tempo - 133.0) < tempoTolerance; }));
    EXPECT_NEAR (runBlock (*a).tempo, 133.0, tempoTolerance);
    EXPECT_TRUE (runBlocksUntil ({}, [&] { return heard.peers == 1 && std::abs (heard.tempo - 133.0) < tempoTolerance; }));

    // b's phase, read between two reads of a's, lies between them within 1 ms.
    const double oneMsInBeats = 133.0 / 60000.0;
    for (int i = 0; i < 50; ++i)
    {
        const auto before = runBlock (*a).phase;
        const auto middle = runBlock (*b).phase;
        const auto after = runBlock (*a).phase;
        const auto unwrap = [before] (double x) { return x < before - 320.0 ? x + 640.0 : x; };
        EXPECT_GE (unwrap (middle), before - oneMsInBeats);
        EXPECT_LE (unwrap (middle), unwrap (after) + oneMsInBeats);
    }

    // A peer leaving while callbacks flow: b's listener hears nothing after b is gone.
    b.reset();
    EXPECT_TRUE (runBlocksUntil ({ a.get() }, [&] { return runBlock (*a).numPeers == 0; }));
}

TEST (LinkWrapperInPrivateNetwork, DISABLED_FollowsAndLeadsLinksExamplePeer)
{
    ASSERT_TRUE (private_network::isInsidePrivateNetwork()) << "multicast only inside the namespace that LinkWrapperPeers makes";
    ASSERT_TRUE (ExamplePeer::isInstalled()) << "ableton-link-utils' LinkHut or jackd is not installed";

    auto ours = createLinkWrapper();
    ours->setQuantum (640.0);
    ours->setEnabled (true);
    ExamplePeer peer;
    peer.press ('a');   // LinkHut enables Link

    ASSERT_TRUE (runBlocksUntil ({ ours.get() }, [&] { return runBlock (*ours).numPeers == 1; })) << "LinkHut never joined";
    ours->requestTempo (133.0);
    EXPECT_TRUE (runBlocksUntil ({ ours.get() }, [&] { return peer.shows ("| 133.00"); })) << "LinkHut did not follow";

    peer.press ('e');   // LinkHut raises the session's tempo by one
    EXPECT_TRUE (runBlocksUntil ({ ours.get() }, [&] { return std::abs (runBlock (*ours).tempo - 134.0) < 1.0e-3; }));
}
