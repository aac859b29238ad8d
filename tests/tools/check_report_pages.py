#!/usr/bin/env python3
"""The report workbook prints on one A4 page in LibreOffice Calc, whether or not the machine has
Carlito (the metric twin of the sheet's default font Calibri).

Usage: check_report_pages.py KZREPORT KZSIM
"""
import os, re, subprocess, sys, tempfile

kzreport, kzsim = sys.argv[1], sys.argv[2]

REJECT_CARLITO = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>*arlito*</glob></rejectfont></selectfont>
</fontconfig>
"""


def pages_of(workbook, work, fonts_conf):
    env = dict(os.environ, HOME=work)
    if fonts_conf:
        env["FONTCONFIG_FILE"] = fonts_conf
    profile = "file://" + os.path.join(work, "profile")
    subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless",
                    "--convert-to", "pdf", "--outdir", work, workbook],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=180)
    pdf = os.path.join(work, os.path.splitext(os.path.basename(workbook))[0] + ".pdf")
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:.*\((\w+)\)", info, re.M)
    return pages, size.group(1) if size else "?"


with tempfile.TemporaryDirectory() as work:
    capture = os.path.join(work, "cool.kzcap")
    workbook = os.path.join(work, "report.xlsx")
    subprocess.run([kzsim, "--fast", "--count", "3000", "--comp-time", "1000", "--file", capture],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    subprocess.run([kzreport, "--xlsx", workbook, capture], check=True,
                   stdout=subprocess.DEVNULL, timeout=120)
    reject = os.path.join(work, "no-carlito.conf")
    with open(reject, "w") as f:
        f.write(REJECT_CARLITO)
    failed = False
    for label, conf in (("with Carlito", None), ("without Carlito", reject)):
        run = os.path.join(work, label.replace(" ", "-"))
        os.makedirs(run)
        pages, paper = pages_of(workbook, run, conf)
        print(f"{label}: {pages} page(s), {paper}")
        if pages != 1 or paper != "A4":
            failed = True
    sys.exit(1 if failed else 0)
