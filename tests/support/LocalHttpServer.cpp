/*
 * Runs a small Python web server as a child process and shares state with it through a temporary
 * folder. The constructor creates the folder and the log and passes both paths to the script;
 * serve() then puts files where the script looks them up, and requests() reads back what the
 * script appended to the log. Only the port number comes over the child's output pipe. Files and
 * log can change between requests without restarting the server, because the script opens them
 * anew each time.
 */
#include "tests/support/LocalHttpServer.h"

namespace local_http_server
{

namespace server_script
{

// Binding port 0 lets the system choose a free one, and the script prints it with a flush because
// ServerProcess::start() blocks until that line arrives. Each request gets its own thread, so an
// endless or slow answer does not hold up the others. Only the start of a range counts: for a file
// of 250 bytes, "bytes=100-" gives "bytes 100-249/250" with length 150, and a start of 250 gives
// 416. HTTP/1.0 closes the connection after an answer, which is what ends a /stream/ body.
const char* const text = R"PY(
import http.server, os, socketserver, sys, time, urllib.parse

root, log = sys.argv[1], sys.argv[2]

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.0'

    def log_message(self, *args):
        pass

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def whole(self, data):
        self.send_response(200)
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        requested = self.headers.get('Range', '')
        with open(log, 'a') as f:
            f.write(self.path + ' ' + requested + '\n')
        mode, _, rest = self.path[1:].partition('/')
        name = urllib.parse.unquote(urllib.parse.urlsplit(rest).path)
        path = os.path.join(root, name)
        if '/' in name or not os.path.isfile(path):
            return self.send_error(404)
        data = open(path, 'rb').read()
        if mode == 'full':
            return self.whole(data)
        if mode == 'trickle':
            self.send_response(200)
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            try:
                for i in range(0, len(data), 2048):
                    self.wfile.write(data[i:i + 2048])
                    self.wfile.flush()
                    time.sleep(0.1)
            except OSError:
                with open(log, 'a') as f:
                    f.write('hung up ' + self.path + '\n')
            return
        if mode in ('endless', 'lying', 'crawl'):
            # endless: no length, the file over and over; lying: declares 20 GiB and sends the
            # same; crawl: the file at 200 bytes a second.
            self.send_response(200)
            if mode == 'lying':
                self.send_header('Content-Length', str(20 << 30))
            if mode == 'crawl':
                self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            step, pause = (20, 0.1) if mode == 'crawl' else (len(data), 0)
            try:
                while True:
                    for i in range(0, len(data), step):
                        self.wfile.write(data[i:i + step])
                        self.wfile.flush()
                        time.sleep(pause)
                    if mode == 'crawl':
                        return
            except OSError:
                with open(log, 'a') as f:
                    f.write('hung up ' + self.path + '\n')
            return
        if mode == 'slow':
            time.sleep(1.5)
            return self.whole(data)
        if mode == 'stream':
            self.send_response(200)
            self.end_headers()
            return self.wfile.write(data)
        if mode == 'truncated':
            self.send_response(200)
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            return self.wfile.write(data[:len(data) // 2])
        if mode == 'huge':
            self.send_response(200)
            self.send_header('Content-Length', str(1 << 60))
            return self.end_headers()
        if mode not in ('range', 'wrongrange'):
            return self.send_error(404)
        if not requested.startswith('bytes='):
            return self.whole(data)
        start = int(requested[6:].split('-')[0])
        if start >= len(data):
            self.send_response(416)
            self.send_header('Content-Range', 'bytes */%d' % len(data))
            return self.end_headers()
        if mode == 'wrongrange':
            start = 0
        self.send_response(206)
        self.send_header('Content-Range', 'bytes %d-%d/%d' % (start, len(data) - 1, len(data)))
        self.send_header('Content-Length', str(len(data) - start))
        self.end_headers()
        self.wfile.write(data[start:])

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

server = Server(('127.0.0.1', 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

} // namespace server_script

LocalHttpServer::LocalHttpServer()
{
    // This also creates the parent folder, root, in which the log is made next.
    files.createDirectory();
    log.create();

    // After "-c" the script sees the two paths as sys.argv[1] and sys.argv[2]. The result is not
    // kept: a failed start leaves the port at 0, which isRunning() reports.
    server.start ({ "python3", "-c", server_script::text, files.getFullPathName(), log.getFullPathName() });
}

LocalHttpServer::~LocalHttpServer()
{
    // The script's threads append to the log, so the process has to be gone before its folder is
    // deleted.
    server.stop();
    root.deleteRecursively();
}

juce::URL LocalHttpServer::url (const juce::String& pathAndQuery) const
{
    // The path must begin with "/", as it is joined directly to the port's digits.
    return juce::URL ("http://127.0.0.1:" + juce::String (server.getPort()) + pathAndQuery);
}

void LocalHttpServer::serve (const juce::String& name, const juce::MemoryBlock& content) const
{
    // The script undoes percent-escapes and drops the query before its look-up, so "a b.bin" is
    // requested as "a%20b.bin". A name containing "/" would get 404.
    files.getChildFile (name).replaceWithData (content.getData(), content.getSize());
}

void LocalHttpServer::clearRequests() const
{
    log.replaceWithText ({});
}

std::string LocalHttpServer::requests() const
{
    juce::StringArray lines;
    lines.addLines (log.loadFileAsString());
    // A request without a Range header is logged with a trailing space, which goes here:
    // "/full/a.bin " and "/range/a.bin bytes=100-" become "/full/a.bin|/range/a.bin bytes=100-".
    // Any "hung up" lines stay in the result, in log order.
    lines.trim();
    lines.removeEmptyStrings();
    return lines.joinIntoString ("|").toStdString();
}

} // namespace local_http_server
