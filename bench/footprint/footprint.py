#!/usr/bin/env python3
"""Start-up time and resident memory of the assistant beside a bare Qt window.

Run after a build: python3 bench/footprint/footprint.py [build dir]. Offscreen, so it needs no
display. Start-up is the time from starting the process to its "set-up finished" line (the
assistant's main window set-up, which waits for the splash window's 25 ms timer); memory is
VmRSS after ten seconds, the assistant receiving from kzsim on a pty.
"""
import os, statistics, subprocess, sys, tempfile, time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_MESSAGE_PATTERN="%{message}")

def startup_ms(cmd):
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env)
    took = None
    for line in p.stderr:
        if b"set-up finished" in line:
            took = (time.perf_counter() - t0) * 1000
            break
    p.kill()
    p.wait()
    return took

with tempfile.TemporaryDirectory() as home:
    assistant = [f"{build}/src/kzenta", "--home", home]
    bare = [f"{build}/bench/kzbare"]
    for name, cmd in (("assistant", assistant), ("bare window", bare)):
        runs = [startup_ms(cmd) for _ in range(15)]
        print(f"{name}: start-up median {statistics.median(runs):.1f} ms, min {min(runs):.1f} ms")

    sim = subprocess.Popen([f"{build}/tools/kzsim/kzsim", "--pty", "--mode", "cool"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    try:
        pty = sim.stdout.readline().decode().strip().removeprefix("kzsim: pty ")
        os.makedirs(f"{home}/Initial", exist_ok=True)
        with open(f"{home}/Initial/Ports.ini", "w") as pins:
            pins.write(f"1={pty}\n")
        for cmd in ([f"{build}/bench/kzprobe", "--home", home], bare + ["--seconds", "10"]):
            out = subprocess.run(cmd, capture_output=True, env=env, timeout=60).stdout
            print(out.decode().strip())
    finally:
        sim.kill()
