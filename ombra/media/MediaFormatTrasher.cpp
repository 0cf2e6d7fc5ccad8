/*
 * Keeps one map from media names to readers and counts their users, so that an opened file can
 * serve several pads. A reader starts with a count of 1 for its maker; findAndRetain and share add
 * users, and dispose takes them away. Looking up and counting happen under the same lock, so a
 * reader cannot be deleted between being found and being retained.
 */
#include "ombra/media/MediaFormatTrasher.h"

#include "ombra/media/ExtendedAudioFormatReader.h"

namespace ombra
{

namespace media_format_trasher
{
juce::CriticalSection instanceLock;
MediaFormatTrasher* instance = nullptr;
const juce::String sampleMemoryPrefix ("SampleMemory_");
} // namespace media_format_trasher

MediaFormatTrasher* MediaFormatTrasher::getInstance()
{
    const juce::ScopedLock sl (media_format_trasher::instanceLock);

    if (media_format_trasher::instance == nullptr)
        media_format_trasher::instance = new MediaFormatTrasher();

    return media_format_trasher::instance;
}

void MediaFormatTrasher::deleteInstance()
{
    const juce::ScopedLock sl (media_format_trasher::instanceLock);
    delete std::exchange (media_format_trasher::instance, nullptr);
}

ExtendedAudioFormatReader* MediaFormatTrasher::findAndRetain (const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    const auto found = readers.find (name);

    if (found == readers.end())
        return nullptr;

    ++found->second->referenceCount;
    return found->second;
}

bool MediaFormatTrasher::share (const juce::String& name, ExtendedAudioFormatReader*& reader)
{
    const juce::ScopedLock sl (lock);
    const auto found = readers.find (name);

    if (found == readers.end())
    {
        // No increment here: the count of 1 the reader was made with already stands for this
        // caller.
        readers.emplace (name, reader);
        return true;
    }

    ++found->second->referenceCount;

    if (found->second == reader)
        return true;

    // The caller's pointer is replaced by the registered reader, so it must have kept its own
    // elsewhere to dispose of it.
    reader = found->second;
    return false;
}

void MediaFormatTrasher::dispose (ExtendedAudioFormatReader* reader)
{
    if (reader == nullptr)
        return;

    const juce::ScopedLock sl (lock);

    // Searched by pointer and not by name, since rename may have changed the name since the reader
    // was shared.
    for (auto entry = readers.begin(); entry != readers.end(); ++entry)
    {
        if (entry->second == reader)
        {
            // The old value is compared: 2 becomes 1 and the reader stays, 1 becomes 0 and it
            // goes. The entry is erased first, so the map never lists a deleted reader.
            if (reader->referenceCount-- == 1)
            {
                readers.erase (entry);
                delete reader;
            }

            return;
        }
    }

    // Outside the registry only streamed readers go by their count; others are deleted at once.
    if (dynamic_cast<ExtendedStreamedAudioFormatReader*> (reader) == nullptr || reader->referenceCount-- == 1)
        delete reader;
}

void MediaFormatTrasher::rename (ExtendedAudioFormatReader* reader, const juce::String& newName)
{
    const juce::ScopedLock sl (lock);

    // A name already taken stays with its reader, and the one to be renamed keeps its old name.
    if (readers.count (newName) != 0)
        return;

    for (auto entry = readers.begin(); entry != readers.end(); ++entry)
    {
        if (entry->second != reader)
            continue;

        // Only provisional sample memory names give way; a reader registered under another name
        // keeps it.
        if (! entry->first.startsWith (media_format_trasher::sampleMemoryPrefix))
            return;

        readers.erase (entry);
        break;
    }

    // Also reached by a reader that was not registered, which is thereby entered without an added
    // user.
    readers.emplace (newName, reader);
}

bool MediaFormatTrasher::isRegistered (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    return readers.count (name) != 0;
}

} // namespace ombra
