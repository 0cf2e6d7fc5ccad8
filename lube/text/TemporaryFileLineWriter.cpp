#include "lube/text/TemporaryFileLineWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lube
{

namespace detail_temporary_file_line_writer
{

/** A new, empty temporary file that this call created itself. The shared temporary folder is
    writable by everyone: creating with O_EXCL means a name planted there beforehand (a symbolic
    link to some other file, say) is never opened, only skipped. */
juce::File createExclusively()
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto candidate = juce::File::createTempFile (".tmp");
        const auto fd = ::open (candidate.getFullPathName().toRawUTF8(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

        if (fd >= 0)
        {
            ::close (fd);
            return candidate;
        }

        if (errno != EEXIST)
            break;
    }

    return {};
}

} // namespace detail_temporary_file_line_writer

TemporaryFileLineWriter::TemporaryFileLineWriter()
    : file (detail_temporary_file_line_writer::createExclusively())
{
    if (file != juce::File())
        writer = std::make_unique<FileLineWriter> (file);
}

TemporaryFileLineWriter::~TemporaryFileLineWriter()
{
    if (writer == nullptr)
        return;

    writer.reset(); // closes the file before it is deleted
    file.deleteFile();
}

void TemporaryFileLineWriter::writeLine (const juce::String& line)
{
    if (writer != nullptr)
        writer->writeLine (line);
}

} // namespace lube
