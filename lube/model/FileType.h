#pragma once

#include "lube/model/CustomCopyableType.h"

namespace lube
{

/** A value that holds a file. Its text form is the full path as a text of the value syntax (a bare
    word or a quoted text), so every absolute path reads back. */
class FileType : public CustomCopyableType<juce::File>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const FileType& getInstance();

    bool isSerializable() const override { return true; }
    juce::String toText (const ValueData& payload) const override;

    /** Reads an absolute path, or the empty text for no file; false for a relative path. */
    bool fromText (ValueData& payload, core::Ref<TokenStreamInternals>& tokens) const override;

    /** The held file; the empty file when there is none. */
    static juce::File getFile (const ValueData& payload);

private:
    FileType() = default;
};

} // namespace lube
