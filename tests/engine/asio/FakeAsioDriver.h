/*
 * Stands in for sound-card drivers so that device code can be tested without hardware. A test
 * fills in a card and installs the list; each load then makes a new driver that works on that same
 * card. createBuffers hands out the memory and keeps the callbacks, start runs a thread that fills
 * the inputs, calls bufferSwitch and records the first output sample, and stop joins it. The calls
 * must come in that order, with disposeBuffers after stop, because the thread uses the buffers
 * without a lock.
 */
#pragma once

#include "platform/asio/AsioDriverList.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fake_asio
{

namespace asio = platform::asio;

/** What the test sets for its fake card and what the fake records; shared by every driver
    instance the device loads, so it survives reopening. */
struct Card
{
    long minimum = 64, maximum = 2048, preferred = 256, granularity = -1;
    std::vector<double> rates { 44100.0, 48000.0 };
    std::atomic<double> rate { 44100.0 };
    long numInputs = 2, numOutputs = 2;
    long sampleType = asio::int32LSB;
    std::vector<std::string> channelNames;   // inputs then outputs; default "In 1", "Out 1"...
    bool initFails = false;
    std::string initMessage;
    // createBuffersError is returned before anything is changed, channelInfoError only after info
    // has been filled in.
    asio::Error channelInfoError = asio::ok, createBuffersError = asio::ok;
    // Keep this below 1.0: run() scales it by 2147483648, and 1.0 would give one more than an
    // int32 can hold.
    float inputValue = 0.25f;

    // Records: per buffer switch, the first output sample and the driver session it came from.
    struct Switch
    {
        int session;
        float output;
    };
    std::mutex recordLock;
    std::vector<Switch> switches;
    std::atomic<int> sessions { 0 }, loads { 0 };
    std::atomic<long> lastCreatedSize { 0 };
    asio::Callbacks callbacks {};   // from the latest createBuffers

    std::vector<Switch> recorded()
    {
        const std::lock_guard<std::mutex> lock (recordLock);
        // Returns a copy made under the lock, so a test can look at it while the driver thread
        // goes on recording.
        return switches;
    }
};

/** A driver whose thread switches buffers about every millisecond while started. */
class Driver : public asio::Driver
{
public:
    explicit Driver (Card& c) : card (c) { ++card.loads; }
    // Joins the thread before the members it uses go away; destroying a std::thread that is still
    // joinable would end the process.
    ~Driver() override { stop(); }

    bool init (void*) override { return ! card.initFails; }
    std::string getErrorMessage() override { return card.initMessage; }
    asio::Error getChannels (long& in, long& out) override
    {
        in = card.numInputs;
        out = card.numOutputs;
        return asio::ok;
    }
    asio::Error getLatencies (long& in, long& out) override
    {
        in = out = card.preferred;
        return asio::ok;
    }
    asio::Error getBufferSize (long& mn, long& mx, long& pref, long& gran) override
    {
        mn = card.minimum, mx = card.maximum, pref = card.preferred, gran = card.granularity;
        return asio::ok;
    }
    asio::Error canSampleRate (double r) override
    {
        return std::find (card.rates.begin(), card.rates.end(), r) != card.rates.end() ? asio::ok : asio::invalidMode;
    }
    asio::Error getSampleRate (double& r) override
    {
        r = card.rate;
        return asio::ok;
    }
    asio::Error setSampleRate (double r) override
    {
        card.rate = r;
        return asio::ok;
    }
    asio::Error getClockSources (asio::ClockSource*, long& count) override
    {
        count = 0;
        return asio::ok;
    }
    asio::Error getSamplePosition (std::int64_t& position, std::int64_t& time) override
    {
        position = samplesPlayed;
        time = 0;
        return asio::ok;
    }
    asio::Error getChannelInfo (asio::ChannelInfo& info) override
    {
        // With two inputs, output channel 1 looks up name 3. An index past the end of channelNames
        // falls back to a default counted from 1, here "Out 2".
        const auto index = (size_t) (info.isInput ? info.channel : card.numInputs + info.channel);
        const auto name = index < card.channelNames.size() ? card.channelNames[index]
                                                           : (info.isInput ? "In " : "Out ") + std::to_string (info.channel + 1);
        std::memcpy (info.name, name.data(), std::min (name.size(), sizeof (info.name)));
        info.type = card.sampleType;
        return card.channelInfoError;
    }
    asio::Error createBuffers (asio::BufferInfo* infos, long count, long size, const asio::Callbacks& callbacks) override
    {
        if (card.createBuffersError != asio::ok)
            return card.createBuffersError;
        bufferSize = size;
        card.lastCreatedSize = size;
        card.callbacks = callbacks;
        halves.clear();
        for (long i = 0; i < count; ++i)
        {
            for (int h = 0; h < 2; ++h)
            {
                // When halves grows, its inner vectors are moved and keep their storage, so the
                // pointers already handed out stay valid. New words are zero, so an output nobody
                // writes is recorded as 0.0.
                halves.emplace_back ((size_t) size);   // int32 words
                infos[i].buffers[h] = halves.back().data();
            }
            channels.push_back (infos[i]);
        }
        return asio::ok;
    }
    asio::Error disposeBuffers() override
    {
        halves.clear();
        channels.clear();
        return asio::ok;
    }
    asio::Error controlPanel() override { return asio::notPresent; }
    asio::Error outputReady() override { return asio::ok; }

    asio::Error start() override
    {
        const auto session = ++card.sessions;
        // Set before the thread exists, since run() could otherwise see false and return at once.
        running = true;
        thread = std::thread ([this, session] { run (session); });
        return asio::ok;
    }
    asio::Error stop() override
    {
        // The flag has to drop before the join, or run() would never leave its loop. A repeated
        // stop finds nothing to join. Do not call this from inside bufferSwitch, where the thread
        // would be joining itself.
        running = false;
        if (thread.joinable())
            thread.join();
        return asio::ok;
    }

private:
    Card& card;
    long bufferSize = 0;
    std::vector<std::vector<std::int32_t>> halves;
    std::vector<asio::BufferInfo> channels;
    std::atomic<bool> running { false };
    std::thread thread;
    std::int64_t samplesPlayed = 0;

    void run (int session)
    {
        const auto input = (std::int32_t) (card.inputValue * 2147483648.0);
        for (long half = 0; running; half ^= 1)
        {
            const asio::BufferInfo* firstOutput = nullptr;
            for (auto& c : channels)
            {
                if (c.isInput)
                    std::fill_n (static_cast<std::int32_t*> (c.buffers[half]), bufferSize, input);
                else if (firstOutput == nullptr)
                    firstOutput = &c;
            }
            // The inputs are filled before this call and the output is read after it, so the
            // callback must write its output before it returns for the sample to be recorded.
            card.callbacks.bufferSwitch (half, true);
            samplesPlayed += bufferSize;
            if (firstOutput != nullptr)
            {
                // Undoes the int32 scale: 1073741824 becomes 0.5.
                const auto value = (float) (static_cast<std::int32_t*> (firstOutput->buffers[half])[0] / 2147483648.0);
                const std::lock_guard<std::mutex> lock (card.recordLock);
                card.switches.push_back ({ session, value });
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));   // the card's pace
        }
    }
};

