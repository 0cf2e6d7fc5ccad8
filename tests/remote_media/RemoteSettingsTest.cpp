/*
 * Checks where the sign-in states of the sites are kept. RemoteSettings writes a marker into the
 * program's settings and hands the state itself to a SecretStore, which uses the desktop keyring
 * or, failing that, a private file under "Secrets". The tests compare three views of one value:
 * what getValue() returns, what the settings manager holds, and what lies on disk. RemoteSettings
 * is a singleton, so the fixture deletes it around each test. The keyring test starts this program
 * a second time under a session bus of its own.
 */
#include "remote_media/RemoteMediaSettingsProvider.h"
#include "remote_media/RemoteSettings.h"
#include "remote_media/SecretStore.h"
#include "services/settings/PropertyValue.h"
#include "services/settings/Setting.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace remote_media;

namespace
{

// The literal is larger than the largest int, so the cast is needed; the id becomes a negative
// number.
constexpr int soundcloudId = (int) 0xff050002;
const char* const state = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SoundcloudAuth><VALUE name=\"access_token\" val=\"tok-123\"/></SoundcloudAuth>";

// Gives the permission bits alone, without the file type, or -1 if there is nothing at the path,
// which equals no mode. lstat() looks at a link itself and not at its target, so a link cannot
// pass with the mode of the file behind it.
int modeOf (const juce::File& file)
{
    struct stat status {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (int) (status.st_mode & 0777) : -1;
}

class RemoteSettingsTest : public ::testing::Test
{
protected:
    // The members, and with them the fake program, exist by now, so the next instance is made with
    // this test's program in place.
    void SetUp() override { RemoteSettings::deleteInstance(); }
    void TearDown() override
    {
        // The settings go before the folder in which their secrets lie.
        RemoteSettings::deleteInstance();
        folder.deleteRecursively();
    }

    // Goes past RemoteSettings to the raw value, which is the marker or nothing when a state is
    // protected.
    juce::String storedInSettingsFile (int id) { return program.settingsManager.copyValue (id).getString(); }

    // No session bus: the secrets go to files.
    test_support::ScopedEnvironment noBus { "DBUS_SESSION_BUS_ADDRESS", "" };
    test_support::ScopedEnvironment noRuntime { "XDG_RUNTIME_DIR", "" };
    // Declared before the program, which is built from it.
    juce::File folder { test_support::createUniqueTempFolder ("remote-media-settings") };
    remote_media_test::FakeProgram program { folder };
};

TEST_F (RemoteSettingsTest, DeclaresTwelveHiddenSettingsThatStartSignedOut)
{
    auto* settings = RemoteSettings::getInstance();
    juce::StringArray keys;

    // The ids follow each other without gaps from firstId on, and the order of the keys checked
    // below is therefore part of what is fixed.
    for (int i = 0; i < RemoteMediaSettingsProvider::numSettings; ++i)
    {
        keys.add (program.settingsManager.getSetting (RemoteMediaSettingsProvider::firstId + i)->getKey());
        EXPECT_EQ (settings->getValue (RemoteMediaSettingsProvider::firstId + i), "");
    }

    EXPECT_EQ (keys.joinIntoString (","), "YoutubeAuthToken,DriveAuthToken,SoundcloudAuthToken,MixcloudAuthToken,DropboxAuthToken,"
                                          "DailymotionAuthToken,DeezerAuthToken,BeatsmusicAuthToken,FacebookAuthToken,SpotifyAuthToken,"
                                          "SpotifyLegacyAuthToken,RdioAuthToken");
    // The last valid id is firstId + 11. One past it and one before the first both give an empty
    // key.
    EXPECT_EQ (RemoteMediaSettingsProvider::getKey (RemoteMediaSettingsProvider::firstId + 12), "");
    EXPECT_EQ (RemoteMediaSettingsProvider::getKey (RemoteMediaSettingsProvider::firstId - 1), "");
}

TEST_F (RemoteSettingsTest, KeepsTheTokensOutOfTheSettingsFileInAPrivateFile)
{
    auto* settings = RemoteSettings::getInstance();
    settings->setValue (soundcloudId, state);

    EXPECT_EQ (settings->getValue (soundcloudId), state);
    // The settings hold the marker, while getValue() above swaps it for the real state.
    EXPECT_EQ (storedInSettingsFile (soundcloudId), RemoteSettings::protectedMarker);
    EXPECT_FALSE (storedInSettingsFile (soundcloudId).contains ("tok-123"));

    auto secrets = folder.getChildFile ("Secrets");
    // Only the owner may enter the folder, and only the owner may read or write the file.
    EXPECT_EQ (modeOf (secrets), 0700);
    EXPECT_EQ (modeOf (secrets.getChildFile ("SoundcloudAuthToken")), 0600);

    // Signing out forgets the secret too.
    settings->setValue (soundcloudId, {});
    EXPECT_EQ (settings->getValue (soundcloudId), "");
    EXPECT_FALSE (secrets.getChildFile ("SoundcloudAuthToken").exists());
}

TEST_F (RemoteSettingsTest, AStateWrittenInTheClearIsReadAndProtectedAtItsNextWrite)
{
    auto* settings = RemoteSettings::getInstance();
    // Written straight through the settings manager, so the state stands there in plain text
    // without the marker.
    program.settingsManager.setValue (soundcloudId, settings::PropertyValue (juce::String (state)));

    // Reading returns such a value as it is; it is the write below that moves it to the secret
    // store and leaves the marker behind.
    EXPECT_EQ (settings->getValue (soundcloudId), state);
    settings->setValue (soundcloudId, state);
    EXPECT_EQ (storedInSettingsFile (soundcloudId), RemoteSettings::protectedMarker);
    EXPECT_EQ (settings->getValue (soundcloudId), state);
}

TEST_F (RemoteSettingsTest, ASecretThatCannotBeReadIsSignedOut)
{
    auto* settings = RemoteSettings::getInstance();
    // Puts the marker into the settings and a good secret into the file. The cases then change
    // just the file, so the settings go on claiming that there is a secret.
    settings->setValue (soundcloudId, state);
    auto secret = folder.getChildFile ("Secrets").getChildFile ("SoundcloudAuthToken");

    struct Case { juce::MemoryBlock bytes; bool exists; const char* what; };
    const Case cases[] = {
        { {}, false, "missing" },
        { juce::MemoryBlock ("<a val=\"\xc0\x80\"/>", 14), true, "overlong UTF-8" },
        { juce::MemoryBlock ("\xff\xfe", 2), true, "no UTF-8" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts without the file, so nothing of the case before it is left.
        secret.deleteFile();

        if (c.exists)
            secret.replaceWithData (c.bytes.getData(), c.bytes.getSize());

        // An unreadable secret counts as signed out. The marker itself must not come back as if it
        // were a state.
        EXPECT_EQ (settings->getValue (soundcloudId), "");
    }
}

TEST_F (RemoteSettingsTest, RefusesAnOpenSecretsFolderOfAnotherKind)
{
    // A link where the folder should be: nothing is written through it.
    auto elsewhere = folder.getChildFile ("elsewhere");
    elsewhere.createDirectory();
    // "Secrets" is now a link to the other folder, which would receive the token if the link were
    // followed.
    ASSERT_TRUE (elsewhere.createSymbolicLink (folder.getChildFile ("Secrets"), true));

    auto* settings = RemoteSettings::getInstance();
    settings->setValue (soundcloudId, state);

    // The write was refused as a whole: no file behind the link, no marker in the settings, and so
    // nothing to read back.
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_EQ (storedInSettingsFile (soundcloudId), "") << "never in the clear";
    EXPECT_EQ (settings->getValue (soundcloudId), "");
}

TEST_F (RemoteSettingsTest, ABusWithoutAKeyringThatAnswersLeavesTheTokensInThePrivateFile)
{
    // An address in the proper form whose socket does not exist, so every attempt to connect
    // fails.
    auto deadBus = "unix:path=" + folder.getChildFile ("no-bus").getFullPathName().toStdString();
    test_support::ScopedEnvironment bus { "DBUS_SESSION_BUS_ADDRESS", deadBus.c_str() };
    // The backend is chosen although nobody answers at the address. The keyring's failure
    // therefore shows only when a secret is written, and the private file has to step in at that
    // point.
    ASSERT_EQ (SecretStore::forThisSession (folder).getBackend(), SecretStore::Backend::keyring);

    auto* settings = RemoteSettings::getInstance();
    settings->setValue (soundcloudId, state);

    EXPECT_EQ (storedInSettingsFile (soundcloudId), RemoteSettings::protectedMarker);
    EXPECT_EQ (modeOf (folder.getChildFile ("Secrets").getChildFile ("SoundcloudAuthToken")), 0600);
    EXPECT_EQ (settings->getValue (soundcloudId), state);

    // Signing out has to clear the copy in the file as well, with the keyring still not answering.
    settings->setValue (soundcloudId, {});
    EXPECT_EQ (settings->getValue (soundcloudId), "");
}

TEST_F (RemoteSettingsTest, WorksWithoutAProgram)
{
    remote_media::setProgramLink (nullptr);
    // Deleted so that the next instance is made while no program is linked. A value that is set
    // then has nowhere to go and reads back as empty, without a crash.
    RemoteSettings::deleteInstance();
    auto* settings = RemoteSettings::getInstance();
    settings->setValue (soundcloudId, state);
    EXPECT_EQ (settings->getValue (soundcloudId), "");
    // Linked again, so that the fixture is taken down in the state in which it was set up.
    remote_media::setProgramLink (&program);
}

/** The keyring half runs in a child of this program under a private session bus with its own
    unlocked keyring (gnome-keyring-daemon); the parent only starts it and reads its verdict. */
TEST (SecretStoreKeyring, KeepsSecretsInTheDesktopKeyring)
{
    // The test plays two parts. The script below sets this variable, so the copy of the program
    // that it starts takes this branch and does the real checks.
    if (juce::SystemStats::getEnvironmentVariable ("REMOTE_MEDIA_KEYRING_CHILD", {}) == "1")
    {
        // A secret the file kept while the keyring did not answer gives way to the keyring's.
        auto files = test_support::createUniqueTempFolder ("remote-media-keyring-files");
        // Leaves an old secret in the file. Once the keyring has taken the new one, the file must
        // be gone, or the stale value could come back later.
        ASSERT_TRUE (SecretStore (SecretStore::Backend::file, files).store ("SoundcloudAuthToken", "stale"));
        SecretStore store (SecretStore::Backend::keyring, files);
        ASSERT_TRUE (store.store ("SoundcloudAuthToken", state));
        EXPECT_FALSE (files.getChildFile ("SoundcloudAuthToken").exists());
        // A missing secret is compared as "none", which gives a readable failure instead of a read
        // from an empty optional.
        EXPECT_EQ (store.load ("SoundcloudAuthToken").value_or ("none"), state);
        ASSERT_TRUE (store.store ("SoundcloudAuthToken", "renewed"));
        EXPECT_EQ (store.load ("SoundcloudAuthToken").value_or ("none"), "renewed");
        store.remove ("SoundcloudAuthToken");
        EXPECT_FALSE (store.load ("SoundcloudAuthToken").has_value());
        EXPECT_EQ (SecretStore::forThisSession ({}).getBackend(), SecretStore::Backend::keyring);
        files.deleteRecursively();
        // Without this return the child would go on to start a child of its own.
        return;
    }

    auto home = test_support::createUniqueTempFolder ("remote-media-keyring");
    auto script = home.getChildFile ("run.sh");
    // The script gives the keyring a home and runtime folder of its own, starts the daemon
    // unlocked in the background and has it killed on exit. It then asks the bus up to 100 times,
    // 0.1 s apart, so for about 10 s, whether the secrets service has its name, and runs this one
    // test from the program passed as $1. The line ending is given as "\n" because the toolkit's
    // default adds a carriage return, which sh would take as part of each command.
    script.replaceWithText ("set -e\nexport HOME='" + home.getFullPathName() + "' XDG_DATA_HOME='" + home.getFullPathName() + "/data'\n"
                            "export XDG_RUNTIME_DIR='" + home.getFullPathName() + "/run' REMOTE_MEDIA_KEYRING_CHILD=1\n"
                            "mkdir -p \"$XDG_RUNTIME_DIR\" && chmod 700 \"$XDG_RUNTIME_DIR\"\n"
                            "printf 'test' | gnome-keyring-daemon --foreground --unlock --components=secrets > /dev/null 2>&1 &\n"
                            "keyring=$!\n"
                            "trap 'kill $keyring' EXIT\n"
                            "for i in $(seq 100); do\n"
                            "  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner"
                            " string:org.freedesktop.secrets 2>/dev/null | grep -q true && break; sleep 0.1\n"
                            "done\n"
                            "\"$1\" --gtest_filter=SecretStoreKeyring.KeepsSecretsInTheDesktopKeyring\n"
                            , false, false, "\n");
    juce::ChildProcess child;
    auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    // dbus-run-session starts a new bus for the script and ends it afterwards, so the user's own
    // keyring is not touched.
    ASSERT_TRUE (child.start (juce::StringArray { "dbus-run-session", "--", "sh", script.getFullPathName(), self }));
    // The output is read to its end before the wait. A child whose pipe is full would block, and
    // the wait would run out.
    auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);

    EXPECT_EQ (child.getExitCode(), 0u) << output;
    // The exit code alone is not enough: a filter that matches no test also ends with 0, but then
    // the summary does not say that one test passed.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    home.deleteRecursively();
}

} // namespace
