# SPDX-License-Identifier: GPL-3.0-or-later
"""A shared drive for tests: a file server of the test's own and two machines that mount it.

The server is an sshd on a free loopback port, with host and user keys made by the test in a
temporary folder; its export folder is mounted twice with sshfs (SFTP, as a network file system
reaches an office's server), once for each machine. A machine is the same kernel under a host name
of its own: a command "on machine hostA" runs in its own UTS namespace (unshare --uts) named so,
which is what the program sees of a machine (its host name). Time stamps on the export are the
server's, as on a real file server.

    with SharedDrive() as drive:
        drive.server_path("x")          # the file as the server has it (its own folder)
        drive.path("a", "x")            # the same file through machine A's mount
        drive.run_on("hostA", argv)     # subprocess.run of argv on machine hostA
        drive.start_on("hostB", argv)   # subprocess.Popen of argv on machine hostB
        drive.small_tmpfs("full", 64)   # a folder of the export on a tmpfs of 64 KiB (runs full)
        drive.set_stamp("a/options.dat.lock", seconds_back=300)  # as touch -d on the server

Making the server and the mounts needs root, FUSE (/dev/fuse) and unshare: without one of them the
test exits as skipped (SKIPPED, CTest's SKIP_RETURN_CODE) saying which; a missing sshd or sshfs is
a missing test package (scripts/setup --test installs them) and skips the same way.
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIPPED = 77

# Changes made through one mount show up in the other at once: no attribute, entry or directory
# cache in sshfs or the kernel, so a lock written on one machine is seen by the other's next look.
# workaround=rename lets a rename replace an existing file also where the server lacks
# posix-rename@openssh.com (OpenSSH has it; sshfs uses it by itself).
MOUNT_OPTIONS = "cache=no,attr_timeout=0,entry_timeout=0,negative_timeout=0"


def skip(reason):
    print("SKIPPED: " + reason, flush=True)
    sys.exit(SKIPPED)


def skip_unless_possible():
    """Exits as skipped, saying why, when no shared drive can be made here."""
    if os.geteuid() != 0:
        skip("a file server and FUSE mounts need root (CI runs the tests as root)")
    if not os.path.exists("/dev/fuse"):
        skip("FUSE is missing (/dev/fuse): no sshfs mount can be made here")
    for tool, package in (("unshare", "util-linux"), ("fusermount3", "fuse3"), ("sshfs", "sshfs"),
                          ("ssh-keygen", "openssh-client")):
        if shutil.which(tool) is None:
            skip("%s is missing (package %s; scripts/setup --test installs it)" % (tool, package))
    if not os.path.exists("/usr/sbin/sshd"):
        skip("/usr/sbin/sshd is missing (package openssh-server; scripts/setup --test installs it)")
    probe = subprocess.run(["unshare", "--uts", "true"], capture_output=True, text=True)
    if probe.returncode != 0:
        skip("unshare --uts is not allowed here: %s" % probe.stderr.strip())


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def on_machine(host, argv):
    """argv as a command line run on machine host (in a UTS namespace of that name)."""
    return ["unshare", "--uts", "sh", "-c", 'hostname "$0" && exec "$@"', host] + list(argv)


class SharedDrive:
    def __init__(self, machines=("a", "b"), mount_options=MOUNT_OPTIONS):
        self.machines = machines
        self.mount_options = mount_options
        self.root = None
        self.sshd = None
        self.port = None
        self.mounted = []
        self.tmpfs = []

    # --- the server's side

    def server_path(self, *parts):
        """A path in the export folder, as the file server itself has it."""
        return os.path.join(self.export, *parts)

    def small_tmpfs(self, name, kib):
        """Makes the folder name in the export a tmpfs of kib KiB on the server: a disk that runs full."""
        folder = self.server_path(name)
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk" % kib, "tmpfs", folder], check=True)
        self.tmpfs.append(folder)
        return folder

    def fill(self, name):
        """Takes every byte still free on the tmpfs name with the file "filler" (server side)."""
        with open(self.server_path(name, "filler"), "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"x" * 4096)
            except OSError:
                pass
            try:
                while True:
                    f.write(b"x")
            except OSError:
                pass

    def set_stamp(self, relative, seconds_back=0, at=None):
        """Sets the modification time of a file on the server, as touch -d there would: at (seconds
        since the epoch) or seconds_back before the server's present time."""
        path = self.server_path(relative)
        when = at if at is not None else time.time() - seconds_back
        os.utime(path, (when, when), follow_symlinks=False)

    def stamp(self, relative):
        """The modification time of a file on the server (seconds, float)."""
        return os.stat(self.server_path(relative), follow_symlinks=False).st_mtime

    # --- the machines' side

    def path(self, machine, *parts):
        """A path through machine's mount of the export ("a" or "b")."""
        return os.path.join(self.root, "mnt-" + machine, *parts)

    def run_on(self, host, argv, **kwargs):
        """subprocess.run of argv on machine host; kwargs as for subprocess.run."""
        return subprocess.run(on_machine(host, argv), **kwargs)

    def start_on(self, host, argv, **kwargs):
        """subprocess.Popen of argv on machine host. Its pid is the shell's, which execs argv: the
        same process."""
        return subprocess.Popen(on_machine(host, argv), **kwargs)

    # --- making and removing it all

    def __enter__(self):
        skip_unless_possible()
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start(self):
        self.root = tempfile.mkdtemp(prefix="semtaro-shared-drive-")
        os.chmod(self.root, 0o755)
        self.export = os.path.join(self.root, "export")
        os.mkdir(self.export)
        host_key = os.path.join(self.root, "host_key")
        user_key = os.path.join(self.root, "user_key")
        for key in (host_key, user_key):
            subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", key], check=True)
        authorized = os.path.join(self.root, "authorized_keys")
        shutil.copyfile(user_key + ".pub", authorized)
        os.chmod(authorized, 0o600)
        # sshd insists on its privilege separation folder.
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
        self.port = free_port()
        config = os.path.join(self.root, "sshd_config")
        with open(config, "w") as f:
            f.write("\n".join([
                "ListenAddress 127.0.0.1",
                "HostKey " + host_key,
                "AuthorizedKeysFile " + authorized,
                "PermitRootLogin prohibit-password",
                "PubkeyAuthentication yes",
                "PasswordAuthentication no",
                "KbdInteractiveAuthentication no",
                "UsePAM no",
                "StrictModes no",
                "PidFile " + os.path.join(self.root, "sshd.pid"),
                "Subsystem sftp internal-sftp",
                "LogLevel ERROR",
                "",
            ]))
        self.sshd_log = open(os.path.join(self.root, "sshd.log"), "w")
        self.sshd = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", config, "-p", str(self.port)],
                                     stdout=self.sshd_log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 15
        while True:
            if self.sshd.poll() is not None:
                raise RuntimeError("sshd ended at once: " + self._log())
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    break
            except OSError:
                if time.monotonic() > deadline:
                    raise RuntimeError("sshd does not answer on port %d: %s" % (self.port, self._log()))
                time.sleep(0.05)
        for machine in self.machines:
            mount = self.path(machine)
            os.mkdir(mount)
            options = ",".join([
                "IdentityFile=" + user_key,
                "StrictHostKeyChecking=no",
                "UserKnownHostsFile=/dev/null",
                "LogLevel=ERROR",
                "BatchMode=yes",
                "port=%d" % self.port,
                self.mount_options,
            ])
            done = subprocess.run(["sshfs", "-o", options, "root@127.0.0.1:" + self.export, mount],
                                  capture_output=True, text=True, timeout=30)
            if done.returncode != 0:
                raise RuntimeError("sshfs could not mount the export for machine %s: %s %s" % (
                    machine, done.stderr.strip(), self._log()))
            self.mounted.append(mount)

    def _log(self):
        try:
            with open(os.path.join(self.root, "sshd.log")) as f:
                return f.read().strip()
        except OSError:
            return ""

    def close(self):
        for mount in reversed(self.mounted):
            if subprocess.run(["fusermount3", "-u", mount], capture_output=True).returncode != 0:
                subprocess.run(["fusermount3", "-u", "-z", mount], capture_output=True)
        self.mounted = []
        for folder in reversed(self.tmpfs):
            subprocess.run(["umount", "-l", folder], capture_output=True)
        self.tmpfs = []
        if self.sshd is not None:
            self.sshd.terminate()
            try:
                self.sshd.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.sshd.kill()
                self.sshd.wait()
            self.sshd = None
            self.sshd_log.close()
        if self.root is not None:
            shutil.rmtree(self.root, ignore_errors=True)
            self.root = None
