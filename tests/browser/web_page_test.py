#!/usr/bin/env python3
"""Drives tarvik-web's page in a real, headless Chromium.

Starts the server on a free port with a new data folder, scans files through the page as a user
would (choosing the file, pressing Scan with the keyboard), and checks the verdict, the report in
its frame, the downloads, deleting a scan, and the layout at a phone's width. At the end it stops
the server with SIGTERM and checks that it exits and leaves no scan folder behind.

Usage:
  python3 tests/browser/web_page_test.py --server build/tarvik-web --examples examples \
      [--screenshot docs/images/tarvik-web.png]

Needs Debian's chromium, chromium-driver and python3-selenium (scripts/install-deps with
TARVIK_BROWSER=ON). Exit status 0 only when every case passed.
"""

import argparse
import json
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.error
import urllib.parse
import urllib.request

# Debian's selenium is installed for Debian's own python3; a python3 found first on PATH (a
# pyenv or venv one) may not see it, so the test runs itself again under /usr/bin/python3.
try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException, WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    SYSTEM_PYTHON = '/usr/bin/python3'
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.path.exists(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    sys.exit('web_page_test: python3-selenium is missing; install it with TARVIK_BROWSER=ON sh scripts/install-deps')

CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'
EXAMPLE = 'TARVIK-EXAMPLE_DC8_20190521_R0.ict'
EXAMPLE_V2 = 'TARVIK-EXAMPLE-V2_DC8_20190521_R0.ict'
GOOD_JOB = 'Good Job - no major errors encountered during SCAN.'
# How long a scan of an example may take through the page before the case fails.
SCAN_WAIT_S = 60
# How long the server may take to start listening, and to exit after SIGTERM.
SERVER_START_S = 30
SERVER_STOP_S = 20
COUNTS_RE = re.compile(r'^(\d+) errors?, (\d+) warnings?$')
SCAN_ID_RE = re.compile(r'^[0-9a-f]{32}$')


class CaseFailure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


# --- The server ---

class Server:
    """tarvik-web as a child process; its output is kept to show when something fails."""

    def __init__(self, program, data_dir):
        self.data_dir = data_dir
        self.lines = queue.Queue()
        self.output = []
        self.process = subprocess.Popen(
            [program, '--listen', '127.0.0.1:0', '--data-dir', data_dir],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        # A thread reads the output all the time, so the server never blocks on a full pipe.
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        try:
            self.url = self._wait_for_url()
        except CaseFailure:
            # A server that never said where it listens is not left running.
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            raise

    def _read(self):
        for raw in self.process.stdout:
            line = raw.decode('utf-8', 'replace').rstrip('\r\n')
            self.output.append(line)
            self.lines.put(line)
        self.lines.put(None)

    def _wait_for_url(self):
        deadline = time.monotonic() + SERVER_START_S
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise CaseFailure('the server printed no "listening on http://..." line within %d s; it printed:\n%s'
                                  % (SERVER_START_S, self.log()))
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                raise CaseFailure('the server exited (status %s) before listening; it printed:\n%s'
                                  % (self.process.wait(), self.log()))
            match = re.search(r'listening on (http://127\.0\.0\.1:\d+/)', line)
            if match:
                return match.group(1)

    def log(self):
        return '\n'.join('    ' + line for line in self.output[-40:]) or '    (nothing)'

    def stop(self):
        """Sends SIGTERM and returns the exit status, or None when it did not exit in time."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(timeout=SERVER_STOP_S)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None
        self.reader.join(timeout=5)
        return status


# --- HTTP without the browser, for the downloads and the API ---

# Requests go straight to the local server, whatever proxy the environment names.
OPENER = urllib.request.build_opener(urllib.request.ProxyHandler({}))


def fetch(url, method='GET'):
    """(status, headers, body) of a request; an HTTP error status is returned, not raised."""
    request = urllib.request.Request(url, method=method)
    try:
        with OPENER.open(request, timeout=30) as response:
            return response.status, response.headers, response.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read()


# --- The browser ---

def start_browser(profile_dir):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--disable-dev-shm-usage', '--user-data-dir=' + profile_dir, '--window-size=1280,1000'):
        options.add_argument(flag)
    # The browser's console is read to find scripts or styles that the page's policy blocked.
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER), options=options)
    driver.set_window_size(1280, 1000)
    driver.set_page_load_timeout(30)
    return driver


def by_id(driver, element_id):
    return driver.find_element(By.ID, element_id)


def open_page(driver, url):
    driver.get(url)
    WebDriverWait(driver, 10).until(lambda d: d.execute_script(
        "return document.readyState === 'complete' && !!document.getElementById('scan')"))
    # The script is deferred; the form works once it has run and hidden the result section.
    WebDriverWait(driver, 10).until(lambda d: d.execute_script(
        "return document.getElementById('result').hidden === true"))


def active_id(driver):
    return driver.execute_script('return document.activeElement ? document.activeElement.id : null')


def press_tab(driver):
    webdriver.ActionChains(driver).send_keys(Keys.TAB).perform()


def choose_and_scan(driver, path=None):
    """Chooses the file (unless one is chosen already) and presses Scan with the keyboard: Tab from
    the file input to Scan, then Enter. Returns the verdict's class and the ids Tab went through."""
    if path is not None:
        by_id(driver, 'file').send_keys(os.path.abspath(path))
    driver.execute_script("document.getElementById('file').focus()")
    order = [active_id(driver)]
    for _ in range(8):
        if order[-1] == 'scan':
            break
        press_tab(driver)
        order.append(active_id(driver))
    check(order[-1] == 'scan', 'Tab from the file input never reached the Scan button: %s' % ' > '.join(map(str, order)))
    webdriver.ActionChains(driver).send_keys(Keys.ENTER).perform()
    return wait_for_verdict(driver), order


def wait_for_verdict(driver):
    """Waits for the result or an error message; returns the verdict's class (passed or failed)."""
    def settled(d):
        return d.execute_script("""
            const error = document.getElementById('error');
            if (!error.hidden && error.textContent.trim()) return 'error: ' + error.textContent.trim();
            const result = document.getElementById('result');
            const verdict = document.getElementById('verdict');
            if (result.hidden) return false;
            if (verdict.classList.contains('passed')) return 'passed';
            if (verdict.classList.contains('failed')) return 'failed';
            return false;""")
    try:
        outcome = WebDriverWait(driver, SCAN_WAIT_S, poll_frequency=0.2).until(settled)
    except TimeoutException:
        raise CaseFailure('no verdict within %d s; the status line says: %r'
                          % (SCAN_WAIT_S, by_id(driver, 'status').text))
    check(not outcome.startswith('error: '), 'the page showed an error in place of a verdict: ' + outcome[7:])
    check(by_id(driver, 'verdict').is_displayed(), 'the verdict is not visible')
    return outcome


def counts(driver):
    text = by_id(driver, 'verdict-counts').text.strip()
    match = COUNTS_RE.match(text)
    check(match, 'the counts read %r, not "N errors, N warnings"' % text)
    return int(match.group(1)), int(match.group(2))


def link(driver, element_id):
    """The link's address, resolved against the page's URL as the browser does."""
    href = driver.execute_script('return document.getElementById(arguments[0]).href', element_id)
    check(href, '%s has no address' % element_id)
    return urllib.parse.urljoin(driver.current_url, href)


def scan_id(driver):
    match = re.search(r'/scans/([0-9a-f]{32})/report\.json$', link(driver, 'download-json'))
    check(match, 'download-json does not point at scans/ID/report.json: %s' % link(driver, 'download-json'))
    return match.group(1)


def frame_text(driver, wanted):
    """Switches into the report frame and waits for the text; returns whether it was found."""
    frame = by_id(driver, 'report-frame')
    check(frame.is_displayed(), 'the report frame is not visible')
    sandbox = frame.get_attribute('sandbox') or ''
    check(set(sandbox.split()) == {'allow-popups', 'allow-popups-to-escape-sandbox'},
          'the report frame is sandboxed as %r' % sandbox)
    driver.switch_to.frame(frame)
    try:
        WebDriverWait(driver, 20, poll_frequency=0.2).until(
            lambda d: wanted in d.execute_script('return document.body ? document.body.innerText : ""'))
        return True
    except TimeoutException:
        return False
    finally:
        driver.switch_to.default_content()


def blocked_by_policy(driver):
    """Console lines about something the page's Content-Security-Policy refused, or script errors."""
    try:
        entries = driver.get_log('browser')
    except WebDriverException:
        return []
    bad = []
    for entry in entries:
        message = entry.get('message', '')
        if 'Content Security Policy' in message or 'Uncaught' in message:
            bad.append(message)
    return bad


def no_horizontal_overflow(driver, where):
    sizes = driver.execute_script("""
        const root = document.documentElement;
        return [root.scrollWidth, root.clientWidth, window.innerWidth];""")
    check(sizes[0] <= sizes[1], '%s: the page is %d px wide in a %d px viewport (it scrolls sideways)'
          % (where, sizes[0], sizes[1]))
    # Every visible element ends inside the viewport, so nothing is cut off either.
    wide = driver.execute_script("""
        const limit = document.documentElement.clientWidth + 1;
        const out = [];
        for (const e of document.body.querySelectorAll('*')) {
          if (!e.getClientRects().length) continue;
          const r = e.getBoundingClientRect();
          if (r.width > 0 && (r.right > limit || r.left < -1)) out.push((e.id || e.tagName) + ' ' + Math.round(r.left) + '..' + Math.round(r.right));
        }
        return out.slice(0, 8);""")
    check(not wide, '%s: elements reach past the %d px viewport: %s' % (where, sizes[1], ', '.join(wide)))


def fully_visible(driver, element_id):
    return driver.execute_script("""
        const e = document.getElementById(arguments[0]);
        const r = e.getBoundingClientRect();
        return r.width > 0 && r.height > 0 && r.left >= 0 && r.right <= document.documentElement.clientWidth;""",
                                 element_id)


# --- The cases ---

class Context:
    def __init__(self, args, driver, server, work_dir):
        self.args = args
        self.driver = driver
        self.server = server
        self.work_dir = work_dir
        self.example = os.path.join(args.examples, EXAMPLE)

    def sample(self, folder, data):
        """Writes data under the example's ICARTT name in a folder of its own; returns its path."""
        path = os.path.join(self.work_dir, folder)
        os.makedirs(path, exist_ok=True)
        path = os.path.join(path, EXAMPLE)
        with open(path, 'wb') as out:
            out.write(data)
        return path


def case_passing_file(ctx):
    """The example passes: verdict, counts, report in the frame, the downloads."""
    d = ctx.driver
    open_page(d, ctx.server.url)
    check(d.title.startswith('Tarvik'), 'the page title is %r' % d.title)
    check(not by_id(d, 'result').is_displayed(), 'the result section shows before any scan')
    check(by_id(d, 'interval').get_attribute('value') == 'start-stop-mid', 'the interval type does not default to start-stop-mid')
    check(by_id(d, 'icartt').get_attribute('value') == '1.1', 'the ICARTT version does not default to 1.1')
    check(not by_id(d, 'extra').is_selected(), 'the extra intervals box is ticked from the start')

    outcome, order = choose_and_scan(d, ctx.example)
    # The keyboard goes through the form in the order it reads.
    check(order == ['file', 'interval', 'icartt', 'extra', 'scan'], 'the tab order is %s' % ' > '.join(map(str, order)))
    check(outcome == 'passed', 'the example\'s verdict is %r, not passed' % outcome)
    check(active_id(d) == 'verdict', 'the focus is on %r after the scan, not on the verdict' % active_id(d))
    errors, warnings = counts(d)
    check(errors == 0, 'a passing file shows %d errors' % errors)
    check(GOOD_JOB in by_id(d, 'verdict-text').text, 'the verdict words are %r' % by_id(d, 'verdict-text').text)
    status_text = by_id(d, 'status').get_attribute('textContent')
    check('passed' in status_text.lower(), 'the status line says %r after the scan' % status_text)
    check(frame_text(d, GOOD_JOB), 'the report frame does not say "%s"' % GOOD_JOB)

    status, headers, body = fetch(link(d, 'download-report'))
    check(status == 200, 'download-report answered %d' % status)
    check(GOOD_JOB.encode() in body, 'the downloaded report does not say "%s"' % GOOD_JOB)
    status, headers, body = fetch(link(d, 'download-json'))
    check(status == 200, 'download-json answered %d' % status)
    try:
        done = json.loads(body.decode('utf-8'))
    except ValueError as error:
        raise CaseFailure('download-json is not JSON: %s' % error)
    check(done.get('passed') is True, 'the JSON has "passed": %r' % done.get('passed'))
    check(done.get('file') == EXAMPLE, 'the JSON names the file %r' % done.get('file'))
    # The page shows the same numbers as the findings it offers for download.
    check((errors, warnings) == (done.get('errors'), done.get('warnings')),
          'the page shows %d errors and %d warnings, the JSON %r and %r'
          % (errors, warnings, done.get('errors'), done.get('warnings')))
    check(not by_id(d, 'download-repaired').is_displayed(), 'download-repaired shows though nothing was repaired')

    bad = blocked_by_policy(d)
    check(not bad, 'the browser reported blocked content or script errors:\n  ' + '\n  '.join(bad))

    if ctx.args.screenshot:
        take_screenshot(d, ctx.args.screenshot)


def set_viewport(driver, width, height):
    """Sizes the window so that the page itself gets width x height pixels."""
    driver.set_window_size(width, height)
    inner = driver.execute_script('return [window.innerWidth, window.innerHeight]')
    driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])


