/*
 * Runs the ASIO device and its device type against a scripted fake card, so driver answers,
 * failures and requests can be chosen test by test. A test sets the card's fields, installs the
 * drivers and opens a device. The card then switches buffers and records what was played, tagged
 * with the session it belongs to, while the callback notes starts, stops and blocks. Tests wait by
 * running the message loop until one of these records has moved far enough, then compare both
 * sides.
 */
#include "engine/audio/AsioAudioIODevice.h"
#include "engine/audio/AsioAudioIODeviceType.h"
#include "FakeAsioDriver.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using pace::AsioAudioIODevice;
using pace::AsioAudioIODeviceType;

namespace asio_device_test
{

/** The application's side: plays 0.5 on every output and notes what it was told. */
struct TestCallback : juce::AudioIODeviceCallback
{
    // Atomic because the tests poll these while the device is playing.
    std::atomic<int> starts { 0 }, stops { 0 }, blocks { 0 };
    std::atomic<double> startRate { 0.0 };
    std::atomic<int> startBufferSize { 0 };
    std::atomic<float> firstInput { 0.0f };

    void audioDeviceIOCallbackWithContext (const float* const* in, int numIn, float* const* out, int numOut, int n,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        // Overwritten by each block that has an input, so it holds the first sample of the latest
        // block. Without inputs in[0] must not be read.
        if (numIn > 0)
            firstInput = in[0][0];
        // Any level but zero would do: silentBuffers() tells a silenced buffer from a played one
        // by an output of exactly 0.
        for (int ch = 0; ch < numOut; ++ch)
            std::fill_n (out[ch], n, 0.5f);
        ++blocks;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        startRate = device->getCurrentSampleRate();
        startBufferSize = device->getCurrentBufferSizeSamples();
        // Counted last, so a test that waits for starts == 2 finds the rate and size of that
        // second start already stored.
        ++starts;
    }
    void audioDeviceStopped() override { ++stops; }
};

struct AsioDeviceFixture : ::testing::Test
{
    // Must stay declared before card, whose initialiser calls into it.
    fake_asio::ScopedDrivers drivers;
    fake_asio::Card& card = drivers.add ("Fake Card");
    TestCallback callback;

    // The channel arguments are bit masks: 3 is the first two channels, 2 the second alone. A
    // failed open is reported with EXPECT, since ASSERT can't be used in a function that returns a
    // value; the device is returned all the same.
    std::unique_ptr<AsioAudioIODevice> openDevice (const juce::BigInteger& outputs = 3, double rate = 44100.0, int size = 256)
    {
        drivers.install();
        auto device = std::make_unique<AsioAudioIODevice> ("Fake Card");
        EXPECT_EQ (device->open (3, outputs, rate, size), juce::String());
        return device;
    }

    // The count is compared with the card's whole record, not with the switches since the call. To
    // wait for 20 more, pass the present size plus 20.
    bool waitForSwitches (size_t count)
    {
        return test_support::runMessageLoopUntil ([&] { return card.recorded().size() >= count; }, 60000);
    }

    // Session 0 stands for all sessions. With outputs 0, 0.5 and 0 in sessions 1, 1 and 2, the
    // result is 2 for session 0 and 1 for session 1.
    static int silentBuffers (const std::vector<fake_asio::Card::Switch>& switches, int session = 0)
    {
        int silent = 0;
        for (const auto& s : switches)
            silent += (session == 0 || s.session == session) && s.output == 0.0f ? 1 : 0;
        return silent;
    }
};

} // namespace asio_device_test

using namespace asio_device_test;

TEST_F (AsioDeviceFixture, BufferSizesFollowTheDriversGranularity)
{
    struct Case
    {
        long minimum, maximum, preferred, granularity;
        juce::Array<int> sizes;
    };
    // Granularity -1 doubles from the minimum, and 0 offers every size in the range. A positive
    // one is a step: from 64 by 64 up to 300 gives 64, 128, 192 and 256, as 320 is too large, and
    // the preferred 96 is sorted in between.
    const Case cases[] = {
        { 64, 2048, 256, -1, { 64, 128, 256, 512, 1024, 2048 } },
        { 100, 105, 100, 0, { 100, 101, 102, 103, 104, 105 } },
        { 64, 300, 96, 64, { 64, 96, 128, 192, 256 } },
        { 8000, 20000, 9000, 1000, { 8000, 9000 } },   // nothing above 8192 but the preferred size
    };
    drivers.install();
    for (const auto& c : cases)
    {
        // Set before the device is constructed, because the sizes are read from it without an
        // open.
        card.minimum = c.minimum, card.maximum = c.maximum, card.preferred = c.preferred, card.granularity = c.granularity;
        AsioAudioIODevice device ("Fake Card");
        EXPECT_EQ (device.getAvailableBufferSizes(), c.sizes) << c.granularity;
        EXPECT_EQ (device.getLastError(), juce::String());
    }
}

