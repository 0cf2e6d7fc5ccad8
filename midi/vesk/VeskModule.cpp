#include "midi/vesk/VeskModule.h"

#include "base/vice/TextUtilities.h"
#include "mapping/midi/MidiMessageInvoker.h"
#include "midi/vesk/VeskLibrary.h"
#include "midi/vesk/VeskMidiThread.h"

#include <array>
#include <atomic>
#include <map>
#include <set>

namespace vesk
{

namespace
{
    constexpr int numDecks = 2;
    constexpr int numTitles = 3;
    constexpr float unsetLocator = -666.0f;
    // Locator numbers -2 to 7 have a place among a deck's ten kept times and lengths.
    constexpr int firstLocator = -2;
    constexpr int numLocators = 10;
    const juce::String unknownDevice = "-- Unknown --";

    bool isDeck (int deck) noexcept { return deck >= 0 && deck < numDecks; }

    /** Takes the named entries of one table of library functions into another. */
    template <typename... Function>
    void copyFunctions (VeskFunctions& to, const VeskFunctions& from, Function VeskFunctions::*... entries)
    {
        ((to.*entries = from.*entries), ...);
    }

    /** The library's text for the device: bytes from outside, taken only as valid UTF-8. */
    juce::String textOrUnknown (const char* text)
    {
        const auto value = text != nullptr ? vice::textFromOutside (text, vice::InvalidUtf8::replace).value_or (juce::String()) : juce::String();
        return value.isNotEmpty() ? value : unknownDevice;
    }
} // namespace

class Module::Impl : public VeskCallbacks, private juce::AsyncUpdater
{
public:
    explicit Impl (const juce::File& folder) : libraryFolder (folder) {}

    ~Impl() override
    {
        cancelPendingUpdate();

        if (loaded)
            unload();

        sender.stop();
        library.close();
    }

    void addListener (ModuleListener* listener)
    {
        const juce::ScopedLock scoped (listenerLock);
        listeners.insert (listener);
    }

    void removeListener (ModuleListener* listener)
    {
        const juce::ScopedLock scoped (listenerLock);
        listeners.erase (listener);
    }

    bool connect (bool enable, juce::String& error)
    {
        error.clear();
        cancelPendingUpdate();
        unloadRequested = false;

        if (enable)
        {
            if (! loaded && ! load (error))
                return false;

            functions.waitForIPadConnection();
        }
        else if (loaded)
        {
            functions.disconnectVesk();
            unloadRequested = true;
        }

        return loaded && ! unloadRequested;
    }

    bool isLoaded() const noexcept { return loaded; }
    bool isConnected() const noexcept { return connected; }

    void sendMidiBuffer (const juce::MidiBuffer& buffer)
    {
        if (! sender.isThreadRunning())
            return;

        for (const auto metadata : buffer)
            if (metadata.numBytes == 3)
                queue ({ VeskRequest::midiMessage, juce::MemoryBlock (metadata.data, 3) });
    }

    void setValue (VeskRequest::Kind kind, float value, int deck)
    {
        if (! isDeck (deck))
            return;

        deckValues[(size_t) kind][(size_t) deck] = value;
        queue ({ kind, value, deck });
    }

    void setLocatorTime (float ms, int number, int deck, bool set)
    {
        if (! isDeck (deck) || number < 0 || number > 8)
            return;

        const auto value = set ? ms / 1000.0f : unsetLocator;

        if (number - firstLocator < numLocators)
            locatorTimes[(size_t) deck][(size_t) (number - firstLocator)] = value;

        queue ({ VeskRequest::locatorTime, value, deck, number });
    }

    void setLocatorLength (float ms, int number, int deck)
    {
        if (! isDeck (deck) || number < 1 || number > 8)
            return;

        locatorLengths[(size_t) deck][(size_t) (number - 1 - firstLocator)] = ms / 1000.0f;
        queue ({ VeskRequest::locatorLength, ms / 1000.0f, deck, number - 1 });
    }

    void setPeaks (const void* bytes, int length, int deck)
    {
        if (! isDeck (deck))
            return;

        auto& kept = peaks[(size_t) deck];

        if (bytes != nullptr && length > 0)
            kept.replaceAll (bytes, (size_t) length);
        else
            kept.reset();

        peakLengths[(size_t) deck] = (int) kept.getSize();
        queue ({ VeskRequest::peaks, kept, deck });
    }

