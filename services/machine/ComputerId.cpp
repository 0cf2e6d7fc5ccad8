#include "services/machine/ComputerId.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>

namespace machine
{

namespace computer_id
{

// The key that makes the identifier this program's own: another program hashing the same machine
// id with another key gets an unrelated number.
const char* const programKey = "Calderwave computer identifier 1";

juce::CriticalSection lock;
std::int64_t cached = -1;
juce::File machineIdFile ("/etc/machine-id");

/** The 32 hexadecimal digits at the start of the file, or empty. Reads at most a few bytes, so a
    huge or endless file costs nothing. */
juce::String readMachineId (const juce::File& file)
{
    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return {};

    char bytes[34] = {};
    const auto count = stream.read (bytes, sizeof (bytes));

    if (count < 32)
        return {};

    for (int i = 0; i < 32; ++i)
        if (juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) bytes[i]) < 0)
            return {};

    if (count > 32 && bytes[32] != '\n')
        return {};

    return juce::String (bytes, 32).toLowerCase();
}

std::int64_t hashOf (const juce::String& machineId)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const auto text = machineId.toStdString();

    if (HMAC (EVP_sha256(), programKey, (int) std::strlen (programKey), reinterpret_cast<const unsigned char*> (text.data()),
              text.size(), digest, &length) == nullptr || length < 8)
        return -1;

    std::uint64_t value = 0;

    for (int i = 0; i < 8; ++i)
        value = (value << 8) | digest[i];

    // 0 and -1 mean "switched off" and "unknown": a hash landing on them moves to a neighbour.
    const auto id = (std::int64_t) value;
    return id == 0 || id == -1 ? 1 : id;
}

} // namespace computer_id

std::int64_t computeComputerId (const juce::File& file)
{
    const auto machineId = computer_id::readMachineId (file);
    return machineId.isEmpty() ? -1 : computer_id::hashOf (machineId);
}

std::int64_t getComputerId (bool reset)
{
    using namespace computer_id;
    const juce::ScopedLock sl (lock);

    if (reset)
        cached = 0;
    else if (cached == -1)
        cached = computeComputerId (machineIdFile);

    return cached;
}

void setMachineIdFile (const juce::File& file)
{
    const juce::ScopedLock sl (computer_id::lock);
    computer_id::machineIdFile = file;
}

juce::File getMachineIdFile()
{
    const juce::ScopedLock sl (computer_id::lock);
    return computer_id::machineIdFile;
}

} // namespace machine
