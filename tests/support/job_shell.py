"""Runs a command the way an interactive shell runs a job: in a process group of its own, in
the terminal's foreground, with this process, in the same session, as its parent. So the group
is not orphaned, and a stop can be continued. Exits as the command did.

Usage: job_shell.py PROGRAM [ARGUMENT]..."""

import os
import signal
import sys

signal.signal(signal.SIGTTOU, signal.SIG_IGN)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(2, os.getpgrp())  # the standard error is always the terminal
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(sys.argv[1], sys.argv[1:])
try:
    os.setpgid(pid, pid)
except OSError:
    pass  # the child has done it, or already run its program
_, status = os.waitpid(pid, 0)
code = os.waitstatus_to_exitcode(status)
if code < 0:
    signal.signal(-code, signal.SIG_DFL)
    os.kill(os.getpid(), -code)
sys.exit(code)
