/*
 * Runs an ASIO driver behind the JUCE device interface. The constructor only probes the driver;
 * open() loads it again, settles rate and buffer size, creates the driver's buffers and lays out
 * aligned float channels, and start() then lets buffer switches flow. In each switch, input is
 * converted to float, the audio callback runs, and output is converted back. Driver notifications
 * do no heavy work themselves: they set bits in atomic state words and start timers, and the timer
 * steps reopen or restart the device. callbackLock guards the reset hand-over and rateLock the
 * rate hand-over, while stop() and the driver thread meet through callbackFlags and stopEvent.
 */
#include "engine/audio/AsioAudioIODevice.h"

#include "base/vice/TextUtilities.h"
#include "platform/asio/AsioDriverList.h"

#include <cmath>
#include <new>

namespace pace
{

namespace asio_device
{
namespace asio = platform::asio;

constexpr double supportedRates[] = { 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000 };
constexpr int maxBufferSize = 8192;
constexpr int maxMessageBytes = 124;
constexpr int stopWaitMs = 1000, resetDelayMs = 1000, rateChangeDelayMs = 100;
constexpr size_t floatsPerAlignment = 8;   // 32 bytes

const char* const cannotLoad = "Can't load ASIO driver.";
const char* const cannotSetUp = "Can't setup ASIO driver.";
const char* const outOfMemory = "Out of memory.";

// The cast matters where char is signed, since bytes above 0x7f would otherwise compare as
// negative. A zero byte is refused because c_str() would end the text there. Empty text passes, so
// the caller tests for it separately.
bool isAscii (const std::string& text)
{
    for (auto c : text)
        if ((unsigned char) c == 0 || (unsigned char) c > 0x7f)
            return false;
    return true;
}

/** A name the driver wrote into a fixed field: UTF-8 when it is valid UTF-8, else one byte a
    character (Linux has no ANSI code page; Latin-1 keeps every byte visible). */
juce::String nameFromDriver (const char* bytes, size_t capacity)
{
    // The field may be filled to its last byte with no terminator, so the scan is bounded by
    // capacity.
    size_t length = 0;
    while (length < capacity && bytes[length] != 0)
        ++length;
    // The limit of 64 counts characters, not bytes, so a multi-byte character is never split.
    if (vice::isStrictlyValidUtf8 (bytes, length))
        return vice::stringFromUtf8 (bytes, length).substring (0, 64);
    juce::String text;
    for (size_t i = 0; i < length && text.length() < 64; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (unsigned char) bytes[i]);
    return text;
}

size_t roundUpToAlignment (int samples)
{
    // Rounds up to a multiple of 8: 441 samples give 448, while 512 stays 512.
    return ((size_t) samples + floatsPerAlignment - 1) / floatsPerAlignment * floatsPerAlignment;
}
} // namespace asio_device

using namespace asio_device;

// The driver's callbacks carry no device pointer, so the static functions find the instance here.
// It is atomic because the driver's thread reads it while constructors and destructors write it.
std::atomic<AsioAudioIODevice*> AsioAudioIODevice::current { nullptr };

juce::String AsioAudioIODevice::errorText (asio::Error code)
{
    switch (code)
    {
        case asio::notPresent: return "ASIO hardware unavailable.";
        case asio::hardwareMalfunction: return "ASIO hardware malfunction.";
        case asio::invalidParameter: return "Invalid input parameter.";
        case asio::invalidMode: return "Invalid hardware mode.";
        case asio::samplePositionNotAdvancing: return "Sample position not advancing.";
        case asio::noClock: return "No ASIO clock.";
        case asio::noMemory: return "Out of memory.";
        default: return {};
    }
}

// When the probe fails, the device object still exists, but without usableBit and with the reason
// in lastError. The early return needs no unload, as a failed loadDriver() has already done it.
AsioAudioIODevice::AsioAudioIODevice (const juce::String& name)
    : juce::AudioIODevice (name, "ASIO"), driverName (name)
{
    ++liveInstances;
    current.store (this);
    if (! loadDriver (true))
        return;
    if (readBufferSizes() && readSampleRates())
    {
        deviceState.store (usableBit);
        lastError.clear();
    }
    else
        lastError = cannotLoad;
    unloadDriver();
}

AsioAudioIODevice::~AsioAudioIODevice()
{
    close();
    // The timers stop after close(), because a driver that is still loaded can start them. Their
    // steps use members that are destroyed before the timer base class is.
    for (auto id : { deviceResetAfterSilence, deviceReset, rateChange })
        stopTimer (id);
    // A failed compare-exchange overwrites its expected value, hence the local copy. The pointer
    // is cleared only if it still names this device, so a newer one that took over keeps its
    // callbacks.
    auto* self = this;
    current.compare_exchange_strong (self, nullptr);
    --liveInstances;
}

// Driver set-up --------------------------------------------------------------------------------

bool AsioAudioIODevice::loadDriver (bool withDriverMessage)
{
    const auto utf8 = driverName.toStdString().substr (0, (size_t) platform::asio::DriverList::maxNameBytes);
    driver = platform::asio::DriverList::getInstalled().load (utf8);
    if (driver != nullptr && driver->init (nullptr))
        return true;

    // Reached both when no driver came back and when init() refused, so the pointer is tested
    // again below before the driver is asked for its message.
    lastError = cannotLoad;
    if (withDriverMessage && driver != nullptr)
    {
        // The message has to be read before unloadDriver() destroys the driver. Only plain ASCII
        // is kept, which is what juce::String expects from a char pointer.
        const auto message = driver->getErrorMessage().substr (0, maxMessageBytes);
        if (! message.empty() && isAscii (message))
            lastError << "\n\n" << juce::String (message.c_str());
    }
    unloadDriver();
    return false;
}

void AsioAudioIODevice::unloadDriver()
{
    driver.reset();
}

juce::String AsioAudioIODevice::fail (asio::Error code)
{
    // A failure is never reported as an empty text, which callers would take for success.
    lastError = errorText (code);
    // errorText() knows only a few codes; another one, say 5, becomes "ASIO driver error 5."
    if (lastError.isEmpty())
        lastError = "ASIO driver error " + juce::String (code) + ".";
    return lastError;
}

// Fills bufferSizes from the driver's limits. It needs a loaded driver, and on failure leaves the
// reason in lastError for the caller to return.
bool AsioAudioIODevice::readBufferSizes()
{
    if (const auto error = driver->getBufferSize (minimumSize, maximumSize, preferredSize, granularity); error != asio::ok)
    {
        fail (error);
        return false;
    }

    bufferSizes.clearQuick();
    if (granularity < 0)
    {
        // Negative granularity means powers of two: limits of 64 and 1024 give 64, 128, 256, 512
        // and 1024.
        for (long n = 8; n <= maxBufferSize; n *= 2)
            if (n >= minimumSize && n <= maximumSize)
                bufferSizes.add ((int) n);
    }
    else
    {
        // A granularity of 0 would never advance the loop, so the step is at least 1.
        const long step = granularity < 2 ? 1 : granularity;
        for (long n = std::max (minimumSize, step); n <= std::min (maximumSize, (long) maxBufferSize); n += step)
            bufferSizes.addIfNotAlreadyThere ((int) (n - n % step));
    }
    // The preferred size is offered even when the rules above did not produce it, as open() falls
    // back to it. It lands at the end of the list, hence the sort.
    if (preferredSize > 0)
        bufferSizes.addIfNotAlreadyThere ((int) preferredSize);
    bufferSizes.sort();
    return true;
}

// Keeps those of the supported rates that the driver accepts. A driver that accepts none of them
// counts as a failure, with the text in lastError.
bool AsioAudioIODevice::readSampleRates()
{
    sampleRates.clearQuick();
    for (auto rate : supportedRates)
        if (driver->canSampleRate (rate) == asio::ok)
            sampleRates.add (rate);
    if (! sampleRates.isEmpty())
        return true;
    lastError = cannotSetUp;
    return false;
}

juce::String AsioAudioIODevice::open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate, int size)
{
    lastError.clear();
    // An open device is taken down completely first, so this call can also serve as a reopen, as
    // it does in resetStep().
    if (isOpen())
        close();
    if (! loadDriver (false))
        return lastError;
    deviceState.fetch_or (usableBit);
    if (! readSampleRates())
        return lastError;

    // A rate outside the list is not an error: the driver keeps the rate it has, and the value
    // read back below becomes the current one.
    if (sampleRates.contains (rate))
        if (const auto error = driver->setSampleRate (rate); error != asio::ok)
            return fail (error);
    double actualRate = 0.0;
    if (const auto error = driver->getSampleRate (actualRate); error != asio::ok)
        return fail (error);
    currentRate.store (actualRate);

    if (! readBufferSizes())
        return lastError;
    // A size that is not on offer falls back to the preferred one. resetStep() relies on this by
    // passing 0, which is never in the list.
    currentBufferSize = bufferSizes.contains (size) ? size : (int) preferredSize;

    if (const auto error = openDriverChannels (inputs, outputs); error.isNotEmpty())
        return error;
    // Set last, so that start() does nothing on a device whose open failed part way.
    deviceState.fetch_or (openBit);
    return lastError;
}

