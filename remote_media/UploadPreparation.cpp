/*
 * Turns a recording into upload details and hands them to the site's service. upload looks up the
 * service and checks the recording's file; makeDetails then fills in texts, tags and artwork and
 * chooses the path to send, either the recording's own or a new one with the extension
 * convertibleTarget found. Nothing is converted here, so a new path names a file that does not
 * exist yet. removePreparedFile clears it away later and knows the folder by its prefix and place.
 */
#include "remote_media/UploadPreparation.h"

#include "remote_media/MediaConverter.h"
#include "remote_media/ProgramLink.h"
#include "remote_media/ServiceManager.h"

#include <cstdlib>

namespace remote_media
{

namespace upload_preparation
{

const juce::String folderPrefix ("upload_prepared_");

/** "Performed with <maker> <program>" and a line break. */
juce::String closingLine()
{
    auto* program = getProgramLink();
    return program == nullptr ? juce::String ("\n")
                              : "Performed with " + program->getCompanyName() + " " + program->getApplicationName() + "\n";
}

/** A new file name in a new folder only this user can enter: nobody can put a file or a link in
    its place before the conversion writes it. */
juce::File privateFileNamed (const juce::String& name)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (folderPrefix + "XXXXXX")
                       .getFullPathName().toStdString();
    // mkdtemp writes the real name over the six X in the buffer itself, so pattern has to be a
    // writable copy and holds the folder's path afterwards. The folder then exists, the file does
    // not; a failure gives an empty File.
    return mkdtemp (pattern.data()) != nullptr ? juce::File (juce::String (pattern)).getChildFile (name) : juce::File();
}

} // namespace upload_preparation

// Guards the recursive deletion in removePreparedFile: the prefix alone is not enough, the folder
// must also lie directly in the temporary directory.
bool UploadPreparation::isOwnFolder (const juce::File& folder)
{
    return folder.getFileName().startsWith (upload_preparation::folderPrefix)
           && folder.getParentDirectory() == juce::File::getSpecialLocation (juce::File::tempDirectory);
}

void UploadPreparation::removePreparedFile (const UploadDetails& details)
{
    // makeDetails gives both paths the same string when the recording is sent as it is, and this
    // test then keeps the recording from being deleted.
    if (details.uploadFile.isEmpty() || details.uploadFile == details.sourceFile)
        return;

    const juce::File made (details.uploadFile);
    made.deleteFile();

    if (isOwnFolder (made.getParentDirectory()))
        made.getParentDirectory().deleteRecursively();
}

juce::String UploadPreparation::convertibleTarget (const juce::String& sourceExtension, const Service& site)
{
    auto* converter = MediaConverter::get();

    if (converter == nullptr)
        return {};

    // The site's own order of preference: the first type it takes that the recording converts to.
    for (auto& pattern : juce::StringArray::fromTokens (site.getWildcards(), ";", {}))
    {
        // "*.mp3" gives ".mp3". "*.*" gives ".*" and "*" gives nothing, and the tests below pass
        // over both, since neither names a type.
        auto candidate = pattern.fromFirstOccurrenceOf ("*", false, false).trim();

        if (candidate.length() > 1 && ! candidate.containsChar ('*') && converter->canConvert (sourceExtension, candidate))
            return candidate;
    }

    return {};
}

std::optional<UploadDetails> UploadPreparation::makeDetails (const RecordingFacts& recording, const juce::String& siteName,
                                                             const Service& site) const
{
    UploadDetails details;
    details.title = recording.name;
    details.artwork = recording.artworkPath.isNotEmpty() ? juce::ImageCache::getFromFile (juce::File (recording.artworkPath)) : juce::Image();
    // An empty path and a picture that cannot be loaded both end in a null image, and so in the
    // default artwork.
    details.useDefaultArtwork = ! details.artwork.isValid();
    details.showProgress = details.showResult = true;
    details.videoSetting = 0;
    details.description = recording.description + "\n" + upload_preparation::closingLine();

    if (auto* program = getProgramLink())
        details.fixedTags.add (program->getCompanyName());

    details.fixedTags.add (productTag);
    details.fixedTags.removeEmptyStrings();

    if (siteName == "Youtube")
    {
        // One slide a second, so the picture is refreshed as the recording plays.
        auto seconds = juce::roundToInt (recording.durationMs / 1000.0);
        // Added even when the duration rounds to no seconds, so the list is never empty. 2600 ms
        // rounds to 3, and the loop adds slides at 0, 1000 and 2000.
        details.tracklist.add ({ {}, {}, 0, details.artwork });

        for (int i = 0; i < seconds; ++i)
            details.tracklist.add ({ {}, {}, i * 1000, details.artwork });
    }

    juce::File file (recording.filePath);
    details.sourceFile = details.uploadFile = file.getFullPathName();

    // Whole extensions only: "mp3" inside a name or a folder is no MP3 file.
    if (file.getFileExtension().isNotEmpty() && site.canUpload (file.getFileName()))
        return details;

    auto target = convertibleTarget (file.getFileExtension(), site);

    if (target.isEmpty())
        return std::nullopt;

    // The folder is made only once a target is known, so a recording that cannot be converted
    // leaves none behind. target brings its own dot: "Take.wav" becomes "Take.mp3".
    auto made = upload_preparation::privateFileNamed (file.getFileNameWithoutExtension() + target);

    if (made == juce::File())
        return std::nullopt;

    details.uploadFile = made.getFullPathName();
    return details;
}

void UploadPreparation::upload (const RecordingFacts& recording, const juce::String& siteName) const
{
    auto* manager = ServiceManager::getInstance();
    auto site = manager != nullptr ? manager->getService (siteName, true) : core::Ref<Service>();

    if (site == nullptr || ! juce::File (recording.filePath).existsAsFile())
        return;

    if (auto details = makeDetails (recording, siteName, *site))
    {
        site->upload (*details);
        return;
    }

    // The name goes in after translation, so the lookup uses the fixed sentence and a translation
    // can put %s where it needs it.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, juce::translate ("Upload"),
                                            juce::translate ("%s does not take this recording's type of file, and it cannot be converted to one it takes.")
                                                .replace ("%s", site->getName()));
}

} // namespace remote_media
