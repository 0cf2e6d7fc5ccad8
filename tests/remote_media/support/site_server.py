# A stand-in for the upload sites in the tests: HTTPS on 127.0.0.1 at a free port, answering by the
# first path segment. Prints its port on the first line. Every request is logged as one JSON line.
import base64, http.server, json, os, socketserver, ssl, sys, time, urllib.parse

certificate, key, root, log = sys.argv[1:5]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def body(self):
        length = int(self.headers.get('Content-Length', '0') or '0')
        return self.rfile.read(length) if length > 0 else b''

    def answer(self, code, data, kind='application/json', extra=()):
        self.send_response(code)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Length', str(len(data)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def record(self, body):
        entry = {'method': self.command, 'path': self.path,
                 'headers': {k.lower(): v for k, v in self.headers.items()},
                 'body': base64.b64encode(body).decode()}
        with open(log, 'a') as f:
            f.write(json.dumps(entry) + '\n')
        return entry

    def handle_any(self):
        body = self.body()
        entry = self.record(body)
        split = urllib.parse.urlsplit(self.path)
        mode, _, rest = split.path[1:].partition('/')
        query = urllib.parse.parse_qs(split.query)

        if mode == 'echo':
            return self.answer(200, json.dumps(entry).encode())
        if mode == 'multipart':
            import multipart
            fields, files = {}, {}
            def on_field(field):
                fields[field.field_name.decode()] = field.value.decode()
            def on_file(f):
                f.file_object.seek(0)
                files[f.field_name.decode()] = {'filename': f.file_name.decode(),
                                                'data': base64.b64encode(f.file_object.read()).decode()}
            headers = {'Content-Type': self.headers['Content-Type'].encode(),
                       'Content-Length': str(len(body)).encode()}
            import io
            multipart.parse_form(headers, io.BytesIO(body), on_field, on_file)
            return self.answer(200, json.dumps({'fields': fields, 'files': files}).encode())
        if mode == 'status':
            return self.answer(int(rest), b'{"error":{"message":"refused"}}')
        if mode == 'redirect':
            self.send_response(302)
            self.send_header('Location', query['to'][0])
            self.send_header('Content-Length', '0')
            return self.end_headers()
        if mode == 'slow':
            time.sleep(float(rest))
            return self.answer(200, b'{"late":true}')
        if mode == 'stall':
            self.send_response(200)
            self.send_header('Content-Length', '100')
            self.end_headers()
            self.wfile.write(b'x')
            self.wfile.flush()
            time.sleep(float(rest))
            return
        if mode == 'size':
            return self.answer(200, b'a' * int(rest), 'text/plain')
        if mode == 'truncated':
            data = open(os.path.join(root, rest), 'rb').read()
            self.send_response(200)
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        if mode == 'file':
            path = os.path.join(root, rest)
            if '/' in rest or not os.path.isfile(path):
                return self.answer(404, b'missing', 'text/plain')
            return self.answer(200, open(path, 'rb').read(), 'application/octet-stream')
        return self.answer(404, b'{}')

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
