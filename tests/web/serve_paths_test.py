"""web/serve with folders whose paths nginx's configuration cannot take bare: the site, the
scripts' own folder and the scratch folder each with a space, a quote or a backslash in its
path: the page must come back in each, and the scratch folder go once web/serve is stopped or
nginx cannot start; a $, which nginx would read as a variable, is refused."""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SOURCE = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# name, the site's folder, the scripts' folder, the scratch folder (TMPDIR); each under one
# temporary folder.
CASES = [
    ("plain", "site", "src", "tmp"),
    ("space in the site", "my site", "src", "tmp"),
    ("space in the checkout", "site", "my src", "tmp"),
    ("space in TMPDIR", "site", "src", "my tmp"),
    ("quotes and a backslash", 'the "site" \\ one', "src's", "tmp"),
    # nginx reads \t as a tab and \" as a quote: each backslash must be escaped, not only
    # one before a space.
    ("backslashes before a letter and at the end", "site\\t\\", "src\\n\\", "tmp"),
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve(site, scripts, tmp):
    """Starts web/serve from `scripts` on `site`; returns (process, port) once it answers, or
    (process, None) if it ended first."""
    port = free_port()
    env = dict(os.environ, TMPDIR=tmp)
    process = subprocess.Popen(["bash", os.path.join(scripts, "web", "serve"), site, str(port)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               start_new_session=True, env=env)
    deadline = time.monotonic() + 10
    while process.poll() is None and time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return process, port
        except OSError:
            time.sleep(0.05)
    return process, None


def stop(process):
    if process.poll() is None:
        os.killpg(process.pid, 15)
        process.wait(timeout=10)
    return process.stderr.read().decode(errors="replace")


def main():
    failures = []
    for name, site_name, scripts_name, tmp_name in CASES:
        with tempfile.TemporaryDirectory() as top:
            site = os.path.join(top, site_name)
            scripts = os.path.join(top, scripts_name)
            tmp = os.path.join(top, tmp_name)
            os.makedirs(site)
            os.makedirs(tmp)
            with open(os.path.join(site, "index.html"), "w") as f:
                f.write("<!doctype html><title>served</title>\n")
            os.makedirs(os.path.join(scripts, "web"))
            shutil.copy(os.path.join(SOURCE, "web", "serve"), os.path.join(scripts, "web"))
            shutil.copytree(os.path.join(SOURCE, "web", "nginx"),
                            os.path.join(scripts, "web", "nginx"))
            process, port = serve(site, scripts, tmp)
            body = None
            if port:
                try:
                    with urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=10) as r:
                        body = r.read().decode()
                except OSError as e:
                    body = f"({e})"
            err = stop(process)
            if body is None or "<title>served</title>" not in body:
                failures.append(f"{name}: {body or 'nginx did not start'}: {err.strip()[-300:]}")
            leftover = os.listdir(tmp)
            if leftover:
                failures.append(f"{name}: the scratch folder is left behind: {leftover}")
    # A $ in the site's path, which nginx would read as a variable: refused, the path named.
    with tempfile.TemporaryDirectory() as top:
        site = os.path.join(top, "pay$site")
        os.makedirs(site)
        result = subprocess.run(["bash", os.path.join(SOURCE, "web", "serve"), site,
                                 str(free_port())], capture_output=True, text=True, timeout=30)
        if result.returncode != 2 or site not in result.stderr:
            failures.append(f"a $ in the site's path: status {result.returncode}, "
                            f"{result.stderr.strip()[-300:]!r}")
    # nginx that cannot start (its port taken): web/serve fails and leaves no scratch folder.
    with tempfile.TemporaryDirectory() as top, socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        os.makedirs(os.path.join(top, "site"))
        os.makedirs(os.path.join(top, "tmp"))
        result = subprocess.run(["bash", os.path.join(SOURCE, "web", "serve"),
                                 os.path.join(top, "site"), str(taken.getsockname()[1])],
                                capture_output=True, text=True, timeout=30,
                                env=dict(os.environ, TMPDIR=os.path.join(top, "tmp")))
        leftover = os.listdir(os.path.join(top, "tmp"))
        if result.returncode == 0 or leftover:
            failures.append(f"a port in use: status {result.returncode}, left {leftover}")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if not failures:
        print("ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
