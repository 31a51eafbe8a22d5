'use strict';
// pdf.js as a reader sees a PDF: each page's text content (items, a line end after those that end
// a line), then for each query the number of matches the viewer's own find controller gives.
// Usage: node pdfjsfind.js FILE.pdf QUERY... (PDFJS_ROOT: pdf.js's folder, Debian's libjs-pdf)
const fs = require('fs');
const path = require('path');
const root = process.env.PDFJS_ROOT || '/usr/share/javascript/pdf';
const pdfjs = require(path.join(root, 'build/pdf.js'));

// The viewer's event bus and find controller, taken from its bundle without starting the viewer.
function viewerModules() {
  const src = fs.readFileSync(path.join(root, 'web/viewer.js'), 'utf8');
  const marker = 'var __webpack_modules__ = ';
  const begin = src.indexOf(marker);
  const end = src.indexOf('/******/ \t]);', begin);
  if (begin < 0 || end < 0)
    throw new Error('viewer.js: no module table');
  const table = new Function('require', 'return ' + src.slice(begin + marker.length, end) + '])')(
    name => (name === '../build/pdf.js' ? pdfjs : require(name)));
  const cache = {};
  const load = id => {
    if (!cache[id]) {
      cache[id] = { exports: {} };
      table[id](cache[id], cache[id].exports, load);
    }
    return cache[id].exports;
  };
  const moduleWith = text => {
    const id = table.findIndex(m => m && m.toString().includes(text));
    if (id < 0)
      throw new Error('viewer.js: no module with ' + text);
    return load(id);
  };
  // The viewer's helpers wait for a frame once as they load.
  globalThis.window ??= { requestAnimationFrame: f => setTimeout(f, 0) };
  return { find: moduleWith('exports.PDFFindController ='), bus: moduleWith('exports.EventBus =') };
}

async function main() {
  const [file, ...queries] = process.argv.slice(2);
  const doc = await pdfjs.getDocument({
    data: new Uint8Array(fs.readFileSync(file)),
    standardFontDataUrl: path.join(root, 'web/standard_fonts/'),
    verbosity: 0,
  }).promise;
  for (let i = 1; i <= doc.numPages; ++i) {
    const content = await (await doc.getPage(i)).getTextContent();
    console.log(content.items.map(it => it.str + (it.hasEOL ? '\n' : '')).join(''));
  }
  const { find, bus } = viewerModules();
  const eventBus = new bus.EventBus();
  const linkService = { pagesCount: doc.numPages, page: 1, isPageVisible: () => true };
  const controller = new find.PDFFindController({ linkService, eventBus });
  controller.setDocument(doc);
  for (const query of queries) {
    await new Promise(resolve => {
      const settled = evt => {
        if (evt.state === find.FindState.PENDING)
          return;
        eventBus._off('updatefindcontrolstate', settled);
        resolve();
      };
      eventBus._on('updatefindcontrolstate', settled);
      eventBus.dispatch('find', { source: null, type: '', query, phraseSearch: true,
                                  caseSensitive: false, entireWord: false, highlightAll: true,
                                  findPrevious: false, matchDiacritics: false });
    });
    await Promise.all(controller._extractTextPromises);
    const count = controller.pageMatches.reduce((n, m) => n + (m ? m.length : 0), 0);
    console.log(`find ${query}: ${count}`);
  }
}

main().catch(e => {
  console.error(String((e && e.stack) || e));
  process.exit(2);
});
