#pragma once

#include "remote_media/Service.h"

#include <optional>

namespace remote_media
{

/** What the upload of a recording needs to know of it (the library's row). */
struct RecordingFacts
{
    juce::String name, description;
    /** The recording's own file. */
    juce::String filePath;
    /** The full-size artwork; empty or missing when there is none. */
    juce::String artworkPath;
    double durationMs = 0.0;
};

/** Turns a recording into the upload a site gets: its file (the recording itself when the site
    takes its type, else a file of a type the site takes, made by conversion before sending), title,
    description with the program's closing line, artwork, tags and, for the video site that makes a
    slide video, one slide a second. Message thread. */
class UploadPreparation
{
public:
    /** The program's tag beside the maker's: the product's name. */
    explicit UploadPreparation (juce::String productTag = "Calderwave") : productTag (std::move (productTag)) {}

    /** Gets the site's service and starts the upload with its details form and progress window.
        Nothing happens without the site or the recording's file; a recording the site cannot take
        in any form is not sent, and the user is told why. */
    void upload (const RecordingFacts& recording, const juce::String& siteName) const;

    /** The details for the site; none when the site takes neither the recording's type nor a type
        it can be converted to. */
    std::optional<UploadDetails> makeDetails (const RecordingFacts& recording, const juce::String& siteName, const Service& site) const;

    /** Whether the folder is one this class made for a converted file (the upload removes it). */
    static bool isOwnFolder (const juce::File& folder);

    /** Deletes the file the details send when it is not the recording itself, and the folder this
        class made for it: an upload calls it once it is over or will never start. */
    static void removePreparedFile (const UploadDetails& details);

private:
    /** The extension (with its dot) of a type the site takes that the recording converts to, or
        empty when there is none. */
    static juce::String convertibleTarget (const juce::String& sourceExtension, const Service& site);

    const juce::String productTag;
};

} // namespace remote_media
