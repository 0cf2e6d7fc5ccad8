/*
 * Runs downloads from an HTTP server started by the fixture into a temporary folder, and compares
 * the returned status, the bytes on disk and the requests the server saw. The first part of a
 * URL's path picks how the server behaves: it honours ranges, ignores them, cuts the answer short,
 * sends without end and so on. A test sets the URL, calls download with or without resuming, and
 * then reads the file back. Progress and cancelling go through a recording owner, or through
 * cancel called from a second thread.
 */
#include "base/vice/Download.h"

#include "tests/support/LocalHttpServer.h"

#include <gmock/gmock.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace download_test
{

// The pattern repeats only after 251 bytes, so data written at a wrong offset does not match. A
// resume at byte 1000 that wrote the file's first bytes again would differ, as 1000 % 251 is 247
// and not 0.
juce::MemoryBlock makeContent (size_t size)
{
    juce::MemoryBlock block (size);

    for (size_t i = 0; i < size; ++i)
        block[i] = (char) ((i * 7) % 251);

    return block;
}

/** Records progress; cancels once it has seen cancelAfter reports (never when negative). */
class RecordingOwner : public vice::Download::DownloadOwner
{
public:
    bool shouldCancelDownload (vice::Download*) override
    {
        // The test for a negative value comes first, so -1 never cancels. With 1, the first report
        // passes and the next question after it is answered with yes.
        return cancelAfter >= 0 && (int) fractions.size() >= cancelAfter;
    }

    void downloadProgress (vice::Download*, double fraction) override
    {
        fractions.push_back (fraction);
    }

    int cancelAfter = -1;
    std::vector<double> fractions;
};

class DownloadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs without a
        // server or a folder.
        ASSERT_TRUE (server.isRunning());
        ASSERT_TRUE (destination.createDirectory());
        server.serve ("pack.zip", content);
        // The same bytes under a name with a space, for the test that the name is decoded from
        // %20.
        server.serve ("My Pack.zip", content);
        download.setDestinationFolder (destination);
    }

    void TearDown() override
    {
        // The destination lies inside root, so this removes it along with the files that tests put
        // beside it.
        root.deleteRecursively();
    }

    /** A partial file: the first bytes of the content. */
    void writePartial (size_t size)
    {
        // The size may be at most that of the content, since the bytes come straight from its
        // buffer. A longer partial file has to be built separately.
        ASSERT_TRUE (destination.getChildFile ("pack.zip").replaceWithData (content.getData(), size));
    }

    juce::MemoryBlock downloaded (const juce::String& name = "pack.zip") const
    {
        // The block stays empty when the file does not exist, so a missing file reads as zero
        // bytes.
        juce::MemoryBlock block;
        destination.getChildFile (name).loadFileAsData (block);
        return block;
    }

    local_http_server::LocalHttpServer server;
    const juce::MemoryBlock content { makeContent (100000) };
    // Must stay above destination, whose initialiser uses it: members are initialised in the order
    // of their declaration.
    juce::File root { juce::File::createTempFile ("download") };
    juce::File destination { root.getChildFile ("packs") };
    // Declared before the download, which is given its address, and so destroyed after it.
    RecordingOwner owner;
    vice::Download download { &owner };
};

TEST_F (DownloadTest, CopiesTheURLIntoTheFileItNames)
{
    EXPECT_EQ (download.getStatus(), vice::Download::notRun);
    download.setURL (server.url ("/range/My%20Pack.zip?token=1"));

    EXPECT_EQ (download.download (false), vice::Download::complete);
    EXPECT_EQ (download.getStatus(), vice::Download::complete);
    // The target name is the decoded last part of the path without the query, while the request
    // below still carries both the escape and the query.
    EXPECT_EQ (download.getTargetFile(), destination.getChildFile ("My Pack.zip"));
    EXPECT_TRUE (downloaded ("My Pack.zip") == content);
    EXPECT_EQ (server.requests(), "/range/My%20Pack.zip?token=1");

    ASSERT_FALSE (owner.fractions.empty());
    // The first report comes after 32768 of 100000 bytes, which is 0.32768. This ties the test to
    // the size of the pieces in which the download reads.
    EXPECT_DOUBLE_EQ (owner.fractions.front(), 32768.0 / 100000.0);
    EXPECT_DOUBLE_EQ (owner.fractions.back(), 1.0);
    EXPECT_TRUE (std::is_sorted (owner.fractions.begin(), owner.fractions.end()));
}

TEST_F (DownloadTest, ResumesWhereThePartialFileEnds)
{
    writePartial (1000);
    download.setURL (server.url ("/range/pack.zip"));

    EXPECT_EQ (download.download (true), vice::Download::complete);
    // The server's log holds the path followed by the range that was asked for, and entries are
    // joined by a bar when there are several.
    EXPECT_EQ (server.requests(), "/range/pack.zip bytes=1000-");
    EXPECT_TRUE (downloaded() == content);
    ASSERT_FALSE (owner.fractions.empty());
    // Bytes already on disk count as progress: (1000 + 32768) / 100000 = 0.33768. The total is the
    // partial size plus the 99000 bytes still to come.
    EXPECT_DOUBLE_EQ (owner.fractions.front(), (1000.0 + 32768.0) / (1000.0 + 99000.0));
    EXPECT_DOUBLE_EQ (owner.fractions.back(), 1.0);
}

