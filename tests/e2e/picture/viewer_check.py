#!/usr/bin/env python3
"""Drives the viewer page in a real headless Chromium, standard library only.

Usage: viewer_check.py BROWSER PAGE SCENARIO [ARGUMENT]
Talks to the browser over the DevTools protocol on a pipe
(--remote-debugging-pipe: JSON messages ended by a NUL byte on file
descriptors 3 and 4), with real mouse and key events. Each scenario prints
what it saw, one "name: value" line each, and exits non-zero with the reason
when the page does not behave:
  search TEXT    typing TEXT into the search box and Enter make the element
                 whose text holds TEXT the current hit, and TEXT is hidden in
                 its drawing (only its title holds it)
  call           a click on the first call goes to the called list; Back
                 returns to the calling element
  element        a click on the first element with Pascal lines marks its
                 lines; a click on a line of another element marks that one
  zoom           "+" makes the first drawing larger, "Fit width" fits it
  first-screen   prints the milliseconds until the lists in view are drawn
"""

import fcntl
import json
import os
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1400, 1000
TIMEOUT = 60


class Failure(Exception):
    pass


class Browser:
    def __init__(self, binary):
        to_browser, browser_reads = self._pipe_to_child()
        browser_writes, from_browser = self._pipe_from_child()
        self.profile = tempfile.TemporaryDirectory()

        def wire():
            os.dup2(browser_reads, 3)
            os.dup2(browser_writes, 4)

        self.process = subprocess.Popen(
            [binary, "--headless", "--remote-debugging-pipe", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--hide-scrollbars", "--user-data-dir=" + self.profile.name,
             "--window-size=%d,%d" % (WIDTH, HEIGHT), "about:blank"],
            pass_fds=(3, 4), preexec_fn=wire, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(browser_reads)
        os.close(browser_writes)
        self.writer = os.fdopen(to_browser, "wb")
        self.reader = os.fdopen(from_browser, "rb")
        self.pending = b""
        self.events = []
        self.next_id = 0
        self.session = None
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})

    @staticmethod
    def _pipe_to_child():
        child, parent = os.pipe()
        return Browser._high(parent), Browser._high(child)

    @staticmethod
    def _pipe_from_child():
        parent, child = os.pipe()
        return Browser._high(child), Browser._high(parent)

    @staticmethod
    def _high(descriptor):
        """The descriptor moved above 3 and 4, which the child gets."""
        moved = fcntl.fcntl(descriptor, fcntl.F_DUPFD, 10)
        os.close(descriptor)
        return moved

    def _message(self):
        while b"\0" not in self.pending:
            chunk = os.read(self.reader.fileno(), 1 << 20)
            if not chunk:
                raise Failure("the browser closed the pipe")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        self.writer.write(json.dumps(message).encode() + b"\0")
        self.writer.flush()
        while True:
            answer = self._message()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise Failure("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_for_event(self, method):
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            for event in self.events:
                if event.get("method") == method:
                    self.events.remove(event)
                    return event
            self.events.append(self._message())
        raise Failure("no " + method)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise Failure("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_until(self, expression, what):
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.02)
        raise Failure("timed out waiting until " + what)

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", {"url": url})
        self.wait_for_event("Page.loadEventFired")

    def click_at(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def click(self, selector):
        """Scrolls the element matched by Selector into view and clicks its middle."""
        box = self.evaluate(
            "(() => { const e = document.querySelector(%s); if (!e) return null;"
            " e.scrollIntoView({block: 'center', inline: 'center'}); const r = e.getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(selector))
        if box is None:
            raise Failure("nothing matches " + selector)
        self.click_at(box[0], box[1])

    def key(self, key, code, modifiers=0, text=None):
        down = {"type": "keyDown", "key": key, "code": code, "modifiers": modifiers,
                "windowsVirtualKeyCode": {"Enter": 13}.get(key, 0)}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code, "modifiers": modifiers})

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except Failure:
            pass
        self.process.wait(timeout=TIMEOUT)


def expect(condition, what):
    if not condition:
        raise Failure(what)


def report(name, value):
    print("%s: %s" % (name, value))


def in_view(selector):
    return ("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
            " return r.bottom > 0 && r.top < innerHeight && r.right > 0 && r.left < innerWidth; })()"
            % json.dumps(selector))


def search(browser, text):
    browser.key("/", "Slash", text="/")
    expect(browser.evaluate("document.activeElement.id") == "search", "'/' does not focus the search box")
    browser.call("Input.insertText", {"text": text})
    browser.key("Enter", "Enter", text="\r")
    browser.wait_until("document.querySelector('.current') !== null", "a current hit")
    current = browser.evaluate(
        "(() => { const e = document.querySelector('g.current'); return e && [e.id,"
        " e.querySelector('title').textContent,"
        " Array.from(e.querySelectorAll('text')).map(t => t.textContent).join('\\n'),"
        " e.classList.contains('hit')]; })()")
    expect(current is not None, "the current hit is no element of a drawing")
    group, title, shown, hit = current
    report("hits", browser.evaluate("document.getElementById('hits').textContent"))
    report("current", group)
    expect(hit, "the current element is not highlighted as a hit")
    expect(text.lower() in title.lower(), "the current element's title lacks " + text)
    expect(text.lower() not in shown.lower(), "the drawing shows " + text + ": it is not hidden")
    expect(browser.evaluate(in_view("g.current")), "the current hit is not in view")


def call(browser):
    browser.wait_until("document.querySelector('g.call') !== null", "a call is drawn")
    caller = browser.evaluate("(() => { const e = document.querySelector('g.call'); return e && e.id; })()")
    expect(caller is not None, "no call in the page")
    callee = browser.evaluate("document.querySelector('g.call a').getAttribute('href')")
    browser.click("g.call")
    browser.wait_until("location.hash === %s" % json.dumps(callee), "the hash is " + callee)
    expect(browser.evaluate("Math.abs(document.querySelector(%s).getBoundingClientRect().top) < 5"
                            % json.dumps(callee)), "the called list is not at the top")
    report("went to", callee)
    browser.evaluate("history.back()")
    browser.wait_until("location.hash === %s" % json.dumps("#" + caller), "the hash is back at #" + caller)
    expect(browser.evaluate(in_view("#" + caller)), "Back does not show the calling element")
    report("back at", "#" + caller)


def element(browser):
    browser.wait_until("document.querySelector('pre.pascal span[data-e]') !== null", "the Pascal is shown")
    first = browser.evaluate(
        "(() => { const s = Array.from(document.querySelectorAll('pre.pascal span[data-e]')).find(s =>"
        " document.querySelector('#L' + s.closest('section').getAttribute('data-list') + '-E' +"
        " s.getAttribute('data-e') + ' .shape')); return s &&"
        " s.closest('section').getAttribute('data-list') + '-' + s.getAttribute('data-e'); })()")
    expect(first is not None, "no Pascal line names an element with a shape")
    list_number, child = first.split("-")
    group = "#L%s-E%s" % (list_number, child)
    browser.click(group + " .shape")
    chosen = browser.evaluate(
        "Array.from(document.querySelectorAll('pre.pascal span.chosen')).map(s => s.getAttribute('data-e'))")
    expect(len(chosen) > 0 and set(chosen) == {child}, "the element's lines are not marked: %s" % chosen)
    expect(browser.evaluate("document.querySelector(%s).classList.contains('chosen')" % json.dumps(group)),
           "the clicked element is not marked")
    report("lines of " + group, len(chosen))
    gaps = browser.evaluate(
        "(() => { const s = Array.from(document.querySelectorAll('section[data-list=\"%s\"] pre.pascal span'));"
        " return s.slice(1).filter((line, i) => Math.abs(line.offsetTop - s[i].offsetTop - s[i].offsetHeight) > 1)"
        ".length; })()" % list_number)
    expect(gaps == 0, "%s lines of the Pascal do not follow the line before them directly" % gaps)
    other = browser.evaluate(
        "(() => { const s = Array.from(document.querySelectorAll('section[data-list=\"%s\"] pre.pascal span[data-e]'))"
        ".find(s => s.getAttribute('data-e') !== '%s'); return s && s.getAttribute('data-e'); })()"
        % (list_number, child))
    expect(other is not None, "no line of another element")
    browser.click("section[data-list=\"%s\"] pre.pascal span[data-e=\"%s\"]" % (list_number, other))
    target = "#L%s-E%s" % (list_number, other)
    expect(browser.evaluate("document.querySelector(%s).classList.contains('chosen')" % json.dumps(target)),
           "a click on a line does not mark its element")
    expect(not browser.evaluate("document.querySelector(%s).classList.contains('chosen')" % json.dumps(group)),
           "the element chosen before stays marked")
    expect(browser.evaluate(in_view(target)), "the line's element is not in view")
    report("line chose", target)


def zoom(browser):
    width = "document.querySelector('section.list svg').getBoundingClientRect().width"
    browser.wait_until("document.querySelector('section.list svg') !== null", "the first list is drawn")
    before = browser.evaluate(width)
    browser.click("section.list .tools button[data-zoom=\"in\"]")
    larger = browser.evaluate(width)
    expect(abs(larger - before * 1.25) < 2, "zoom in: %s -> %s" % (before, larger))
    for _ in range(4):
        browser.click("section.list .tools button[data-zoom=\"in\"]")
    expect(browser.evaluate("(() => { const f = document.querySelector('section.list .frame');"
                            " return f.scrollWidth > f.clientWidth; })()"), "the zoomed drawing does not scroll")
    expect(browser.evaluate("document.documentElement.scrollWidth <= innerWidth"), "the page scrolls sideways")
    browser.click("section.list .tools button[data-zoom=\"1\"]")
    natural = browser.evaluate(width)
    expect(abs(natural - browser.evaluate(
        "Number(document.querySelector('section.list .frame').getAttribute('data-width'))")) < 2,
        "100 %% gives width %s" % natural)
    browser.click("section.list .tools button[data-zoom=\"fit\"]")
    fitted = browser.evaluate(width)
    frame = browser.evaluate("document.querySelector('section.list .frame').clientWidth")
    expect(fitted <= frame, "fit width: %s in a frame of %s" % (fitted, frame))
    report("widths", "%d %d %d %d" % (before, larger, natural, fitted))


def first_screen(browser, url):
    started = time.time()
    browser.open(url)
    browser.wait_until(
        "Array.from(document.querySelectorAll('section.list')).filter(s => s.getBoundingClientRect().top"
        " < innerHeight).every(s => s.querySelector('svg') !== null)", "the lists in view are drawn")
    report("first screen ms", int((time.time() - started) * 1000))
    started = time.time()
    browser.evaluate("vormelViewer.search('writeln')")
    report("search ms", int((time.time() - started) * 1000))


def main():
    binary, page, scenario = sys.argv[1:4]
    argument = sys.argv[4] if len(sys.argv) > 4 else ""
    url = "file://" + os.path.abspath(page)
    browser = Browser(binary)
    try:
        if scenario == "first-screen":
            first_screen(browser, url)
            return
        browser.open(url)
        {"search": lambda: search(browser, argument), "call": lambda: call(browser),
         "element": lambda: element(browser), "zoom": lambda: zoom(browser)}[scenario]()
    except Failure as failure:
        sys.exit("%s: %s" % (scenario, failure))
    finally:
        browser.close()


if __name__ == "__main__":
    main()
