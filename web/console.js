// The page's side of calc16's web console: the console frame with its
// 80 x 25 grid of text, the keyboard and text input, pastes, the Close
// button, the error box, the lines told to screen readers, and the status
// line with the exit code. The program (calc16.js, the WebAssembly module
// inside it) asks for events and shows its screen through Module.calc16.
'use strict';

const Calc16Page = (() => {
  // What the program reads from the queue; console/web/web_console.cpp
  // speaks the same.
  const EVENT = { none: 0, key: 1, paste: 2, close: 3 };
  const KEY = { breakKey: 3, backspace: 8, enter: 13, escape: 27 };
  const ROWS = 25;
  const LOG_LINES = 20;  // the entries kept in the screen readers' log

  const $ = (id) => document.getElementById(id);

  // One run of the program: its queue, its screen, its end.
  function consoleFor(page) {
    const queue = [];
    let head = 0;  // the next event the program takes
    let pasted = null;  // the paste it takes now, and how far: { text, at }
    let wake = null;  // resolves the program's wait
    let rows = [];
    let ended = false;
    let boxOpen = false;
    let audio = null;
    let report = null;  // the error box's text, once it has shown
    let cursor = { row: 0, column: 0 };
    let promptTold = false;  // the line being read was told as its prompt
    let toldThisTurn = [];  // lines told, not in the log yet

    function push(type, value = 0, text = '') {
      if (ended) return;
      queue.push({ type, value, text });
      if (wake) {
        const resume = wake;
        wake = null;
        resume();
      }
    }

    // A turn for the browser: a message to ourselves is far quicker than a timer.
    const channel = new MessageChannel();
    const turns = [];
    channel.port1.onmessage = () => { const resume = turns.shift(); if (resume) resume(); };
    const browserTurn = () => new Promise((resolve) => { turns.push(resolve); channel.port2.postMessage(0); });

    const api = {
      programUrl: () => new URL('calc16.js', document.baseURI).href,
      nextEvent() {
        if (head === queue.length) {
          queue.length = 0;
          head = 0;
          return { type: EVENT.none, value: 0 };
        }
        const event = queue[head++];
        if (event.type === EVENT.paste) pasted = { text: event.text, at: 0 };
        return event;
      },
      // Fills `into` with the paste's next characters; how many, 0 at its end.
      takePasted(into) {
        if (pasted === null) return 0;
        const { text } = pasted;
        let { at } = pasted;
        let count = 0;
        while (count < into.length && at < text.length) {
          const character = text.codePointAt(at);
          into[count++] = character;
          at += character > 0xFFFF ? 2 : 1;
        }
        pasted.at = at;
        if (count === 0) pasted = null;
        return count;
      },
      async waitForEvent(timeout) {
        if (timeout === 0 || head < queue.length) {
          await browserTurn();
          return;
        }
        tellPrompt();
        await new Promise((resolve) => { wake = resolve; });
      },
      // `completed`: how many rows above the cursor's were ended since the
      // last call, the lines a screen reader is told.
      showScreen(text, row, column, completed) {
        if (page.frame.hidden) {
          // The window comes with the first drain that shows characters.
          page.frame.hidden = false;
          page.screen.focus();
        }
        // Rows without the blanks that end them, but up to the cursor: a
        // blank row is no text at all, so a screen reader is told of rows
        // that show something only (told the whole empty screen at once,
        // Orca drops what follows), and the caret still sits at the cursor.
        const lines = text.split('\n').map((line, i) => {
          const shown = line.replace(/ +$/, '').length;
          return line.slice(0, i === row ? Math.max(shown, column) : shown);
        });
        for (let i = 0; i < ROWS; ++i) {
          if (rows[i] !== lines[i]) {
            page.rows.children[i].textContent = lines[i];
            rows[i] = lines[i];
          }
        }
        for (let i = Math.max(0, row - completed); i < row; ++i) {
          // A line whose prompt was told, with what was typed (which the
          // screen reader echoed), is not told again.
          if (promptTold) {
            promptTold = false;
            continue;
          }
          tell(lines[i]);
        }
        page.caret.style.left = `calc(0.25rem + ${column}ch)`;
        page.caret.style.top = `calc(0.25rem + ${(row + 1) * 1.25}em - 2px)`;
        cursor = { row, column };
        if (document.activeElement === page.screen) followCursor();
      },
      // The title as the console window shows it, "(Inactive ...)" included.
      showTitle(title, inactive) {
        page.title.textContent = title;
        document.title = title;
        page.hint.hidden = !inactive;
        if (inactive) page.status.textContent = 'The dialogue has ended: Close the console to end calc16.';
      },
      beep() {
        try {
          audio = audio || new AudioContext();
          const tone = audio.createOscillator();
          const volume = audio.createGain();
          volume.gain.value = 0.05;
          tone.type = 'square';
          tone.frequency.value = 880;
          tone.connect(volume).connect(audio.destination);
          tone.start();
          tone.stop(audio.currentTime + 0.08);
        } catch (e) { /* no sound to be had */ }
      },
      showErrorBox(text) {
        report = text;
        return new Promise((resolve) => {
          page.errorText.textContent = text;
          // The box makes the rest of the page inert, the log too; what it
          // told would be heard again when the box goes.
          page.log.replaceChildren();
          toldThisTurn = [];
          boxOpen = true;
          page.box.addEventListener('close', () => { boxOpen = false; resolve(); }, { once: true });
          page.box.showModal();
          page.boxOk.focus();
        });
      },
    };

    // The selection sits at the cursor, so that a screen reader's "where am
    // I" and its reading at the caret find the current prompt.
    function followCursor() {
      const row = page.rows.children[cursor.row];
      if (row.firstChild === null) row.appendChild(document.createTextNode(''));
      const text = row.firstChild;
      document.getSelection().collapse(text, Math.min(cursor.column, text.length));
    }

    // The program waits for a line: its prompt is told, once, as the
    // window tells it.
    function tellPrompt() {
      if (promptTold || ended) return;
      const prompt = (rows[cursor.row] ?? '').slice(0, cursor.column);
      if (prompt.trim() === '') return;
      tell(prompt);
      promptTold = true;
    }

    // A line for the screen readers' log, once; blank lines say nothing.
    // The lines of one turn (a result and the next prompt) go in as one
    // entry: entries added at once can reach a screen reader in either order.
    function tell(line) {
      const text = line.replace(/ +$/, '');
      if (text === '') return;
      if (toldThisTurn.length === 0) queueMicrotask(logToldLines);
      toldThisTurn.push(text);
    }

    function logToldLines() {
      if (toldThisTurn.length === 0) return;  // the error box came first
      const entry = document.createElement('p');
      entry.textContent = toldThisTurn.join('\n');
      toldThisTurn = [];
      page.log.appendChild(entry);
      while (page.log.childElementCount > LOG_LINES) page.log.firstElementChild.remove();
    }

    // Characters that came as text (on-screen keyboards, dictation, input
    // methods) are typed as their keys.
    function typeText(text) {
      for (const character of text) {
        push(EVENT.key, character === '\n' || character === '\r' ? KEY.enter : character.codePointAt(0));
      }
    }

    // Puts the grid back as the program drew it, after the browser itself
    // changed it (an input method's text, which cannot be refused).
    function redraw() {
      for (const node of [...page.screen.childNodes]) {
        if (node !== page.rows && node !== page.caret) node.remove();
      }
      page.rows.replaceChildren(...rows.map((line) => {
        const div = document.createElement('div');
        div.textContent = line;
        return div;
      }));
      while (page.rows.childElementCount < ROWS) page.rows.appendChild(document.createElement('div'));
    }

    function beforeInput(event) {
      if (event.inputType === 'insertCompositionText') return;  // taken whole at its end
      event.preventDefault();
      if (ended || boxOpen) return;
      if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') {
        typeText(event.data ?? event.dataTransfer?.getData('text/plain') ?? '');
      } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        push(EVENT.key, KEY.enter);
      } else if (event.inputType === 'deleteContentBackward') {
        push(EVENT.key, KEY.backspace);
      }
    }

    function compositionEnd(event) {
      if (!ended && !boxOpen) typeText(event.data || '');
      redraw();
    }

    function key(event) {
      if (ended || boxOpen) return;
      // Tab moves the focus, as on any page; the console ignores it. A key
      // an input method or an on-screen keyboard handles comes as text.
      if (event.key === 'Tab' || event.isComposing || event.keyCode === 229 || event.key === 'Unidentified' ||
          event.key === 'Process') return;
      const ctrl = event.ctrlKey && !event.altKey && !event.metaKey;
      let value = null;
      if ((ctrl && !event.shiftKey && event.key.toLowerCase() === 'c') || event.key === 'Cancel' ||
          (ctrl && event.code === 'Pause')) {
        value = KEY.breakKey;
      } else if (event.key === 'Enter') {
        value = KEY.enter;
      } else if (event.key === 'Backspace') {
        value = KEY.backspace;
      } else if (event.key === 'Escape') {
        value = KEY.escape;
      } else if (ctrl && (event.key.toLowerCase() === 'v')) {
        return;  // the browser's paste event follows
      } else if (ctrl || event.metaKey) {
        return;  // the browser's own: copy, select all...
      } else if ([...event.key].length === 1) {
        value = event.key.codePointAt(0);
      } else {
        // Arrows, function keys: nothing, and the focus stays.
        event.preventDefault();
        return;
      }
      event.preventDefault();
      push(EVENT.key, value);
    }

    function paste(event) {
      event.preventDefault();
      if (ended || boxOpen) return;
      push(EVENT.paste, 0, (event.clipboardData || window.clipboardData).getData('text'));
    }

    return {
      api,
      key,
      paste,
      beforeInput,
      compositionEnd,
      redraw,
      followCursor,
      report: () => report,
      close: () => push(EVENT.close),
      end: () => { ended = true; if (wake) { const resume = wake; wake = null; resume(); } },
    };
  }

  function start(createModule) {
    const page = {
      frame: $('console'), screen: $('screen'), rows: $('rows'), caret: $('caret'), title: $('title'),
      hint: $('hint'), box: $('error-box'), boxOk: $('error-ok'), errorText: $('error-text'),
      status: $('status-text'), again: $('again'), close: $('close'), log: $('log'), report: $('report'),
    };
    if (typeof WebAssembly !== 'object') {
      page.status.textContent = 'calc16 needs a browser with WebAssembly (start-up failed: exit code 255).';
      return;
    }
    for (let i = 0; i < ROWS; ++i) page.rows.appendChild(document.createElement('div'));
    // Nothing typed edits the grid's text; the console alone writes it.
    page.screen.addEventListener('drop', (event) => event.preventDefault());
    // OK is a plain button: in a form, a screen reader names the form too.
    page.boxOk.addEventListener('click', () => page.box.close());
    page.box.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') { event.preventDefault(); page.box.close(); }
    });
    // A stray rejection from a program that exited from a resumed stack.
    window.addEventListener('unhandledrejection', (event) => {
      if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
    });

    let current = null;
    page.screen.addEventListener('keydown', (event) => current && current.key(event));
    page.screen.addEventListener('paste', (event) => current && current.paste(event));
    page.screen.addEventListener('beforeinput', (event) => (current ? current.beforeInput(event) : event.preventDefault()));
    page.screen.addEventListener('compositionend', (event) => current && current.compositionEnd(event));
    page.screen.addEventListener('input', () => current && current.redraw());
    page.screen.addEventListener('focus', () => current && current.followCursor());
    page.close.addEventListener('click', () => current && current.close());

    function run() {
      current = consoleFor(page);
      const thisRun = current;
      page.frame.hidden = true;
      page.frame.classList.remove('ended');
      page.screen.contentEditable = 'true';
      page.screen.removeAttribute('aria-readonly');
      page.hint.hidden = true;
      page.report.hidden = true;
      page.close.disabled = false;
      page.again.hidden = true;
      page.status.textContent = 'calc16 is running.';
      page.log.replaceChildren();
      for (const row of page.rows.children) row.textContent = '';
      // The module compiles and starts as it is created: a failure then
      // is thrown, and taken as a failed start like any other.
      new Promise((resolve) => resolve(createModule({
        calc16: thisRun.api,
        noExitRuntime: false,
        onExit(code) {
          thisRun.end();
          // After an error the session that led to it stays, read-only,
          // with its report; a closed console goes.
          const report = thisRun.report();
          if (report === null) {
            page.frame.hidden = true;
          } else {
            page.frame.classList.add('ended');
            page.screen.contentEditable = 'false';
            page.screen.setAttribute('aria-readonly', 'true');
            page.report.textContent = report;
            page.report.hidden = false;
          }
          page.close.disabled = true;
          page.status.textContent = `calc16 ended with exit code ${code}.`;
          page.again.hidden = false;
          page.again.focus();
        },
        print: () => {},
        printErr: () => {},
      }))).catch((error) => {
        if (error && error.name === 'ExitStatus') return;
        page.status.textContent = `calc16 could not start (exit code 255): ${error}`;
      });
    }
    page.again.addEventListener('click', run);
    run();
  }

  return { start };
})();
