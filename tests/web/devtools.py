"""A small client for Chromium's DevTools protocol: its own websocket (RFC 6455, text frames)
and a headless Chromium on a fresh profile, both on 127.0.0.1 only."""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.parse


class WebSocket:
    def __init__(self, url, timeout=30):
        parts = urllib.parse.urlparse(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {parts.path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n"
                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("websocket handshake: connection closed")
            response += chunk
        head, self.buffer = response.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise ConnectionError("websocket handshake refused: " + head.decode(errors="replace"))

    def send(self, text):
        payload = text.encode()
        header = bytearray([0x81])  # final frame, text
        n = len(payload)
        if n < 126:
            header.append(0x80 | n)
        elif n < 1 << 16:
            header += bytes([0x80 | 126]) + n.to_bytes(2, "big")
        else:
            header += bytes([0x80 | 127]) + n.to_bytes(8, "big")
        mask = os.urandom(4)  # a client must mask what it sends
        header += mask
        self.sock.sendall(bytes(header) + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise ConnectionError("websocket closed")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def receive(self, timeout):
        """The next whole text message, or None when nothing came within `timeout` seconds."""
        self.sock.settimeout(timeout)
        message = b""
        try:
            while True:
                b0, b1 = self._read(2)
                n = b1 & 0x7F
                if n == 126:
                    n = int.from_bytes(self._read(2), "big")
                elif n == 127:
                    n = int.from_bytes(self._read(8), "big")
                payload = self._read(n)
                opcode = b0 & 0x0F
                if opcode == 0x8:
                    raise ConnectionError("websocket closed by the browser")
                if opcode == 0x9:  # ping: answer, keep reading
                    continue
                message += payload
                if b0 & 0x80:
                    return message.decode()
        except socket.timeout:
            if message:
                raise
            return None

    def close(self):
        self.sock.close()


class Connection:
    """One DevTools endpoint: commands with replies, and the events that came meanwhile."""

    def __init__(self, url):
        self.ws = WebSocket(url)
        self.next_id = 0
        self.events = []

    def call(self, method, timeout=30, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            text = self.ws.receive(max(left, 0.01)) if left > 0 else None
            if text is None:
                raise TimeoutError(f"{method}: no reply in {timeout} s")
            message = json.loads(text)
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def pump(self, seconds):
        """Collects events for up to `seconds`."""
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            text = self.ws.receive(left)
            if text is None:
                return
            message = json.loads(text)
            if "method" in message:
                self.events.append(message)

    def wait_for(self, predicate, timeout, what):
        """Collects events until predicate(events) holds; fails naming `what` otherwise."""
        deadline = time.monotonic() + timeout
        while not predicate(self.events):
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"timed out waiting for {what}")
            self.pump(min(left, 0.2))

    def close(self):
        self.ws.close()


class Chromium:
    """Debian's headless Chromium on a throwaway profile, its DevTools port on 127.0.0.1."""

    FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"]

    # Compositing on the GPU (SwiftShader's, through ANGLE), as a phone composits on its own:
    # without it the compositor is software, and every frame of a WebGL canvas is read back on
    # the page's main thread before it can be shown.
    GPU_FLAGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]

    def __init__(self, binary="/usr/bin/chromium", gpu=False):
        self.profile = tempfile.mkdtemp(prefix="tavin-chromium-")
        flags = self.FLAGS
        if gpu:
            flags = [f for f in flags if f != "--disable-gpu"] + self.GPU_FLAGS
        # No name resolves but the local server's: a store link opened in a tab stays offline.
        args = [binary, *flags, f"--user-data-dir={self.profile}",
                "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to start its sandbox as root
        args.append("about:blank")
        self.log = open(os.path.join(self.profile, "chromium.log"), "w")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not (os.path.exists(port_file) and len(open(port_file).read().split()) >= 2):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("Chromium did not start; see " + self.log.name)
            time.sleep(0.05)
        port, path = open(port_file).read().split()[:2]
        self.port = int(port)
        self.browser = Connection(f"ws://127.0.0.1:{self.port}{path}")

    def new_page(self):
        target = self.browser.call("Target.createTarget", url="about:blank")["targetId"]
        page = Connection(f"ws://127.0.0.1:{self.port}/devtools/page/{target}")
        page.target_id = target
        return page

    def close(self):
        try:
            self.browser.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
