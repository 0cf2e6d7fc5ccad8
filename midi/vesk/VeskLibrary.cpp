#include "midi/vesk/VeskLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk
{

namespace
{
    template <typename Function>
    bool find (void* handle, const char* name, Function& field)
    {
        auto* symbol = dlsym (handle, name);

        if (symbol == nullptr)
            return false;

        field = reinterpret_cast<Function> (symbol);
        return true;
    }
} // namespace

bool VeskLibrary::isTrusted (const juce::File& file, const juce::File& folder)
{
    struct stat status {};
    const auto path = file.getFullPathName().toStdString();

    // lstat: a link is refused outright, whatever it points to.
    if (lstat (path.c_str(), &status) != 0 || ! S_ISREG (status.st_mode))
        return false;

    if (file.getParentDirectory() != folder || ! folder.isDirectory() || file.getFileName() != fileName)
        return false;

    const auto owner = status.st_uid;
    return (owner == 0 || owner == geteuid()) && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool VeskLibrary::open (const juce::File& folder, VeskFunctions& exports, juce::String& error)
{
    close();
    const auto file = folder.getChildFile (fileName);

    if (! file.exists())
    {
        error = "Can't find " + juce::String (fileName) + ".";
        return false;
    }

    if (isTrusted (file, folder))
        handle = dlopen (file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr || ! findExports (exports))
    {
        close();
        error = "Invalid " + juce::String (fileName) + ".";
        return false;
    }

    return true;
}

void VeskLibrary::close()
{
    if (handle != nullptr)
        dlclose (std::exchange (handle, nullptr));
}

bool VeskLibrary::findExports (VeskFunctions& e) const
{
    return find (handle, "initVesk", e.initVesk) && find (handle, "deleteVesk", e.deleteVesk)
        && find (handle, "waitForIPadConnection", e.waitForIPadConnection) && find (handle, "disconnectVesk", e.disconnectVesk)
        && find (handle, "sendMidiSysexFx", e.sendMidiSysexFx) && find (handle, "sendMidiSysexTitle", e.sendMidiSysexTitle)
        && find (handle, "sendMidiSysexBpm", e.sendMidiSysexBpm) && find (handle, "sendMidiSysexTotalTime", e.sendMidiSysexTotalTime)
        && find (handle, "sendMidiSysexPitch", e.sendMidiSysexPitch) && find (handle, "sendMidiSysexElapsedTime", e.sendMidiSysexElapsedTime)
        && find (handle, "sendMidiSysexLocatorTime", e.sendMidiSysexLocatorTime)
        && find (handle, "sendMidiSysexLocatorLength", e.sendMidiSysexLocatorLength)
        && find (handle, "sendMidiSysexPeaks", e.sendMidiSysexPeaks) && find (handle, "sendMidiMessage", e.sendMidiMessage)
        && find (handle, "setVeskCallbacks", e.setVeskCallbacks) && find (handle, "getDeviceName", e.getDeviceName)
        && find (handle, "getDeviceId", e.getDeviceId) && find (handle, "getDeviceType", e.getDeviceType);
}

} // namespace vesk