TEST_F (AsioDeviceFixture, ProbeAndOpenFailuresSayWhy)
{
    drivers.install();
    card.initFails = true;
    card.initMessage = "No card found";
    EXPECT_EQ (AsioAudioIODevice ("Fake Card").getLastError(), "Can't load ASIO driver.\n\nNo card found");
    // A driver message with bytes outside ASCII is expected to be dropped whole, leaving the
    // general text alone.
    card.initMessage = "Carte \xc3\xa9teinte";
    EXPECT_EQ (AsioAudioIODevice ("Fake Card").getLastError(), "Can't load ASIO driver.");
    EXPECT_EQ (AsioAudioIODevice ("Fake Card").open (3, 3, 44100.0, 256), "Can't load ASIO driver.");

    card.initFails = false;
    // With no usable rate the probe and the open fail with different texts.
    card.rates = { 12345.0 };
    AsioAudioIODevice noRates ("Fake Card");
    EXPECT_EQ (noRates.getLastError(), "Can't load ASIO driver.");
    EXPECT_EQ (noRates.open (3, 3, 44100.0, 256), "Can't setup ASIO driver.");

    card.rates = { 44100.0 };
    card.channelInfoError = platform::asio::hardwareMalfunction;
    AsioAudioIODevice badInfo ("Fake Card");
    EXPECT_EQ (badInfo.open (3, 3, 44100.0, 256), "ASIO hardware malfunction.");
    EXPECT_FALSE (badInfo.isOpen());

    // The earlier error is cleared so that the open gets as far as creating buffers.
    card.channelInfoError = platform::asio::ok;
    card.createBuffersError = -42;   // a code without a text still fails
    AsioAudioIODevice badBuffers ("Fake Card");
    EXPECT_EQ (badBuffers.open (3, 3, 44100.0, 256), "ASIO driver error -42.");
    EXPECT_FALSE (badBuffers.isOpen());
}

TEST_F (AsioDeviceFixture, OpenKeepsTheDriversRateAndSizeWhenAskedForOthers)
{
    card.rate = 48000.0;
    auto device = openDevice (3, 96000.0, 300);
    EXPECT_TRUE (device->isOpen());
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 256);
    // Checks the driver's side too: the size the device reports is the one its buffers were
    // created with.
    EXPECT_EQ (card.lastCreatedSize.load(), 256);

    // Opens again without a close in between; this time both the rate and the size asked for are
    // taken.
    EXPECT_EQ (device->open (3, 3, 44100.0, 512), juce::String());
    EXPECT_EQ (device->getCurrentSampleRate(), 44100.0);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 512);
    EXPECT_EQ (device->getCurrentBitDepth(), 32);
}

TEST_F (AsioDeviceFixture, UsesAtMostSixtyFourChannelsAndReadsTheirNames)
{
    card.numOutputs = 72;
    // The first literal is split because the e after \xa9 is a hex digit and would be read as part
    // of the escape.
    card.channelNames = { "Entr\xc3\xa9" "e", "In \xc0\x80 2" };   // UTF-8, then an overlong form
    juce::BigInteger seventy;
    seventy.setRange (0, 70, true);
    auto device = openDevice (seventy);
    EXPECT_EQ (device->getActiveOutputChannels().countNumberOfSetBits(), 64);
    EXPECT_EQ (device->getOutputChannelNames().size(), 64);
    const auto inputs = device->getInputChannelNames();
    EXPECT_EQ (inputs[0], juce::String (juce::CharPointer_UTF8 ("Entr\xc3\xa9" "e")));
    // The overlong pair is not valid UTF-8, so its two bytes count separately: 3 + 2 + 2 = 7.
    EXPECT_EQ (inputs[1].length(), 7);   // one character a byte
}

TEST_F (AsioDeviceFixture, PlaysTheCallbackThroughTheDriversBuffers)
{
    auto device = openDevice();
    device->start (&callback);
    EXPECT_TRUE (device->isPlaying());
    ASSERT_TRUE (waitForSwitches (20));
    EXPECT_EQ (callback.starts.load(), 1);
    EXPECT_FLOAT_EQ (callback.firstInput.load(), 0.25f);
    EXPECT_EQ (silentBuffers (card.recorded()), 0);
    EXPECT_FLOAT_EQ (card.recorded().back().output, 0.5f);

    device->stop();
    EXPECT_FALSE (device->isPlaying());
    EXPECT_EQ (callback.stops.load(), 1);
    device->close();
    EXPECT_FALSE (device->isOpen());
}

