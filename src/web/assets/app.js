// The page of tarvik-web: sends one ICARTT file to the server, follows its scan and shows the
// result. Plain JavaScript with no library, loaded from our own server only, so it runs under the
// page's Content-Security-Policy (no inline code, no inline styles).
'use strict';

(function () {
  // How often the scan's state is asked for while it is not done, in milliseconds.
  const POLL_MS = 300;
  // How many failed polls in a row are taken as a lost connection.
  const POLL_FAILURES_ALLOWED = 5;
  // The most findings listed on the page; the report and the JSON download have them all.
  const FINDINGS_SHOWN = 500;

  const $ = (id) => document.getElementById(id);
  const el = {
    form: $('scan-form'),
    fields: $('scan-fields'),
    scanSection: $('scan-section'),
    file: $('file'),
    dropZone: $('drop-zone'),
    dropOverlay: $('drop-overlay'),
    interval: $('interval'),
    extra: $('extra'),
    icartt: $('icartt'),
    scan: $('scan'),
    progress: $('progress'),
    uploadProgress: $('upload-progress'),
    uploadPercent: $('upload-percent'),
    scanProgress: $('scan-progress'),
    scanPercent: $('scan-percent'),
    status: $('status'),
    error: $('error'),
    result: $('result'),
    verdict: $('verdict'),
    verdictTitle: $('verdict-title'),
    verdictCounts: $('verdict-counts'),
    verdictText: $('verdict-text'),
    verdictFile: $('verdict-file'),
    reportFrame: $('report-frame'),
    downloadReport: $('download-report'),
    downloadJson: $('download-json'),
    downloadRepaired: $('download-repaired'),
    downloadRepairedItem: $('download-repaired-item'),
    findingsBox: $('findings-box'),
    findingsSummary: $('findings-summary'),
    findings: $('findings'),
    findingsMore: $('findings-more'),
    scanAnother: $('scan-another'),
    deleteScan: $('delete-scan'),
  };

  // The scan this page follows or shows: its id, or null.
  let currentId = null;
  // True from pressing Scan until the result or an error is shown.
  let busy = false;
  // The timer of the next poll, so that a new scan or a deletion can stop it.
  let pollTimer = null;
  // Counts the polls made for the scan; an answer to an older scan's poll is ignored.
  let pollGeneration = 0;
  // The scan's state at the last poll, to announce only its changes.
  let lastState = '';

  // The server makes ids of 32 hex digits; anything else is not put into a URL.
  const isScanId = (id) => typeof id === 'string' && /^[0-9a-f]{32}$/i.test(id);

  // URLs relative to the page, so a proxy may serve the page and the API under a sub-path.
  const apiScansUrl = () => 'api/scans';
  const apiScanUrl = (id) => 'api/scans/' + encodeURIComponent(id);
  const reportUrl = (id) => 'scans/' + encodeURIComponent(id) + '/report';
  const reportJsonUrl = (id) => 'scans/' + encodeURIComponent(id) + '/report.json';
  const repairedUrl = (id) => 'scans/' + encodeURIComponent(id) + '/repaired';

  function plural(n, one, many) {
    return n + ' ' + (n === 1 ? one : many);
  }

  function setStatus(text) {
    el.status.textContent = text;
  }

  function showError(text) {
    el.error.textContent = text;
    el.error.hidden = false;
  }

  function clearError() {
    el.error.textContent = '';
    el.error.hidden = true;
  }

  function setBusy(on) {
    busy = on;
    // A disabled fieldset disables every control in it, so nothing can change mid-scan.
    el.fields.disabled = on;
    el.form.setAttribute('aria-busy', on ? 'true' : 'false');
  }

  function setUploadPercent(percent) {
    const p = Math.max(0, Math.min(100, Math.round(percent)));
    el.uploadProgress.value = p;
    el.uploadPercent.textContent = p + '%';
  }

  // A progress bar without a value is shown by the browser as "working, amount unknown".
  function setScanPercent(percent) {
    if (percent === null) {
      el.scanProgress.removeAttribute('value');
      el.scanPercent.textContent = '';
      return;
    }
    const p = Math.max(0, Math.min(100, Math.round(percent)));
    el.scanProgress.value = p;
    el.scanPercent.textContent = p + '%';
  }

  function resetProgress() {
    setUploadPercent(0);
    el.scanProgress.value = 0;
    el.scanPercent.textContent = '';
  }

  function stopPolling() {
    pollGeneration += 1;
    if (pollTimer !== null) {
      clearTimeout(pollTimer);
      pollTimer = null;
    }
  }

  // --- Choosing a file: the input, or a drop anywhere on the page ---

  function chosenFile() {
    return el.file.files && el.file.files.length > 0 ? el.file.files[0] : null;
  }

  function announceChosenFile() {
    const f = chosenFile();
    if (f) {
      clearError();
      setStatus('Chosen file: ' + f.name + '. Press Scan to check it.');
    }
  }

  el.file.addEventListener('change', announceChosenFile);

  // Only drags that carry files are taken; dragging text or a link over the page is left alone.
  function dragHasFiles(event) {
    const types = event.dataTransfer && event.dataTransfer.types;
    return !!types && Array.prototype.indexOf.call(types, 'Files') !== -1;
  }

  // dragenter and dragleave fire for every element crossed, so a count tells when the drag left.
  let dragDepth = 0;

  function showDropTarget(on) {
    el.dropOverlay.hidden = !on;
    el.dropZone.classList.toggle('drag-over', on);
  }

  document.addEventListener('dragenter', (event) => {
    if (!dragHasFiles(event)) return;
    event.preventDefault();
    dragDepth += 1;
    if (!busy && el.result.hidden) showDropTarget(true);
  });

  document.addEventListener('dragover', (event) => {
    if (!dragHasFiles(event)) return;
    // Without this the browser would open the dropped file in place of the page.
    event.preventDefault();
    event.dataTransfer.dropEffect = busy ? 'none' : 'copy';
  });

  document.addEventListener('dragleave', (event) => {
    if (!dragHasFiles(event)) return;
    dragDepth = Math.max(0, dragDepth - 1);
    if (dragDepth === 0) showDropTarget(false);
  });

  document.addEventListener('drop', (event) => {
    if (!dragHasFiles(event)) return;
    event.preventDefault();
    dragDepth = 0;
    showDropTarget(false);
    if (busy) return;
    const files = event.dataTransfer.files;
    if (!files || files.length === 0) return;
    // A drop while a result is shown starts over with the new file, as "Scan another file" does.
    if (!el.result.hidden) showForm();
    // The input holds the dropped file, so Scan sends it the same way as a chosen one.
    const list = new DataTransfer();
    list.items.add(files[0]);
    el.file.files = list.files;
    announceChosenFile();
    if (files.length > 1) {
      setStatus('Chosen file: ' + files[0].name + ' (one file is scanned at a time). Press Scan to check it.');
    }
    el.scan.focus();
  });

  // --- Sending the file ---

  el.form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (busy) return;
    const f = chosenFile();
    clearError();
    if (!f) {
      showError('Choose an ICARTT file first.');
      el.file.focus();
      return;
    }
    startUpload(f);
  });

  function startUpload(f) {
    stopPolling();
    currentId = null;
    setBusy(true);
    resetProgress();
    el.progress.hidden = false;
    setStatus('Uploading ' + f.name + '…');

    // The options go before the file, so the server has them before the file's bytes arrive.
    const body = new FormData();
    body.append('interval', el.interval.value);
    if (el.extra.checked) body.append('extra', '1');
    body.append('icartt', el.icartt.value);
    body.append('file', f, f.name);

    // XMLHttpRequest, not fetch: only it reports how much of the upload has been sent.
    const xhr = new XMLHttpRequest();
    xhr.open('POST', apiScansUrl());
    xhr.responseType = 'text';
    xhr.setRequestHeader('Accept', 'application/json');
    xhr.upload.addEventListener('progress', (e) => {
      if (e.lengthComputable && e.total > 0) setUploadPercent((100 * e.loaded) / e.total);
    });
    xhr.upload.addEventListener('load', () => {
      setUploadPercent(100);
    });
    xhr.addEventListener('load', () => uploadAnswered(xhr, f));
    xhr.addEventListener('error', () => {
      fail('The file could not be sent: the connection to the server failed. Check the connection and try again.');
    });
    xhr.addEventListener('timeout', () => {
      fail('The file could not be sent: the server did not answer in time. Try again.');
    });
    xhr.addEventListener('abort', () => {
      fail('The upload was stopped before it finished. Try again.');
    });
    xhr.send(body);
  }

  // The JSON object of an answer, or null when its body is empty or not JSON.
  function parseJson(text) {
    if (!text) return null;
    try {
      const value = JSON.parse(text);
      return value !== null && typeof value === 'object' ? value : null;
    } catch (e) {
      return null;
    }
  }

  function serverErrorText(text) {
    const body = parseJson(text);
    return body && typeof body.error === 'string' && body.error ? body.error : '';
  }

  function uploadAnswered(xhr, f) {
    const status = xhr.status;
    if (status === 202 || status === 201 || status === 200) {
      const body = parseJson(xhr.responseText);
      if (!body || !isScanId(body.id)) {
        fail('The server accepted the file but its answer could not be read. Try again.');
        return;
      }
      setUploadPercent(100);
      currentId = body.id;
      lastState = 'queued';
      setStatus('Uploaded ' + f.name + '. Waiting for the scan to start…');
      setScanPercent(null);
      poll(currentId, pollGeneration, 0);
      return;
    }
    const why = serverErrorText(xhr.responseText);
    if (status === 400) {
      fail('The server refused the file: ' + (why || 'the request was not valid.'));
    } else if (status === 413) {
      fail('The file is larger than this server accepts.' + saidText(why));
    } else if (status === 503) {
      fail(busyText(xhr.getResponseHeader('Retry-After')) + saidText(why));
    } else {
      fail('The server could not take the file (HTTP ' + status + ').' + saidText(why));
    }
  }

  // The server's own words, added after the page's message when it gave any.
  function saidText(why) {
    return why ? ' (The server says: ' + why + ')' : '';
  }

  // The message for a full queue, with the wait the server asked for in its Retry-After header.
  function busyText(retryAfter) {
    let text = 'The server is busy scanning other files.';
    const seconds = retryAfter !== null && /^\s*\d+\s*$/.test(retryAfter) ? parseInt(retryAfter, 10) : NaN;
    if (!isNaN(seconds)) {
      text += ' Try again after ' + plural(seconds, 'second', 'seconds') + '.';
    } else {
      text += ' Try again in a little while.';
    }
    return text;
  }

  // Ends the current attempt with a message; the form can be used again at once.
  function fail(text) {
    stopPolling();
    setBusy(false);
    el.progress.hidden = true;
    setStatus('');
    showError(text);
    // Disabling the form during the upload took the focus away; Scan gets it back for a retry.
    if (!document.activeElement || document.activeElement === document.body) el.scan.focus();
  }

  // --- Following the scan ---

  function poll(id, generation, failures) {
    fetch(apiScanUrl(id), { cache: 'no-store', headers: { Accept: 'application/json' } })
      .then((response) =>
        response.text().then((text) => ({ status: response.status, body: parseJson(text), text }))
      )
      .then((answer) => {
        if (generation !== pollGeneration) return;
        if (answer.status === 404) {
          fail('The scan is no longer on the server. Scan the file again.');
          return;
        }
        if (answer.status !== 200 || !answer.body) {
          retryPoll(id, generation, failures + 1, 'HTTP ' + answer.status);
          return;
        }
        const state = answer.body.state;
        if (state === 'done') {
          showResult(id, answer.body);
          return;
        }
        // The status line changes only with the state, so a screen reader is not told every percent.
        if (state === 'running') {
          if (lastState !== 'running') setStatus('Scanning…');
          setScanPercent(typeof answer.body.percent === 'number' ? answer.body.percent : 0);
        } else {
          if (lastState !== 'queued') setStatus('Waiting for the scan to start…');
          setScanPercent(null);
        }
        lastState = state;
        schedulePoll(id, generation, 0);
      })
      .catch(() => {
        if (generation !== pollGeneration) return;
        retryPoll(id, generation, failures + 1, 'no connection');
      });
  }

  function schedulePoll(id, generation, failures) {
    pollTimer = setTimeout(() => {
      pollTimer = null;
      poll(id, generation, failures);
    }, POLL_MS);
  }

  // A few failed polls in a row are waited out; more end the attempt with a message.
  function retryPoll(id, generation, failures, why) {
    if (failures > POLL_FAILURES_ALLOWED) {
      fail('The scan\'s progress could not be read from the server (' + why + '). Check the connection and try again.');
      return;
    }
    schedulePoll(id, generation, failures);
  }

  // --- Showing the result ---

  function countsText(errors, warnings) {
    return plural(errors, 'error', 'errors') + ', ' + plural(warnings, 'warning', 'warnings');
  }

  function showResult(id, done) {
    stopPolling();
    setBusy(false);
    setScanPercent(100);
    el.progress.hidden = true;

    const passed = done.passed === true;
    const errors = Number.isInteger(done.errors) ? done.errors : 0;
    const warnings = Number.isInteger(done.warnings) ? done.warnings : 0;
    const fileName = typeof done.file === 'string' ? done.file : '';
    const hasReport = typeof done.report === 'string' && done.report !== '';

    el.verdict.classList.toggle('passed', passed);
    el.verdict.classList.toggle('failed', !passed);
    el.verdictTitle.textContent = passed ? 'Passed' : 'Failed';

    // The counts, with each number in its severity's colour; the text reads "0 errors, 3 warnings".
    el.verdictCounts.textContent = '';
    const errorsSpan = document.createElement('span');
    errorsSpan.className = errors > 0 ? 'count-errors' : 'count-none';
    errorsSpan.textContent = plural(errors, 'error', 'errors');
    const warningsSpan = document.createElement('span');
    warningsSpan.className = warnings > 0 ? 'count-warnings' : 'count-none';
    warningsSpan.textContent = plural(warnings, 'warning', 'warnings');
    el.verdictCounts.append(errorsSpan, ', ', warningsSpan);

    // Without a report the server says why in error.caption and error.text.
    let words = typeof done.verdict === 'string' ? done.verdict : '';
    if (!hasReport && done.error && typeof done.error === 'object') {
      const caption = typeof done.error.caption === 'string' ? done.error.caption : '';
      const text = typeof done.error.text === 'string' ? done.error.text : '';
      words = [caption, text, words].filter((s) => s).join(' — ');
    }
    el.verdictText.textContent = words;
    el.verdictFile.textContent = fileName
      ? 'File: ' + fileName + (done.icartt ? ' · checked as ICARTT V' + done.icartt : '')
      : '';

    const base = fileName || 'scan';
    setLink(el.downloadReport, hasReport ? reportUrl(id) : null, base + '__diagnostic.htm');
    setLink(el.downloadJson, reportJsonUrl(id), base + '__diagnostic.json');
    setLink(el.downloadRepaired, done.repaired === true ? repairedUrl(id) : null, fileName || 'repaired.ict');
    el.downloadRepairedItem.hidden = done.repaired !== true;

    showFindings(Array.isArray(done.findings) ? done.findings : []);

    if (hasReport) {
      el.reportFrame.src = reportUrl(id);
      el.reportFrame.hidden = false;
    } else {
      el.reportFrame.removeAttribute('src');
      el.reportFrame.hidden = true;
    }

    el.scanSection.hidden = true;
    el.result.hidden = false;
    // The verdict says it all on screen; the status line stays for screen readers only.
    el.status.classList.add('visually-hidden');
    setStatus('Scan done: ' + (passed ? 'passed' : 'failed') + ', ' + countsText(errors, warnings) + '.');
    // Keyboard and screen reader users land on the verdict, which is what they waited for.
    el.verdict.focus();
  }

  // A link to a download, or a hidden link when there is nothing to download.
  function setLink(link, href, fileName) {
    if (href === null) {
      link.removeAttribute('href');
      link.removeAttribute('download');
      link.hidden = true;
      const item = link.closest('li');
      if (item) item.hidden = true;
      return;
    }
    link.href = href;
    link.setAttribute('download', fileName);
    link.hidden = false;
    const item = link.closest('li');
    if (item) item.hidden = false;
  }

  function showFindings(findings) {
    el.findings.textContent = '';
    el.findingsBox.open = false;
    if (findings.length === 0) {
      el.findingsBox.hidden = true;
      return;
    }
    el.findingsBox.hidden = false;
    el.findingsSummary.textContent = 'Findings (' + findings.length + ')';
    const shown = findings.slice(0, FINDINGS_SHOWN);
    const fragment = document.createDocumentFragment();
    for (const f of shown) {
      const item = document.createElement('li');
      const severity = f && f.severity === 'error' ? 'error' : 'warning';
      item.className = 'finding finding-' + severity;
      const tag = document.createElement('span');
      tag.className = 'finding-severity';
      tag.textContent = severity === 'error' ? 'Error' : 'Warning';
      const where = document.createElement('span');
      where.className = 'finding-where';
      const parts = [];
      if (f && Number.isInteger(f.line) && f.line > 0) parts.push('line ' + f.line);
      if (f && typeof f.phase === 'string' && f.phase) parts.push(f.phase);
      where.textContent = parts.join(', ');
      const message = document.createElement('span');
      message.className = 'finding-message';
      message.textContent = f && typeof f.message === 'string' ? f.message : '';
      item.append(tag, ' ', where, ' ', message);
      fragment.appendChild(item);
    }
    el.findings.appendChild(fragment);
    el.findingsMore.hidden = findings.length <= shown.length;
    el.findingsMore.textContent =
      'The first ' + shown.length + ' are listed here; the report and the JSON download have all ' + findings.length + '.';
  }

  // Back to the form, with the options kept and no file chosen.
  function showForm() {
    stopPolling();
    el.status.classList.remove('visually-hidden');
    el.result.hidden = true;
    el.reportFrame.removeAttribute('src');
    el.scanSection.hidden = false;
    el.progress.hidden = true;
    resetProgress();
    el.file.value = '';
    clearError();
  }

  el.scanAnother.addEventListener('click', () => {
    showForm();
    currentId = null;
    setStatus('Choose the next file to scan.');
    el.file.focus();
  });

  // --- Deleting the scan from the server ---

  el.deleteScan.addEventListener('click', () => {
    const id = currentId;
    if (!id) return;
    el.deleteScan.disabled = true;
    clearError();
    setStatus('Deleting the scan from the server…');
    fetch(apiScanUrl(id), { method: 'DELETE', cache: 'no-store' })
      .then((response) => {
        el.deleteScan.disabled = false;
        // 404: it was already gone, which is what was asked for.
        if (response.status === 204 || response.status === 200 || response.status === 404) {
          showForm();
          currentId = null;
          setStatus('The scan and its files were deleted from the server.');
          el.file.focus();
          return;
        }
        return response.text().then((text) => {
          const why = serverErrorText(text);
          setStatus('');
          showError('The scan could not be deleted (HTTP ' + response.status + ').' + saidText(why));
        });
      })
      .catch(() => {
        el.deleteScan.disabled = false;
        setStatus('');
        showError('The scan could not be deleted: the connection to the server failed. Try again.');
      });
  });

  // The page starts with the form ready; the result and the drop overlay stay hidden.
  setBusy(false);
  el.progress.hidden = true;
  el.result.hidden = true;
  clearError();
})();
