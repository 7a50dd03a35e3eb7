"""Discovery through a real Avahi daemon on a private D-Bus system bus, on loopback only:
'quorvel-cli serve' announces a simulated stirrer as UUID._sila._tcp with its port and the
TXT records a SiLA client reads (version, server_name, description, the certificate in
ca0..caN); the reference client's own discovery finds it and connects with the announced
certificate. The server starts before the daemon and is announced once the daemon runs,
and again after the daemon restarts; a new server name reaches the records; SIGTERM
withdraws the announcement.
Skipped ("SKIPPED:" and the reason) where the daemons are missing or do not start.

Usage: discovery_test.py QUORVEL_SIM QUORVEL_CLI WORK_FOLDER
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import warnings

from sila2.client import SilaClient
from sila2.discovery import SilaDiscoveryBrowser

from cli_checks import SERVING, expect, fail, private_cli

SIM, BUILT_CLI, WORK = sys.argv[1:4]

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
"""

# Loopback only: the test announces nothing on the machine's network.
AVAHI_CONFIG = """[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
"""


def skip(why):
    print("SKIPPED:", why, flush=True)
    sys.exit(0)


def program(name):
    found = shutil.which(name) or shutil.which(name, path="/usr/sbin:/sbin")
    if not found:
        skip(name + " is not installed (Debian: dbus-daemon, avahi-daemon, avahi-utils)")
    return found


