// A static web server for the built site (build/web) on the loopback address:
//   node web/serve.mjs FOLDER [PORT]
// prints the address of each page and serves until stopped. The browser tests
// use serveFolders() to serve the site with folders of their own beside it.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.bmp': 'image/bmp',
  '.css': 'text/css; charset=utf-8',
};

// Serves the files of the folders, the first that has a path winning; no
// listings, nothing outside the folders. Resolves to the server, listening.
export function serveFolders(folders, port = 0, host = '127.0.0.1') {
  const roots = folders.map((folder) => path.resolve(folder));
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    for (const root of roots) {
      const file = path.join(root, name);
      if (!file.startsWith(root + path.sep)) break;
      let stat;
      try {
        stat = fs.statSync(file);
      } catch {
        continue;
      }
      if (!stat.isFile()) continue;
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') {
        response.end();
      } else {
        fs.createReadStream(file).pipe(response);
      }
      return;
    }
    response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  const port = Number(process.argv[3] || 8030);
  if (!folder || !fs.existsSync(folder)) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serveFolders([folder], port).catch((error) => {
    console.error(`web: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
  const address = `http://127.0.0.1:${server.address().port}/`;
  const pages = fs.readdirSync(folder).filter((name) => name.endsWith('.html')).sort();
  for (const page of pages) console.log(`web: ${address}${page}`);
  console.log(`web: serving ${path.resolve(folder)} until stopped (Ctrl+C)`);
}
