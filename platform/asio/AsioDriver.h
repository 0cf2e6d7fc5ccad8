#pragma once

#include <cstdint>
#include <string>

namespace platform::asio
{

/** What the host sees of one loaded ASIO driver: the calls of the host interface, with its error
    codes and record layouts. Linux has no ASIO drivers; the device logic above this interface
    is kept, and tests give it a fake driver. */

using Error = long;

enum ErrorCode : Error
{
    ok = 0,
    success = 0x3f4847a0,
    notPresent = -1000,
    hardwareMalfunction = -999,
    invalidParameter = -998,
    invalidMode = -997,
    samplePositionNotAdvancing = -996,
    noClock = -995,
    noMemory = -994
};

enum SampleType : long
{
    int16MSB = 0, int24MSB = 1, int32MSB = 2, float32MSB = 3, float64MSB = 4,
    int32MSB16 = 8, int32MSB18 = 9, int32MSB20 = 10, int32MSB24 = 11,
    int16LSB = 16, int24LSB = 17, int32LSB = 18, float32LSB = 19, float64LSB = 20,
    int32LSB16 = 24, int32LSB18 = 25, int32LSB20 = 26, int32LSB24 = 27
};

enum MessageSelector : long
{
    selectorSupported = 1, engineVersion = 2, resetRequest = 3, bufferSizeChange = 4,
    resyncRequest = 5, latenciesChanged = 6, supportsTimeInfo = 7, supportsTimeCode = 8
};

struct ChannelInfo
{
    long channel = 0;
    bool isInput = false;
    bool isActive = false;
    long channelGroup = 0;
    long type = 0;        // a SampleType
    char name[32] {};     // not necessarily terminated, not necessarily UTF-8
};

struct BufferInfo
{
    bool isInput = false;
    long channelNum = 0;
    void* buffers[2] {};   // the two halves, filled by createBuffers
};

struct ClockSource
{
    long index = 0;
    long associatedChannel = 0;
    long associatedGroup = 0;
    bool isCurrentSource = false;
    char name[32] {};
};

struct TimeInfo
{
    double speed = 0.0;
    double systemTime = 0.0;
    double samplePosition = 0.0;
    double sampleRate = 0.0;
    unsigned long flags = 0;   // 1 system time valid, 2 sample position valid
};

/** The host's functions the driver calls, on its own thread (messages and rate changes on any). */
struct Callbacks
{
    void (*bufferSwitch) (long bufferIndex, bool directProcess);
    void (*sampleRateDidChange) (double sampleRate);
    long (*asioMessage) (long selector, long value, void* message, double* opt);
    TimeInfo* (*bufferSwitchTimeInfo) (TimeInfo* timeInfo, long bufferIndex, bool directProcess);
};

class Driver
{
public:
    virtual ~Driver() = default;

    /** False when the driver cannot start; getErrorMessage then says why. */
    virtual bool init (void* systemHandle) = 0;
    /** Up to 124 bytes, in no particular encoding. */
    virtual std::string getErrorMessage() = 0;

    virtual Error getChannels (long& numInputs, long& numOutputs) = 0;
    virtual Error getLatencies (long& input, long& output) = 0;
    virtual Error getBufferSize (long& minimum, long& maximum, long& preferred, long& granularity) = 0;
    virtual Error canSampleRate (double rate) = 0;
    virtual Error getSampleRate (double& rate) = 0;
    virtual Error setSampleRate (double rate) = 0;
    /** count: the room on entry, the number written on return. */
    virtual Error getClockSources (ClockSource* sources, long& count) = 0;
    virtual Error getSamplePosition (std::int64_t& samplePosition, std::int64_t& systemTimeNs) = 0;
    /** Fills the record for info.channel and info.isInput. */
    virtual Error getChannelInfo (ChannelInfo& info) = 0;
    virtual Error createBuffers (BufferInfo* infos, long numChannels, long bufferSize, const Callbacks& callbacks) = 0;
    virtual Error disposeBuffers() = 0;
    virtual Error controlPanel() = 0;
    virtual Error outputReady() = 0;
    virtual Error start() = 0;
    /** Returns once the driver's thread has made its last buffer switch. */
    virtual Error stop() = 0;
};

} // namespace platform::asio