def take_screenshot(driver, path):
    set_viewport(driver, 1280, 1000)
    # No focus ring in the picture; the page is scrolled so the verdict and the report's top show.
    driver.execute_script("""
        if (document.activeElement) document.activeElement.blur();
        const frame = document.getElementById('report-frame').getBoundingClientRect();
        const top = frame.top + window.scrollY;
        window.scrollTo(0, Math.max(0, top + 260 - window.innerHeight));""")
    time.sleep(0.3)  # lets the scroll and the frame's paint settle before the picture
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    try:
        check(driver.save_screenshot(os.path.abspath(path)), 'the screenshot could not be written to %s' % path)
    finally:
        driver.set_window_size(1280, 1000)


def case_failing_file(ctx):
    """A header error fails the file; then the scan is deleted from the server with the keyboard."""
    d = ctx.driver
    with open(ctx.example, 'rb') as f:
        data = f.read()
    first, rest = data.split(b'\n', 1)
    check(first.rstrip(b'\r') == b'37, 1001', 'the example\'s line 1 is %r, not "37, 1001"' % first)
    # One header line more than there are: the header's line count no longer adds up.
    path = ctx.sample('failing', b'38, 1001\r\n' + rest)

    open_page(d, ctx.server.url)
    outcome, _ = choose_and_scan(d, path)
    check(outcome == 'failed', 'the verdict of a file with a wrong NH is %r, not failed' % outcome)
    errors, _ = counts(d)
    check(errors >= 1, 'a failing file shows %d errors' % errors)
    check(by_id(d, 'verdict-text').text.strip(), 'the verdict of a failing file has no words')
    check(not by_id(d, 'download-repaired').is_displayed(), 'download-repaired shows though nothing was repaired')

    ident = scan_id(d)
    status, _, _ = fetch(urllib.parse.urljoin(ctx.server.url, 'api/scans/' + ident))
    check(status == 200, 'the scan\'s state answered %d before it was deleted' % status)
    delete = by_id(d, 'delete-scan')
    check(delete.tag_name == 'button', 'delete-scan is a <%s>, not a button' % delete.tag_name)
    d.execute_script("document.getElementById('delete-scan').focus()")
    webdriver.ActionChains(d).send_keys(Keys.ENTER).perform()
    try:
        WebDriverWait(d, 15, poll_frequency=0.2).until(lambda dr: not by_id(dr, 'result').is_displayed())
    except TimeoutException:
        raise CaseFailure('the result still shows after pressing delete-scan; error area: %r' % by_id(d, 'error').text)
    check(by_id(d, 'file').is_displayed(), 'the file input is not shown again after deleting the scan')
    status, _, _ = fetch(urllib.parse.urljoin(ctx.server.url, 'api/scans/' + ident))
    check(status == 404, 'the deleted scan\'s state answers %d, not 404' % status)
    status, _, _ = fetch(urllib.parse.urljoin(ctx.server.url, 'scans/%s/report' % ident))
    check(status == 404, 'the deleted scan\'s report answers %d, not 404' % status)
    check(not os.path.exists(os.path.join(ctx.server.data_dir, ident)),
          'the deleted scan\'s folder is still in the data folder')


