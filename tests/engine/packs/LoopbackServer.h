#pragma once

#include <juce_core/juce_core.h>

namespace pack_tests
{

/** An HTTP server on 127.0.0.1 (a free port), run by python3 for one test. GET /files/<name> answers
    the file of its folder, from the start of a "Range: bytes=<n>-" when asked; GET /slow/<name> the
    same in 4 KB pieces 20 ms apart; GET /to?<url> redirects there; anything else is 404. Every
    request's path and range go to requests(). */
class LoopbackServer
{
public:
    LoopbackServer()
    {
        files.createDirectory();
        script.replaceWithText (R"(
import http.server, os, sys, time, urllib.parse
root, portFile = sys.argv[1], sys.argv[2]
log = os.path.join (os.path.dirname (root), 'requests.log')
class Handler (http.server.BaseHTTPRequestHandler):
    def log_message (self, *args): pass
    def do_GET (self):
        with open (log, 'a') as f:
            f.write (self.path + ' ' + (self.headers.get ('Range') or '-') + '\n')
        if self.path.startswith ('/to?'):
            self.send_response (302)
            self.send_header ('Location', urllib.parse.unquote (self.path[4:]))
            self.send_header ('Content-Length', '0')
            self.end_headers()
            return
        slow = self.path.startswith ('/slow/')
        name = os.path.basename (urllib.parse.unquote (self.path))
        target = os.path.join (root, name)
        if not (self.path.startswith ('/files/') or slow) or not os.path.isfile (target):
            self.send_error (404)
            return
        data = open (target, 'rb').read()
        start = 0
        wanted = self.headers.get ('Range') or ''
        if wanted.startswith ('bytes=') and wanted.endswith ('-') and wanted[6:-1].isdigit():
            start = int (wanted[6:-1])
            if start >= len (data):
                self.send_response (416)
                self.send_header ('Content-Range', 'bytes */' + str (len (data)))
                self.send_header ('Content-Length', '0')
                self.end_headers()
                return
            self.send_response (206)
            self.send_header ('Content-Range', 'bytes %d-%d/%d' % (start, len (data) - 1, len (data)))
        else:
            self.send_response (200)
        self.send_header ('Content-Length', str (len (data) - start))
        self.end_headers()
        try:
            for offset in range (start, len (data), 4096 if slow else len (data) or 1):
                self.wfile.write (data[offset:offset + (4096 if slow else len (data))])
                if slow:
                    time.sleep (0.02)
        except (BrokenPipeError, ConnectionResetError):
            pass
server = http.server.ThreadingHTTPServer (('127.0.0.1', 0), Handler)
open (portFile + '.tmp', 'w').write (str (server.server_address[1]))
os.rename (portFile + '.tmp', portFile)
server.serve_forever()
)");
        process.start (juce::StringArray { "python3", script.getFullPathName(), files.getFullPathName(), portFile.getFullPathName() }, 0);

        // A loaded machine may take long to start python: wait for the port or the server's end.
        for (const auto end = juce::Time::getMillisecondCounter() + 120000;
             ! portFile.existsAsFile() && process.isRunning() && juce::Time::getMillisecondCounter() < end;)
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
    juce::String slowUrl (const juce::String& name) const { return base() + "/slow/" + name; }
    /** "<path> <range or ->" of each request so far. */
    juce::StringArray requests() const { return juce::StringArray::fromLines (root.getChildFile ("requests.log").loadFileAsString().trim()); }
    void serve (const juce::File& file, const juce::String& name) const { file.copyFileTo (files.getChildFile (name)); }

    juce::File root { juce::File::createTempFile ("loopback") };
    juce::File files { root.getChildFile ("files") };
    juce::File script { root.getChildFile ("server.py") };
    juce::File portFile { root.getChildFile ("port") };
    juce::ChildProcess process;
    int port = 0;
};

} // namespace pack_tests
