#pragma once

#include <juce_core/juce_core.h>

#include <fstream>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

namespace pack_tests
{

/** An HTTP or HTTPS server on 127.0.0.1 (a free port), run by python3 for one test. GET /files/<name>
    answers the file of its folder, from the start of a "Range: bytes=<n>-" when asked, and so does
    /vantrel/inapp/<name>, where a program whose store names this server asks; GET /slow/<name>
    the same in 4 KB pieces 20 ms apart; GET /to?<url> redirects there; GET /once/<name>?<url> answers
    the file the first time and redirects to the URL after that; /endless/<name>, /crawl/<name>,
    /stalled/<name> and /silent/<name> (see their URLs below); anything else is 404. Two more ports
    never answer (hushedUrl, unacceptedUrl). Every
    request's path and range go to requests().

    An HTTPS server's certificate is signed by a certificate authority made for it alone, which this
    process trusts while the server lives (isTrusted()): the authority is mounted over the system's
    bundle of authorities that libcurl reads. That takes root and the private mount namespace the
    test main makes; elsewhere the server is not trusted. One HTTPS server at a time. */
class LoopbackServer
{
public:
    enum class Scheme { http, https };

    explicit LoopbackServer (Scheme s = Scheme::http) : scheme (s)
    {
        files.createDirectory();

        if (scheme == Scheme::https && ! makeCertificates())
            return;

        script.replaceWithText (R"(
import http.server, os, sys, time, urllib.parse
root, portFile, certificates = sys.argv[1], sys.argv[2], sys.argv[3]
log = os.path.join (os.path.dirname (root), 'requests.log')
served = set()
class Handler (http.server.BaseHTTPRequestHandler):
    def log_message (self, *args): pass
    def do_GET (self):
        with open (log, 'a') as f:
            f.write (self.path + ' ' + (self.headers.get ('Range') or '-') + '\n')
        path, _, query = self.path.partition ('?')
        if path == '/to' or (path.startswith ('/once/') and path in served):
            self.send_response (302)
            self.send_header ('Location', urllib.parse.unquote (query))
            self.send_header ('Content-Length', '0')
            self.end_headers()
            return
        served.add (path)
        if path.startswith ('/silent/'):
            # Takes the request and never answers.
            time.sleep (3600)
            return
        if path.startswith ('/stalled/'):
            # Half of the file, then nothing more.
            data = open (os.path.join (root, os.path.basename (urllib.parse.unquote (path))), 'rb').read()
            self.send_response (200)
            self.send_header ('Content-Length', str (len (data)))
            self.end_headers()
            self.wfile.write (data[:len (data) // 2])
            self.wfile.flush()
            time.sleep (3600)
            return
        if path.startswith (('/endless/', '/crawl/')):
            # endless: the file over and over without a length; crawl: 200 bytes a second.
            crawl = path.startswith ('/crawl/')
            data = open (os.path.join (root, os.path.basename (urllib.parse.unquote (path))), 'rb').read()
            self.send_response (200)
            if crawl:
                self.send_header ('Content-Length', str (len (data)))
            self.end_headers()
            try:
                while True:
                    for offset in range (0, len (data), 20 if crawl else len (data)):
                        self.wfile.write (data[offset:offset + (20 if crawl else len (data))])
                        if crawl:
                            self.wfile.flush()
                            time.sleep (0.1)
            except (BrokenPipeError, ConnectionResetError, OSError):
                pass
            return
        slow = path.startswith ('/slow/')
        name = os.path.basename (urllib.parse.unquote (path))
        target = os.path.join (root, name)
        if not (path.startswith (('/files/', '/once/', '/vantrel/inapp/')) or slow) or not os.path.isfile (target):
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
# Two ports that never answer. At the first, connections are taken and never spoken to: a TLS
# handshake there never ends. At the second none is taken: its queue of one is filled at once by a
# connection of its own, so the kernel drops every later connect's SYN and the connect never completes.
import socket, threading
hushed = socket.socket()
hushed.bind (('127.0.0.1', 0))
hushed.listen (16)
held = []
def hold():
    while True:
        connection = hushed.accept()[0]
        held.append (connection)
        with open (log, 'a') as f:
            f.write ('hushed -\n')
threading.Thread (target=hold, daemon=True).start()
unaccepted = socket.socket()
unaccepted.bind (('127.0.0.1', 0))
unaccepted.listen (0)
filler = socket.create_connection (unaccepted.getsockname())
open (portFile + '.stalled', 'w').write ('%d %d' % (hushed.getsockname()[1], unaccepted.getsockname()[1]))
server = http.server.ThreadingHTTPServer (('127.0.0.1', 0), Handler)
if certificates != '-':
    import ssl
    context = ssl.SSLContext (ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain (os.path.join (certificates, 'server.pem'), os.path.join (certificates, 'server.key'))
    # The handshake runs on the request's thread, so a stalled client never holds up the others.
    server.socket = context.wrap_socket (server.socket, server_side=True, do_handshake_on_connect=False)
open (portFile + '.tmp', 'w').write (str (server.server_address[1]))
os.rename (portFile + '.tmp', portFile)
server.serve_forever()
)");
        process.start (juce::StringArray { "python3", script.getFullPathName(), files.getFullPathName(), portFile.getFullPathName(),
                                            scheme == Scheme::https ? root.getFullPathName() : juce::String ("-") }, 0);

        // A loaded machine may take long to start python: wait for the port or the server's end.
        for (const auto end = juce::Time::getMillisecondCounter() + 120000;
             ! portFile.existsAsFile() && process.isRunning() && juce::Time::getMillisecondCounter() < end;)
            juce::Thread::sleep (10);

        port = portFile.loadFileAsString().getIntValue();
        const auto stalled = juce::StringArray::fromTokens (portFile.getSiblingFile ("port.stalled").loadFileAsString(), false);
        hushedPort = stalled[0].getIntValue();
        unacceptedPort = stalled[1].getIntValue();

        if (scheme == Scheme::https && port > 0)
            trusted = trustAuthority();
    }

    ~LoopbackServer()
    {
        if (trusted)
            ::umount2 (systemAuthorities, MNT_DETACH);
        process.kill();
        root.deleteRecursively();
    }

    bool isRunning() const { return port > 0; }
    /** HTTPS only: whether this process trusts the server's certificate; whyNotTrusted() says why not. */
    bool isTrusted() const { return trusted; }
    juce::String whyNotTrusted() const { return trusted ? juce::String() : refusal; }
    juce::String base() const { return (scheme == Scheme::https ? "https" : "http") + juce::String ("://127.0.0.1:") + juce::String (port); }
    juce::String fileUrl (const juce::String& name) const { return base() + "/files/" + name; }
    juce::String slowUrl (const juce::String& name) const { return base() + "/slow/" + name; }
    /** The file over and over without a length, for ever. */
    juce::String endlessUrl (const juce::String& name) const { return base() + "/endless/" + name; }
    /** The file at 200 bytes a second. */
    juce::String crawlUrl (const juce::String& name) const { return base() + "/crawl/" + name; }
    /** The file's half, then nothing more for an hour. */
    juce::String stalledUrl (const juce::String& name) const { return base() + "/stalled/" + name; }
    /** Takes the request and never answers. */
    juce::String silentUrl (const juce::String& name) const { return base() + "/silent/" + name; }
    /** A port that takes connections and never says a word: a TLS handshake there never ends. Each
        connection taken is logged as "hushed -". */
    juce::String hushedUrl (const juce::String& name) const { return "https://127.0.0.1:" + juce::String (hushedPort) + "/files/" + name; }
    /** A port where no connection is ever taken, nor completed: a connect there never ends. */
    juce::String unacceptedUrl (const juce::String& name) const { return "https://127.0.0.1:" + juce::String (unacceptedPort) + "/files/" + name; }
    /** Whether a connect to the unaccepted port waits for its answer: a socket of this machine in
        SYN_SENT towards it (/proc/net/tcp). */
    bool isConnectWaitingAtUnaccepted() const
    {
        const auto wanted = ":" + juce::String::toHexString (unacceptedPort).toUpperCase().paddedLeft ('0', 4);
        std::ifstream table ("/proc/net/tcp");
        std::string line;

        while (std::getline (table, line))
        {
            juce::StringArray fields;
            fields.addTokens (juce::String (line), " ", "");
            fields.removeEmptyStrings();

            if (fields.size() > 3 && fields[2].endsWith (wanted) && fields[3] == "02")
                return true;
        }

        return false;
    }
    /** "<path> <range or ->" of each request so far. */
    juce::StringArray requests() const { return juce::StringArray::fromLines (root.getChildFile ("requests.log").loadFileAsString().trim()); }
    void serve (const juce::File& file, const juce::String& name) const { file.copyFileTo (files.getChildFile (name)); }

    /** The bundle Debian's libcurl is built to read. */
    static constexpr const char* systemAuthorities = "/etc/ssl/certs/ca-certificates.crt";

    /** An authority and a certificate for 127.0.0.1 signed by it, in root; false when openssl fails. */
    bool makeCertificates()
    {
        root.getChildFile ("server.ext").replaceWithText ("basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1\n");
        juce::ChildProcess openssl;
        const auto made = openssl.start (juce::StringArray { "sh", "-c", "cd \"$0\" && "
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=Loopback test authority'"
            " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign -keyout ca.key -out ca.pem"
            " && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr"
            " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile server.ext -out server.pem",
            root.getFullPathName() }, juce::ChildProcess::wantStdErr);
        refusal = made ? openssl.readAllProcessOutput() : juce::String ("openssl did not start");
        return made && openssl.waitForProcessToFinish (120000) && openssl.getExitCode() == 0;
    }

    /** "mnt:[<inode>]" of the process; empty when it cannot be read. */
    static juce::String mountNamespaceOf (const juce::String& process)
    {
        char name[64] = {};
        const auto length = ::readlink (("/proc/" + process + "/ns/mnt").toRawUTF8(), name, sizeof (name) - 1);
        return length > 0 ? juce::String (name, (size_t) length) : juce::String();
    }

    /** Mounts the authority over the system bundle in this process's own mount namespace, never in
        the one it was started in (where every other program would see it). */
    bool trustAuthority()
    {
        const auto own = mountNamespaceOf ("self");

        if (::geteuid() != 0 || own.isEmpty() || own == mountNamespaceOf (juce::String ((int) ::getppid())))
        {
            refusal = "this test process has no mount namespace of its own (it needs root)";
            return false;
        }

        if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount (root.getChildFile ("ca.pem").getFullPathName().toRawUTF8(), systemAuthorities, nullptr, MS_BIND, nullptr) != 0)
        {
            refusal = juce::String ("the test authority could not be mounted over ") + systemAuthorities;
            return false;
        }

        return true;
    }

    const Scheme scheme;
    bool trusted = false;
    juce::String refusal { "not an HTTPS server" };
    juce::File root { juce::File::createTempFile ("loopback") };
    juce::File files { root.getChildFile ("files") };
    juce::File script { root.getChildFile ("server.py") };
    juce::File portFile { root.getChildFile ("port") };
    juce::ChildProcess process;
    int port = 0, hushedPort = 0, unacceptedPort = 0;
};

} // namespace pack_tests