def case_repaired_file(ctx):
    """A file with CR-only line ends is repaired; the repaired file has LF line ends."""
    d = ctx.driver
    with open(ctx.example, 'rb') as f:
        data = f.read()
    cr_only = data.replace(b'\r\n', b'\r').replace(b'\n', b'\r')
    check(b'\n' not in cr_only and cr_only.count(b'\r') > 10, 'the CR-only sample was not made')
    path = ctx.sample('cr-only', cr_only)

    open_page(d, ctx.server.url)
    outcome, _ = choose_and_scan(d, path)
    repaired = by_id(d, 'download-repaired')
    check(repaired.is_displayed(), 'download-repaired is hidden after a file with CR-only line ends (verdict %s, %r)'
          % (outcome, by_id(d, 'verdict-text').text))
    status, headers, body = fetch(link(d, 'download-repaired'))
    check(status == 200, 'download-repaired answered %d' % status)
    check(b'\n' in body, 'the repaired file has no LF line end')
    check(re.search(rb'\r(?!\n)', body) is None, 'the repaired file still has a CR line end without LF')
    # Only the line ends changed: the lines themselves are the example's (an empty last line aside).
    check(without_empty_tail(body.splitlines()) == without_empty_tail(data.splitlines()),
          'the repaired file\'s lines differ from the example\'s')

    # "Scan another file" brings the form back, empty and focused, with the options kept.
    d.execute_script("document.getElementById('scan-another').focus()")
    webdriver.ActionChains(d).send_keys(Keys.ENTER).perform()
    WebDriverWait(d, 5).until(lambda dr: by_id(dr, 'file').is_displayed())
    check(not by_id(d, 'result').is_displayed(), 'the result still shows after "Scan another file"')
    check(active_id(d) == 'file', 'the focus is on %r after "Scan another file", not on the file input' % active_id(d))
    check(d.execute_script("return document.getElementById('file').files.length") == 0,
          'the file input still holds the last file after "Scan another file"')