juce::String AsioAudioIODevice::openDriverChannels (const juce::BigInteger& inputs, const juce::BigInteger& outputs)
{
    long hardwareInputs = 0, hardwareOutputs = 0;
    if (const auto error = driver->getChannels (hardwareInputs, hardwareOutputs); error != asio::ok)
        return fail (error);
    // The clamp keeps every index within channels, which has room for 64 inputs and 64 outputs.
    numInputs = (int) juce::jlimit (0L, (long) maxChannels, hardwareInputs);
    numOutputs = (int) juce::jlimit (0L, (long) maxChannels, hardwareOutputs);
    // The request is kept whole, including channels the hardware lacks, for use in a later reopen.
    // resetStep() passes these very members in as the arguments, so they must not be cleared
    // before the loops below have read them.
    requestedInputs = inputs;
    requestedOutputs = outputs;

    activeInputs.clear();
    activeOutputs.clear();
    bufferInfos.clear();
    // Buffers are listed as active inputs, then active outputs, each in ascending order.
    // setUpChannels() hands out bufferIndex in the same order, so the two must change together.
    for (int i = 0; i < numInputs; ++i)
        if (inputs[i])
        {
            activeInputs.setBit (i);
            bufferInfos.push_back ({ true, i, {} });
        }
    for (int i = 0; i < numOutputs; ++i)
        if (outputs[i])
        {
            activeOutputs.setBit (i);
            bufferInfos.push_back ({ false, i, {} });
        }

    const platform::asio::Callbacks callbacks { onBufferSwitch, onSampleRateDidChange, onAsioMessage, onBufferSwitchTimeInfo };
    // The driver writes the addresses of both buffer halves into bufferInfos, and the buffer
    // switch reads them from there. The vector must therefore not change while the buffers exist.
    if (const auto error = driver->createBuffers (bufferInfos.data(), (long) bufferInfos.size(), currentBufferSize, callbacks); error != asio::ok)
        return fail (error);
    if (! allocateFloatChannels())
    {
        driver->disposeBuffers();
        lastError = outOfMemory;
        return lastError;
    }
    return setUpChannels();
}