/** Installs a list of named fake cards for the test's lifetime. */
class ScopedDrivers : public asio::DriverList
{
public:
    ScopedDrivers() : previous (nullptr) {}

    Card& add (const std::string& name)
    {
        names.push_back (name);
        // References into a std::map stay valid as more cards are added, so tests and drivers can
        // keep them. Adding a name twice lists it twice but gives the same card.
        return cards[name];
    }
    // DriverList takes ownership of what is installed, so it gets a small forwarder while this
    // object stays with the test.
    void install() { previous = DriverList::install (std::unique_ptr<DriverList> (new Forwarder (*this))); }
    ~ScopedDrivers() override
    {
        if (installed)
            DriverList::install (std::move (previous));
    }

    std::vector<std::string> getNames() const override { return names; }
    std::unique_ptr<asio::Driver> load (const std::string& name) override
    {
        const auto found = cards.find (name);
        return found != cards.end() ? std::make_unique<Driver> (found->second) : nullptr;
    }

private:
    struct Forwarder : DriverList
    {
        explicit Forwarder (ScopedDrivers& o) : owner (o) { owner.installed = true; }
        std::vector<std::string> getNames() const override { return owner.getNames(); }
        std::unique_ptr<asio::Driver> load (const std::string& name) override { return owner.load (name); }
        ScopedDrivers& owner;
    };

    std::vector<std::string> names;
    std::map<std::string, Card> cards;
    std::unique_ptr<DriverList> previous;
    bool installed = false;
};

} // namespace fake_asio
