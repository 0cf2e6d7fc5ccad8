// The update check as a hostile or broken service and a careful user meet it.
#include "program/framework/ProgramSettingsProvider.h"
#include "program/framework/UpdateNotifier.h"
#include "program/marlowfen/StoreSettingsProvider.h"
#include "services/settings/SettingsManager.h"
#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>

namespace update_notifier_test
{

using program::UpdateNotifier;
using program::UpdateResponse;

/** Answers from a script instead of the network; counts the requests. */
class ScriptedNotifier : public UpdateNotifier
{
public:
    using UpdateNotifier::UpdateNotifier;
    // The thread reads the script: it stops before the script goes.
    ~ScriptedNotifier() override { stop(); }

    // Runs on the notifier's thread. Once the script is used up it gives an empty block, which the
    // parser counts as a failure, so a request too many shows up in the count and not as a crash.
    juce::MemoryBlock requestUpdateInfo() override
    {
        // Counted before the answer is taken, so the number tells requests begun, not requests
        // finished.
        ++requests;
        const juce::ScopedLock sl (lock);
        const auto text = answers.empty() ? juce::String() : answers.front();

        if (! answers.empty())
            answers.pop_front();

        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Guards the script while the notifier's thread takes answers from it; the tests fill it
    // before start, and so do that without the lock.
    juce::CriticalSection lock;
    std::deque<juce::String> answers;
    std::atomic<int> requests { 0 };
};

// The notifiers made here hold callbacks that point back to the fixture, so each must be gone
// before it; the tests keep them as locals or temporaries. What the callbacks report lands in one
// list, so a test can check the order of messages, offers and opened pages as well as their text.
class UpdateFixture : public ::testing::Test
{
protected:
    UpdateFixture() { settingsManager.addProvider (provider); }
    ~UpdateFixture() override { settingsManager.removeProvider (provider); }

    std::unique_ptr<ScriptedNotifier> make (const juce::String& endpoint = "https://updates.zentrova.example/request.php")
    {
        UpdateNotifier::Ui ui;
        ui.showText = [this] (const juce::String& title, const juce::String& text, bool) { shown.add (title + ": " + text); };
        ui.offerUpdate = [this] (const UpdateResponse& offer) { shown.add ("offer " + offer.version); return choice; };
        ui.openPage = [this] (const juce::URL& page) { shown.add ("open " + page.toString (false)); };
        return std::make_unique<ScriptedNotifier> (settingsManager, juce::URL (endpoint), [this] { return allowed; }, ui);
    }

    /** The notifier as the program starts it, over the network. */
    std::unique_ptr<UpdateNotifier> makeForNetwork (const juce::URL& endpoint)
    {
        UpdateNotifier::Ui ui;
        ui.showText = [this] (const juce::String& title, const juce::String& text, bool) { shown.add (title + ": " + text); };
        ui.offerUpdate = [this] (const UpdateResponse& offer) { shown.add ("offer " + offer.version); return choice; };
        ui.openPage = [this] (const juce::URL& page) { shown.add ("open " + page.toString (false)); };
        // The notifier itself and not the scripted one, so its own request code runs against the
        // endpoint.
        return std::make_unique<UpdateNotifier> (settingsManager, endpoint, [this] { return allowed; }, ui);
    }

    // Satisfied by count entries or more, so the tests compare the list itself afterwards.
    bool waitForShown (int count) { return test_support::runMessageLoopUntil ([&] { return shown.size() >= count; }); }

