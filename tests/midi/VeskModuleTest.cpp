#include "midi/vesk/VeskLibrary.h"
#include "midi/vesk/VeskModule.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

namespace vesk_module_test
{

// The variant is joined straight onto the prefix with no separator, so the prefix has to end where
// the variant's name begins.
juce::File stubFolder (const char* variant) { return juce::File (juce::String (test_support::veskStubFolderPrefix()) + variant); }

/** The test's side of the stand-in library the module loaded: its log, and the device it plays. */
class StubDevice
{
public:
    /** The library of the folder, when something loaded it. */
    explicit StubDevice (const juce::File& folder)
        : handle (dlopen (folder.getChildFile (vesk::VeskLibrary::fileName).getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD))
    {
    }

    // A copy would close the same handle a second time.
    StubDevice (const StubDevice&) = delete;

    ~StubDevice()
    {
        // RTLD_NOLOAD loads nothing, but a handle it returns still counts as a reference. While
        // this object lives the library stays mapped, even after the module has let go of it, so
        // the stub functions can still be called.
        if (handle != nullptr)
            dlclose (handle);
    }

    bool isLoaded() const noexcept { return handle != nullptr; }

    juce::String takeLog() const
    {
        // Zeroed, so it reads as an empty text even if nothing is written. Taking the log also
        // empties it: each call returns only what came since the last one.
        char text[8192] = {};
        call<int (*) (char*, int)> ("veskStubTakeLog") (text, (int) sizeof (text));
        return text;
    }

    /** The device arrives; the message loop runs until the program answered. */
    int connect() const
    {
        call<void (*)()> ("veskStubConnect")();
        waitForLibrary();
        return call<int (*)()> ("veskStubConnectResult")();
    }

    /** Runs the message loop until the library's own threads have returned. */
    void waitForLibrary() const
    {
        // The loop has to keep running here, because the library's threads may be waiting for an
        // answer from the message thread. Once this returns, a test may read what they caused.
        test_support::runMessageLoopUntil ([this] { return call<int (*)()> ("veskStubBusy")() == 0; });
    }

    void sendMidi (std::vector<unsigned char> bytes) const { call<void (*) (const unsigned char*, int)> ("veskStubMidi") (bytes.data(), (int) bytes.size()); }
    void disconnected() const
    {
        call<void (*)()> ("veskStubDisconnected")();
        waitForLibrary();
    }

private:
    void* handle;

    template <typename Function>
    Function call (const char* name) const
    {
        // Looks the function up by name at each call, and the type given must match the stub's own
        // signature. Call it only while isLoaded() is true: a name that isn't found gives a null
        // pointer, which is then called.
        return reinterpret_cast<Function> (dlsym (handle, name));
    }
};

/** Takes the device when asked to, and logs what it hears. */
struct Listener : vesk::ModuleListener
{
    void incomingMessage (juce::MidiMessage message) override
    {
        // Only heard is under the lock. events is written and read without it, so a test reads
        // events after connect() or disconnected() has waited for the library.
        const std::scoped_lock scoped (lock);
        heard.add (juce::String::toHexString (message.getRawData(), message.getRawDataSize()).toUpperCase());
    }

    void deviceConnected() override { events.add ("connected"); }
    void deviceDisconnected() override { events.add ("disconnected"); }

    bool acceptsDevice (const juce::String& name, const juce::String& id) override
    {
        events.add ("asked " + name + " " + id);
        return accepts;
    }

    juce::StringArray takeHeard()
    {
        const std::scoped_lock scoped (lock);
        return std::exchange (heard, {});
    }

    bool accepts = true;
    juce::StringArray events;
    std::mutex lock;
    juce::StringArray heard;
};

TEST (VeskModule, AMissingOrUntrustedLibraryIsNotLoaded)
{
    const auto temp = test_support::createUniqueTempFolder ("vesk-");
    const auto copied = temp.getChildFile ("writable");
    const auto linked = temp.getChildFile ("linked");
    ASSERT_TRUE (copied.createDirectory());
    ASSERT_TRUE (linked.createDirectory());
    const auto library = stubFolder ("whole").getChildFile (vesk::VeskLibrary::fileName);
    ASSERT_TRUE (library.copyFileTo (copied.getChildFile (vesk::VeskLibrary::fileName)));
    ASSERT_EQ (chmod (copied.getChildFile (vesk::VeskLibrary::fileName).getFullPathName().toRawUTF8(), 0666), 0);
    ASSERT_TRUE (library.createSymbolicLink (linked.getChildFile (vesk::VeskLibrary::fileName), true));

    // The first folder has no library directly inside it, only the two subfolders made above. The
    // other three do have a file of the right name and must be refused for what it is.
    const std::pair<juce::File, const char*> cases[] = {
        { temp, "Can't find libVesk.so." },
        { stubFolder ("partial"), "Invalid libVesk.so." }, // an export is missing
        { copied, "Invalid libVesk.so." },                 // others may write it
        { linked, "Invalid libVesk.so." },                 // a link to a file elsewhere
    };

    for (const auto& [folder, expected] : cases)
    {
        vesk::Module module (folder);
        juce::String error;
        EXPECT_FALSE (module.connect (true, error)) << folder.getFullPathName();
        EXPECT_EQ (error, expected) << folder.getFullPathName();
        EXPECT_FALSE (module.isLoaded());
        // Asks for the library without loading it, so this fails if the module refused the file
        // but left it in the process.
        EXPECT_FALSE (StubDevice (folder).isLoaded()) << folder.getFullPathName();
    }

    temp.deleteRecursively();
}

class VeskModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module.addListener (&listener);
        juce::String error;
        ASSERT_TRUE (module.connect (true, error)) << error;
        // Only after connect(): the handle is found only when the module has loaded the library.
        // Reading the log below also clears the start-up calls, so each test begins with an empty
        // one.
        device.emplace (stubFolder ("whole"));
        ASSERT_TRUE (device->isLoaded());
        EXPECT_EQ (device->takeLog(), "init, callbacks, wait");
    }

    void TearDown() override { module.removeListener (&listener); }

    /** What the library was sent, once n calls arrived. */
    juce::String sent (int n)
    {
        juce::StringArray calls;
        // Each pass takes what is new and adds it to the calls so far, as the log empties when
        // read. The calls are counted by their commas, so a logged text with a comma in it would
        // count as two.
        test_support::runMessageLoopUntil ([&] { calls.addTokens (device->takeLog(), ",", {}); return calls.size() >= n; });
        calls.trim();
        return calls.joinIntoString (", ");
    }

    Listener listener;
    vesk::Module module { stubFolder ("whole") };
    std::optional<StubDevice> device;
};