// Lays all active channels end to end in one block, each starting on a 32-byte boundary. Two
// channels of 441 samples need 2 * 448 + 8 = 904 floats, the last 8 leaving room to move the start
// up to a boundary.
bool AsioAudioIODevice::allocateFloatChannels()
{
    const auto stride = roundUpToAlignment (currentBufferSize);
    const auto numActive = (size_t) (activeInputs.countNumberOfSetBits() + activeOutputs.countNumberOfSetBits());
    const auto needed = stride * numActive + floatsPerAlignment;
    if (needed > floatBlockFloats)
    {
        // Allocation failure gives null instead of an exception, so open() can report it as text.
        // Recording a size of 0 then makes the next attempt allocate again.
        floatBlock.reset (new (std::nothrow) float[needed]);
        floatBlockFloats = floatBlock != nullptr ? needed : 0;
        if (floatBlock == nullptr)
            return false;
    }

    auto address = reinterpret_cast<std::uintptr_t> (floatBlock.get());
    // Rounds the address up to a multiple of 32: 0x1010 becomes 0x1020, and 0x1020 stays as it is.
    auto* base = reinterpret_cast<float*> ((address + 31) & ~(std::uintptr_t) 31);
    std::fill (base, base + stride * numActive, 0.0f);
    floatInputs.clear();
    floatOutputs.clear();
    // The first channels in the block serve the active inputs and the rest the active outputs,
    // matching the order of bufferInfos.
    for (size_t c = 0; c < numActive; ++c)
        (c < (size_t) activeInputs.countNumberOfSetBits() ? floatInputs : floatOutputs).push_back (base + c * stride);
    return true;
}

