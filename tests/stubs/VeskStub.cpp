// A stand-in for the companion-device library, for the tests of the link: it logs every call and
// lets the test play the device (connect, send MIDI, go away) through exports of its own.
#include "midi/vesk/VeskCallbacks.h"

#include <cstdarg>
#include <cstdio>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace
{
    std::mutex lock;
    std::string log;
    std::atomic<vesk::VeskCallbacks*> callbacks { nullptr };
    std::atomic<int> connectResult { -1 };
    std::atomic<int> busy { 0 };

    void add (const char* format, ...) __attribute__ ((format (printf, 1, 2)));

    void add (const char* format, ...)
    {
        char line[256];
        va_list arguments;
        va_start (arguments, format);
        std::vsnprintf (line, sizeof (line), format, arguments);
        va_end (arguments);
        const std::scoped_lock scoped (lock);
        log += log.empty() ? line : std::string (", ") + line;
    }

    /** Runs the call on a thread of the library's own, as the real one does; veskStubBusy tells
        while it runs. */
    template <typename Call>
    void onOwnThread (Call call)
    {
        ++busy;
        std::thread ([call] { call(); --busy; }).detach();
    }
} // namespace

extern "C"
{
    void initVesk() { add ("init"); }
    void deleteVesk() { add ("delete"); }
    void waitForIPadConnection() { add ("wait"); }
    void disconnectVesk() { add ("disconnect"); }
    void sendMidiSysexFx (const char* name, int number, int deck) { add ("fx '%s' %d %d", name, number, deck); }
    void sendMidiSysexTitle (const char* text, int index) { add ("title '%s' %d", text, index); }
    void sendMidiSysexBpm (float value, int deck) { add ("bpm %g %d", value, deck); }
    void sendMidiSysexTotalTime (float value, int deck) { add ("total %g %d", value, deck); }
    void sendMidiSysexPitch (float value, int deck) { add ("pitch %g %d", value, deck); }
    void sendMidiSysexElapsedTime (float value, int deck) { add ("elapsed %g %d", value, deck); }
    void sendMidiSysexLocatorTime (float value, int number, int deck) { add ("locator %g %d %d", value, number, deck); }
    void sendMidiSysexLocatorLength (float value, int number, int deck) { add ("length %g %d %d", value, number, deck); }
    void sendMidiSysexPeaks (const void*, int length, int deck) { add ("peaks %d %d", length, deck); }
    void sendMidiMessage (const unsigned char* bytes) { add ("midi %02X %02X %02X", bytes[0], bytes[1], bytes[2]); }

    void setVeskCallbacks (vesk::VeskCallbacks* object)
    {
        add (object != nullptr ? "callbacks" : "no callbacks");
        callbacks = object;
    }

    const char* getDeviceName() { return "Tablet"; }
    const char* getDeviceId() { return ""; }

#ifndef VESK_STUB_WITHOUT_DEVICE_TYPE
    int getDeviceType()
    {
        add ("type");
        return 1;
    }
#endif

    // The test's side.
    int veskStubTakeLog (char* out, int size)
    {
        const std::scoped_lock scoped (lock);
        std::snprintf (out, (size_t) size, "%s", log.c_str());
        const auto length = (int) log.size();
        log.clear();
        return length;
    }

    /** The device arrives; the answer comes later (veskStubConnectResult: -1 until then). */
    void veskStubConnect()
    {
        connectResult = -1;
        onOwnThread ([] { connectResult = callbacks.load()->onConnected() ? 1 : 0; });
    }

    int veskStubConnectResult() { return connectResult; }

    void veskStubMidi (const unsigned char* bytes, int length)
    {
        std::thread ([=] { callbacks.load()->onMidiMessage (bytes, length); }).join();
    }

    /** The device goes. */
    void veskStubDisconnected()
    {
        onOwnThread ([] { callbacks.load()->onDisconnected(); });
    }

    int veskStubBusy() { return busy; }
}
