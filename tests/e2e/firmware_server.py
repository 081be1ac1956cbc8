"""A firmware server on this machine for the end-to-end tests.

    with FirmwareServer(image=image_with_version(1, 0, 9)) as server:
        Program(display, env={"ZRV51_FIRMWARE_BASE_URL": server.base_url}) ...

It serves any GET with one of these behaviours: the image (status 200), another
status ("status=404"), a body cut short of its declared length ("truncate=N"), or no
answer at all ("hang": the request is read, the connection held open). A large body
need not be held in memory: "length=N" declares N bytes and sends the image followed by
filler up to N, "endless" sends the image and then filler in chunks (chunked transfer
encoding) for as long as the client reads (up to ENDLESS_CAP, so that a client
without a limit of its own cannot fill the disk). It records the paths asked for, the body
bytes it managed to send (`sent`) and whether a client dropped the connection before
the body's end (`client_gone`). `unused_base_url()` gives an address where nothing
listens.
Standard library only.
"""

import http.server
import socket
import threading

IMAGE_PATH = "/upgrade/RV51/%28RV51%29%20MCU%20V1.0.9_2024-07-01_Rev0.bin"
IMAGE_FILE_NAME = "%28RV51%29%20MCU%20V1.0.9_2024-07-01_Rev0.bin"
ENDLESS_CAP = 256 * 1024 * 1024


def image_with_version(major, minor, patch, size=4096):
    """An image body of `size` bytes whose bytes 88, 89 and 90 hold the version."""
    body = bytearray((i * 7 + 3) & 0xFF for i in range(size))
    body[88:91] = bytes((major, minor, patch))
    return bytes(body)


def unused_base_url():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return f"http://127.0.0.1:{port}"


class FirmwareServer:
    def __init__(self, image=b"", status=200, truncate=None, hang=False, length=None, endless=False):
        self.image, self.status, self.truncate, self.hang = image, status, truncate, hang
        self.length, self.endless = length, endless
        self.paths = []
        self.sent = 0
        self.client_gone = threading.Event()
        self._release = threading.Event()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                server.paths.append(self.path)
                if server.hang:
                    server._release.wait()
                    return
                if server.length is not None or server.endless:
                    self._stream_body()
                    return
                body = server.image if server.status == 200 else b"not here"
                self.send_response(server.status)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(body if server.truncate is None else body[:server.truncate])
                self.wfile.flush()
                self.close_connection = True

            def _stream_body(self):
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                if server.endless:
                    self.send_header("Transfer-Encoding", "chunked")
                else:
                    self.send_header("Content-Length", str(server.length))
                self.send_header("Connection", "close")
                self.end_headers()
                self.close_connection = True
                filler = bytes(65536)
                block = server.image
                try:
                    while server.sent < (ENDLESS_CAP if server.endless else server.length):
                        if not server.endless:
                            block = block[:server.length - server.sent]
                        if server.endless:
                            self.wfile.write(b"%x\r\n" % len(block) + block + b"\r\n")
                        else:
                            self.wfile.write(block)
                        server.sent += len(block)
                        block = filler
                        if server._release.is_set():
                            return
                    self.wfile.flush()
                except (BrokenPipeError, ConnectionResetError):
                    server.client_gone.set()

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.base_url = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self._thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._release.set()
        self.httpd.shutdown()
        self.httpd.server_close()
