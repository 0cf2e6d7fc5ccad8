#pragma once

#include "remote_media/SecretStore.h"

#include <juce_core/juce_core.h>

namespace remote_media
{

/** The sites' sign-in states between runs. The settings file holds only a marker naming where the
    state lies; the state itself (access and refresh tokens) goes to the secret store. A value
    without the marker, written in the clear by an earlier version, is read as it is and moved to
    the secret store at its next write. Any thread. */
class RemoteSettings
{
public:
    /** The settings file's value of a state kept in the secret store. */
    static constexpr const char* protectedMarker = "protected:secret-store";

    /** Made on first use: declares the settings with the program's settings manager. */
    static RemoteSettings* getInstance();
    static void createInstance() { getInstance(); }
    static void deleteInstance();

    virtual ~RemoteSettings() = default;

    /** The state, empty when signed out or when the stored state cannot be read. */
    juce::String getValue (int id) const;

    /** Stores the state (empty: signed out, and the secret is removed). */
    void setValue (int id, const juce::String& value);

private:
    RemoteSettings();

    SecretStore secrets;

    JUCE_DECLARE_NON_COPYABLE (RemoteSettings)
};

} // namespace remote_media
