# A stand-in for the upload sites in the tests: HTTPS on 127.0.0.1 at a free port, answering by the
# first path segment. Prints its port on the first line. Every request is logged as one JSON line.
import base64, hashlib, http.server, json, os, secrets, socketserver, ssl, sys, threading, time, urllib.parse

certificate, key, root, log = sys.argv[1:5]


# The OAuth stand-in: codes bound to their PKCE challenge and redirect, single use; tokens it gave.
oauth = {'codes': {}, 'access': set(), 'refresh': set(), 'control': {}}
lock = threading.Lock()
AUTHORIZE = {'/o/oauth2/auth', '/connect', '/oauth/authorize', '/dialog/oauth'}
TOKEN = {'/o/oauth2/token', '/oauth2/token', '/oauth/access_token', '/oauth/token'}
REVOKE = {'/o/oauth2/revoke', '/logout'}
PROFILES = {'/me.json': {'id': 7, 'username': 'dj', 'avatar_url': 'https://pic', 'track_count': 12},
            '/youtube/v3/channels': {'items': [{'snippet': {'title': 'Chan', 'thumbnails': {'default': {'url': 'https://t'}}}}]},
            '/me/': {'username': 'mixer', 'pictures': {'medium': 'https://m'}},
            '/user/me': {'id': 'x1', 'fullname': 'Daily Person'},
            '/me': {'id': '99', 'name': 'Face Book', 'email': 'f@b', 'picture': {'data': {'url': 'https://f'}}}}


def form(body):
    return {k: v[0] for k, v in urllib.parse.parse_qs(body.decode(), keep_blank_values=True).items()}


def parse_multipart(content_type, body):
    """The fields and files of a multipart/form-data body, parsed by python-multipart; the fields
    also as a list, in the order they came."""
    import io, multipart
    fields, files, order = {}, {}, []
    def on_field(field):
        fields[field.field_name.decode()] = field.value.decode()
        order.append(field.field_name.decode())
    def on_file(f):
        f.file_object.seek(0)
        files[f.field_name.decode()] = {'filename': f.file_name.decode(),
                                        'data': base64.b64encode(f.file_object.read()).decode()}
        order.append(f.field_name.decode())
    headers = {'Content-Type': content_type.encode(), 'Content-Length': str(len(body)).encode()}
    multipart.parse_form(headers, io.BytesIO(body), on_field, on_file)
    return {'fields': fields, 'files': files, 'order': order}