TEST_F (DownloadTest, AWholeAnswerToARangeRequestStartsAgain)
{
    writePartial (1000);
    download.setURL (server.url ("/full/pack.zip"));

    EXPECT_EQ (download.download (true), vice::Download::complete);
    EXPECT_EQ (server.requests(), "/full/pack.zip bytes=1000-");
    // Had the whole answer been appended to the partial file, there would be 101000 bytes here
    // instead of 100000.
    EXPECT_TRUE (downloaded() == content);
}

TEST_F (DownloadTest, AResumeRefusedAsPastTheEndCompletesOrStartsAgain)
{
    // The server refuses a range from its file's end or beyond with 416 and tells its length.
    const struct { const char* name; size_t partialSize; const char* requests; } cases[] {
        { "the partial file is the whole file", 100000, "/range/pack.zip bytes=100000-" },
        { "the partial file is longer", 100500, "/range/pack.zip bytes=100500-|/range/pack.zip" },
    };

    // With 100000 bytes on disk the refusal itself shows that the file is complete, so one request
    // is enough. With 100500 bytes it cannot be a start of the file, and a second request without
    // a range fetches everything.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::MemoryBlock partial (content);
        // Growing the block fills the new bytes with zeros, so the second row holds the content
        // and 500 bytes too many.
        partial.setSize (c.partialSize, true);
        ASSERT_TRUE (destination.getChildFile ("pack.zip").replaceWithData (partial.getData(), partial.getSize()));
        // The log grows over requests, so the second row would otherwise also see the first row's
        // entry.
        server.clearRequests();
        download.setURL (server.url ("/range/pack.zip"));

        EXPECT_EQ (download.download (true), vice::Download::complete);
        EXPECT_EQ (server.requests(), c.requests);
        EXPECT_TRUE (downloaded() == content);
        ASSERT_FALSE (owner.fractions.empty());
        // The end is reported as 1.0 even in the first row, where no content had to be
        // transferred.
        EXPECT_DOUBLE_EQ (owner.fractions.back(), 1.0);
    }
}

TEST_F (DownloadTest, WithoutResumeAnEarlierFileIsReplaced)
{
    writePartial (1000);
    download.setURL (server.url ("/range/pack.zip"));

    EXPECT_EQ (download.download (false), vice::Download::complete);
    // The log shows no range, so the 1000 bytes on disk were not offered for resuming.
    EXPECT_EQ (server.requests(), "/range/pack.zip");
    EXPECT_TRUE (downloaded() == content);
}

TEST_F (DownloadTest, ALengthTheServerDoesNotTellCompletesAtTheEndOfTheStream)
{
    download.setURL (server.url ("/stream/pack.zip"));

    EXPECT_EQ (download.download (false), vice::Download::complete);
    EXPECT_TRUE (downloaded() == content);
}

TEST_F (DownloadTest, FailuresKeepOnlyAResumablePartialFile)
{
    // A failure with resuming keeps the partial file for a later attempt. Without resuming it
    // leaves nothing, not even the 1000 bytes that were there before.
    const struct { const char* path; bool resume; bool keepsPartialFile; } cases[] {
        { "/missing/pack.zip", true, true },
        { "/missing/pack.zip", false, false },
        { "/wrongrange/pack.zip", true, true },
        { "/truncated/pack.zip", true, true },
        { "/truncated/pack.zip", false, false },
        { "/huge/pack.zip", true, true },
        { "/huge/pack.zip", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.path) + (c.resume ? " resumed" : ""));
        writePartial (1000);
        download.setURL (server.url (c.path));

        EXPECT_EQ (download.download (c.resume), vice::Download::failed);
        EXPECT_EQ (download.getStatus(), vice::Download::failed);
        // What is kept is a start of the file, whether the 1000 bytes from before or a restarted part.
        const auto kept = downloaded();
        EXPECT_EQ (download.getTargetFile().existsAsFile(), c.keepsPartialFile);
        EXPECT_EQ (kept.getSize() >= 1000, c.keepsPartialFile);
        // An empty block passes as well, which covers the rows that keep nothing.
        EXPECT_TRUE (kept.getSize() < content.getSize() && kept.matches (content.getData(), kept.getSize()));
        destination.deleteRecursively();
        // The folder has to be there again for the next row, because a download does not create
        // its destination.
        destination.createDirectory();
    }
}

TEST_F (DownloadTest, ACancelledDownloadDeletesEvenAResumableFile)
{
    writePartial (1000);
    owner.cancelAfter = 1;
    download.setURL (server.url ("/range/pack.zip"));

    EXPECT_EQ (download.download (true), vice::Download::failed);
    // The owner allowed the first piece, and the question after it ended the download, so there is
    // no second report.
    EXPECT_EQ (owner.fractions.size(), 1u);
    EXPECT_FALSE (destination.getChildFile ("pack.zip").exists());
}