juce::String AsioAudioIODevice::setUpChannels()
{
    int nextBuffer = 0;
    // One index runs over inputs and then outputs: with two inputs, c = 3 is output 1. Inactive
    // channels are queried too, since channelNames() lists them all.
    for (int c = 0; c < numInputs + numOutputs; ++c)
    {
        auto& channel = channels[(size_t) c];
        const bool isInput = c < numInputs;
        const auto number = isInput ? c : c - numInputs;
        channel = {};
        channel.active = isInput ? activeInputs[number] : activeOutputs[number];
        channel.info.channel = number;
        channel.info.isInput = isInput;
        if (const auto error = driver->getChannelInfo (channel.info); error != asio::ok)
        {
            releaseBuffers();
            return fail (error);
        }
        if (! channel.active)
            continue;
        // Only active channels own a buffer; the others keep the index -1.
        channel.bufferIndex = nextBuffer++;
        channel.converter = AsioSampleConverter::forType (channel.info.type);
        // A sample type without a converter does not fail the open. The channel stays active but
        // is skipped in conversion, and bitDepth comes from the last active channel that has a
        // converter.
        if (channel.converter.isValid())
            bitDepth = channel.converter.bitDepth;
    }

    // A driver that cannot say its latencies is not left with buffers that no close will free.
    if (const auto error = driver->getLatencies (inputLatency, outputLatency); error != asio::ok)
    {
        releaseBuffers();
        return fail (error);
    }
    // Passed in as the capacity of the array and returned as the number of entries filled. Failure
    // here only means that no clock sources are known.
    numClockSources = maxClockSources;
    if (driver->getClockSources (clockSources.data(), numClockSources) != asio::ok)
        numClockSources = 0;
    // This first call is a probe: a driver that answers ok is notified after every buffer switch
    // from then on.
    outputReadySupported = driver->outputReady() == asio::ok;
    return {};
}

void AsioAudioIODevice::releaseBuffers()
{
    // close() also runs on a device that has no driver loaded, for example one that was only
    // probed.
    if (driver != nullptr)
        driver->disposeBuffers();
    floatBlock.reset();
    floatBlockFloats = 0;
    floatInputs.clear();
    floatOutputs.clear();
}

// Outputs follow the inputs in channels, so their names start at numInputs. The counts are set
// while opening, so both lists are empty before the first open().
juce::StringArray AsioAudioIODevice::channelNames (bool inputs) const
{
    juce::StringArray names;
    const auto first = inputs ? 0 : numInputs;
    const auto count = inputs ? numInputs : numOutputs;
    for (int c = first; c < first + count; ++c)
        names.add (nameFromDriver (channels[(size_t) c].info.name, sizeof (channels[(size_t) c].info.name)));
    return names;
}

