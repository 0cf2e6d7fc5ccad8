#pragma once

#include <juce_graphics/juce_graphics.h>

namespace remote_media
{

/** What an upload got back. Each site reads its answer into it with parse. A result made for an
    upload that was not started has failed set and nothing else. */
class UploadResult
{
public:
    explicit UploadResult (bool started = false) : failed (! started) {}
    UploadResult (const UploadResult&) = default;
    UploadResult& operator= (const UploadResult&) = default;
    virtual ~UploadResult() = default;

    /** Any thread. Reads the site's final answer; the base reads nothing. */
    virtual void parse (const juce::String& response) {}

    /** The shared answer to an upload that did not start (the user cancelled, the sign-in failed). */
    static const UploadResult& notStarted();

    bool failed;
    /** Shown to the user when failed. */
    juce::String message;
    /** The site's error code or type; empty when none. */
    juce::String code;
    /** The site's id of a new video. */
    juce::String mediaId;
    /** A picture of the new upload. */
    juce::String thumbnailUrl;
    /** Shown instead of the standard heading when not empty. */
    juce::String headline;
    juce::Image picture;
    /** Button label -> web address, in order. */
    juce::StringPairArray links { true };

protected:
    /** Takes the site's "error" object (message and the member named as the code) and marks the
        result failed; false when the answer holds none. */
    bool takeError (const juce::var& answer, const char* codeMember);
    /** Marks the result failed with the program's message for an answer it cannot use. */
    void failUnread();
};

} // namespace remote_media
