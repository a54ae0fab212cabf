#!/usr/bin/env bash
# Starts and stops a private CUPS server for the tests, entirely inside one directory.
#
#   private-cups.sh start DIR [--no-printer] [--owner PID]   prints CUPS_SERVER=DIR/cups.sock
#   private-cups.sh stop DIR
#
# With --owner the server is also stopped when process PID ends, so a test that crashes leaves
# no server behind.
#
# The server reads only the configuration written into DIR, listens only on the local socket
# DIR/cups.sock (no network port) and keeps its spool, cache, logs and state in DIR; the
# machine's own CUPS setup is never read or changed. Unless --no-printer is given it has one
# queue, "semtaro-null", that accepts PDF as sent, discards its output (file:/dev/null) and is the
# default. Job documents stay in DIR/spool (d<job>-001) and the control files (c<job>) keep the
# job name, so a test can check what was printed and under which title.
set -euo pipefail

die() { echo "private-cups: $*" >&2; exit 1; }

[ $# -ge 2 ] || die "usage: $0 start|stop DIR [--no-printer] [--owner PID]"
cmd=$1
dir=$2
shift 2
self=$(readlink -f "$0")
[ -d "$dir" ] && dir=$(cd "$dir" && pwd)

cupsd_bin=${CUPSD:-$(command -v cupsd || echo /usr/sbin/cupsd)}
lpadmin_bin=${LPADMIN:-$(command -v lpadmin || echo /usr/sbin/lpadmin)}

stop_server() {
    local pidfile=$dir/cupsd.pid
    [ -f "$pidfile" ] || return 0
    local pid
    pid=$(cat "$pidfile")
    # Only ever end the cupsd this script started for DIR.
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null \
        && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- "$dir/conf/cupsd.conf"; then
        kill -TERM "$pid"
        for _ in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
    fi
    rm -f "$pidfile"
}

case $cmd in
stop)
    stop_server
    exit 0
    ;;
start) ;;
*) die "unknown command $cmd" ;;
esac

with_printer=1
owner=
while [ $# -gt 0 ]; do
    case $1 in
    --no-printer) with_printer=0 ;;
    --owner)
        [ $# -ge 2 ] || die "--owner needs a process id"
        owner=$2
        shift
        ;;
    *) die "unknown option $1" ;;
    esac
    shift
done

[ -x "$cupsd_bin" ] || die "cupsd not found (Debian package cups-daemon)"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
sock=$dir/cups.sock
# A Unix socket path is limited to 107 bytes.
[ ${#sock} -lt 100 ] || die "socket path too long: $sock"
[ -f "$dir/cupsd.pid" ] && stop_server

mkdir -p "$dir/conf/ppd" "$dir/conf/ssl" "$dir/spool/tmp" "$dir/cache" "$dir/log" "$dir/run"

if [ "$(id -u)" -eq 0 ]; then
    # As root cupsd runs its helpers as the user lp, which must reach the spool.
    run_user=lp
    run_group=lp
    chgrp -R lp "$dir/spool" "$dir/cache" "$dir/run" 2>/dev/null || true
    chmod 0755 "$dir" "$dir/spool" "$dir/cache" "$dir/run"
    chmod 1777 "$dir/spool/tmp"
else
    run_user=$(id -un)
    run_group=$(id -gn)
fi

cat >"$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/run
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice Yes
User $run_user
Group $run_group
SystemGroup $(id -gn)
CONF

cat >"$dir/conf/cupsd.conf" <<CONF
Listen $sock
LogLevel info
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
IdleExitTimeout 0
# Write job control files at once, so a test sees a job as soon as it was accepted.
DirtyCleanInterval 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
DefaultPolicy default
CONF

"$cupsd_bin" -t -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" >"$dir/log/config-check" 2>&1 \
    || die "configuration rejected: $(cat "$dir/log/config-check")"

# In the foreground (-f) so that the pid is the server's own; detached from the caller's terminal
# and output so that a test harness waiting for our output does not wait for the server.
setsid "$cupsd_bin" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
    </dev/null >>"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"

export CUPS_SERVER=$sock
for _ in $(seq 1 200); do
    [ -S "$sock" ] && lpstat -r >/dev/null 2>&1 && break
    kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || die "cupsd ended at start: $(tail -n 20 "$dir/log/error_log" 2>/dev/null)"
    sleep 0.05
done
lpstat -r >/dev/null 2>&1 || die "cupsd does not answer on $sock"

if [ $with_printer -eq 1 ]; then
    # A raw queue: the PDF goes to the device unchanged, and the device throws it away.
    "$lpadmin_bin" -h "$sock" -p semtaro-null -v file:/dev/null -E -m raw >>"$dir/log/lpadmin.out" 2>&1 \
        || die "lpadmin -p failed: $(cat "$dir/log/lpadmin.out")"
    "$lpadmin_bin" -h "$sock" -d semtaro-null >>"$dir/log/lpadmin.out" 2>&1 \
        || die "lpadmin -d failed: $(cat "$dir/log/lpadmin.out")"

    # A second queue, not the default, whose A4 sheet is printable only from 36 points inside each
    # edge, for tests of where the text lands. It passes the PDF on unchanged as well.
    cat >"$dir/conf/semtaro-margins.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "SEMTARO.PPD"
*Manufacturer: "Semtaro"
*Product: "(Semtaro Test)"
*ModelName: "Semtaro Test Printer"
*ShortNickName: "Semtaro Test Printer"
*NickName: "Semtaro Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "36 36 559 806"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
PPD
    "$lpadmin_bin" -h "$sock" -p semtaro-margins -v file:/dev/null -E -P "$dir/conf/semtaro-margins.ppd" \
        >>"$dir/log/lpadmin.out" 2>&1 || die "lpadmin -p semtaro-margins failed: $(cat "$dir/log/lpadmin.out")"
fi

if [ -n "$owner" ]; then
    # Detached from the caller's output, so that nobody waits for the watcher's end.
    setsid bash -c 'while kill -0 "$1" 2>/dev/null && [ -f "$2/cupsd.pid" ]; do sleep 1; done
        [ -f "$2/cupsd.pid" ] && exec "$3" stop "$2"' watcher "$owner" "$dir" "$self" \
        </dev/null >/dev/null 2>&1 &
fi

echo "CUPS_SERVER=$sock"
