// Benchmark of the browser build (scripts/web.sh first; the release build's rummy-rank-server
// hosts the page): the packed download, the time from the page's start to its first drawn
// frame, and the frame times while the computer players take their turns, measured in the page
// (the game's whole frame, drawing included) and as the intervals between the browser's frames.
//   node bench/web/page.mjs [--loads N] [--seconds S]
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, startServer, watchConsole, webDir } from '../../tests/web/support.mjs';

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const loads = option('--loads', 5), seconds = option('--seconds', 90);
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const ms = (value) => `${value.toFixed(1)} ms`;

// The game's files (content-hashed names) and their compressed copies beside them.
const packed = readdirSync(webDir).filter((name) => /^rummy\.[0-9a-f]+\.\w+$/.test(name));
const size = (name) => statSync(join(webDir, name)).size;
const sizeAs = (name, ending) => { try { return size(name + ending); } catch { return size(name); } };
const total = (measure) => packed.reduce((sum, name) => sum + measure(name), 0) / 1048576;
console.log(`download: ${total(size).toFixed(2)} MiB (${packed.join(', ')}, uncompressed), ` +
            `${total((name) => sizeAs(name, '.gz')).toFixed(2)} MiB with gzip, ` +
            `${total((name) => sizeAs(name, '.br')).toFixed(2)} MiB with brotli`);

const server = await startServer();
const browser = await launchBrowser();
try {
  const starts = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    const log = watchConsole(page);
    await page.goto(`${server.url}/`);
    const [, shown] = await log.waitFor(/First frame shown (\d+) ms after the start/, 60000, { seen: true });
    starts.push(Number(shown));
    await context.close();
  }
  console.log(`first frame after the page's start: median ${ms(percentile(starts, 50))}, ` +
              `max ${ms(Math.max(...starts))} over ${loads} loads`);

  // A paced autoplay game: the computer turns are the spans from "Start AI turn" to "All moves
  // completed", seen by the page's own clock.
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.rummyTurnMarks = [];
    const log = console.log.bind(console);
    console.log = (text, ...rest) => {
      if (/Start AI turn|All moves completed/.test(String(text))) window.rummyTurnMarks.push([performance.now(), String(text)]);
      log(text, ...rest);
    };
    window.rummyFrameGaps = [];
    let last = 0;
    const tick = (now) => {
      if (last) window.rummyFrameGaps.push([last, now - last]);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.goto(`${server.url}/?autoplay&paced&seed=5&games=1&measure`);
  await page.waitForTimeout(seconds * 1000);
  const { frames, gaps, marks } = await page.evaluate(() =>
    ({ frames: Module.rummyFrameLog, gaps: window.rummyFrameGaps, marks: window.rummyTurnMarks }));
  const spans = [];
  for (let i = 0; i < marks.length; ++i)
    if (/Start AI turn/.test(marks[i][1])) {
      const end = marks.slice(i + 1).find((mark) => /All moves completed/.test(mark[1]));
      if (end) spans.push([marks[i][0], end[0]]);
    }
  const inTurns = (list) => list.filter(([start]) => spans.some(([from, to]) => start >= from && start <= to));
  const during = (list) => inTurns(list).map(([, d]) => d);
  const work = during(frames), intervals = during(gaps);
  console.log(`computer turns: ${spans.length} in ${seconds} s of a paced autoplay game, ${work.length} frames`);
  if (work.length) {
    console.log(`frame work in the page: p50 ${ms(percentile(work, 50))}, p99 ${ms(percentile(work, 99))}, ` +
                `max ${ms(Math.max(...work))}`);
    console.log(`interval between frames: p50 ${ms(percentile(intervals, 50))}, p99 ${ms(percentile(intervals, 99))}, ` +
                `max ${ms(Math.max(...intervals))}`);
    // The frame's parts (the frame loop's record: start, whole, step, record, submit, finish);
    // what the parts leave over is the work run from the frame loop before the frame.
    // A build from before the parts were recorded has the whole frame only.
    const parts = inTurns(frames).filter((frame) => frame.length >= 6);
    if (parts.length) {
      const drawn = parts.filter((frame) => frame[5] > 0).length;
      const tasks = parts.map(([, whole, ...phases]) => whole - phases.reduce((sum, p) => sum + p, 0));
      const split = [['step', 2], ['record', 3], ['submit', 4], ['finish', 5]]
        .map(([name, at]) => [name, parts.map((frame) => frame[at])]).concat([['tasks', tasks]])
        .map(([name, list]) => `${name} ${ms(percentile(list, 50))}/${ms(percentile(list, 99))}`);
      console.log(`frame parts, p50/p99 (${drawn} of ${parts.length} frames drawn): ${split.join(', ')}`);
    }
  }
  await context.close();
} finally {
  await browser.close();
  await server.stop();
}
