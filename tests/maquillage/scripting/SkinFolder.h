#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <string>
#include <ostream>
#include <utility>

namespace skin_test_support
{

/** A skin written into a fresh temporary folder, deleted with the fixture. */
struct SkinFolder
{
    SkinFolder();
    ~SkinFolder();

    /** Writes each (relative path, text), making folders as needed. */
    void write (std::initializer_list<std::pair<juce::String, juce::String>> files) const;
    void writeBytes (const juce::String& path, const void* bytes, size_t size) const;

    juce::String path() const { return folder.getFullPathName(); }

    juce::File folder;
};

/** A small PNG picture (2 by 3 pixels). */
juce::MemoryBlock pngBytes();

/** Builds a zip archive from (entry name, bytes): the names' bytes are stored as given, even hostile ones. */
bool writeZip (const juce::File& archive, std::initializer_list<std::pair<std::string, juce::MemoryBlock>> entries);

/** The developer console holds a line containing the fragment. */
bool consoleHas (const juce::String& fragment);

} // namespace skin_test_support

namespace juce
{

/** Test failures show texts as texts. */
inline void PrintTo (const String& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

} // namespace juce
