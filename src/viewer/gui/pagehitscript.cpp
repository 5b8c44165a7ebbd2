/*
 * Supplies, as one JavaScript string, a hit marker that a page installs once on window.tamvexHits
 * and then reuses. locate takes marks, each a font element's index, its count of nested elements
 * and its text, and finds the matching red font elements in time slices. It then builds a closed
 * shadow layer holding a box around the current hit, a tick map of all hits along the right edge,
 * and a count label. show scrolls one hit to the middle of the view and moves the map's marker;
 * clear ends a running locate and removes the layer. Progress and map clicks are reported with the
 * caller's token through console.info.
 */
#include "pagehitscript.h"

// Running the text twice in one page keeps the first object, so its hits, job and layer survive.
// An element fits a mark only with exactly one attribute, color="red", the mark's nested count and
// the mark's text. When the mark's own index lies before the cursor or does not fit, the next
// fitting element after the last one found is taken instead. Hits therefore stay in document order
// and no element is used twice. Hidden hits are found but not kept, and outcome.kept lists the
// indices of the kept marks.
QString pageHitScript()
{
    // A slice stops after 50 ms, checking the clock every 128 marks or every 1024 indexed
    // elements, and goes on from a setTimeout. A newer locate or clear raises job, so an older run
    // returns at its next turn. A locate that fits one slice returns a finished outcome; otherwise
    // it returns done false, shows the pending text, and logs the token with "located" when done.
    // The count takes the first of the bottom-right, top-right, bottom-left and top-left corners
    // free of text and of the pointer (with 8 pixels around it). Failing that, it takes the first
    // corner free of the pointer, and failing that, the bottom right.
    return QStringLiteral(R"JS(
window.tamvexHits = window.tamvexHits || (function () {
  const SLICE_MS = 50;
  let hits = [];      // the kept hits' elements
  let tops = [];      // each kept hit's top in the document, for the map
  let current = -1;
  let token = '';
  let host = null, root = null, boxes = null, map = null, mark = null, count = null, spacer = null;
  let countText = '';
  let job = 0;        // the locate running; a newer one ends an older one
  let outcome = { done: true, kept: [] };
  let corner = 'br', pointer = null, placing = false, reattached = 0;

  function fits(el, mark) {
    return !!el && el.attributes.length === 1 && el.getAttribute('color') === 'red'
      && el.getElementsByTagName('*').length === mark[1] && el.textContent === mark[2];
  }

  function visible(el) {
    if (!el.isConnected || el.getClientRects().length === 0)
      return false;
    const style = getComputedStyle(el);
    return style.visibility !== 'hidden' && style.visibility !== 'collapse';
  }

  // Put back where it was removed from, or, removed again, at the end of
  // the other of the page's root and body: a page that keeps its root's
  // children to head and body leaves the body's alone. A bounded number of
  // times, so that two observers never keep each other busy.
  function attach() {
    if (!host || host.isConnected || reattached > 100)
      return;
    ++reattached;
    const parent = reattached % 2 === 1 && document.body ? document.body : document.documentElement;
    parent.appendChild(host);
    if (spacer)
      parent.appendChild(spacer);
    if (parent === document.body)
      new MutationObserver(attach).observe(parent, { childList: true });
  }

  function makeLayer() {
    host = document.createElement('div');
    host.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;margin:0;padding:0;border:0;'
      + 'z-index:2147483647;pointer-events:none;display:block';
    root = host.attachShadow({ mode: 'closed' });
    const style = document.createElement('style');
    style.textContent =
      '.box{position:absolute;box-sizing:border-box;background:rgba(255,230,0,.45);'
      + 'outline:2px solid #e8a000;mix-blend-mode:multiply;pointer-events:none}'
      + 'canvas{position:fixed;right:0;top:0;width:8px;height:100vh;pointer-events:auto;cursor:pointer;'
      + 'background:rgba(128,128,128,.15)}'
      + '.here{position:fixed;right:0;width:8px;height:3px;background:#f0b000;pointer-events:none;display:none}'
      + '.count{position:fixed;font:12px sans-serif;color:#333;'
      + 'background:rgba(255,255,224,.92);border:1px solid #aaa;padding:1px 5px;pointer-events:none;'
      + 'white-space:nowrap}';
    // A printed page (Ctrl+P) shows the page as written: no box, map or count.
    style.textContent += '@media print{.box,canvas,.here,.count{display:none!important}}';
    root.appendChild(style);
    boxes = document.createElement('div');
    root.appendChild(boxes);
    map = document.createElement('canvas');
    map.addEventListener('mousedown', function (e) {
      e.preventDefault();
      e.stopPropagation();
      const k = nearest((e.clientY / map.clientHeight) * pageHeight());
      if (k >= 0) {
        show(k);
        console.info(token + ' ' + k);
      }
    });
    root.appendChild(map);
    mark = document.createElement('div');
    mark.className = 'here';
    root.appendChild(mark);
    count = document.createElement('div');
    count.className = 'count';
    root.appendChild(count);
    // Room below the page's last line, so that it can be scrolled clear of
    // the count.
    spacer = document.createElement('div');
    spacer.style.cssText = 'display:block;height:2.2em;margin:0;padding:0;border:0;pointer-events:none';
    document.documentElement.appendChild(host);
    document.documentElement.appendChild(spacer);
    // A page that removes the layer gets it back.
    new MutationObserver(attach).observe(document.documentElement, { childList: true });
    window.addEventListener('resize', function () {
      if (!root)
        return;
      measure();
      drawMap();
      if (current >= 0) {
        drawBox(boxesOf(hits[current]));
        drawHere();
      }
      placeCount();
    });
    window.addEventListener('scroll', placeCount, { passive: true });
    document.addEventListener('mousemove', function (e) {
      pointer = [e.clientX, e.clientY];
      placeCount();
    }, { passive: true, capture: true });
    document.addEventListener('mouseleave', function () {
      pointer = null;
      placeCount();
    });
  }

  function clear() {
    ++job;
    if (host)
      host.remove();
    if (spacer)
      spacer.remove();
    host = root = boxes = map = mark = count = spacer = null;
    hits = [];
    tops = [];
    current = -1;
    reattached = 0;
  }

  function pageHeight() {
    return Math.max(document.documentElement.scrollHeight, 1);
  }

  function measure() {
    tops = hits.map(function (el) {
      return el.getBoundingClientRect().top + window.scrollY;
    });
  }

  function nearest(y) {
    let best = -1, distance = Infinity;
    for (let k = 0; k < tops.length; ++k) {
      const d = Math.abs(tops[k] - y);
      if (d < distance) {
        distance = d;
        best = k;
      }
    }
    return best;
  }

  // The ticks are drawn once per page (and size); stepping moves only the
  // current hit's marker over them.
  function drawMap() {
    if (!map)
      return;
    const height = Math.max(map.clientHeight, 1);
    map.width = 8;
    map.height = height;
    const g = map.getContext('2d');
    g.fillStyle = '#d00000';
    const total = pageHeight();
    for (let k = 0; k < tops.length; ++k)
      g.fillRect(0, Math.floor((tops[k] / total) * (height - 2)), 8, 2);
  }

  function drawHere() {
    if (current < 0) {
      mark.style.display = 'none';
      return;
    }
    mark.style.top = Math.floor((tops[current] / pageHeight()) * (map.clientHeight - 3)) + 'px';
    mark.style.display = 'block';
  }

  // The element's boxes in document coordinates (one per line it spans).
  function boxesOf(el) {
    if (!el)
      return [];
    const sx = window.scrollX, sy = window.scrollY;
    return Array.from(el.getClientRects(), function (r) {
      return [r.left + sx, r.top + sy, r.width, r.height];
    });
  }

  // Only writes: every read of the layout comes before, so that a step
  // costs no extra layout of a long page.
  function drawBox(rects) {
    boxes.replaceChildren();
    for (const r of rects) {
      const b = document.createElement('div');
      b.className = 'box';
      b.style.left = (r[0] - 1) + 'px';
      b.style.top = (r[1] - 1) + 'px';
      b.style.width = (r[2] + 2) + 'px';
      b.style.height = (r[3] + 2) + 'px';
      boxes.appendChild(b);
    }
  }

  // True when page text lies under the rectangle (view coordinates).
  function textUnder(left, top, width, height) {
    const points = [[left + 2, top + 2], [left + width - 2, top + 2], [left + 2, top + height - 2],
                    [left + width - 2, top + height - 2], [left + width / 2, top + height / 2]];
    for (const [x, y] of points) {
      const range = document.caretRangeFromPoint(x, y);
      if (!range || range.startContainer.nodeType !== Node.TEXT_NODE)
        continue;
      const text = range.startContainer;
      const at = Math.min(range.startOffset, Math.max(text.length - 1, 0));
      const around = document.createRange();
      around.setStart(text, Math.max(at - 1, 0));
      around.setEnd(text, Math.min(at + 1, text.length));
      for (const r of around.getClientRects())
        if (r.width > 0 && x >= r.left - 1 && x <= r.right + 1 && y >= r.top - 1 && y <= r.bottom + 1)
          return true;
    }
    return false;
  }

  // The count sits in the first corner of the view where neither text nor
  // the reader's pointer is; with none free, where the pointer is not.
  function placeCount() {
    if (!count || placing || count.style.display === 'none')
      return;
    placing = true;
    requestAnimationFrame(function () {
      placing = false;
      if (!count)
        return;
      const width = count.offsetWidth, height = count.offsetHeight;
      // The view without its scroll bars (a page without a doctype gives
      // its root the document's size, not the view's).
      const w = window.visualViewport.width, h = window.visualViewport.height;
      const spots = { br: [w - width - 12, h - height - 4], tr: [w - width - 12, 4],
                      bl: [4, h - height - 4], tl: [4, 4] };
      const underPointer = function (s) {
        return !!pointer && pointer[0] >= s[0] - 8 && pointer[0] <= s[0] + width + 8
          && pointer[1] >= s[1] - 8 && pointer[1] <= s[1] + height + 8;
      };
      let chosen = null;
      for (const name of ['br', 'tr', 'bl', 'tl']) {
        const s = spots[name];
        if (!underPointer(s) && !textUnder(s[0], s[1], width, height)) {
          chosen = name;
          break;
        }
      }
      if (!chosen)
        chosen = ['br', 'tr', 'bl', 'tl'].find(function (n) { return !underPointer(spots[n]); }) || 'br';
      corner = chosen;
      count.style.left = spots[chosen][0] + 'px';
      count.style.top = spots[chosen][1] + 'px';
    });
  }

  // One pass over the page's font elements against the marks, in document
  // order: each mark at its own place, or else at the next element of its
  // attributes, nesting and text after the last one found (the parser may
  // have moved elements of a badly nested page). In slices, so that no page
  // holds the view up; a later locate or a new page ends it.
  function locate(marks, newToken, pendingText) {
    clear();
    token = newToken;
    const my = job;
    const fonts = Array.from(document.getElementsByTagName('font'));
    let byText = null, indexed = 0;
    let cursor = 0, m = 0;
    const kept = [];
    const located = [];
    outcome = { done: false, kept: [] };

    function lookup(mark) {
      const list = byText.get(mark[1] + '\u0000' + mark[2]);
      if (!list)
        return -1;
      while (list.next < list.at.length && list.at[list.next] < cursor)
        ++list.next;
      return list.next < list.at.length ? list.at[list.next++] : -1;
    }

    function finish() {
      hits = located;
      outcome = { done: true, kept: kept };
      if (marks.length > 0) {
        if (!host)
          makeLayer();
        measure();
        drawMap();
        setCount(countText);
      }
      return outcome;
    }

    function slice() {
      const start = performance.now();
      while (m < marks.length) {
        if ((m & 127) === 0 && performance.now() - start > SLICE_MS)
          return false;
        const mark = marks[m];
        let at = mark[0] >= cursor && fits(fonts[mark[0]], mark) ? mark[0] : -1;
        if (at < 0) {
          if (!byText)
            byText = new Map();
          // The index of the remaining candidates grows as far as needed.
          let seen = false;
          for (; indexed < fonts.length && !seen; ++indexed) {
            const el = fonts[indexed];
            if (el.attributes.length !== 1 || el.getAttribute('color') !== 'red')
              continue;
            const key = el.getElementsByTagName('*').length + '\u0000' + el.textContent;
            let list = byText.get(key);
            if (!list)
              byText.set(key, list = { at: [], next: 0 });
            list.at.push(indexed);
            seen = indexed >= cursor && key === mark[1] + '\u0000' + mark[2];
            if (!seen && (indexed & 1023) === 0 && performance.now() - start > SLICE_MS) {
              ++indexed;
              return false; // this mark again in the next slice
            }
          }
          at = lookup(mark);
        }
        if (at >= 0) {
          cursor = at + 1;
          if (visible(fonts[at])) {
            kept.push(m);
            located.push(fonts[at]);
          }
        }
        ++m;
      }
      return true;
    }

    function run() {
      if (my !== job)
        return;
      if (slice()) {
        finish();
        console.info(token + ' located');
        return;
      }
      setTimeout(run, 0);
    }

    if (slice())
      return finish();
    // Too much for one slice: the count says so until the marks are found.
    makeLayer();
    count.textContent = pendingText;
    count.style.display = 'block';
    placeCount();
    setTimeout(run, 0);
    return outcome;
  }

  function show(k, text) {
    attach();
    if (k < 0 || k >= hits.length || !root)
      return -1;
    current = k;
    const el = hits[k];
    const rects = boxesOf(el);
    const r = el.getBoundingClientRect();
    let x = window.scrollX;
    if (r.left < 0 || r.right > window.innerWidth)
      x += r.left + r.width / 2 - window.innerWidth / 2;
    window.scrollTo({ left: x, top: window.scrollY + r.top + r.height / 2 - window.innerHeight / 2,
                      behavior: 'instant' });
    drawBox(rects);
    drawHere();
    if (text !== undefined)
      setCount(text);
    placeCount();
    return k;
  }

  function setCount(text) {
    countText = text;
    if (count) {
      count.textContent = text;
      count.style.display = text ? 'block' : 'none';
      placeCount();
    }
  }

  function state() {
    const box = boxes && boxes.firstChild ? boxes.firstChild.getBoundingClientRect() : null;
    const el = current >= 0 ? hits[current] : null;
    const countBox = count && count.style.display !== 'none' ? count.getBoundingClientRect() : null;
    return {
      layer: !!host && host.isConnected,
      found: hits.length,
      done: outcome.done,
      current: current,
      count: count ? count.textContent : '',
      countRect: countBox ? [countBox.left, countBox.top, countBox.width, countBox.height] : null,
      countCorner: corner,
      text: el ? el.textContent : '',
      boxTop: box ? box.top : null,
      elementTop: el ? el.getBoundingClientRect().top : null,
      viewHeight: window.innerHeight,
      scrollY: window.scrollY,
      mapHeight: map ? map.clientHeight : 0,
      ticks: tops.map(function (t) { return t / pageHeight(); })
    };
  }

  return { locate: locate, result: function () { return outcome; }, show: show, setCount: setCount,
           state: state, clear: clear };
})();
)JS");
}