// The bound holds while the download runs: a server that sends without end, or declares more than
// the bound, fails the download with nothing left on disk (also where a partial file would be kept).
TEST_F (DownloadTest, ABoundStopsAServerThatSendsMoreThanItMay)
{
    struct Row { const char* path; juce::int64 bound; };
    // The bound of 99999 is one byte less than the content, and the 100000 used after the loop is
    // exactly its size, so together they show that the bound itself is still allowed.
    const Row rows[] = {
        { "/endless/pack.zip", 250000 },
        { "/lying/pack.zip", 250000 },
        { "/full/pack.zip", 99999 },
        // A length within the bound that the volume cannot hold is refused before a byte arrives.
        { "/huge/pack.zip", std::numeric_limits<juce::int64>::max() },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.path);
        download.setMaximumSize (row.bound);
        download.setURL (server.url (row.path));
        // Resuming is on because an ordinary failure would then keep the partial file, and
        // breaking the bound must not.
        EXPECT_EQ (download.download (true), vice::Download::failed);
        EXPECT_FALSE (destination.getChildFile ("pack.zip").exists());
    }

    download.setMaximumSize (100000);
    // This answer tells no length, so the bound can only be checked against the bytes as they
    // arrive.
    download.setURL (server.url ("/stream/pack.zip"));
    EXPECT_EQ (download.download (false), vice::Download::complete);
    EXPECT_EQ (downloaded(), content);
}

// A server trickling 200 bytes a second holds a read for minutes; a cancel from another thread
// (the store's Cancel or quitting) ends it within about a second and leaves nothing.
TEST_F (DownloadTest, ACancelFromAnotherThreadEndsASlowReadAtOnce)
{
    download.setURL (server.url ("/crawl/pack.zip"));
    // Here -1 stands for still running. It is atomic because the download thread writes it while
    // this thread polls it.
    std::atomic<int> status { -1 };
    std::thread downloader ([&] { status = download.download (true); });

    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    // Waits until the request has reached the server, so that the cancel meets a running download
    // and not one that has yet to start. Both waits share the one deadline of 60 seconds.
    while (server.requests().find ("/crawl/pack.zip") == std::string::npos && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (10);

    const auto cancelled = juce::Time::getMillisecondCounterHiRes();
    download.cancel();
    while (status < 0 && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
    const auto took = juce::Time::getMillisecondCounterHiRes() - cancelled;
    // Has to come before the checks and before the thread object goes out of scope, since
    // destroying a std::thread that can still be joined ends the program.
    downloader.join();

    EXPECT_EQ (status.load(), vice::Download::failed);
    // The crawl would take minutes to end by itself: seconds leave room for a loaded machine.
    EXPECT_LT (took, 10000.0);
    EXPECT_FALSE (destination.getChildFile ("pack.zip").exists());
}

TEST_F (DownloadTest, RefusesNamesThatLeaveTheFolderAndURLsThatAreNotWeb)
{
    // Lies next to the destination folder, exactly where the decoded name "../evil" would lead.
    ASSERT_TRUE (root.getChildFile ("evil").replaceWithText ("untouched"));
    const juce::URL urls[] {
        server.url ("/range/..%2Fevil"),
        server.url ("/range/%2E%2E"),
        server.url ("/range/"),
        // Names that are no valid UTF-8 once decoded, or that a zero byte would cut short.
        server.url ("/range/a%C0%80bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.zip"),
        server.url ("/range/a%FFb.zip"),
        server.url ("/range/evil%00.zip"),
        juce::URL (juce::File (root.getChildFile ("evil"))),
        juce::URL ("ftp://127.0.0.1/pack.zip"),
    };

    for (const auto& url : urls)
    {
        SCOPED_TRACE (url.toString (true));
        download.setURL (url);
        EXPECT_EQ (download.download (false), vice::Download::failed);
    }

    EXPECT_EQ (root.getChildFile ("evil").loadFileAsString(), "untouched");
    // An empty log shows that the names were refused before a connection was made, and not after
    // an answer.
    EXPECT_EQ (server.requests(), "");
}

TEST_F (DownloadTest, AMissingDestinationFolderIsNotCreated)
{
    download.setDestinationFolder (root.getChildFile ("missing"));
    download.setURL (server.url ("/range/pack.zip"));

    EXPECT_EQ (download.download (false), vice::Download::failed);
    EXPECT_FALSE (root.getChildFile ("missing").exists());
}

TEST_F (DownloadTest, WorksWithoutAnOwnerAndRunsAgain)
{
    vice::Download unowned (nullptr);
    unowned.setDestinationFolder (destination);
    unowned.setURL (server.url ("/range/pack.zip"));
    EXPECT_EQ (unowned.download (false), vice::Download::complete);

    unowned.setURL (server.url ("/missing/pack.zip"));
    EXPECT_EQ (unowned.download (false), vice::Download::failed);
    // The second run replaces the status of the first, so an earlier success does not hide the
    // failure.
    EXPECT_EQ (unowned.getStatus(), vice::Download::failed);
}

} // namespace download_test