juce::StringArray AsioAudioIODevice::getOutputChannelNames()
{
    return channelNames (false);
}

juce::StringArray AsioAudioIODevice::getInputChannelNames()
{
    return channelNames (true);
}

// Works only while a driver is loaded; otherwise the result is false and lastError says the
// hardware is unavailable.
bool AsioAudioIODevice::showControlPanel()
{
    const auto error = driver != nullptr ? driver->controlPanel() : asio::notPresent;
    lastError = errorText (error);
    return error == asio::ok;
}

// Running ------------------------------------------------------------------------------------

void AsioAudioIODevice::start (juce::AudioIODeviceCallback* newCallback)
{
    if (newCallback == nullptr || driver == nullptr || ! isOpen())
        return;
    {
        // Holding rateLock keeps sampleRateDidChange() from altering the current rate while the
        // callback prepares for it. The preparation comes before the driver starts, so it is
        // complete by the first buffer.
        const std::lock_guard<std::mutex> lock (rateLock);
        rateState.store (callbackEnabled);
        callback.store (newCallback);
        newCallback->audioDeviceAboutToStart (this);
    }
    // errorText() rather than fail(), because it turns success into an empty text.
    lastError = errorText (driver->start());
    deviceState.fetch_or (startedBit);
}

void AsioAudioIODevice::stop()
{
    callbackFlags.fetch_or (renderSilence | stopRequested);
    // Only a running driver renders the silent buffer that answers.
    if ((deviceState.load() & startedBit) != 0)
    {
        // The wait is bounded, so a driver that no longer switches buffers delays stopping by
        // about a second at most. It is told to stop in either case.
        stopEvent.wait (stopWaitMs);
        lastError = errorText (driver->stop());
    }
    // Cleared so that a leftover request does not silence the next start.
    callbackFlags.store (0);
    rateState.store (idle);
    deviceState.fetch_and (~startedBit);
    // The pointer stays set after the stop, because resetStep() reads it once open() has closed
    // the old driver, to start the same callback again.
    if (auto* cb = callback.load())
        cb->audioDeviceStopped();
}

void AsioAudioIODevice::close()
{
    // The driver must stop before its buffers go, as its thread reads and writes them. The buffers
    // in turn go before the driver that has to dispose of them.
    if ((deviceState.load() & startedBit) != 0)
        stop();
    deviceState.fetch_and (~openBit);
    releaseBuffers();
    unloadDriver();
    // Drops a signal that came after stop() had given up waiting, which would otherwise end the
    // next wait too early.
    stopEvent.reset();
}

// Driver callbacks --------------------------------------------------------------------------

void AsioAudioIODevice::onBufferSwitch (long bufferIndex, bool)
{
    if (auto* device = current.load())
        device->bufferSwitch (bufferIndex);
}

void AsioAudioIODevice::onSampleRateDidChange (double rate)
{
    if (auto* device = current.load())
        device->sampleRateDidChange (rate);
}

long AsioAudioIODevice::onAsioMessage (long selector, long value, void*, double*)
{
    auto* device = current.load();
    return device != nullptr ? device->asioMessage (selector, value) : 0;
}

platform::asio::TimeInfo* AsioAudioIODevice::onBufferSwitchTimeInfo (platform::asio::TimeInfo* info, long bufferIndex, bool)
{
    if (auto* device = current.load(); device != nullptr && info != nullptr)
        device->bufferSwitchTimeInfo (*info, bufferIndex);
    return info;
}

// Serves drivers that use the plain callback: it builds the time info from the sample position,
// then takes the common path.
void AsioAudioIODevice::bufferSwitch (long bufferIndex)
{
    platform::asio::TimeInfo info;
    std::int64_t position = 0, systemTime = 0;
    if (driver->getSamplePosition (position, systemTime) == asio::ok)
    {
        info.samplePosition = (double) position;
        info.systemTime = (double) systemTime;
        info.flags = 3;
    }
    bufferSwitchTimeInfo (info, bufferIndex);
}

