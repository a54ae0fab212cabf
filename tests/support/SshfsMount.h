// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

// A folder of this machine mounted through sshfs, for as long as the guard lives: a real FUSE file
// system of the kind a shared drive is, which makes no unnamed files and keeps no extended
// attributes. A private sshd, with keys made for it, serves the folder Remote() on a port of the
// loopback; sshfs mounts it on Mounted(). Needs sshd, sshfs, /dev/fuse and root (the CI runs as root);
// elsewhere Why() says what is missing and the test skips.
class TSshfsMount
{
public:
    TSshfsMount()
    {
        const QString Sshd = QStringLiteral("/usr/sbin/sshd");
        const QString Sshfs = QStandardPaths::findExecutable(QStringLiteral("sshfs"));
        if (::geteuid() != 0 || !QFile::exists(Sshd) || Sshfs.isEmpty() || !QFile::exists("/dev/fuse")) {
            FWhy = QStringLiteral("needs root, sshd, sshfs and /dev/fuse");
            return;
        }
        const QString Base = Dir.path();
        if (!QDir(Base).mkpath("remote") || !QDir(Base).mkpath("mnt") ||
            !Run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", Base + "/host"}) ||
            !Run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", Base + "/user"}) ||
            !QFile::copy(Base + "/user.pub", Base + "/authorized_keys")) {
            FWhy = QStringLiteral("keys cannot be made");
            return;
        }
        // sshd refuses to start without its folder for privilege separation.
        QDir().mkpath(QStringLiteral("/run/sshd"));
        // A port that another program holds ends this sshd at once; the next one is tried.
        for (int Attempt = 0; Attempt < 20; ++Attempt) {
            const int Port = 20000 + int((::getpid() * 7 + Attempt * 131) % 30000);
            if (StartSshd(Sshd, Port) && Mount(Sshfs, Port))
                return;
            StopSshd();
        }
        FWhy = QStringLiteral("sshd or sshfs did not start");
    }
    ~TSshfsMount()
    {
        if (FMounted) {
            if (!Run("fusermount3", {"-u", Mounted()}))
                Run("fusermount", {"-u", Mounted()});
        }
        StopSshd();
    }
    TSshfsMount(const TSshfsMount &) = delete;
    TSshfsMount &operator=(const TSshfsMount &) = delete;

    // Empty when the folder is mounted; otherwise why not.
    QString Why() const { return FMounted ? QString() : FWhy; }
    // The folder as this machine holds it, and the same folder through sshfs.
    QString Remote() const { return Dir.path() + "/remote"; }
    QString Mounted() const { return Dir.path() + "/mnt"; }

private:
    static bool Run(const QString &Program, const QStringList &Arguments)
    {
        QProcess P;
        P.start(Program, Arguments);
        return P.waitForFinished(30000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
    }

    bool StartSshd(const QString &Program, int Port)
    {
        const QString Base = Dir.path();
        QFile Config(Base + "/sshd_config");
        if (!Config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        Config.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host\n"
                                    "AuthorizedKeysFile %2/authorized_keys\nPermitRootLogin yes\n"
                                    "PasswordAuthentication no\nStrictModes no\nSubsystem sftp internal-sftp\n"
                                    "PidFile none\n")
                         .arg(Port)
                         .arg(Base)
                         .toUtf8());
        Config.close();
        Server.start(Program, {"-D", "-e", "-f", Base + "/sshd_config"});
        if (!Server.waitForStarted())
            return false;
        // Listening, or gone because the port is taken.
        QByteArray Said;
        for (int Wait = 0; Wait < 50; ++Wait) {
            if (Server.waitForFinished(100))
                return false;
            Said += Server.readAllStandardError();
            if (Said.contains("Server listening"))
                return true;
        }
        return false;
    }
    void StopSshd()
    {
        if (Server.state() != QProcess::NotRunning) {
            Server.terminate();
            Server.waitForFinished(5000);
        }
    }
    bool Mount(const QString &Sshfs, int Port)
    {
        FMounted = Run(Sshfs, {"-p", QString::number(Port), "-o",
                               "IdentityFile=" + Dir.path() +
                                   "/user,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes",
                               "root@127.0.0.1:" + Remote(), Mounted()});
        return FMounted;
    }

    QTemporaryDir Dir;
    QProcess Server;
    QString FWhy;
    bool FMounted = false;
};
