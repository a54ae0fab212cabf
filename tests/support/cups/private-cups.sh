#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts and stops a private CUPS server for the tests, entirely inside one directory.
#
#   private-cups.sh check                                    exit 77 when a CUPS tool is missing
#   private-cups.sh start DIR [--no-printer] [--owner PID]   prints CUPS_SERVER=DIR/cups.sock
#   private-cups.sh jobs DIR                                 the jobs the server has accepted
#   private-cups.sh stop DIR
#
# "jobs" prints one line per job, in the order of the job ids: the id, the path of the job's
# document and the job's name, separated by tabs. A job whose control file is not written yet is
# left out. Exit code 77 (and a line on stderr) means that cupsd or another CUPS tool is not
# installed, so that a test can count as skipped rather than failed.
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

usage="usage: $0 check | start DIR [--no-printer] [--owner PID] | jobs DIR | stop DIR"
[ $# -ge 1 ] || die "$usage"
cmd=$1
self=$(readlink -f "$0")

cupsd_bin=${CUPSD:-$(command -v cupsd || echo /usr/sbin/cupsd)}
lpadmin_bin=${LPADMIN:-$(command -v lpadmin || echo /usr/sbin/lpadmin)}

# Exits with 77 when a tool the server needs is missing (Debian packages cups, cups-client).
check_tools() {
    local missing=()
    [ -x "$cupsd_bin" ] || missing+=(cupsd)
    [ -x "$lpadmin_bin" ] || missing+=(lpadmin)
    command -v lpstat >/dev/null || missing+=(lpstat)
    command -v od >/dev/null || missing+=(od)
    if [ ${#missing[@]} -gt 0 ]; then
        echo "private-cups: not installed: ${missing[*]} (scripts/setup installs them)" >&2
        exit 77
    fi
}

if [ "$cmd" = check ]; then
    check_tools
    exit 0
fi
[ $# -ge 2 ] || die "$usage"
dir=$2
shift 2
[ -d "$dir" ] && dir=$(cd "$dir" && pwd)

# The first value of the attribute named by the bytes $2 (decimal, space-separated) in the IPP
# message in file $1 (a job control file is one), into the variable ipp; empty when it is not
# there. No subshell per attribute or byte: a spool holds many jobs, and tests poll it.
ipp_value() {
    local -a b
    read -r -d '' -a b < <(od -An -v -tu1 "$1") || true
    local n=${#b[@]} p=8 tag len name
    ipp=
    while [ "$p" -lt "$n" ]; do
        tag=${b[p]}
        p=$((p + 1))
        [ "$tag" -eq 3 ] && break     # end of attributes
        [ "$tag" -lt 16 ] && continue # start of an attribute group
        [ $((p + 2)) -le "$n" ] || break
        len=$((b[p] * 256 + b[p + 1]))
        p=$((p + 2))
        name="${b[*]:p:len}"
        p=$((p + len))
        [ $((p + 2)) -le "$n" ] || break
        len=$((b[p] * 256 + b[p + 1]))
        p=$((p + 2))
        if [ "$name" = "$2" ]; then
            [ "$len" -gt 0 ] && printf -v ipp '\\x%02x' "${b[@]:p:len}"
            printf -v ipp '%b' "$ipp"
            return
        fi
        p=$((p + len))
    done
}

list_jobs() {
    local control id ipp job_name="106 111 98 45 110 97 109 101" # "job-name"
    for control in "$dir"/spool/c*; do
        [ -f "$control" ] || continue
        id=${control##*/c}
        [[ $id =~ ^[0-9]+$ ]] || continue
        ipp_value "$control" "$job_name"
        [ -n "$ipp" ] || continue
        ipp=${ipp//[$'\t\n']/ }
        printf '%d\t%s\t%s\n' "$((10#$id))" "$dir/spool/d$id-001" "$ipp"
    done | sort -n
}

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
jobs)
    list_jobs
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

check_tools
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