class Daemons:
    """A private system bus and an Avahi daemon on it; stopped on exit."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.env = dict(os.environ)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()

    def start_bus(self):
        socket = os.path.join(self.folder, "system_bus")
        config = os.path.join(self.folder, "bus.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(BUS_CONFIG.format(socket=socket))
        bus = subprocess.Popen([program("dbus-daemon"), "--config-file=" + config, "--nofork",
                                "--print-address"], stdout=subprocess.PIPE, text=True,
                               stderr=subprocess.DEVNULL)
        self.processes.append(bus)
        if not bus.stdout.readline().startswith("unix:"):
            skip("dbus-daemon did not start a private system bus")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + socket

    def start_avahi(self):
        config = os.path.join(self.folder, "avahi-daemon.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(AVAHI_CONFIG)
        avahi = subprocess.Popen([program("avahi-daemon"), "-f", config, "--no-drop-root",
                                  "--no-chroot", "--no-rlimits", "--no-proc-title"],
                                 env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True)
        self.processes.append(avahi)
        self.avahi = avahi
        log = []
        settled = threading.Event()  # started, or ended

        def read():
            for line in avahi.stdout:
                log.append(line.rstrip())
                if "Server startup complete" in line:
                    settled.set()
            settled.set()

        threading.Thread(target=read, daemon=True).start()
        settled.wait(15)
        if not any("Server startup complete" in line for line in log):
            skip("avahi-daemon did not start (it needs root and no other avahi-daemon "
                 "running): " + " | ".join(log[-3:]))

    def restart_avahi(self):
        self.avahi.terminate()
        self.avahi.wait(timeout=10)
        self.processes.remove(self.avahi)
        self.start_avahi()


def announced(env):
    """The _sila._tcp services Avahi resolves: {name: (port, {key: value})}."""
    browse = subprocess.run([program("avahi-browse"), "-rpt", "_sila._tcp"], env=env,
                            capture_output=True, text=True, timeout=20, check=False)
    services = {}
    for line in browse.stdout.splitlines():
        fields = line.split(";", 9)
        if fields[0] != "=" or len(fields) < 10:
            continue
        quoted = re.findall(r'"((?:[^"\\]|\\.)*)"', fields[9])
        records = [re.sub(r"\\(.)", r"\1", r) for r in quoted]
        services[fields[3]] = (int(fields[8]), dict(r.split("=", 1) for r in records))
    return services


def wait_for(what, condition, seconds=15):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.3)
    fail(what)


def check_records(records, client, certificate):
    keys = {"version", "server_name", "description"} | {f"ca{i}" for i in range(len(records) - 3)}
    expect(set(records) == keys, "the records are version, server_name, description, ca0..caN")
    expect(records["version"] == client.SiLAService.ServerVersion.get(),
           "version is the server's version")
    expect(records["server_name"] == client.SiLAService.ServerName.get(),
           "server_name is the server's name")
    expect(records["description"] == client.SiLAService.ServerDescription.get(),
           "description is the server's description")
    pem = "".join(records[f"ca{i}"] + "\n" for i in range(len(records) - 3))
    with open(certificate, encoding="ascii") as f:
        expect(pem == f.read(), "ca0..caN spell the server's certificate, a line each")


def find_by_reference_client(uuid):
    with warnings.catch_warnings():
        # "untrusted certificate": the announced one is self-signed.
        warnings.simplefilter("ignore", RuntimeWarning)
        with SilaDiscoveryBrowser() as browser:
            try:
                found = browser.find_server(server_uuid=uuid, timeout=20)
            except TimeoutError:
                fail("the reference client's discovery did not find the server")
            expect(found.SiLAService.ServerUUID.get() == uuid,
                   "the reference client's discovery finds the server and connects over TLS "
                   "with the announced certificate")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    cli = private_cli(BUILT_CLI, WORK)
    # A short path: a unix socket's name is limited to about 100 bytes.
    with tempfile.TemporaryDirectory(prefix="quorvel-mdns-") as folder, Daemons(folder) as daemons:
        daemons.start_bus()
        sim = subprocess.Popen([SIM, "--model", "9"], stdout=subprocess.PIPE, text=True)
        daemons.processes.append(sim)
        port = sim.stdout.readline().strip()
        server = subprocess.Popen([cli, "serve", "--instrument", port, "--port", "0", "--bind",
                                   "127.0.0.1", "--folder", os.path.join(WORK, "sila"),
                                   "--lang", "en"], env=daemons.env, stdout=subprocess.PIPE,
                                  text=True)
        daemons.processes.append(server)
        serving = SERVING.search(server.stdout.readline())
        if not serving:
            fail("the server did not say where it serves")
        listen, uuid, certificate = int(serving.group(2)), serving.group(3), serving.group(4)
        discovery = server.stdout.readline()
        expect("waiting for the Avahi daemon, then announced by mDNS as " + uuid + "._sila._tcp"
               in discovery, "serve says it waits for the daemon: " + discovery.strip())

        daemons.start_avahi()
        wait_for("Avahi lists no service " + uuid, lambda: uuid in announced(daemons.env))
        expect(True, "a daemon that starts after the server gets its announcement")
        listed_port, records = announced(daemons.env)[uuid]
        expect(listed_port == listen, "the service named by the UUID carries the listening port")
        with open(certificate, "rb") as f:
            client = SilaClient("127.0.0.1", listen, root_certs=f.read())
        check_records(records, client, certificate)

        find_by_reference_client(uuid)

        client.SiLAService.SetServerName("Bench 3 stirrer")
        wait_for("server_name did not follow SetServerName",
                 lambda: announced(daemons.env)[uuid][1].get("server_name") == "Bench 3 stirrer")
        expect(True, "a new server name reaches the announcement")

        daemons.restart_avahi()
        wait_for("the announcement did not come back after the daemon restarted",
                 lambda: announced(daemons.env).get(uuid, (0, {}))[1].get("server_name")
                 == "Bench 3 stirrer")
        expect(True, "a restarted daemon gets the announcement again, with the new name")

        server.send_signal(signal.SIGTERM)
        expect(server.wait(timeout=30) == 0, "SIGTERM ends the server with status 0")
        wait_for("the announcement outlived the server", lambda: uuid not in announced(daemons.env))
        expect(True, "the announcement ends with the server")
    print("result=pass", flush=True)


if __name__ == "__main__":
    main()
