#!/usr/bin/env python3
"""A loopback HTTPS server for the updater's Windows tests.

    tls_server.py CERT KEY UNTRUSTED_CERT UNTRUSTED_KEY PORTS_FILE DOCS_DIR

Listens on 127.0.0.1 only: one port with the trusted certificate, one with
a certificate nobody trusts, and one plain HTTP port (a redirect target that
must never be followed). Writes "trusted untrusted plain" to PORTS_FILE once
listening. Paths:
  /text            200, 1,000 bytes of "t"
  /missing         404 with a body
  /redirect        302 to /text
  /to-http         302 to the plain port's /text
  /truncated       Content-Length 100,000, then 50,000 bytes and the end
  /silent          accepts and never answers
  /docs/NAME       the file NAME of DOCS_DIR (written by the test program)
"""

import http.server
import os
import socketserver
import ssl
import sys
import threading
import time

cert, key, bad_cert, bad_key, ports_file, docs = sys.argv[1:7]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, headers=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        host = "localhost:%d" % self.server.server_address[1]
        if self.path == "/text":
            self.send(200, b"t" * 1000)
        elif self.path == "/missing":
            self.send(404, b"no such thing")
        elif self.path == "/redirect":
            self.send(302, b"", [("Location", "https://%s/text" % host)])
        elif self.path == "/to-http":
            self.send(302, b"", [("Location", "http://localhost:%d/text" % plain_port)])
        elif self.path == "/truncated":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"x" * 50000)
            self.wfile.flush()
            self.close_connection = True
        elif self.path == "/silent":
            time.sleep(60)
        elif self.path == "/headers":
            seen = "".join("%s: %s\n" % (k, v) for k, v in self.headers.items())
            self.send(200, seen.encode())
        elif self.path.startswith("/docs/"):
            name = os.path.basename(self.path[len("/docs/"):])
            try:
                with open(os.path.join(docs, name), "rb") as f:
                    body = f.read()
            except OSError:
                self.send(404, b"not found")
                return
            self.send(200, body)
        else:
            self.send(404, b"unknown")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def tls_server(cert_file, key_file):
    s = Server(("127.0.0.1", 0), Handler)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(cert_file, key_file)
    s.socket = ctx.wrap_socket(s.socket, server_side=True)
    return s


trusted = tls_server(cert, key)
untrusted = tls_server(bad_cert, bad_key)
plain = Server(("127.0.0.1", 0), Handler)
plain_port = plain.server_address[1]
for s in (trusted, untrusted, plain):
    threading.Thread(target=s.serve_forever, daemon=True).start()
with open(ports_file + ".tmp", "w") as f:
    f.write("%d %d %d\n" % (trusted.server_address[1], untrusted.server_address[1], plain_port))
os.replace(ports_file + ".tmp", ports_file)
while True:
    time.sleep(3600)