    vice::WindowSettings windowOptions;
    // The provider keeps references to both.
    program::Version version { 1, 4, 7, "Release" };
    // Declared after the two objects it refers to, so that it is built after them and destroyed
    // before them.
    program::ProgramSettingsProvider provider { windowOptions, version };
    settings::SettingsManager settingsManager;
    juce::StringArray shown;
    // Read through the fixture whenever the notifier asks, so a test may change it after making
    // the notifier.
    bool allowed = true;
    // The answer given to an offer: the tests use 0 to open its link and 1 to forget its version,
    // and -1 is neither.
    int choice = -1;
};

} // namespace update_notifier_test

using namespace update_notifier_test;

TEST (UpdateResponse, DecodesAndParsesWhateverComesBack)
{
    // Two levels, closed, give two opening and two closing tags; with closed false the second loop
    // ends at once and every tag stays open.
    const auto nested = [] (int levels, bool closed)
    {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<a>";
        for (int i = 0; closed && i < levels; ++i)
            text += "</a>";
        return text;
    };

    // A plus written as %2B has to survive while a bare plus becomes a space. Replacing pluses
    // after the escapes were resolved would turn both into spaces and give "a b c".
    EXPECT_EQ (UpdateResponse::decode ("a%2Bb+c"), "a+b c");
    EXPECT_EQ (UpdateResponse::decode ("caf%C3%A9 %"), juce::String::fromUTF8 ("caf\xc3\xa9 %"));
    // An escape that is cut short or not hexadecimal stays as it was written, and the rest of the
    // text is still decoded.
    EXPECT_EQ (UpdateResponse::decode ("%4"), "%4");
    EXPECT_EQ (UpdateResponse::decode ("%zz%"), "%zz%");
    EXPECT_EQ (UpdateResponse::decode ("%C0%AF"), juce::String::fromUTF8 ("\xef\xbf\xbd\xef\xbf\xbd")) << "an overlong form is replaced";

    struct Case
    {
        std::string bytes;
        // An answer has failed when it cannot be read at all. A well-formed one with nothing in
        // it, like the bare r element below, has not failed; it merely reports nothing.
        bool failed, update;
        const char* error;
    };

    // The name of the root element does not matter, and one answer may carry an error and an
    // update together. Element text is form-encoded inside the XML, so "Bad+id" reads as "Bad id".
    // A document that declares its own entities is refused whole, without expanding them.
    const Case cases[] = {
        { "", true, false, "" },
        { "not xml", true, false, "" },
        { "<a><error>x</error>", true, false, "" },
        { std::string ("<a><error>\xc0\xaf</error></a>"), true, false, "" },
        { std::string (UpdateResponse::maxAnswerSize + 1, ' '), true, false, "" },
        { "<anything><error>Bad+id</error><update><version>1.5.0.3</version></update></anything>", false, true, "Bad id" },
        { "<r/>", false, false, "" },
        // Nesting that would overflow the stack of a recursive parser, left open or closed.
        { "<r>" + nested (9000, false), true, false, "" },
        { "<r>" + nested (9000, true) + "</r>", true, false, "" },
        { "<!DOCTYPE r [<!ENTITY e \"x\">]><r><error>&e;</error></r>", true, false, "" },
    };

    for (const auto& c : cases)
    {
        const auto r = UpdateResponse::parse (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (r.failed, c.failed) << c.bytes.substr (0, 60);
        EXPECT_EQ (r.updateAvailable, c.update) << c.bytes.substr (0, 60);
        EXPECT_EQ (r.error, c.error) << c.bytes.substr (0, 60);
    }
}

TEST (UpdateNotifierPolicy, OnlyHttpsToTheServicesOwnHost)
{
    const juce::URL endpoint ("https://updates.zentrova.example/request.php");
    EXPECT_TRUE (UpdateNotifier::isAllowedEndpoint (endpoint));
    EXPECT_FALSE (UpdateNotifier::isAllowedEndpoint (juce::URL ("http://updates.zentrova.example/request.php")));
    EXPECT_FALSE (UpdateNotifier::isAllowedEndpoint (juce::URL ("file:///etc/passwd")));

    struct Case
    {
        const char* link;
        bool safe;
    };

    // A link must use https and name exactly the endpoint's host, whatever the case of its
    // letters. Comparing by prefix would let the fifth link through, since its host begins with
    // the right name, and searching the whole text would let the fourth through, which has that
    // name in its path.
    for (const auto& c : { Case { "https://updates.zentrova.example/download", true },
                           Case { "https://UPDATES.zentrova.example/x", true },
                           Case { "http://updates.zentrova.example/download", false },
                           Case { "https://evil.example/updates.zentrova.example", false },
                           Case { "https://updates.zentrova.example.evil.example/", false },
                           Case { "file:///tmp/x", false },
                           Case { "javascript:alert(1)", false },
                           Case { "https://updates.zentrova.example/a b", false },
                           Case { "", false } })
        EXPECT_EQ (UpdateNotifier::isSafeLink (c.link, endpoint), c.safe) << c.link;
}

TEST_F (UpdateFixture, NothingIsSentWithoutTheUsersLeaveOrAnHttpsEndpoint)
{
    allowed = false;
    EXPECT_FALSE (make()->start ("app", "1.4.7.3 (64bits)"));
    allowed = true;
    EXPECT_FALSE (make ("http://updates.zentrova.example/request.php")->start ("app", "1.4.7.3 (64bits)"));
    // The application's identifier and its version are both required; an empty one is refused
    // before a request is made.
    EXPECT_FALSE (make()->start ("", "1.4.7.3 (64bits)"));
    EXPECT_FALSE (make()->start ("app", ""));

    // The same arguments with nothing withheld do start, which shows that each refusal above came
    // from the one thing changed.
    auto notifier = make();
    notifier->answers.push_back ("<r><message>Hello</message></r>");
    ASSERT_TRUE (notifier->start ("app", "1.4.7.3 (64bits)"));
    ASSERT_TRUE (waitForShown (1));
    EXPECT_EQ (shown, juce::StringArray ("Information: Hello"));
}

TEST_F (UpdateFixture, AFailedRequestIsTriedThreeTimesInAll)
{
    auto notifier = make();
    // The first three entries all fail to parse, an empty answer just like a malformed one, so a
    // fourth request would show "late".
    notifier->answers = { "", "junk", "", "<r><message>late</message></r>" };
    ASSERT_TRUE (notifier->start ("app", "1"));
    // The count reaches 3 while the third request is still under way, so the end of the requesting
    // has to be awaited as well.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return notifier->requests == 3 && ! notifier->isRequesting(); }, 60000));
    // The last failure shows nothing, and the fourth answer was never asked for.
    EXPECT_TRUE (shown.isEmpty());
    EXPECT_EQ (notifier->requests, 3);
}

TEST_F (UpdateFixture, AnErrorComesBeforeTheOfferAndAForgottenVersionIsNotOfferedAgain)
{
    const juce::String answer = "<r><error>Oops</error><update><version>1.5.0.3</version>"
                                "<link>https://evil.example/</link></update></r>";
    // Accepting the offer would open its link, but the link's host is not the service's, so the
    // list ends with the offer.
    choice = 0;
    auto first = make();
    first->answers.push_back (answer);
    ASSERT_TRUE (first->start ("app", "1"));
    ASSERT_TRUE (waitForShown (2));
    EXPECT_EQ (shown, (juce::StringArray { "Error: Oops", "offer 1.5.0.3" })) << "a foreign link is not opened";

    choice = 1;
    shown.clear();
    auto second = make();
    second->answers.push_back (answer);
    ASSERT_TRUE (second->start ("app", "1"));
    ASSERT_TRUE (waitForShown (2));
    // The offer was still shown this time; the answer to it is what marks the version as
    // forgotten.
    EXPECT_TRUE (second->isForgotten ("1.5.0.3"));

    shown.clear();
    auto third = make();
    third->answers.push_back (answer.replace ("1.5.0.3", "1.5.0.2") + "");
    // Moves the link to the service's own host, so the same accepting answer now opens the page
    // and adds a third entry.
    third->answers.front() = third->answers.front().replace ("evil.example/", "updates.zentrova.example/get");
    choice = 0;
    ASSERT_TRUE (third->start ("app", "1"));
    ASSERT_TRUE (waitForShown (3));
    EXPECT_EQ (shown, (juce::StringArray { "Error: Oops", "offer 1.5.0.2", "open https://updates.zentrova.example/get" }));

    shown.clear();
    auto fourth = make();
    fourth->answers.push_back (answer.replace ("<error>Oops</error>", "<message>done</message>"));
    ASSERT_TRUE (fourth->start ("app", "1"));
    ASSERT_TRUE (waitForShown (1));
    EXPECT_EQ (shown, juce::StringArray ("Information: done")) << "the forgotten version is not offered";
}

TEST_F (UpdateFixture, TheServiceNamedInTheSettingsIsAskedOverHttpsAndItsOfferShown)
{
    using Servers = marlowfen_program::StoreSettingsProvider;
    // A local provider, while the settings manager belongs to the fixture and lives longer; hence
    // the removal at the end of the test.
    Servers servers;
    settingsManager.addProvider (servers);
    EXPECT_TRUE (Servers::readUpdateEndpoint (settingsManager).isEmpty()) << "no check unless a server is named";

    // What a hand-edited file may hold: only an https server with a host name is asked.
    for (const auto* stored : { "http://127.0.0.1:4443", "https://", "https://two words.example", "https://host.example:99999",
                                "https://user@host.example", "ftp://host.example" })
    {
        settingsManager.setValue (Servers::updateServer, settings::PropertyValue (juce::String (stored)));
        EXPECT_TRUE (Servers::readUpdateEndpoint (settingsManager).isEmpty()) << stored;
    }

    remote_media_test::LocalSiteServer server;
    ASSERT_TRUE (server.isRunning());
    server.control ("answer /request.php", "<answer><update><version>2.0.1</version><description>Faster+pads</description>"
                                           "<link>https%3A%2F%2F127.0.0.1%2Fget</link></update></answer>");
    settingsManager.setValue (Servers::updateServer, settings::PropertyValue (server.address ("/")));
    const auto endpoint = Servers::readUpdateEndpoint (settingsManager);
    // The setting names only the server; the path of the request is added when the endpoint is
    // read.
    EXPECT_EQ (endpoint.toString (false), server.address ("/request.php"));

    auto notifier = makeForNetwork (endpoint);
    ASSERT_TRUE (notifier->start ("com.zentrova.calderwave", "1.4.7.3 (64bits)"));
    ASSERT_TRUE (waitForShown (1));
    EXPECT_EQ (shown[0], "offer 2.0.1");

    const auto requests = server.requestsTo ("/request.php");
    ASSERT_EQ (requests.size(), 1);
    EXPECT_EQ (requests[0]["method"].toString(), "POST");
    const auto body = remote_media_test::bodyOf (requests[0]).toString();
    // The space in the version is sent as %20 while its brackets go unescaped.
    EXPECT_EQ (body, "action=version&applicationId=com.zentrova.calderwave&version=1.4.7.3%20(64bits)") << body;
    // Stopped first, so that no request is under way when the provider leaves the settings.
    notifier->stop();
    settingsManager.removeProvider (servers);
}

TEST_F (UpdateFixture, AnAnswerWithAFailureStatusCountsAsNone)
{
    remote_media_test::LocalSiteServer server;
    ASSERT_TRUE (server.isRunning());
    // The body is a well-formed message that would be shown with a success status, so only the
    // status can make the request fail.
    server.control ("code /request.php", "503");
    server.control ("answer /request.php", "<answer><message>Down+for+maintenance</message></answer>");
    auto notifier = makeForNetwork (server.url ("/request.php"));
    ASSERT_TRUE (notifier->start ("com.zentrova.calderwave", "1.4.7.3 (64bits)"));
    // Three requests in all, as for no answer, and nothing shown.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return server.requestsTo ("/request.php").size() == 3 && ! notifier->isRequesting(); },
                                                    60000));
    // Anything the notifier's thread posted just before it finished may still be queued; running
    // it now lets a wrongly shown message appear before the check.
    test_support::runPostedMessages();
    EXPECT_TRUE (shown.isEmpty()) << shown.joinIntoString ("; ");
}