# The resumable upload sessions: the bytes each holds so far.
sessions = {}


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
        if self.headers.get('Content-Type', '').startswith('multipart/form-data'):
            entry['form'] = parse_multipart(self.headers['Content-Type'], body)
        self.log_entry(entry)
        return entry

    def handle_any(self):
        split = urllib.parse.urlsplit(self.path)
        mode, _, rest = split.path[1:].partition('/')
        query = urllib.parse.parse_qs(split.query, keep_blank_values=True)
        control = oauth['control']
        if mode == 'session':
            return self.resumable(rest, control)
        body = self.body()
        entry = self.record(body)

        if 'answer ' + split.path in control:
            extra = [('Location', control['location ' + split.path])] if 'location ' + split.path in control else []
            return self.answer(int(control.get('code ' + split.path, '200')), control['answer ' + split.path].encode(), extra=extra)
        if split.path == '/control':
            with lock:
                for name, value in form(body).items():
                    if value or name.startswith('answer '):
                        control[name] = value
                    else:
                        control.pop(name, None)
            return self.answer(200, b'{}')
        if split.path in AUTHORIZE:
            return self.authorize({k: v[0] for k, v in query.items()}, control)
        if split.path in TOKEN:
            return self.token(form(body), control)
        if split.path in REVOKE:
            return self.answer(200, b'{}')
        if split.path in PROFILES:
            given = self.headers.get('Authorization', '').partition(' ')[2]
            if given not in oauth['access'] and given != control.get('any_token'):
                return self.answer(401, b'{"error":{"message":"no token"}}')
            return self.answer(200, control.get('profile_body', json.dumps(PROFILES[split.path])).encode())
        if mode == 'echo':
            return self.answer(200, json.dumps(entry).encode())
        if mode == 'multipart':
            return self.answer(200, json.dumps(parse_multipart(self.headers['Content-Type'], body)).encode())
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
        fixture = os.path.join(root, split.path.replace('/', '_'))
        if os.path.isfile(fixture):
            return self.answer(200, open(fixture, 'rb').read())
        return self.answer(404, b'{}')

    def resumable(self, name, control):
        """A resumable upload session: a PUT with "Content-Range: bytes */<size>" asks how much
        arrived (308 and a Range header while incomplete); any other PUT appends its body. With
        the control value "drop_after", the first PUT's connection is cut after that many bytes."""
        length = int(self.headers.get('Content-Length', '0') or '0')
        held = sessions.setdefault(name, bytearray())
        entry = {'method': self.command, 'path': self.path,
                 'headers': {k.lower(): v for k, v in self.headers.items()}, 'body': ''}
        asked = self.headers.get('Content-Range', '')
        total = int(asked.rpartition('/')[2]) if '/' in asked else length
        if asked.startswith('bytes */'):
            self.body()
            entry['held'] = len(held)
            self.log_entry(entry)
            if len(held) >= total:
                return self.finished(name)
            extra = [('Range', 'bytes=0-%d' % (len(held) - 1))] if held else []
            return self.answer(308, b'', 'text/plain', extra)
        drop = int(control.get('drop_after', '-1'))
        if drop >= 0 and not control.get('dropped'):
            control['dropped'] = '1'
            held += self.rfile.read(min(drop, length))
            entry['dropped_after'] = len(held)
            self.log_entry(entry)
            self.close_connection = True
            import socket
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        held += self.rfile.read(length)
        entry['held'] = len(held)
        self.log_entry(entry)
        if len(held) < total:
            return self.answer(308, b'', 'text/plain', [('Range', 'bytes=0-%d' % (len(held) - 1))])
        return self.finished(name)

    def finished(self, name):
        data = bytes(sessions[name])
        with open(os.path.join(root, 'session_' + name), 'wb') as f:
            f.write(data)
        # The picture of the new video is named where nothing serves it; the control value
        # "thumbnail_base" names another such place where this machine's port 443 may be taken.
        base = oauth['control'].get('thumbnail_base', 'https://127.0.0.1')
        return self.answer(200, json.dumps({'id': 'vid-' + name, 'snippet': {'thumbnails': {'default': {
            'url': base + '/thumb/' + name}}}}).encode())

    def log_entry(self, entry):
        with open(log, 'a') as f:
            f.write(json.dumps(entry) + '\n')

    def authorize(self, q, control):
        code = secrets.token_urlsafe(16)
        with lock:
            oauth['codes'][code] = (q.get('code_challenge'), q.get('redirect_uri'), q.get('client_id'))
        state = control.get('state', q.get('state', ''))
        target = q.get('redirect_uri', '') + '?' + urllib.parse.urlencode({'code': code, 'state': state})
        if control.get('authorize_error'):
            target = q.get('redirect_uri', '') + '?' + urllib.parse.urlencode(
                {'error': 'access_denied', 'error_description': control['authorize_error'], 'state': state})
        if control.get('token_in_url'):
            target = q.get('redirect_uri', '') + '#' + urllib.parse.urlencode({'access_token': 'stolen', 'state': state})
        if control.get('authorize_json'):
            return self.answer(200, json.dumps({'redirect': target}).encode())
        self.send_response(302)
        self.send_header('Location', target)
        self.send_header('Content-Length', '0')
        self.end_headers()

    def token(self, f, control):
        if control.get('token_delay'):
            time.sleep(float(control['token_delay']))
        if control.get('token_status'):
            return self.answer(int(control['token_status']), control.get('token_body', '{}').encode())
        grant = f.get('grant_type')
        with lock:
            if grant == 'authorization_code':
                bound = oauth['codes'].pop(f.get('code', ''), None)
                verifier = f.get('code_verifier', '')
                challenge = base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).decode().rstrip('=')
                if bound is None or bound[0] != challenge or bound[1] != f.get('redirect_uri') or bound[2] != f.get('client_id'):
                    return self.answer(400, b'{"error":"invalid_grant"}')
            elif grant == 'refresh_token':
                if f.get('refresh_token') not in oauth['refresh']:
                    return self.answer(400, b'{"error":"invalid_grant"}')
            else:
                return self.answer(400, b'{"error":"unsupported_grant_type"}')
            access, refresh = 'at-' + secrets.token_hex(4), 'rt-' + secrets.token_hex(4)
            oauth['access'].add(access)
            oauth['refresh'].add(refresh)
        reply = {'access_token': access, 'token_type': 'Bearer', 'expires_in': int(control.get('expires_in', 3600))}
        if grant == 'authorization_code' or control.get('new_refresh'):
            reply['refresh_token'] = refresh
        return self.answer(200, json.dumps(reply).encode())

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