def without_empty_tail(lines):
    while lines and not lines[-1].strip():
        lines = lines[:-1]
    return lines


def case_phone_width(ctx):
    """At 375 px (and 320 px) nothing scrolls sideways and Scan is visible, before and after a scan."""
    d = ctx.driver
    try:
        for width in (375, 320):
            d.set_window_size(width, 800)
            open_page(d, ctx.server.url)
            inner = d.execute_script('return window.innerWidth')
            check(inner <= width, 'the window is %d px wide, asked for %d' % (inner, width))
            no_horizontal_overflow(d, 'the form at %d px' % width)
            check(by_id(d, 'scan').is_displayed(), 'the Scan button is not visible at %d px' % width)
            check(fully_visible(d, 'scan'), 'the Scan button is cut off at %d px' % width)
        check(choose_and_scan(d, ctx.example)[0] == 'passed', 'the example did not pass at 320 px')
        no_horizontal_overflow(d, 'the result at 320 px')
        check(fully_visible(d, 'delete-scan'), 'the delete button is cut off at 320 px')
    finally:
        d.set_window_size(1280, 1000)


def case_no_file(ctx):
    """Scan without a file says so in the error area and moves the focus to the file input."""
    d = ctx.driver
    open_page(d, ctx.server.url)
    d.execute_script("document.getElementById('scan').focus()")
    webdriver.ActionChains(d).send_keys(Keys.SPACE).perform()
    error = by_id(d, 'error')
    WebDriverWait(d, 5).until(lambda dr: error.is_displayed())
    check(error.get_attribute('role') == 'alert', 'the error area is not role=alert')
    check('file' in error.text.lower(), 'the error for no file reads %r' % error.text)
    check(active_id(d) == 'file', 'the focus is on %r, not on the file input' % active_id(d))
    status = by_id(d, 'status')
    check(status.get_attribute('aria-live') == 'polite', 'the status line is not an aria-live region')