void AsioAudioIODevice::bufferSwitchTimeInfo (const platform::asio::TimeInfo& info, long bufferIndex)
{
    // The driver alternates between two halves of each buffer; the mask keeps the index at 0 or 1.
    const auto half = (size_t) (bufferIndex & 1);
    const auto rate = currentRate.load();
    {
        const std::lock_guard<std::mutex> lock (callbackLock);
        const auto reset = resetState.load();
        // Silent from the request until the reopen: the old buffers must not sound while the step reopens.
        if ((reset & (requestedBit | dueBit | runningBit)) != 0)
            callbackFlags.fetch_or (renderSilence);
        // Each switch restarts this timer while the request is pending, so it fires only once the
        // switches have ceased for about eight buffers. 512 samples at 48000 Hz give 512 * 8000 /
        // 48000 = 85 ms. Without a known rate it waits a second.
        if ((reset & requestedBit) != 0)
            startTimer (deviceResetAfterSilence, rate > 0.0 ? juce::jmax (1, (int) (currentBufferSize * 8000.0 / rate)) : resetDelayMs);
    }

    const auto flags = callbackFlags.load();
    if ((flags & (resync | stopRequested | renderSilence)) == 0)
    {
        timeInfo = info;
        // i counts hardware inputs and k the active ones. k advances even without a converter, so
        // that later channels keep their own float buffers.
        for (int i = 0, k = 0; i < numInputs; ++i)
            if (const auto& channel = channels[(size_t) i]; channel.active)
            {
                if (channel.converter.isValid())
                    channel.converter.toFloat (bufferInfos[(size_t) channel.bufferIndex].buffers[half], floatInputs[(size_t) k],
                                               currentBufferSize, channel.converter.shift);
                ++k;
            }
        // The comparison is exact: a pending rate change turns 16 into 18, and the callback is not
        // called again until the rate state is back to 16.
        if (rateState.load() == callbackEnabled)
            if (auto* cb = callback.load())
                cb->audioDeviceIOCallbackWithContext (floatInputs.data(), (int) floatInputs.size(), floatOutputs.data(),
                                                      (int) floatOutputs.size(), currentBufferSize, {});
    }
    else
    {
        for (auto* out : floatOutputs)
            std::fill (out, out + currentBufferSize, 0.0f);
        // A resync request costs one silent buffer, as its flag is cleared here.
        callbackFlags.fetch_and (~resync);
        if ((flags & renderSilence) != 0)
        {
            callbackFlags.fetch_and (~renderSilence);
            callbackFlags.fetch_or (silenceRendered);
        }
    }

    for (int i = 0, k = 0; i < numOutputs; ++i)
        if (const auto& channel = channels[(size_t) (numInputs + i)]; channel.active)
        {
            if (channel.converter.isValid())
                channel.converter.fromFloat (floatOutputs[(size_t) k], bufferInfos[(size_t) channel.bufferIndex].buffers[half],
                                             currentBufferSize, channel.converter.shift);
            ++k;
        }
    // Told only after the outputs are written, since it declares them complete.
    if (outputReadySupported)
        driver->outputReady();

    // Read again because the silent branch has just changed the flags. stop() sets 2 and 16;
    // rendering silence turns that into 4 and 16, and this pair releases the waiting stop().
    const auto after = callbackFlags.load();
    if ((after & silenceRendered) != 0 && (after & stopRequested) != 0)
    {
        callbackFlags.fetch_and (~(silenceRendered | stopRequested));
        stopEvent.signal();
        callbackFlags.fetch_or (stopAcknowledged);
    }
}

long AsioAudioIODevice::asioMessage (long selector, long value)
{
    switch (selector)
    {
        case asio::selectorSupported: return value >= asio::engineVersion && value <= asio::supportsTimeCode ? 1 : 0;
        case asio::engineVersion: return 2;
        case asio::resetRequest:
        case asio::bufferSizeChange:
        // All three notifications lead to the same full reopen. It is left to a timer because the
        // driver cannot be unloaded from within its own callback.
        case asio::latenciesChanged: resetRequest(); return 0;
        case asio::resyncRequest: callbackFlags.fetch_or (resync); return 0;
        case asio::supportsTimeInfo:
        case asio::supportsTimeCode: return 1;
        default: return 0;
    }
}

