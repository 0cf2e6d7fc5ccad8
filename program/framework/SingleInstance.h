#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace program
{

/** One running copy per user: the first copy holds a lock next to a Unix socket in the user's
    runtime folder ($XDG_RUNTIME_DIR, else a private folder in /tmp) and listens on it; a later copy
    finds the lock taken, hands its command line over the socket and quits. The lock dies with its
    process, so the socket left by a crashed copy is replaced by the next one. The folder and the
    socket are the user's alone (0700) and a peer of another user is refused (SO_PEERCRED).

    Messages are the words of a command line, each ended by a zero byte, at most maxMessageSize bytes
    in all and strict UTF-8; anything else is dropped. Words arrive on the message thread. */
class SingleInstance
{
public:
    /** busy: another copy holds the lock but did not take the words in time. */
    enum class Outcome { first, handedOver, busy, failed };

    /** Receives a second copy's words, on the message thread. */
    using Receiver = std::function<void (const juce::StringArray& words)>;

    static constexpr size_t maxMessageSize = 64 * 1024;

    /** name: the socket's file name (the lock is name + ".lock"). An empty folder: the default one. */
    explicit SingleInstance (const juce::String& name, const juce::File& folder = {});
    ~SingleInstance();

    /** Becomes the listening copy, or hands the words to the one that runs. */
    Outcome claim (const juce::StringArray& words, Receiver receiver);

    juce::File getSocketFile() const { return folder.getChildFile (name); }

    /** $XDG_RUNTIME_DIR when it is an absolute path, else /tmp/<name>-<uid>, made private. */
    static juce::File defaultFolder (const juce::String& name);

private:
    bool send (const juce::StringArray& words) const;
    bool listen();
    void serve();
    void receiveFrom (int connection);

    juce::String name;
    juce::File folder;
    int lockFd = -1, listenFd = -1;
    int wakePipe[2] { -1, -1 };
    Receiver receiver;
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE (SingleInstance)
};

} // namespace program
