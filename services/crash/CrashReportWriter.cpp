#include "services/crash/CrashReportWriter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

namespace crash
{

namespace crash_report_writer
{

/** Appends a text to a fixed buffer, truncating; async-signal-safe. */
void appendText (char* buffer, size_t size, const char* text)
{
    size_t used = std::strlen (buffer);

    while (*text != 0 && used + 1 < size)
        buffer[used++] = *text++;

    buffer[used] = 0;
}

/** Appends the decimal digits of a number; async-signal-safe. */
void appendNumber (char* buffer, size_t size, long long number)
{
    char digits[24];
    int count = 0;
    bool negative = number < 0;
    unsigned long long value = negative ? 0ull - (unsigned long long) number : (unsigned long long) number;

    do
    {
        digits[count++] = (char) ('0' + value % 10);
        value /= 10;
    } while (value != 0);

    char text[26];
    int length = 0;

    if (negative)
        text[length++] = '-';

    while (count > 0)
        text[length++] = digits[--count];

    text[length] = 0;
    appendText (buffer, size, text);
}

void writeText (int fd, const char* text)
{
    for (size_t left = std::strlen (text); left > 0;)
    {
        const auto written = write (fd, text, left);

        if (written <= 0)
            return;

        text += written;
        left -= (size_t) written;
    }
}

} // namespace crash_report_writer

CrashReportWriter::CrashReportWriter (const juce::File& folder)
{
    using namespace crash_report_writer;
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const auto where = folder == juce::File() ? program.getParentDirectory() : folder;

    appendText (folderPath, sizeof (folderPath), where.getFullPathName().toRawUTF8());
    appendText (folderPath, sizeof (folderPath), "/");
    appendText (programName, sizeof (programName), program.getFileName().toRawUTF8());

    // backtrace() loads its unwinder on first use, which allocates: do it now, not in the handler.
    void* frames[4];
    backtrace (frames, 4);
}

bool CrashReportWriter::handle (int signalNumber)
{
    using namespace crash_report_writer;
    char path[sizeof (folderPath) + sizeof (programName) + 64] = {};
    appendText (path, sizeof (path), folderPath);
    appendText (path, sizeof (path), programName);
    appendText (path, sizeof (path), ".");
    appendNumber (path, sizeof (path), (long long) time (nullptr));
    appendText (path, sizeof (path), ".");
    appendNumber (path, sizeof (path), (long long) getpid());
    appendText (path, sizeof (path), ".crash");

    const int fd = open (path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (fd < 0)
        return true;

    char header[128] = {};
    appendText (header, sizeof (header), "Crash report\nsignal ");
    appendNumber (header, sizeof (header), signalNumber);
    appendText (header, sizeof (header), "\nprocess ");
    appendNumber (header, sizeof (header), (long long) getpid());
    appendText (header, sizeof (header), "\nbacktrace:\n");
    writeText (fd, header);

    void* frames[128];
    backtrace_symbols_fd (frames, backtrace (frames, 128), fd);
    close (fd);
    return true;
}

void Dumper::install (const juce::File& folder)
{
    static CrashReportWriter* writer = nullptr;

    if (writer != nullptr)
        return;

    if (folder != juce::File() && ! folder.isDirectory())
    {
        folder.createDirectory();
        chmod (folder.getFullPathName().toRawUTF8(), 0700);
    }

    writer = new CrashReportWriter (folder);   // lives until the process ends: a crash may come at any time
    DefaultHandler::get().append (writer);
}

} // namespace crash
