#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace ombra
{

class ExtendedAudioFormatReader;

/** The registry of readers shared between pads by media name; a reader is deleted when its last user
    disposes of it. Any thread; the operations are atomic with respect to each other. */
class MediaFormatTrasher
{
public:
    static MediaFormatTrasher* getInstance();
    /** Deleting the trasher does not delete the readers it still lists. */
    static void deleteInstance();

    /** The reader registered under the name, with one more user; null when none is. */
    ExtendedAudioFormatReader* findAndRetain (const juce::String& name);
    /** Registers the reader under the name, or hands back (retained) the reader already registered there,
        returning false: the caller then deletes its own with dispose. */
    bool share (const juce::String& name, ExtendedAudioFormatReader*& reader);
    /** One user fewer; the reader is deleted with its last user, or at once when it is not registered. */
    void dispose (ExtendedAudioFormatReader* reader);
    void rename (ExtendedAudioFormatReader* reader, const juce::String& newName);

    bool isRegistered (const juce::String& name) const;

private:
    MediaFormatTrasher() = default;

    mutable juce::CriticalSection lock;
    std::map<juce::String, ExtendedAudioFormatReader*> readers;
};

} // namespace ombra