    void setTitle (const juce::String& first, const juce::String& second, const juce::String& third, int index)
    {
        if (index < 0 || index >= numTitles)
            return;

        const auto any = first.isNotEmpty() || second.isNotEmpty() || third.isNotEmpty();
        titles[(size_t) index] = any ? first + " \n " + second + " : " + third : juce::String();
        queue ({ VeskRequest::title, 0.0f, index, 0, titles[(size_t) index] });
    }

    void setFxList (int deck, const std::vector<std::pair<juce::String, bool>>& effects)
    {
        if (! isDeck (deck))
            return;

        auto& numbers = effectNumbers[(size_t) deck];
        numbers.clear();
        effectsOn[(size_t) deck].clear();
        storeEffect (deck, {}, (int) effects.size(), true);
        auto next = 0;

        for (const auto& [name, on] : effects)
            storeEffect (deck, name, on ? ++next : 0, on);
    }

    void setIndicator (bool on)
    {
        indicator = on;
        queue (indicatorRequest());
    }

    void resendAll()
    {
        queue (indicatorRequest());

        for (int deck = 0; deck < numDecks; ++deck)
            resendEffects (deck);

        for (int index = 0; index < numTitles; ++index)
            queue ({ VeskRequest::title, 0.0f, index, 0, titles[(size_t) index] });

        for (const auto kind : { VeskRequest::tempo, VeskRequest::totalTime, VeskRequest::pitch, VeskRequest::elapsedTime })
            for (int deck = 0; deck < numDecks; ++deck)
                queue ({ kind, deckValues[(size_t) kind][(size_t) deck], deck });

        for (int deck = 0; deck < numDecks; ++deck)
            for (int i = 0; i < numLocators; ++i)
            {
                queue ({ VeskRequest::locatorTime, locatorTimes[(size_t) deck][(size_t) i], deck, i + firstLocator });
                queue ({ VeskRequest::locatorLength, locatorLengths[(size_t) deck][(size_t) i], deck, i + firstLocator });
            }

        for (int deck = 0; deck < numDecks; ++deck)
            if (peakLengths[(size_t) deck] >= 0)
                queue ({ VeskRequest::peaks, peaks[(size_t) deck], deck });
    }

    // The library's calls, on its own threads.
    void onMidiMessage (const unsigned char* bytes, int length) override
    {
        // Bytes from outside: a short message starting with a status byte, or nothing.
        if (bytes == nullptr || length < 1 || length > 3 || (bytes[0] & 0x80) == 0)
            return;

        const juce::MidiMessage message (bytes, length, juce::Time::getMillisecondCounterHiRes() / 1000.0);
        const juce::ScopedLock scoped (listenerLock);

        for (auto* listener : listeners)
            listener->incomingMessage (message);
    }

    bool onConnected() override
    {
        if (isQuitting())
            return false;

        return juce::MessageManager::getInstance()->callFunctionOnMessageThread (
                   [] (void* self) -> void* { return static_cast<Impl*> (self)->handleConnection() ? self : nullptr; }, this)
               != nullptr;
    }

    void onDisconnectRequest() override { functions.disconnectVesk(); }

    void onDisconnected() override
    {
        connected = false;

        if (! isQuitting())
        {
            if (shuttingDown)
                juce::MessageManager::callAsync ([this] { tellListeners (&ModuleListener::deviceDisconnected); });
            else
                juce::MessageManager::getInstance()->callFunctionOnMessageThread (
                    [] (void* self) -> void* { static_cast<Impl*> (self)->tellListeners (&ModuleListener::deviceDisconnected); return nullptr; }, this);
        }

        if (! shuttingDown)
        {
            if (unloadRequested)
                triggerAsyncUpdate();
            else if (loaded)
                functions.waitForIPadConnection();
        }

        unloadRequested = false;
    }

private:
    const juce::File libraryFolder;
    VeskLibrary library;
    VeskFunctions exports, functions;
    VeskMidiThread sender { [this] (const VeskRequest& request) { send (request); } };
    juce::CriticalSection listenerLock;
    std::set<ModuleListener*> listeners;
    std::atomic<bool> loaded { false }, shuttingDown { false }, connected { false }, unloadRequested { false };

