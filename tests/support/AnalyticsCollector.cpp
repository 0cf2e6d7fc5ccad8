/*
 * Runs a small Python HTTP server as a child process and talks to it only through files in one
 * temporary folder. The constructor writes the script, starts it and waits for the file `port`,
 * from which it builds the endpoint. After that each POST adds a line to `log`, which received()
 * reads, and is answered with the number in `status`, which setStatus() writes.
 */
#include "tests/support/AnalyticsCollector.h"

#include "tests/support/MessageLoop.h"

namespace test_support
{

namespace analytics_collector
{
// Port 0 lets the system pick a free port. The number is written under another name and then
// renamed, so a reader that sees `port` never finds it half written.
const char* const serverScript = R"(
import http.server, os, sys
folder = sys.argv[1]
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0))).decode('utf-8', 'replace')
        with open(os.path.join(folder, 'log'), 'a') as log:
            log.write(self.path + ' ' + self.headers.get('User-Agent', '') + ' ' + body + '\n')
        try:
            status = int(open(os.path.join(folder, 'status')).read())
        except Exception:
            status = 200
        self.send_response(status)
        self.send_header('Content-Length', '0')
        self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
open(os.path.join(folder, 'port.tmp'), 'w').write(str(server.server_port))
os.rename(os.path.join(folder, 'port.tmp'), os.path.join(folder, 'port'))
server.serve_forever()
)";
} // namespace analytics_collector

AnalyticsCollector::AnalyticsCollector() : folder (juce::File::createTempFile ("analytics"))
{
    folder.createDirectory();
    folder.getChildFile ("server.py").replaceWithText (analytics_collector::serverScript);

    if (! server.start (juce::StringArray { "python3", folder.getChildFile ("server.py").getFullPathName(), folder.getFullPathName() }, 0))
        return;

    // On a time-out (20 s) the endpoint stays empty, which is what isRunning() tests.
    if (runMessageLoopUntil ([this] { return folder.getChildFile ("port").exists(); }, 20000))
        endpoint = "http://127.0.0.1:" + folder.getChildFile ("port").loadFileAsString().trim() + "/collect";
}

AnalyticsCollector::~AnalyticsCollector()
{
    // The server goes first, since it could otherwise still write into the folder being deleted.
    server.kill();
    folder.deleteRecursively();
}

juce::StringArray AnalyticsCollector::received() const
{
    juce::StringArray lines;
    lines.addLines (folder.getChildFile ("log").loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

void AnalyticsCollector::setStatus (int status)
{
    folder.getChildFile ("status").replaceWithText (juce::String (status));
}

juce::StringPairArray AnalyticsCollector::parametersOf (const juce::String& line)
{
    juce::StringPairArray parameters (false);

    // The body follows the last space because a user agent may hold spaces itself. Pairs are split
    // before unescaping, so an escaped & stays within its value: "/collect A B v=1&t=x%26y" gives
    // v = "1" and t = "x&y".
    for (const auto& pair : juce::StringArray::fromTokens (line.fromLastOccurrenceOf (" ", false, false), "&", ""))
        parameters.set (juce::URL::removeEscapeChars (pair.upToFirstOccurrenceOf ("=", false, false)),
                        juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false)));

    return parameters;
}

} // namespace test_support