def case_dropped_file_and_options(ctx):
    """A file dropped outside the drop zone is the one scanned, with the options chosen on the page."""
    d = ctx.driver
    example_v2 = os.path.join(ctx.args.examples, EXAMPLE_V2)
    with open(example_v2, 'rb') as f:
        text = f.read().decode('ascii')
    open_page(d, ctx.server.url)
    Select(by_id(d, 'interval')).select_by_value('constant')
    Select(by_id(d, 'icartt')).select_by_value('2.0')
    d.execute_script("document.getElementById('extra').focus()")
    webdriver.ActionChains(d).send_keys(Keys.SPACE).perform()
    check(by_id(d, 'extra').is_selected(), 'Space did not tick the extra intervals box')

    # The drag enters over the page's heading, far from the drop zone, and the file is dropped there.
    shown = d.execute_script("""
        const file = new File([arguments[0]], arguments[1], {type: 'application/octet-stream'});
        const data = new DataTransfer();
        data.items.add(file);
        const target = document.querySelector('h1');
        target.dispatchEvent(new DragEvent('dragenter', {bubbles: true, cancelable: true, dataTransfer: data}));
        target.dispatchEvent(new DragEvent('dragover', {bubbles: true, cancelable: true, dataTransfer: data}));
        const overlay = !document.getElementById('drop-overlay').hidden;
        const dropped = !target.dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true, dataTransfer: data}));
        return [overlay, dropped];""", text, EXAMPLE_V2)
    check(shown[0], 'dragging a file over the page does not show where to drop it')
    check(shown[1], 'the page let the browser handle the drop itself')
    check(not by_id(d, 'drop-overlay').is_displayed(), 'the drop overlay still shows after the drop')
    name = d.execute_script("const f = document.getElementById('file').files; return f.length ? f[0].name : null")
    check(name == EXAMPLE_V2, 'after the drop the file input holds %r' % name)

    outcome, _ = choose_and_scan(d)
    status, _, body = fetch(link(d, 'download-json'))
    check(status == 200, 'download-json answered %d' % status)
    done = json.loads(body.decode('utf-8'))
    check(done.get('file') == EXAMPLE_V2, 'the server scanned %r, not the dropped file' % done.get('file'))
    check(done.get('icartt') == '2.0', 'the scan used ICARTT %r, not the 2.0 chosen' % done.get('icartt'))
    check(frame_text(d, 'Constant Equal (1 or less)'), 'the report does not name the constant interval type chosen')
    check(outcome in ('passed', 'failed'), 'no verdict')