TEST_F (VeskModuleTest, ATakenDeviceGetsTheDecksAndSendsItsMidi)
{
    EXPECT_EQ (device->connect(), 1);
    EXPECT_TRUE (module.isConnected());
    EXPECT_EQ (listener.events.joinIntoString (", "), "asked Tablet -- Unknown --, connected");
    EXPECT_EQ (device->takeLog(), "type");

    module.setBpm (120.0f, 0);
    module.setLocatorTime (1500.0f, 2, 1, false);
    module.setLocatorLength (2000.0f, 3, 0);
    // Four calls come of this: an empty name with 3 for the three effects, then one for each.
    // Those switched on are numbered in turn, Echo 1 and Gate 2, while Flanger, switched off, gets
    // 0.
    module.setFxList (0, { { "Echo", true }, { "Flanger", false }, { "Gate", true } });
    module.setTitle ({}, {}, {}, 0);
    module.setTitle ("A", "B", "C", 1);
    module.setBpm (99.0f, 2);       // no such deck
    module.setLocatorTime (1.0f, 9, 0, true);
    juce::MidiBuffer buffer;
    buffer.addEvent (juce::MidiMessage::programChange (1, 3), 0); // two bytes: not for the device
    buffer.addEvent (juce::MidiMessage::noteOn (1, 36, (std::uint8_t) 127), 0);
    module.sendMidiBuffer (buffer);
    // Ten calls are awaited: three for tempo and locators, four for effects, two titles and one
    // note. The note was sent last, so a refused call that got through would show up before it.
    EXPECT_EQ (sent (10), "bpm 120 0, locator -666 2 1, length 2 2 0, fx '' 3 0, fx 'Echo' 1 0, fx 'Flanger' 0 0, fx 'Gate' 2 0, "
                          "title '' 0, title 'A \n B : C' 1, midi 90 24 7F");

    // The device's MIDI, as short messages with a status byte only.
    device->sendMidi ({ 0x90, 0x24, 0x7f });
    device->sendMidi ({ 0x24, 0x7f });
    device->sendMidi ({});
    // Four bytes are dropped whole, not cut to three: otherwise B0 07 40 would be heard twice.
    device->sendMidi ({ 0xb0, 0x07, 0x40, 0x00 });
    device->sendMidi ({ 0xb0, 0x07, 0x40 });
    EXPECT_EQ (listener.takeHeard().joinIntoString (", "), "90 24 7F, B0 07 40");
}

TEST_F (VeskModuleTest, AnUntakenDeviceGetsNothing)
{
    listener.accepts = false;
    EXPECT_EQ (device->connect(), 0);
    EXPECT_FALSE (module.isConnected());
    module.setBpm (120.0f, 0);
    module.setIndicator (true);
    // The sender is stopped: nothing can reach the library later.
    EXPECT_EQ (device->takeLog(), "type");
}

TEST_F (VeskModuleTest, ResendingGivesEverythingKeptInOrder)
{
    ASSERT_EQ (device->connect(), 1);
    EXPECT_EQ (device->takeLog(), "type");
    module.setIndicator (true);
    module.setPitch (1.5f, 1);
    const unsigned char peaks[] = { 1, 2, 3, 4 };
    module.setPeaks (peaks, 4, 1);
    // Clears the three calls just made, so that what follows holds only the resent ones.
    sent (3);

    module.resendAll();
    // 53 calls. Values never set are resent too, as empty titles or zeros, next to the kept pitch
    // of 1.5.
    const auto all = sent (1 + 3 + 8 + 40 + 1);
    EXPECT_TRUE (all.startsWith ("midi 92 12 7F, title '' 0, title '' 1, title '' 2, bpm 0 0, bpm 0 1, total 0 0, total 0 1, pitch 1 0, pitch 1.5 1")) << all;
    EXPECT_TRUE (all.endsWith ("peaks 4 1")) << all;
    EXPECT_TRUE (all.contains ("locator -666 -2 0, length 0 -2 0")) << all;
}

// Letting the device go unloads the library once the device has gone.
TEST_F (VeskModuleTest, DisconnectingUnloadsAfterTheDeviceWent)
{
    ASSERT_EQ (device->connect(), 1);
    device->takeLog();
    juce::String error;
    // The result is false although the request was carried out, and the library has to stay loaded
    // until the device reports that it has gone.
    EXPECT_FALSE (module.connect (false, error));
    EXPECT_TRUE (module.isLoaded());
    EXPECT_EQ (device->takeLog(), "disconnect");

    device->disconnected();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! module.isLoaded(); }));
    EXPECT_FALSE (module.isConnected());
    EXPECT_EQ (listener.events[listener.events.size() - 1], "disconnected");
}

} // namespace vesk_module_test