    std::array<std::map<juce::String, int>, numDecks> effectNumbers;
    std::array<std::map<juce::String, bool>, numDecks> effectsOn;
    std::array<juce::String, numTitles> titles;
    // Tempo, total time, pitch and elapsed time by request kind, then deck.
    std::array<std::array<float, numDecks>, 5> deckValues { { {}, { 0.0f, 0.0f }, { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 0.0f } } };
    std::array<std::array<float, numLocators>, numDecks> locatorTimes = filledLocators (unsetLocator);
    std::array<std::array<float, numLocators>, numDecks> locatorLengths = filledLocators (0.0f);
    std::array<juce::MemoryBlock, numDecks> peaks;
    std::array<int, numDecks> peakLengths { -1, -1 };
    bool indicator = false;

    static std::array<std::array<float, numLocators>, numDecks> filledLocators (float value)
    {
        std::array<std::array<float, numLocators>, numDecks> all {};

        for (auto& deck : all)
            deck.fill (value);

        return all;
    }

    static bool isQuitting()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager == nullptr || manager->hasStopMessageBeenSent();
    }

    VeskRequest indicatorRequest() const
    {
        const unsigned char bytes[] = { 0x92, 0x12, (unsigned char) (indicator ? 0x7f : 0x00) };
        return { VeskRequest::midiMessage, juce::MemoryBlock (bytes, sizeof (bytes)) };
    }

    void storeEffect (int deck, const juce::String& name, int number, bool on)
    {
        effectNumbers[(size_t) deck][name] = number;
        effectsOn[(size_t) deck][name] = on;
        queue ({ VeskRequest::effect, 0.0f, deck, number, name });
    }

    void resendEffects (int deck)
    {
        const auto& numbers = effectNumbers[(size_t) deck];
        const auto header = numbers.find ({});

        if (header == numbers.end())
            return;

        queue ({ VeskRequest::effect, 0.0f, deck, header->second });

        for (const auto& [name, number] : numbers)
            if (name.isNotEmpty())
                queue ({ VeskRequest::effect, 0.0f, deck, number, name });
    }

    void queue (VeskRequest request)
    {
        if (sender.isThreadRunning() && connected)
            sender.queue (std::move (request));
    }

    /** The library call of a request; the sender thread's only work. */
    void send (const VeskRequest& r)
    {
        switch (r.kind)
        {
            case VeskRequest::title:         functions.sendMidiSysexTitle (r.text.toRawUTF8(), r.deck); break;
            case VeskRequest::tempo:         functions.sendMidiSysexBpm (r.value, r.deck); break;
            case VeskRequest::totalTime:     functions.sendMidiSysexTotalTime (r.value, r.deck); break;
            case VeskRequest::pitch:         functions.sendMidiSysexPitch (r.value, r.deck); break;
            case VeskRequest::elapsedTime:   functions.sendMidiSysexElapsedTime (r.value, r.deck); break;
            case VeskRequest::locatorTime:   functions.sendMidiSysexLocatorTime (r.value, r.number, r.deck); break;
            case VeskRequest::locatorLength: functions.sendMidiSysexLocatorLength (r.value, r.number, r.deck); break;
            case VeskRequest::midiMessage:   functions.sendMidiMessage (static_cast<const unsigned char*> (r.bytes.getData())); break;
            case VeskRequest::peaks:         functions.sendMidiSysexPeaks (r.bytes.getData(), (int) r.bytes.getSize(), r.deck); break;
            case VeskRequest::effect:        functions.sendMidiSysexFx (r.text.toRawUTF8(), r.number, r.deck); break;
        }
    }

    bool load (juce::String& error)
    {
        exports = {};

        if (! library.open (libraryFolder, exports, error))
        {
            loaded = false;
            return false;
        }

        copyFunctions (functions, exports, &VeskFunctions::initVesk, &VeskFunctions::deleteVesk, &VeskFunctions::waitForIPadConnection,
                       &VeskFunctions::disconnectVesk, &VeskFunctions::setVeskCallbacks, &VeskFunctions::getDeviceName,
                       &VeskFunctions::getDeviceId, &VeskFunctions::getDeviceType);
        functions.initVesk();
        functions.setVeskCallbacks (this);
        loaded = true;
        return true;
    }

    /** The sends are bound only while a device is taken. */
    void bindSends (bool bind)
    {
        copyFunctions (functions, bind ? exports : VeskFunctions {}, &VeskFunctions::sendMidiSysexFx, &VeskFunctions::sendMidiSysexTitle,
                       &VeskFunctions::sendMidiSysexBpm, &VeskFunctions::sendMidiSysexTotalTime, &VeskFunctions::sendMidiSysexPitch,
                       &VeskFunctions::sendMidiSysexElapsedTime, &VeskFunctions::sendMidiSysexLocatorTime,
                       &VeskFunctions::sendMidiSysexLocatorLength, &VeskFunctions::sendMidiSysexPeaks, &VeskFunctions::sendMidiMessage);
    }

