#include "remote_media/SecretStore.h"

#include "base/vice/TextUtilities.h"

#include <libsecret/secret.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace remote_media
{

namespace secret_store
{

const SecretSchema& schema()
{
    static const SecretSchema s = []
    {
        SecretSchema made {};
        made.name = "org.calderwave.SignIn";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = { "setting", SECRET_SCHEMA_ATTRIBUTE_STRING };
        return made;
    }();
    return s;
}

/** Whether a session bus is there to ask; without one libsecret would try to start a bus itself. */
bool hasSessionBus()
{
    auto address = juce::SystemStats::getEnvironmentVariable ("DBUS_SESSION_BUS_ADDRESS", {});

    if (address.isNotEmpty())
        return true;

    auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    return runtime.isNotEmpty() && juce::File (runtime).getChildFile ("bus").exists();
}

bool isSafeKey (const juce::String& key)
{
    return key.isNotEmpty() && key.length() <= 64 && key.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

/** A folder of our own that nobody else may read: made 0700, and refused when it is not ours or is
    open to others. */
bool preparePrivateFolder (const juce::File& folder)
{
    auto path = folder.getFullPathName().toRawUTF8();
    ::mkdir (path, 0700);
    struct stat status {};

    if (::lstat (path, &status) != 0 || ! S_ISDIR (status.st_mode) || status.st_uid != ::geteuid())
        return false;

    return (status.st_mode & 077) == 0 || ::chmod (path, 0700) == 0;
}

bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        auto written = ::write (fd, data, size);

        if (written <= 0)
            return false;

        data += written;
        size -= (size_t) written;
    }

    return true;
}

} // namespace secret_store

SecretStore::SecretStore (Backend b, const juce::File& f) : backend (b), folder (f)
{
}

SecretStore SecretStore::forThisSession (const juce::File& folder)
{
    return SecretStore (secret_store::hasSessionBus() ? Backend::keyring : Backend::file, folder);
}

juce::File SecretStore::fileFor (const juce::String& key) const
{
    return folder.getChildFile (key);
}

bool SecretStore::store (const juce::String& key, const juce::String& secret) const
{
    if (! secret_store::isSafeKey (key))
        return false;

    if (backend == Backend::keyring)
    {
        if (storeInKeyring (key, secret))
        {
            removeFile (key);
            return true;
        }

        // A bus without a keyring that answers: the private file keeps the secret, and an older
        // one in the keyring must not come back in its place.
        removeFromKeyring (key);
    }

    return storeInFile (key, secret);
}

std::optional<juce::String> SecretStore::load (const juce::String& key) const
{
    if (! secret_store::isSafeKey (key))
        return std::nullopt;

    // A file beside the keyring is the newest secret: it is written only when the keyring refused.
    if (auto fromFile = loadFromFile (key); fromFile || backend == Backend::file)
        return fromFile;

    return loadFromKeyring (key);
}

void SecretStore::remove (const juce::String& key) const
{
    if (! secret_store::isSafeKey (key))
        return;

    if (backend == Backend::keyring)
        removeFromKeyring (key);

    removeFile (key);
}

bool SecretStore::storeInKeyring (const juce::String& key, const juce::String& secret) const
{
    GError* error = nullptr;
    auto label = ("Calderwave sign-in: " + key).toStdString();
    auto stored = secret_password_store_sync (&secret_store::schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                              secret.toRawUTF8(), nullptr, &error, "setting", key.toRawUTF8(), nullptr);
    if (error != nullptr)
        g_error_free (error);

    return stored != 0;
}

std::optional<juce::String> SecretStore::loadFromKeyring (const juce::String& key) const
{
    GError* error = nullptr;
    auto* found = secret_password_lookup_sync (&secret_store::schema(), nullptr, &error, "setting", key.toRawUTF8(), nullptr);

    if (error != nullptr)
        g_error_free (error);

    if (found == nullptr)
        return std::nullopt;

    auto text = vice::textFromOutside (found, vice::InvalidUtf8::refuse);
    secret_password_free (found);
    return text;
}

void SecretStore::removeFromKeyring (const juce::String& key) const
{
    GError* error = nullptr;
    secret_password_clear_sync (&secret_store::schema(), nullptr, &error, "setting", key.toRawUTF8(), nullptr);

    if (error != nullptr)
        g_error_free (error);
}

bool SecretStore::storeInFile (const juce::String& key, const juce::String& secret) const
{
    if (folder == juce::File() || ! secret_store::preparePrivateFolder (folder))
        return false;

    // Written whole to a private file first, then renamed over the old one: a reader never sees
    // half a token, and the secret never lies in a file that others may read.
    auto temporary = folder.getChildFile ("." + key + ".new").getFullPathName();
    ::unlink (temporary.toRawUTF8());
    int fd = ::open (temporary.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);

    if (fd < 0)
        return false;

    auto bytes = secret.toStdString();
    bool ok = secret_store::writeAll (fd, bytes.data(), bytes.size()) && ::fsync (fd) == 0;
    ok = (::close (fd) == 0) && ok;
    ok = ok && ::rename (temporary.toRawUTF8(), fileFor (key).getFullPathName().toRawUTF8()) == 0;

    if (! ok)
        ::unlink (temporary.toRawUTF8());

    return ok;
}

std::optional<juce::String> SecretStore::loadFromFile (const juce::String& key) const
{
    if (folder == juce::File())
        return std::nullopt;

    constexpr int maximumSecretBytes = 1 << 20;
    int fd = ::open (fileFor (key).getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);

    if (fd < 0)
        return std::nullopt;

    juce::MemoryBlock bytes;
    char buffer[4096];

    for (;;)
    {
        auto got = ::read (fd, buffer, sizeof (buffer));

        if (got <= 0 || bytes.getSize() + (size_t) got > (size_t) maximumSecretBytes)
        {
            ::close (fd);
            return got == 0 ? vice::textFromOutside (static_cast<const char*> (bytes.getData()), bytes.getSize(), vice::InvalidUtf8::refuse)
                            : std::nullopt;
        }

        bytes.append (buffer, (size_t) got);
    }
}

void SecretStore::removeFile (const juce::String& key) const
{
    if (folder != juce::File())
        ::unlink (fileFor (key).getFullPathName().toRawUTF8());
}

} // namespace remote_media
