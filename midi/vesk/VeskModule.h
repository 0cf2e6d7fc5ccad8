#pragma once

#include "midi/vesk/ModuleListener.h"

#include <memory>
#include <vector>

namespace vesk
{

/** The program's side of the link to the maker's companion device (a tablet acting as controller and
    deck display), reached through a separate library in the program's folder. Nothing is loaded
    until `connect`; until a device is taken, sends are dropped. The device's MIDI reaches the
    listeners, which also decide whether a connecting device is taken; deck state and MIDI go to the
    device from a sender thread of its own. Message thread, but for the sends and the listeners. */
class Module
{
public:
    /** A link to the library of that folder. */
    explicit Module (const juce::File& libraryFolder);
    /** Unloads the library first. */
    ~Module();

    /** The process-wide link, made on first use with the program's own folder (null while it is
        being made); companion MIDI from the controller mappings goes to it from then on. */
    static Module* getInstance();
    static void deleteInstance();

    /** Any thread. */
    void addListener (ModuleListener* listener);
    void removeListener (ModuleListener* listener);

    /** Loads the library and waits for a device (true), or lets the device go and unloads once it
        has gone (false). Answers whether the library is loaded and stays; error tells why not. */
    bool connect (bool enable, juce::String& error);
    bool isLoaded() const noexcept;
    bool isConnected() const noexcept;

    /** The buffer's three-byte messages, while the sender runs. Any thread. */
    void sendMidiBuffer (const juce::MidiBuffer& buffer);

    // Deck state: kept, and sent when a device is taken. Times in milliseconds; decks 0 and 1.
    void setBpm (float value, int deck);
    void setTotalTime (float ms, int deck);
    void setPitch (float value, int deck);
    void setElapsedTime (float ms, int deck);
    /** Locators 0 to 8; a locator not set is sent as -666. */
    void setLocatorTime (float ms, int number, int deck, bool set);
    /** Locators 1 to 8 give the length of locator number - 1. */
    void setLocatorLength (float ms, int number, int deck);
    /** No bytes and no length: the deck's peaks are dropped. */
    void setPeaks (const void* bytes, int length, int deck);
    /** Three texts shown as "first \n second : third", or nothing when all are empty; index 0 to 2. */
    void setTitle (const juce::String& first, const juce::String& second, const juce::String& third, int index);
    /** The deck's effects: a header with their count, then each, numbered 1, 2, ... when on, 0 when off. */
    void setFxList (int deck, const std::vector<std::pair<juce::String, bool>>& effects);
    void setIndicator (bool on);
    /** Sends everything kept again (a device that just came). */
    void resendAll();

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace vesk