TEST_F (AsioDeviceFixture, ResyncSilencesExactlyOneBuffer)
{
    auto device = openDevice();
    device->start (&callback);
    ASSERT_TRUE (waitForSwitches (10));
    EXPECT_EQ (card.callbacks.asioMessage (platform::asio::resyncRequest, 0, nullptr, nullptr), 0);
    // Read after the request, so the wait covers 20 further buffers and a second silent one would
    // be counted.
    const auto seen = card.recorded().size();
    ASSERT_TRUE (waitForSwitches (seen + 20));
    EXPECT_EQ (silentBuffers (card.recorded()), 1);
}

// A reset (here for a new buffer size) silences the output until the device is reopened at the driver's
// preferred size, with the channels the user chose, and the callback restarted.
TEST_F (AsioDeviceFixture, ResetRequestReopensWithTheSameChannels)
{
    auto device = openDevice (2);   // output 2 only
    device->start (&callback);
    ASSERT_TRUE (waitForSwitches (10));

    // Changed before the request is sent, so that the reopen finds the new size.
    card.preferred = 512;
    // The buffer being switched while the request arrives may still carry sound; the ones after it may not.
    const auto requestedAt = card.recorded().size() + 1;
    EXPECT_EQ (card.callbacks.asioMessage (platform::asio::bufferSizeChange, 0, nullptr, nullptr), 0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return callback.starts == 2; }, 60000));
    // The second start is counted before any sound of the new session is recorded, hence a
    // separate wait for it.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        const auto r = card.recorded();
        return ! r.empty() && r.back().session == 2 && r.back().output == 0.5f;
    }, 60000));

    // Every buffer after the request is silent until the device is reopened.
    const auto switches = card.recorded();
    // If 12 buffers were recorded at the request, index 12 may still sound and the check begins at
    // 13. It ends with the first buffer of session 2.
    for (auto i = requestedAt; i < switches.size() && switches[i].session == 1; ++i)
        EXPECT_EQ (switches[i].output, 0.0f) << "buffer " << i;

    EXPECT_EQ (callback.stops.load(), 1);
    EXPECT_EQ (callback.startBufferSize.load(), 512);
    EXPECT_EQ (device->getActiveOutputChannels(), juce::BigInteger (2));
    EXPECT_TRUE (device->isPlaying());
}

TEST_F (AsioDeviceFixture, RateChangeRestartsTheCallbackAtTheNewRate)
{
    auto device = openDevice();
    device->start (&callback);
    ASSERT_TRUE (waitForSwitches (10));

    // One stop and two starts in all show that only the valid rate caused a restart.
    card.callbacks.sampleRateDidChange (std::nan (""));   // ignored
    card.callbacks.sampleRateDidChange (48000.0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return callback.starts == 2; }, 60000));
    EXPECT_EQ (callback.stops.load(), 1);
    EXPECT_EQ (callback.startRate.load(), 48000.0);
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    // Counted from after the restart, so blocks played at the old rate can't satisfy the wait.
    const auto blocks = callback.blocks.load();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return callback.blocks > blocks + 5; }, 60000));
}

TEST_F (AsioDeviceFixture, AnswersTheDriversQuestions)
{
    auto device = openDevice();
    const auto ask = [&] (long selector, long value) { return card.callbacks.asioMessage (selector, value, nullptr, nullptr); };
    EXPECT_EQ (ask (platform::asio::selectorSupported, 5), 1);
    EXPECT_EQ (ask (platform::asio::selectorSupported, 9), 0);
    EXPECT_EQ (ask (platform::asio::engineVersion, 0), 2);
    EXPECT_EQ (ask (platform::asio::supportsTimeInfo, 0), 1);
    EXPECT_EQ (ask (platform::asio::supportsTimeCode, 0), 1);
    // An unknown selector is answered with 0.
    EXPECT_EQ (ask (99, 0), 0);
    EXPECT_FALSE (device->showControlPanel());
    EXPECT_EQ (device->getLastError(), "ASIO hardware unavailable.");
}

TEST_F (AsioDeviceFixture, DeviceTypeListsTheInstalledDrivers)
{
    drivers.add ("Second Card");
    // This name is not valid UTF-8, and the scan is expected to leave the driver out.
    drivers.add ("Bad \xc0\x80");
    drivers.install();
    AsioAudioIODeviceType type;
    EXPECT_EQ (type.getTypeName(), "ASIO");
    EXPECT_TRUE (type.getDeviceNames().isEmpty());
    type.scanForDevices();
    EXPECT_EQ (type.getDeviceNames(), juce::StringArray ({ "Fake Card", "Second Card" }));
    EXPECT_EQ (type.getDefaultDeviceName (false), "Fake Card");
    // An unknown output name gives no device, even though the input name is a listed driver.
    EXPECT_EQ (type.createDevice ("Nowhere", "Fake Card"), nullptr);
    std::unique_ptr<juce::AudioIODevice> device (type.createDevice ("Second Card", {}));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (type.getIndexOfDevice (device.get(), false), 1);
    EXPECT_EQ (type.getIndexOfDevice (nullptr, true), -1);
}
