# The tests' stand-in for the desktop's browser, started as "xdg-open <address>": follows the
# address and its redirects as a browser would and logs every address it visits, one a line.
import os, ssl, sys, urllib.error, urllib.request

log = os.environ['REMOTE_MEDIA_BROWSER_LOG']
context = ssl.create_default_context(cafile=os.environ['REMOTE_MEDIA_TEST_CA'])


def visit(address):
    with open(log, 'a') as f:
        f.write(address + '\n')


class Logging(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, req, fp, code, msg, headers, newurl):
        visit(newurl)
        return super().redirect_request(req, fp, code, msg, headers, newurl)


visit(sys.argv[1])
opener = urllib.request.build_opener(Logging, urllib.request.HTTPSHandler(context=context))
try:
    opener.open(sys.argv[1], timeout=10).read()
except (urllib.error.URLError, OSError, ValueError):
    pass
with open(log, 'a') as f:
    f.write('done\n')