CASES = [case_passing_file, case_failing_file, case_repaired_file, case_dropped_file_and_options, case_phone_width,
         case_no_file]


# --- Running ---

def leftover_scans(data_dir):
    """Folders named like a scan id, and scanned files or reports, left anywhere in the data folder."""
    left = []
    for root, dirs, files in os.walk(data_dir):
        left += [os.path.join(root, n) for n in dirs if SCAN_ID_RE.match(n)]
        left += [os.path.join(root, n) for n in files if n.lower().endswith(('.ict', '.htm', '.html'))]
    return left


def main():
    parser = argparse.ArgumentParser(description='Drives the tarvik-web page in headless Chromium.')
    parser.add_argument('--server', required=True, help='the tarvik-web program')
    parser.add_argument('--examples', required=True, help='the folder with %s' % EXAMPLE)
    parser.add_argument('--screenshot', help='write a picture of the page after the passing scan here')
    args = parser.parse_args()
    for path, what in ((args.server, 'server program'), (os.path.join(args.examples, EXAMPLE), 'example'),
                       (CHROMIUM, 'Chromium'), (CHROMEDRIVER, 'chromedriver')):
        if not os.path.exists(path):
            sys.exit('web_page_test: the %s is missing: %s' % (what, path))

    started = time.monotonic()
    work_dir = tempfile.mkdtemp(prefix='tarvik-browser-')
    data_dir = os.path.join(work_dir, 'data')
    os.makedirs(data_dir)
    passed, failed = [], []
    server = driver = None
    try:
        try:
            server = Server(os.path.abspath(args.server), data_dir)
            print('server: %s' % server.url, flush=True)
            driver = start_browser(os.path.join(work_dir, 'profile'))
        except (CaseFailure, WebDriverException, OSError) as error:
            print('FAIL setup: %s' % error, flush=True)
            failed.append('setup')
        if not failed:
            ctx = Context(args, driver, server, work_dir)
            for case in CASES:
                name = case.__name__[len('case_'):]
                try:
                    case(ctx)
                    passed.append(name)
                    print('PASS %s' % name, flush=True)
                except CaseFailure as error:
                    failed.append(name)
                    print('FAIL %s: %s' % (name, error), flush=True)
                except Exception:  # a browser or driver failure ends this case, not the run
                    failed.append(name)
                    print('FAIL %s:\n%s' % (name, traceback.format_exc()), flush=True)
                finally:
                    try:
                        driver.switch_to.default_content()
                    except WebDriverException:
                        pass
    finally:
        if driver is not None:
            try:
                driver.quit()
            except WebDriverException:
                pass
        if server is not None:
            status = server.stop()
            if status != 0:
                failed.append('server-exit')
                print('FAIL server-exit: after SIGTERM the server %s; it printed:\n%s'
                      % ('did not exit within %d s' % SERVER_STOP_S if status is None else 'exited with status %d' % status,
                         server.log()), flush=True)
            else:
                passed.append('server-exit')
                print('PASS server-exit', flush=True)
            left = leftover_scans(data_dir)
            if left:
                failed.append('data-folder-empty')
                print('FAIL data-folder-empty: the server left scans in its data folder:\n  %s'
                      % '\n  '.join(left[:10]), flush=True)
            else:
                passed.append('data-folder-empty')
                print('PASS data-folder-empty', flush=True)
        shutil.rmtree(work_dir, ignore_errors=True)

    print('web_page_test: %.1f s' % (time.monotonic() - started))
    print('%d passed, %d failed' % (len(passed), len(failed)))
    return 0 if not failed else 1


if __name__ == '__main__':
    sys.exit(main())
