#pragma once

#include "midi/vesk/VeskCallbacks.h"

namespace vesk
{

/** The entry points of the companion-device library. Each starts as a stub that does nothing (and
    answers 0, or -1 for the device type), so that calls made while the library is not there, or
    before the device is taken, go nowhere. */
struct VeskFunctions
{
    void (*initVesk)() = [] {};
    void (*deleteVesk)() = [] {};
    void (*waitForIPadConnection)() = [] {};
    void (*disconnectVesk)() = [] {};
    void (*sendMidiSysexFx)(const char*, int, int) = [] (const char*, int, int) {};
    void (*sendMidiSysexTitle)(const char*, int) = [] (const char*, int) {};
    void (*sendMidiSysexBpm)(float, int) = [] (float, int) {};
    void (*sendMidiSysexTotalTime)(float, int) = [] (float, int) {};
    void (*sendMidiSysexPitch)(float, int) = [] (float, int) {};
    void (*sendMidiSysexElapsedTime)(float, int) = [] (float, int) {};
    void (*sendMidiSysexLocatorTime)(float, int, int) = [] (float, int, int) {};
    void (*sendMidiSysexLocatorLength)(float, int, int) = [] (float, int, int) {};
    void (*sendMidiSysexPeaks)(const void*, int, int) = [] (const void*, int, int) {};
    void (*sendMidiMessage)(const unsigned char*) = [] (const unsigned char*) {};
    void (*setVeskCallbacks)(VeskCallbacks*) = [] (VeskCallbacks*) {};
    const char* (*getDeviceName)() = [] () -> const char* { return nullptr; };
    const char* (*getDeviceId)() = [] () -> const char* { return nullptr; };
    int (*getDeviceType)() = [] { return -1; };
};

} // namespace vesk
