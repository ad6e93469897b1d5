// Serves the committed place table to a jsdom page at /data/places.txt, the
// way the shell serves it, so that the picker loads the real table.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const PLACE_TABLE = fs.readFileSync(path.join(root, 'web', 'data', 'places.txt'), 'utf8');

// Gives the page a fetch that answers the table (and 404 for anything else);
// `fail` makes the table request fail as a broken asset would.
export function servePlaces(dom, { fail = false } = {}) {
  const requests = [];
  dom.window.fetch = async (url) => {
    requests.push(String(url));
    const ok = !fail && String(url).split('?')[0] === '/data/places.txt';
    return { ok, status: ok ? 200 : 404, text: async () => (ok ? PLACE_TABLE : '') };
  };
  return requests;
}
