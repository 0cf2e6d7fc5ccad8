#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace remote_media
{

/** Keeps secret texts (sign-in tokens) out of the settings file: in the desktop's secret service
    when one answers on the session bus, else in a file of mode 0600 inside a folder of mode 0700.
    Any thread; every call blocks for its own exchange with the keyring or the disk. */
class SecretStore
{
public:
    enum class Backend { keyring, file };

    /** The folder holds the files: always with the file back end, and with the keyring when it
        does not answer (none: the keyring only). */
    SecretStore (Backend backend, const juce::File& folder);

    /** The keyring when this session has a bus, the files in the folder otherwise. */
    static SecretStore forThisSession (const juce::File& folder);

    Backend getBackend() const noexcept { return backend; }

    /** Replaces the secret stored under the key (a short name of letters and digits); in the file
        when the keyring refuses it. */
    bool store (const juce::String& key, const juce::String& secret) const;

    /** The secret, or nothing when none is stored, the store cannot be read, or its bytes are not
        valid UTF-8. */
    std::optional<juce::String> load (const juce::String& key) const;

    void remove (const juce::String& key) const;

private:
    juce::File fileFor (const juce::String& key) const;
    bool storeInKeyring (const juce::String& key, const juce::String& secret) const;
    std::optional<juce::String> loadFromKeyring (const juce::String& key) const;
    void removeFromKeyring (const juce::String& key) const;
    bool storeInFile (const juce::String& key, const juce::String& secret) const;
    std::optional<juce::String> loadFromFile (const juce::String& key) const;
    void removeFile (const juce::String& key) const;

    Backend backend;
    juce::File folder;
};

} // namespace remote_media
