"""build-web/ served as for deployment: nginx with web/nginx/tavin-trivia.conf, through
web/serve, on a free port of 127.0.0.1."""

import os
import socket
import subprocess
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebServer:
    def __init__(self, directory, tries=5):
        for _ in range(tries):  # another process may take the port between the probe and nginx
            self.port = free_port()
            self.process = subprocess.Popen(
                ["bash", os.path.join(SOURCE, "web", "serve"), directory, str(self.port)],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
            deadline = time.monotonic() + 10
            while self.process.poll() is None and time.monotonic() < deadline:
                try:
                    socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                    self.base = f"http://127.0.0.1:{self.port}/"
                    return
                except OSError:
                    time.sleep(0.05)
            self.stop()
        raise RuntimeError("nginx did not start: " + self.process.stderr.read().decode(errors="replace"))

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, 15)  # the script and the nginx it started
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, 9)
                self.process.wait()
