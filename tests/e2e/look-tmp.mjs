import { Desktop } from './harness.mjs';
const desktop = new Desktop();
await desktop.start();
try {
  const app = await desktop.launch({ dataDir: Desktop.dataDir('look'), env: { GTK_THEME: 'Adwaita:dark' } });
  await app.waitForScreen('form');
  await app.run("const c = document.getElementById('pf-lny'); c.checked = false; c.scrollIntoView(); const s = document.createElement('style'); s.id='t'; s.textContent = '#pf-lny { color-scheme: dark }'; document.head.append(s);");
  await app.screenshot('look-dark-a');
  await app.run("document.getElementById('t').textContent = '#pf-lny { color-scheme: only dark; accent-color: auto }'");
  await app.screenshot('look-dark-b');
  await app.quit();
} finally { await desktop.stop(); }
