#pragma once

#include <juce_core/juce_core.h>

namespace pack_tests
{

/** An HTTP server on 127.0.0.1 (a free port), run by python3 for one test. GET /files/<name> answers
    the file of its folder; GET /to?<url> redirects there; anything else is 404. */
class LoopbackServer
{
public:
    LoopbackServer()
    {
        files.createDirectory();
        script.replaceWithText (R"(
import http.server, os, sys, urllib.parse
root, portFile = sys.argv[1], sys.argv[2]
class Handler (http.server.BaseHTTPRequestHandler):
    def log_message (self, *args): pass
    def do_GET (self):
        if self.path.startswith ('/to?'):
            self.send_response (302)
            self.send_header ('Location', urllib.parse.unquote (self.path[4:]))
            self.send_header ('Content-Length', '0')
            self.end_headers()
            return
        name = os.path.basename (urllib.parse.unquote (self.path))
        target = os.path.join (root, name)
        if not self.path.startswith ('/files/') or not os.path.isfile (target):
            self.send_error (404)
            return
        data = open (target, 'rb').read()
        self.send_response (200)
        self.send_header ('Content-Length', str (len (data)))
        self.end_headers()
        self.wfile.write (data)
server = http.server.ThreadingHTTPServer (('127.0.0.1', 0), Handler)
open (portFile + '.tmp', 'w').write (str (server.server_address[1]))
os.rename (portFile + '.tmp', portFile)
server.serve_forever()
)");
        process.start (juce::StringArray { "python3", script.getFullPathName(), files.getFullPathName(), portFile.getFullPathName() }, 0);

        for (int i = 0; i < 400 && ! portFile.existsAsFile(); ++i)
            juce::Thread::sleep (10);

        port = portFile.loadFileAsString().getIntValue();
    }

    ~LoopbackServer()
    {
        process.kill();
        root.deleteRecursively();
    }

    bool isRunning() const { return port > 0; }
    juce::String base() const { return "http://127.0.0.1:" + juce::String (port); }
    juce::String fileUrl (const juce::String& name) const { return base() + "/files/" + name; }
    void serve (const juce::File& file, const juce::String& name) const { file.copyFileTo (files.getChildFile (name)); }

    juce::File root { juce::File::createTempFile ("loopback") };
    juce::File files { root.getChildFile ("files") };
    juce::File script { root.getChildFile ("server.py") };
    juce::File portFile { root.getChildFile ("port") };
    juce::ChildProcess process;
    int port = 0;
};

} // namespace pack_tests
