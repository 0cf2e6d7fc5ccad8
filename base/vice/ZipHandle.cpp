#include "base/vice/ZipHandle.h"

#include <zip.h>

namespace vice::zip_handle
{

zip* open (const juce::String& archivePath, int flags, const juce::String& password)
{
    int error = 0;
    auto* archive = zip_open (archivePath.toRawUTF8(), flags | ZIP_CHECKCONS, &error);

    if (archive != nullptr && password.isNotEmpty() && zip_set_default_password (archive, password.toRawUTF8()) != 0)
    {
        zip_discard (archive);
        return nullptr;
    }

    return archive;
}

bool close (zip*& archive)
{
    if (archive == nullptr)
        return false;

    auto* closing = std::exchange (archive, nullptr);

    if (zip_close (closing) == 0)
        return true;

    // A failed close leaves the handle open; nothing was written in place of the old archive.
    zip_discard (closing);
    return false;
}

} // namespace vice::zip_handle
