// Lays out the web page for serving: FROM holds what the browser build made (the page's files,
// rummy.js, rummy.wasm, rummy.data), OUT gets the served folder.
//   node stage.mjs FROM OUT ICON_PROGRAM
// - Files that never change under one name carry their content's hash in it (rummy.<hash>.wasm),
//   so a browser may keep them for good and a new version can never mix with an old one; the
//   page (index.html) names them, and it, the service worker and the manifest keep fixed names.
// - The icons are drawn by ICON_PROGRAM (rummy-icon), the window's own icon code.
// - The service worker gets the list of this version's files, to keep them for offline starts.
// - Text and binary files that shrink get compressed siblings, X.gz and X.br, for a server to
//   send to browsers that accept them.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, extname, join, relative, resolve } from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants, gzip as gzipAsync } from 'node:zlib';

const [from, out, iconProgram] = process.argv.slice(2);
if (!from || !out || !iconProgram) {
  console.error('usage: node stage.mjs FROM OUT ICON_PROGRAM');
  process.exit(2);
}
const gzip = promisify(gzipAsync), brotli = promisify(brotliCompress);
const repo = resolve(import.meta.dirname, '..', '..');
const themeColour = '0b3d2a';
const staging = `${out}.staging`;
rmSync(staging, { recursive: true, force: true });
mkdirSync(staging, { recursive: true });

// The icons: the manifest's (192 and 512, and the maskable one a home screen cuts to its shape),
// the favicon, and Apple's home-screen icon, which must be opaque.
const icons = { 'icon-192.png': [192], 'icon-512.png': [512], 'icon-maskable-512.png': [512, true],
  'apple-touch-icon.png': [180, true], 'favicon.png': [32] };
const iconDir = join(staging, '.icons');
mkdirSync(iconDir);
for (const [name, [size, maskable]] of Object.entries(icons))
  execFileSync(iconProgram, [join(iconDir, name), String(size), ...(maskable ? ['--maskable', themeColour] : [])]);

// name.<hash>.ext for each file that the page names; the map says which is which.
const hashed = {};
function putHashed(source, name) {
  const content = readFileSync(source);
  const hash = createHash('sha256').update(content).digest('hex').slice(0, 12);
  const ext = extname(name);
  const target = `${basename(name, ext)}.${hash}${ext}`;
  writeFileSync(join(staging, target), content);
  hashed[name] = { url: target, size: content.length };
}
for (const name of ['page.js', 'page.css', 'rummy.js', 'rummy.wasm', 'rummy.data']) putHashed(join(from, name), name);
for (const name of Object.keys(icons)) putHashed(join(iconDir, name), name);
rmSync(iconDir, { recursive: true });

// The service worker keeps what an offline start needs: the page, its files, the privacy page.
// The version is named after all of them.
const offline = ['./', 'manifest.webmanifest', 'privacy/privacy.html', ...Object.values(hashed).map((file) => file.url)];
const templates = ['index.html', 'manifest.webmanifest', 'sw.js'].map((name) => readFileSync(join(from, name), 'utf8'));
const privacy = readFileSync(join(repo, 'assets', 'privacy', 'privacy.html'));
const version = createHash('sha256').update(offline.join('\n')).update(templates.join('\n')).update(privacy)
  .digest('hex').slice(0, 12);
const [pageTemplate, manifestTemplate, workerTemplate] = templates;

// Names in quotes ("page.css", 'icon-192.png') become the hashed ones.
function rename(text) {
  return text.replace(/(["'])([\w.-]+)\1/g, (whole, quote, name) => (hashed[name] ? quote + hashed[name].url + quote : whole));
}
writeFileSync(join(staging, 'manifest.webmanifest'), rename(manifestTemplate));
// The page learns the version and the big files' names and sizes (for its progress) from a
// line of its own.
const build = { version, files: Object.fromEntries(['rummy.js', 'rummy.wasm', 'rummy.data'].map((name) => [name, hashed[name]])) };
const page = rename(pageTemplate);
const withFiles = page.replace(/<script id="rummy-files" type="application\/json">[^<]*<\/script>/,
  `<script id="rummy-files" type="application/json">${JSON.stringify(build)}</script>`);
if (withFiles === page) throw new Error('index.html has no rummy-files line to fill');
writeFileSync(join(staging, 'index.html'), withFiles);
writeFileSync(join(staging, 'sw.js'), `const VERSION = '${version}';\nconst FILES = ${JSON.stringify(offline)};\n` + workerTemplate);
cpSync(join(from, 'versions'), join(staging, 'versions'), { recursive: true });
mkdirSync(join(staging, 'privacy'));
writeFileSync(join(staging, 'privacy', 'privacy.html'), privacy);

// Compressed siblings of what shrinks by a tenth or more (pictures are compressed already).
function* allFiles(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) yield* allFiles(path);
    else yield path;
  }
}
// The compressions run side by side in node's worker threads.
const sent = { plain: 0, gzip: 0, brotli: 0 };
await Promise.all([...allFiles(staging)].map(async (path) => {
  const content = readFileSync(path);
  const [gz, br] = await Promise.all([gzip(content, { level: 9 }), brotli(content, { params: {
    [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: content.length } })]);
  const shrinks = (packed) => packed.length <= content.length * 0.9;
  if (shrinks(gz)) writeFileSync(`${path}.gz`, gz);
  if (shrinks(br)) writeFileSync(`${path}.br`, br);
  sent.plain += content.length;
  sent.gzip += shrinks(gz) ? gz.length : content.length;
  sent.brotli += shrinks(br) ? br.length : content.length;
}));

rmSync(out, { recursive: true, force: true });
renameSync(staging, out);
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
console.log(`=== ${relative(process.cwd(), out) || out}: version ${version}, ${mb(sent.plain)} ` +
  `(${mb(sent.gzip)} with gzip, ${mb(sent.brotli)} with brotli)`);
