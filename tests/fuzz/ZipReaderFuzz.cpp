// Extracts arbitrary bytes as a zip archive; aborts when anything appears outside the destination folder.
#include "base/vice/TextUtilities.h"
#include "base/vice/ZipReader.h"

#include <cstdlib>
#include <cstring>

namespace zip_reader_fuzz
{

struct Sandbox
{
    // The destination sits three folders deep, so that entries climbing out of it land in the sandbox.
    juce::File root { juce::File::createTempFile ("zipfuzz") };
    juce::File archive { root.getChildFile ("in.zip") };
    juce::File destination { root.getChildFile ("a/b/out") };

    Sandbox()  { destination.createDirectory(); }
    ~Sandbox() { root.deleteRecursively(); }

    /** Everything in the sandbox other than the archive and the destination's own content. */
    bool somethingEscaped() const
    {
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories,
                                                                 juce::File::FollowSymlinks::no))
        {
            const auto file = entry.getFile();

            if (file != archive && file != destination && ! file.isAChildOf (destination)
                && ! destination.isAChildOf (file))
                return true;
        }

        return false;
    }
};

/** A text shown to the user must be well-formed: its raw bytes strictly valid UTF-8, as long as
    JUCE counts them. */
void checkShownText (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto size = std::strlen (bytes);

    if (size != text.getNumBytesAsUTF8() || ! vice::isStrictlyValidUtf8 (bytes, size))
        std::abort();
}

} // namespace zip_reader_fuzz

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static zip_reader_fuzz::Sandbox sandbox;

    sandbox.archive.replaceWithData (data, size);

    {
        vice::ZipReader reader (sandbox.archive.getFullPathName(), {});
        reader.setDestinationFolder (sandbox.destination);
        reader.setMaximumTotalSize (16 << 20);
        juce::File extracted;
        juce::String name;
        zip_reader_fuzz::checkShownText (reader.getComment());

        for (int i = 0; i < 1000; ++i)
        {
            if (reader.getCurrentEntryName (name))
                zip_reader_fuzz::checkShownText (name);

            if (! reader.extractNextEntry (extracted))
                break;

            if (extracted != sandbox.destination && ! extracted.isAChildOf (sandbox.destination))
                std::abort();
        }
    }

    if (sandbox.somethingEscaped())
        std::abort();

    sandbox.destination.deleteRecursively();
    sandbox.destination.createDirectory();
    return 0;
}