// Ignored without a callback, since there is nothing to restart, and when the rate equals the
// current one. NaN fails the comparison with zero, and infinity fails isfinite().
void AsioAudioIODevice::sampleRateDidChange (double rate)
{
    // A rate that is not a positive number is the driver's mistake, not a change.
    if (callback.load() == nullptr || ! (rate > 0.0 && std::isfinite (rate)) || rate == currentRate.load())
        return;
    const std::lock_guard<std::mutex> lock (rateLock);
    currentRate.store (rate);
    rateState.fetch_or (requestedBit);
    // Another change within the delay restarts the countdown, so a quick series of them leads to
    // one restart.
    startTimer (rateChange, rateChangeDelayMs);
}

void AsioAudioIODevice::resetRequest()
{
    // Taken by the buffer switch and resetStep() as well, so the flag, the state bit and the timer
    // change as one.
    const std::lock_guard<std::mutex> lock (callbackLock);
    callbackFlags.fetch_or (renderSilence);
    resetState.fetch_or (requestedBit);
    startTimer (deviceReset, resetDelayMs);
}

// Recovery, on the message thread -------------------------------------------------------------

void AsioAudioIODevice::timerCallback (int timerId)
{
    if (timerId == rateChange)
        rateStep();
    else
        resetStep();
}

// Moves a request through its states: 3 (idle, requested) becomes 5 (due) and then 9 (running)
// under the lock. Both reset timers end up here; the one that comes second finds nothing due and
// returns.
void AsioAudioIODevice::resetStep()
{
    {
        const std::lock_guard<std::mutex> lock (callbackLock);
        auto state = resetState.load();
        if ((state & requestedBit) != 0)
            state = (state & ~requestedBit) | dueBit;
        const bool go = (state & dueBit) != 0 && (state & runningBit) == 0;
        if (go)
            state = (state | runningBit) & ~dueBit;
        resetState.store (state);
        if (! go)
            return;
    }

    // The same channels as the user chose, at the driver's preferred buffer size.
    open (requestedInputs, requestedOutputs, currentRate.load(), 0);
    // start() checks isOpen() itself, so a failed reopen leaves the device stopped.
    if (auto* cb = callback.load())
        start (cb);

    const std::lock_guard<std::mutex> lock (callbackLock);
    resetState.fetch_and (~runningBit);
    // Work that became due during the reopen keeps the timers running, and the next tick takes it
    // up.
    if ((resetState.load() & dueBit) == 0)
    {
        stopTimer (deviceResetAfterSilence);
        stopTimer (deviceReset);
        resetState.store (idle);
    }
}

// Restarts the callback so that it prepares again for the new rate. The state goes from 18
// (enabled, requested) through 20 (due) to 24 (running).
void AsioAudioIODevice::rateStep()
{
    bool restart = false;
    {
        const std::lock_guard<std::mutex> lock (rateLock);
        auto state = rateState.load();
        if ((state & requestedBit) != 0)
            state = (state & ~requestedBit) | dueBit;
        if ((state & dueBit) != 0 && (state & runningBit) == 0)
        {
            state = (state & ~dueBit) | runningBit;
            restart = true;
        }
        rateState.store (state);
    }

    // Done outside the lock, because start() takes rateLock itself and a std::mutex cannot be
    // locked twice by one thread.
    if (auto* cb = callback.load(); restart && cb != nullptr)
    {
        stop();
        start (cb);
    }

    const std::lock_guard<std::mutex> lock (rateLock);
    rateState.fetch_and (~runningBit);
    if ((resetState.load() & dueBit) == 0)
    {
        stopTimer (rateChange);
        rateState.store (callbackEnabled);
    }
}

} // namespace pace