    /** Message thread: the first listener that takes the device gets it. */
    bool handleConnection()
    {
        if (! loaded)
            return false;

        const auto name = textOrUnknown (functions.getDeviceName());
        const auto id = textOrUnknown (functions.getDeviceId());
        functions.getDeviceType();

        if (askListeners (name, id))
        {
            bindSends (true);

            if (! sender.isThreadRunning())
                sender.startThread (juce::Thread::Priority::high);

            connected = true;
            tellListeners (&ModuleListener::deviceConnected);
            return true;
        }

        sender.stop();
        bindSends (false);
        return false;
    }

    bool askListeners (const juce::String& name, const juce::String& id)
    {
        for (auto* listener : snapshot())
            if (listener->acceptsDevice (name, id))
                return true;

        return false;
    }

    void tellListeners (void (ModuleListener::*notification)())
    {
        for (auto* listener : snapshot())
            (listener->*notification)();
    }

    std::vector<ModuleListener*> snapshot()
    {
        const juce::ScopedLock scoped (listenerLock);
        return { listeners.begin(), listeners.end() };
    }

    void handleAsyncUpdate() override { unload(); }

    void unload()
    {
        shuttingDown = true;
        // The sender calls the library too: it stops before the library goes.
        sender.stop();
        functions.disconnectVesk();
        functions.setVeskCallbacks (nullptr);
        functions.deleteVesk();
        functions = {};
        library.close();
        loaded = false;
        shuttingDown = false;
    }
};

namespace
{
    juce::CriticalSection instanceLock;
    std::unique_ptr<Module> instance;
    bool creating = false;
} // namespace

Module::Module (const juce::File& libraryFolder) : impl (std::make_unique<Impl> (libraryFolder)) {}
Module::~Module() = default;

Module* Module::getInstance()
{
    const juce::ScopedLock scoped (instanceLock);

    if (instance == nullptr && ! creating)
    {
        creating = true;
        instance = std::make_unique<Module> (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory());
        midi::MidiMessageInvoker::setCompanionSender ([] (const juce::MidiBuffer& buffer) {
            if (auto* module = getInstance())
                module->sendMidiBuffer (buffer);
        });
        creating = false;
    }

    return instance.get();
}

void Module::deleteInstance()
{
    const juce::ScopedLock scoped (instanceLock);
    midi::MidiMessageInvoker::setCompanionSender (nullptr);
    instance = nullptr;
}

void Module::addListener (ModuleListener* listener) { impl->addListener (listener); }
void Module::removeListener (ModuleListener* listener) { impl->removeListener (listener); }
bool Module::connect (bool enable, juce::String& error) { return impl->connect (enable, error); }
bool Module::isLoaded() const noexcept { return impl->isLoaded(); }
bool Module::isConnected() const noexcept { return impl->isConnected(); }
void Module::sendMidiBuffer (const juce::MidiBuffer& buffer) { impl->sendMidiBuffer (buffer); }
void Module::setBpm (float value, int deck) { impl->setValue (VeskRequest::tempo, value, deck); }
void Module::setTotalTime (float ms, int deck) { impl->setValue (VeskRequest::totalTime, ms / 1000.0f, deck); }
void Module::setPitch (float value, int deck) { impl->setValue (VeskRequest::pitch, value, deck); }
void Module::setElapsedTime (float ms, int deck) { impl->setValue (VeskRequest::elapsedTime, ms / 1000.0f, deck); }
void Module::setLocatorTime (float ms, int number, int deck, bool set) { impl->setLocatorTime (ms, number, deck, set); }
void Module::setLocatorLength (float ms, int number, int deck) { impl->setLocatorLength (ms, number, deck); }
void Module::setPeaks (const void* bytes, int length, int deck) { impl->setPeaks (bytes, length, deck); }
void Module::setTitle (const juce::String& a, const juce::String& b, const juce::String& c, int index) { impl->setTitle (a, b, c, index); }
void Module::setFxList (int deck, const std::vector<std::pair<juce::String, bool>>& effects) { impl->setFxList (deck, effects); }
void Module::setIndicator (bool on) { impl->setIndicator (on); }
void Module::resendAll() { impl->resendAll(); }

} // namespace vesk
